#include "masterfiles/frmreservas.h"

#include "forms/formularios.h"
#include "masterfiles/reservas.h"
#include "platform/ui/iconos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace vq::maestros {

frmReservas::frmReservas(QWidget* parent)
    : frmFichaRegistro(new LogicaReservas, parent)
{
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    texObservaciones = new QPlainTextEdit(panel);
    texObservaciones->setTabChangesFocus(true);
    texObservaciones->setProperty("Tag", QStringLiteral("ULTIMO"));
    bdCampo[LogicaReservas::Observaciones]->setObjectName(QStringLiteral("bdCampo_6_linea"));
    texObservaciones->setObjectName(QStringLiteral("bdCampo_6"));
    grid->replaceWidget(bdCampo[LogicaReservas::Observaciones], texObservaciones);
    bdCampo[LogicaReservas::Observaciones]->hide();
    connect(texObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        if (texObservaciones->toPlainText() != reservas().texto(LogicaReservas::Observaciones))
            reservas().cambia_texto(LogicaReservas::Observaciones, texObservaciones->toPlainText());
    });

    const int fila = int(bdCampo.size());
    comCamarero = new QComboBox(panel);
    comCamarero->setObjectName(QStringLiteral("comCamarero"));
    comMesa = new QComboBox(panel);
    comMesa->setObjectName(QStringLiteral("comMesa"));
    btnCamarero = new QPushButton(QStringLiteral("Camarero"), panel);
    btnCamarero->setObjectName(QStringLiteral("btnCamarero"));
    btnCamarero->setIcon(themeIcon(QStringLiteral("im-user")));
    btnMesa = new QPushButton(panel);
    btnMesa->setObjectName(QStringLiteral("btnMesa"));
    btnMesa->setToolTip(QStringLiteral("Mesa"));
    const QIcon plano = themeIcon(QStringLiteral("view-grid"));
    if (plano.isNull())
        btnMesa->setText(QStringLiteral("Mesa"));
    else
        btnMesa->setIcon(plano);
    grid->addWidget(new QLabel(QStringLiteral("Camarero:"), panel), fila, 0);
    grid->addWidget(comCamarero, fila, 1);
    grid->addWidget(btnCamarero, fila, 2);
    grid->addWidget(new QLabel(QStringLiteral("Mesa:"), panel), fila + 1, 0);
    grid->addWidget(comMesa, fila + 1, 1);
    grid->addWidget(btnMesa, fila + 1, 2);
    connect(comCamarero, &QComboBox::activated, this,
        [this](int i) { reservas().elige(LogicaReservas::ListaCamarero, i); });
    connect(comMesa, &QComboBox::activated, this, [this](int i) { reservas().elige(LogicaReservas::ListaMesa, i); });
    connect(btnCamarero, &QPushButton::clicked, this, [this] { reservas().btnCamarero_Click(); });
    connect(btnMesa, &QPushButton::clicked, this, [this] { reservas().btnMesa_Click(); });
    QWidget::setTabOrder(bdCampo[LogicaReservas::Personas], comCamarero);
    QWidget::setTabOrder(comCamarero, comMesa);
    QWidget::setTabOrder(comMesa, texObservaciones);

    construye_y_carga();
    reservas().carga_listas_si_faltan();
    refresca();
}

LogicaReservas& frmReservas::reservas() const { return static_cast<LogicaReservas&>(logica()); }

void frmReservas::refresca_extras()
{
    const LogicaReservas& l = reservas();
    {
        const QSignalBlocker b(texObservaciones);
        const QString notas = l.texto(LogicaReservas::Observaciones);
        if (texObservaciones->toPlainText() != notas)
            texObservaciones->setPlainText(notas);
        texObservaciones->setEnabled(l.campo_habilitado(LogicaReservas::Observaciones));
    }
    // The lists and the picker buttons stay enabled on an empty file.
    for (const auto& [lista, combo] : { std::pair { int(LogicaReservas::ListaCamarero), comCamarero },
             std::pair { int(LogicaReservas::ListaMesa), comMesa } }) {
        const QSignalBlocker b(combo);
        QStringList actuales;
        for (int k = 0; k < combo->count(); ++k)
            actuales << combo->itemText(k);
        if (actuales != l.entradas(lista)) {
            combo->clear();
            combo->addItems(l.entradas(lista));
        }
        combo->setCurrentIndex(l.seleccion(lista));
    }
}

void frmReservas::al_salir_campo(int i)
{
    if (i == LogicaReservas::Fecha)
        valida_fecha_control(bdCampo[LogicaReservas::Fecha]);
    else if (i == LogicaReservas::Hora)
        valida_hora_corta_control(bdCampo[LogicaReservas::Hora]);
}

bool frmReservas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == texObservaciones)
        reservas().entra_campo(LogicaReservas::Observaciones);
    if (e->type() == QEvent::KeyPress && o == texObservaciones) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            LogicaReservas& l = reservas();
            if (!texObservaciones->toPlainText().isEmpty() && l.AltaRapida.isEmpty())
                return false;
            l.intro_ultimo_campo(LogicaReservas::Observaciones);
            return true;
        }
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::maestros
