#include "masterfiles/frmanotaciones.h"

#include "core/errores.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "masterfiles/anotaciones.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

namespace vq::maestros {

namespace {
    // Typed text is held to the stored widths of the column.
    class LimiteNotas : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
        {
            QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setMaxLength(i.column() == 0 ? kAnchoFechaNota : kAnchoDescripcionNota);
            return w;
        }
    };
}

frmAnotaciones::frmAnotaciones(QWidget* parent)
    : QWidget(parent)
    , m_logica(new LogicaAnotaciones(this))
{
    setObjectName(QStringLiteral("frmAnotaciones"));
    auto* g = new QGridLayout(this);
    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    const struct {
        const char* clave;
        const char* texto;
    } botones[] = { { "guardar", "Guardar (Ctrl+G)" }, { "cancelar", "Cancelar (Ctrl+C)" }, { "imprimir", "Imprimir" },
        { "ayuda", "Ayuda (F1)" }, { "salir", "Salir (Ctrl+S)" } };
    for (const auto& b : botones) {
        QAction* a = toolFichero->addAction(QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.texto));
    }
    connect(accion(QStringLiteral("guardar")), &QAction::triggered, this, [this] { m_logica->guarda(); });
    connect(accion(QStringLiteral("cancelar")), &QAction::triggered, this, [this] { m_logica->cancela(); });
    connect(accion(QStringLiteral("imprimir")), &QAction::triggered, this, [this] { imprime(); });
    connect(accion(QStringLiteral("salir")), &QAction::triggered, this, [this] { close(); });
    g->addWidget(toolFichero, 0, 0, 1, 4);
    Label2 = new QLabel(this);
    etiNombre0 = new QLabel(this);
    Label3 = new QLabel(this);
    etiNombre1 = new QLabel(this);
    g->addWidget(Label2, 1, 0);
    g->addWidget(etiNombre0, 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(etiNombre1, 2, 1);
    gridArticulos = new QTableWidget(1, 2, this);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Descripción") });
    gridArticulos->setColumnWidth(0, 1500 / 15);
    gridArticulos->setColumnWidth(1, 4000 / 15);
    gridArticulos->setItemDelegate(new LimiteNotas(gridArticulos));
    gridArticulos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    g->addWidget(gridArticulos, 3, 0, 1, 4);
    connect(gridArticulos, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (!m_refrescando)
            m_logica->cambia_celda(r, c, gridArticulos->item(r, c)->text());
    });
    connect(gridArticulos, &QTableWidget::currentCellChanged, this,
        [this](int r, int) { m_logica->rejilla.actual = r; });
    auto* btnArtNuevo = new QPushButton(QStringLiteral("+"), this);
    btnArtNuevo->setObjectName(QStringLiteral("btnArtNuevo"));
    auto* btnArtEliminar = new QPushButton(QStringLiteral("-"), this);
    btnArtEliminar->setObjectName(QStringLiteral("btnArtEliminar"));
    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { m_logica->inserta_linea(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { m_logica->elimina_linea(); });
    g->addWidget(btnArtNuevo, 4, 0);
    g->addWidget(btnArtEliminar, 4, 1);
    auto* btnTeclado = new QPushButton(QStringLiteral("Teclado"), this);
    btnTeclado->setObjectName(QStringLiteral("btnTeclado"));
    connect(btnTeclado, &QPushButton::clicked, this, [this] { teclado(); });
    g->addWidget(btnTeclado, 4, 3);
    connect(m_logica, &LogicaAnotaciones::cambiado, this, [this] { refresca(); });
}

frmAnotaciones::~frmAnotaciones() = default;

QString frmAnotaciones::fichero() const { return m_logica->fichero; }
void frmAnotaciones::setFichero(const QString& v) { m_logica->fichero = v; }
QString frmAnotaciones::codigo() const { return m_logica->Codigo; }
void frmAnotaciones::setCodigo(const QString& v) { m_logica->Codigo = v; }

QAction* frmAnotaciones::accion(const QString& clave) const { return toolFichero->findChild<QAction*>(clave); }

void frmAnotaciones::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_cargada)
        return;
    m_cargada = true;
    coloca();
    if (!m_logica->carga())
        QTimer::singleShot(0, this, [this] { close(); });
}

// Centred in the main window, then moved to its lower right corner, clear
// of the status bar.
void frmAnotaciones::coloca()
{
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
    if (!principal || !isWindow())
        return;
    centra_formulario(this, true);
    const auto* panel = principal->findChild<QStatusBar*>(QStringLiteral("PanelMensaje"));
    const int margen = twipsToPixels(200);
    const int arriba = principal->height() - (frameGeometry().height() + (panel ? panel->height() : 0) + margen);
    const int izquierda = principal->width() - (frameGeometry().width() + margen);
    move(principal->mapToGlobal(QPoint(izquierda, arriba)));
}

// The on-screen keyboard edits the current cell; what it returns is held to
// the column's stored width like typed text.
void frmAnotaciones::teclado()
{
    const int fila = gridArticulos->currentRow();
    const int columna = gridArticulos->currentColumn();
    if (fila < 0 || columna < 0)
        return;
    QTableWidgetItem* item = gridArticulos->item(fila, columna);
    try {
        std::unique_ptr<QWidget> t(crea_formulario(QStringLiteral("frmTeclado")));
        if (!t)
            return;
        pon_entrada(t.get(), EntradaVentana::modelo, 2);
        t->setProperty("TextoInicial", item ? item->text() : QString());
        muestra_modal(t.get());
        if (!lee_salida(t.get(), SalidaVentana::Eleccion).toBool())
            return;
        const QString texto = lee_salida(t.get(), SalidaVentana::Resultado1)
                                  .toString()
                                  .left(columna == 0 ? kAnchoFechaNota : kAnchoDescripcionNota);
        if (!item) {
            item = new QTableWidgetItem;
            gridArticulos->setItem(fila, columna, item);
        }
        item->setText(texto);
        gridArticulos->setFocus();
        envia_teclas(QStringLiteral("{TAB}"));
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
}

void frmAnotaciones::refresca()
{
    m_refrescando = true;
    const LogicaAnotaciones& l = *m_logica;
    setWindowTitle(l.titulo());
    Label2->setText(l.etiqueta_clave());
    Label3->setText(l.etiqueta_nombre());
    etiNombre0->setText(l.valor_clave());
    etiNombre1->setText(l.valor_nombre());
    const auto& lineas = l.rejilla.lineas;
    gridArticulos->setRowCount(int(lineas.size()));
    for (int r = 0; r < int(lineas.size()); ++r) {
        gridArticulos->setItem(r, 0, new QTableWidgetItem(lineas[size_t(r)].fecha));
        gridArticulos->setItem(r, 1, new QTableWidgetItem(lineas[size_t(r)].descripcion));
    }
    gridArticulos->setCurrentCell(l.rejilla.actual, 0);
    for (QAction* a : toolFichero->actions())
        a->setEnabled(l.boton_habilitado(a->objectName()));
    if (!hay_impresion_rejilla_simple())
        accion(QStringLiteral("imprimir"))->setEnabled(false);
    m_refrescando = false;
}

void frmAnotaciones::imprime()
{
    imprime_rejilla(*gridArticulos, QStringLiteral("Anotaciones de ") + m_logica->fichero,
        Label2->text() + u' ' + etiNombre0->text(), Label3->text() + u' ' + etiNombre1->text(), {}, {}, true, true);
}

void frmAnotaciones::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_G)
        m_logica->guarda();
    else if (ctrl && e->key() == Qt::Key_C)
        m_logica->cancela();
    else if ((ctrl && e->key() == Qt::Key_N) || e->key() == Qt::Key_F5
        || (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier)))
        m_logica->inserta_linea();
    else if ((ctrl && e->key() == Qt::Key_E) || e->key() == Qt::Key_F11)
        m_logica->elimina_linea();
    else if (ctrl && e->key() == Qt::Key_S)
        close();
    else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void frmAnotaciones::closeEvent(QCloseEvent* e)
{
    if (!m_logica->puede_cerrar(windowTitle())) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace vq::maestros
