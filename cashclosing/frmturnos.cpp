#include "cashclosing/frmturnos.h"

#include "cashclosing/turnos.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace vq::caja {

frmTurnos::frmTurnos(QWidget* parent)
    : frmFichaRegistro(new LogicaTurnos, parent)
{
    setObjectName(QStringLiteral("frmTurnos"));
    LogicaTurnos& l = turnos();
    l.carga_listas();
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    cmbCaja = new QComboBox(panel);
    cmbCaja->setObjectName(QStringLiteral("cmbCaja"));
    cmbCaja->addItems(l.cajas());
    cmbTerminal = new QComboBox(panel);
    cmbTerminal->setObjectName(QStringLiteral("cmbTerminal"));
    cmbTerminal->setEditable(true);
    cmbTerminal->addItems(l.terminales());
    lstCamareros = new QListWidget(panel);
    lstCamareros->setObjectName(QStringLiteral("lstCamareros"));
    lstCamareros->setSelectionMode(QAbstractItemView::MultiSelection);
    lstCamareros->addItems(l.camareros());
    const int fila = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Caja:"), panel), fila, 0);
    grid->addWidget(cmbCaja, fila, 1);
    grid->addWidget(new QLabel(QStringLiteral("Terminal:"), panel), fila + 1, 0);
    grid->addWidget(cmbTerminal, fila + 1, 1);
    auto* camareros = new QLabel(QStringLiteral("Camareros"), panel);
    camareros->setStyleSheet(QStringLiteral("color: blue; font: bold 15.75pt \"Verdana\";"));
    grid->addWidget(camareros, fila + 2, 0, 1, 2);
    grid->addWidget(lstCamareros, fila + 3, 0, 1, 2);
    connect(cmbCaja, &QComboBox::activated, this, [this](int i) { turnos().elige_caja(cmbCaja->itemText(i)); });
    connect(cmbTerminal, &QComboBox::activated, this,
        [this](int i) { turnos().elige_terminal(cmbTerminal->itemText(i), true); });
    connect(cmbTerminal, &QComboBox::editTextChanged, this,
        [this](const QString& t) { turnos().elige_terminal(t, false); });
    connect(lstCamareros, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        turnos().marca_camarero(lstCamareros->row(item), item->isSelected());
    });
    construye_y_carga();
    // The time and date unlock with the pointer over a label.
    for (QLabel* e : etiCampo)
        e->setMouseTracking(true), e->installEventFilter(this);
    camareros->setMouseTracking(true);
    camareros->installEventFilter(this);
    for (int i : { LogicaTurnos::Hora, LogicaTurnos::Fecha, LogicaTurnos::Estado, LogicaTurnos::Camarero })
        bdCampo[size_t(i)]->setReadOnly(true);
    refresca();
}

LogicaTurnos& frmTurnos::turnos() const { return static_cast<LogicaTurnos&>(logica()); }

void frmTurnos::refresca_extras()
{
    if (!cmbCaja)
        return;
    const LogicaTurnos& l = turnos();
    {
        const QSignalBlocker b(cmbCaja);
        // The stored text stays, whether or not a till has it.
        cmbCaja->setCurrentIndex(cmbCaja->findText(l.cmbCaja()));
        if (cmbCaja->currentIndex() < 0) {
            cmbCaja->setEditable(true);
            cmbCaja->setEditText(l.cmbCaja());
        } else {
            cmbCaja->setEditable(false);
        }
    }
    {
        const QSignalBlocker b(cmbTerminal);
        if (cmbTerminal->currentText() != l.cmbTerminal())
            cmbTerminal->setEditText(l.cmbTerminal());
    }
    const QSignalBlocker b(lstCamareros);
    for (int i = 0; i < lstCamareros->count(); ++i)
        lstCamareros->item(i)->setSelected(l.marcado(i));
}

void frmTurnos::al_salir_campo(int i)
{
    if (i == LogicaTurnos::SaldoInicial)
        turnos().sale_saldo();
}

bool frmTurnos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove && qobject_cast<QLabel*>(o)) {
        for (int i : { LogicaTurnos::Hora, LogicaTurnos::Fecha })
            bdCampo[size_t(i)]->setReadOnly(!bdCampo[size_t(i)]->isReadOnly());
    }
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::caja
