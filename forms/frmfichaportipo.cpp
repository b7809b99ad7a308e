#include "forms/frmfichaportipo.h"

#include "core/errores.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vq {

frmFichaPorTipo::frmFichaPorTipo(const QString& nombre_objeto, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(nombre_objeto);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
}

void frmFichaPorTipo::setNombreDocumento(const QString& nombre)
{
    if (m_ficha)
        return;
    m_nombre = nombre;
    try {
        m_ficha = crea_ficha(nombre);
    } catch (const std::exception& e) {
        muestra_error(e);
        rehusa_apertura(this);
        return;
    }
    m_ficha->setWindowFlags(Qt::Widget);
    layout()->addWidget(m_ficha);
    m_ficha->setVisible(true);
    setWindowTitle(m_ficha->windowTitle());
    FichaRegistro& l = m_ficha->logica();
    l.CodigoBusqueda = m_codigo;
    l.AltaRapida = m_alta;
    l.CreandoAlta = m_creando;
    // The record form's own exit closes this window (cierra_ventana_de).
    resize(m_ficha->size().expandedTo(m_ficha->sizeHint()));
    centra_formulario(this, qobject_cast<QWidget*>(estado().FormularioPrincipal) != nullptr);
}

void frmFichaPorTipo::setCodigoBusqueda(const QString& v)
{
    m_codigo = v;
    if (m_ficha)
        m_ficha->logica().CodigoBusqueda = v;
}

void frmFichaPorTipo::setAltaRapida(const QString& v)
{
    m_alta = v;
    if (m_ficha)
        m_ficha->logica().AltaRapida = v;
}

int frmFichaPorTipo::creandoAlta() const { return m_ficha ? m_ficha->logica().CreandoAlta : m_creando; }

void frmFichaPorTipo::setCreandoAlta(int v)
{
    m_creando = v;
    if (m_ficha)
        m_ficha->logica().CreandoAlta = v;
}

void frmFichaPorTipo::closeEvent(QCloseEvent* e)
{
    // Every way of closing asks about unsaved changes, once.
    if (m_ficha && !m_ficha->isHidden() && !m_ficha->logica().puede_cerrar()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace vq
