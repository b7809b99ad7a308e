/*
 * Edits an offer that is either an amount, a discount, a set of quantities or none of them, with
 * optional validity dates and weekday. The constructor swaps some of the form's plain labels for
 * option buttons and a check box, so that the caption itself switches the field on. Clicks go
 * straight to the logic object, and refresca_extras later sets each control from the logic's
 * state. Leaving a box normalises its text in al_salir_campo.
 */
#include "masterfiles/frmofertas.h"
#include "forms/imagenes.h"

#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "masterfiles/ofertas.h"
#include "platform/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace vq::maestros {

frmOfertas::frmOfertas(QWidget* parent)
    : frmFichaRegistro(new LogicaOfertas, parent)
{
    QGridLayout* g = general();
    QWidget* panel = g->parentWidget();
    optImporte = new QRadioButton(QStringLiteral("Importe:"), panel);
    optDto = new QRadioButton(QStringLiteral("% Dto:"), panel);
    optCantidades = new QRadioButton(QStringLiteral("Por cantidades:"), panel);
    // The options can all be off (an offer of no kind): no exclusive group.
    const QList<QRadioButton*> opciones { optImporte, optDto, optCantidades };
    // Button k takes the label's place at box k + 2 and selects kind k + 1. For k = 1, optDto
    // replaces the label of box 3 and chooses kind 2.
    for (int k = 0; k < 3; ++k) {
        QRadioButton* o = opciones[k];
        o->setAutoExclusive(false);
        o->setObjectName(QStringList { QStringLiteral("optImporte"), QStringLiteral("optDto"),
            QStringLiteral("optCantidades") }[k]);
        g->replaceWidget(etiCampo[size_t(k + 2)], o);
        // replaceWidget takes the label out of the layout but not out of the panel, so it must be
        // hidden or it would still be drawn.
        etiCampo[size_t(k + 2)]->hide();
        // clicked comes only from the user, not from setChecked, so a refresh never chooses a
        // kind.
        connect(o, &QRadioButton::clicked, this, [this, k] { ofertas().elige_tipo(k + 1); });
    }
    chkValidez = new QCheckBox(QStringLiteral("Validez desde"), panel);
    chkValidez->setObjectName(QStringLiteral("chkValidez"));
    g->replaceWidget(etiCampo[LogicaOfertas::Desde], chkValidez);
    etiCampo[LogicaOfertas::Desde]->hide();
    connect(chkValidez, &QCheckBox::clicked, this, [this](bool v) { ofertas().chkValidez_Click(v); });
    chkDiaSemana = new QCheckBox(QStringLiteral("Dia de la Semana:"), panel);
    chkDiaSemana->setObjectName(QStringLiteral("chkDiaSemana"));
    comDiaSemana = new QComboBox(panel);
    comDiaSemana->setObjectName(QStringLiteral("comDiaSemana"));
    comDiaSemana->addItems(LogicaOfertas::dias_semana());
    g->addWidget(chkDiaSemana, 8, 0);
    g->addWidget(comDiaSemana, 8, 1);
    connect(chkDiaSemana, &QCheckBox::clicked, this, [this](bool v) { ofertas().chkDiaSemana_Click(v); });
    connect(comDiaSemana, &QComboBox::activated, this, [this](int i) { ofertas().comDiaSemana_Click(i); });

    etiEuro = new QLabel(panel);
    etiEuro->setObjectName(QStringLiteral("etiEuro_2"));
    picEuro = new QLabel(panel);
    picEuro->setObjectName(QStringLiteral("picEuro_2"));
    picPts = new QLabel(panel);
    picPts->setObjectName(QStringLiteral("picPts_2"));
    pon_marca_moneda(picEuro, 2);
    pon_marca_moneda(picPts, 1);
    g->addWidget(etiEuro, LogicaOfertas::CajaImporte, 2);
    // Both marks share one cell, which works because at most one of them is visible.
    g->addWidget(picEuro, LogicaOfertas::CajaImporte, 3);
    g->addWidget(picPts, LogicaOfertas::CajaImporte, 3);
    const EstadoGlobal& e = estado();
    // The mark of the main currency is hidden, leaving the other one: with MonedaPrincipal 1,
    // picPts goes and picEuro stays.
    if (e.MonedaDual) {
        (e.MonedaPrincipal == 1 ? picPts : picEuro)->hide();
    } else {
        etiEuro->hide();
        picEuro->hide();
        picPts->hide();
    }
    // Last, because refresca_extras uses all the widgets above without testing for null.
    construye_y_carga();
}

LogicaOfertas& frmOfertas::ofertas() const { return static_cast<LogicaOfertas&>(logica()); }

void frmOfertas::refresca_extras()
{
    const LogicaOfertas& l = ofertas();
    const bool activos = l.controles_habilitados();
    const QList<QRadioButton*> opciones { optImporte, optDto, optCantidades };
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker b(opciones[k]);
        // A kind outside 1 to 3 matches no button and leaves all three off.
        opciones[k]->setChecked(l.tipo() == k + 1);
        opciones[k]->setEnabled(activos);
    }
    {
        const QSignalBlocker b(chkValidez);
        chkValidez->setChecked(l.validez());
        chkValidez->setEnabled(activos);
    }
    {
        const QSignalBlocker b(chkDiaSemana);
        chkDiaSemana->setChecked(l.dia_semana_activo());
        chkDiaSemana->setEnabled(activos);
    }
    const QSignalBlocker b(comDiaSemana);
    comDiaSemana->setCurrentIndex(l.dia_semana());
    // The weekday list needs both: an editable record and its check box set.
    comDiaSemana->setEnabled(activos && l.dia_semana_activo());
    etiEuro->setText(l.etiEuro());
}

void frmOfertas::al_salir_campo(int i)
{
    QLineEdit* caja = bdCampo[size_t(i)];
    if (i == LogicaOfertas::CajaImporte) {
        // The amount as the form read it (a text it refused is back to what
        // the box held).
        ofertas().sale_importe();
    } else if (i > LogicaOfertas::CajaImporte && i <= LogicaOfertas::CajaCantidad2) {
        // An empty quantity or discount box stays empty instead of turning into a formatted zero.
        // Other text is read as a number and written back in the standard format.
        if (!caja->text().isEmpty())
            caja->setText(formatea_valor(texto_a_single(caja->text())));
    } else if (i == LogicaOfertas::Desde || i == LogicaOfertas::Hasta) {
        valida_fecha_control(caja);
    }
}

} // namespace vq::maestros
