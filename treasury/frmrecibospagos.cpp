/*
 * Extends the generic record form with what receipts and payments need: bank boxes in their own
 * columns, lookups for party and till, a state list, the amount in the other currency, and print
 * and remittance buttons. The rules and data stay in the LogicaRecibos that the constructor hands
 * to the base form. Clicks and shortcuts are passed on to that object, and refresca_extras copies
 * its values back into the widgets. The two search timers start when a box gains the focus in
 * eventFilter and stop in al_salir_campo.
 */
#include "treasury/frmrecibospagos.h"

#include "core/errores.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vq::tesoreria {

using L = LogicaRecibos;

FichaRecibosPagos::FichaRecibosPagos(const QString& NombreDocumento, QWidget* parent)
    : frmFichaRegistro(new LogicaRecibos(NombreDocumento), parent)
{
    // The extras come first and already use the field boxes, the toolbar and the list, so the base
    // constructor must have created all of these.
    construye_extras();
    construye_y_carga();
}

// Lays the grid out again in three pairs of columns: 0 and 1 for the ordinary fields, 2 and 3 for
// buttons and names beside them, 4 and 5 for the bank. The rows of the middle pair are read from
// the grid, so the ordinary fields must be in their final place before anything is put there.
void FichaRecibosPagos::construye_extras()
{
    LogicaRecibos& l = recibos();
    QGridLayout* g = general();
    // The bank boxes on the right of the others.
    const int banco[] = { L::Banco, L::DomicilioBanco, L::CodigoPostalBanco, L::PoblacionBanco, L::ProvinciaBanco,
        L::PaisBanco, L::Entidad, L::Sucursal, L::DC, L::Cuenta, L::IBAN };
    int fila = 0;
    // Each box leaves its old cell before it takes the new one. The eleven bank fields fill rows 0
    // to 10, which leaves fila at 11 for the IBAN button below them.
    for (const int i : banco) {
        g->removeWidget(etiCampo[size_t(i)]);
        g->removeWidget(bdCampo[size_t(i)]);
        g->addWidget(etiCampo[size_t(i)], fila, 4);
        g->addWidget(bdCampo[size_t(i)], fila, 5);
        ++fila;
    }
    QWidget* panel = bdCampo[0]->parentWidget();
    cmdCalculoIban = new QPushButton(QStringLiteral("Calcular IBAN"), panel);
    cmdCalculoIban->setObjectName(QStringLiteral("cmdCalculoIban"));
    g->addWidget(cmdCalculoIban, fila, 5, Qt::AlignLeft);
    connect(cmdCalculoIban, &QPushButton::clicked, this, [this] { recibos().cmdCalculoIban_Click(); });
    // The left boxes close up.
    int f = 0;
    // Here i runs over the fields but f advances only for those placed, so the skipped bank fields
    // leave no empty rows. After the loop f is the first free row, which the state list takes
    // further down.
    for (int i = 0; i < L::NumCampos; ++i) {
        if (std::find(std::begin(banco), std::end(banco), i) != std::end(banco))
            continue;
        g->removeWidget(etiCampo[size_t(i)]);
        g->removeWidget(bdCampo[size_t(i)]);
        g->addWidget(etiCampo[size_t(i)], f, 0);
        g->addWidget(bdCampo[size_t(i)], f, 1);
        ++f;
    }
    // Looks up the present row of a field, because its index no longer matches its row once the
    // bank fields are gone.
    const auto fila_de = [&](int campo) {
        int r = 0, c = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(bdCampo[size_t(campo)]), &r, &c, &rs, &cs);
        return r;
    };
    etiNombre1 = new QLabel(panel);
    etiNombre1->setObjectName(QStringLiteral("etiNombre_1"));
    etiEuro1 = new QLabel(panel);
    etiEuro1->setObjectName(QStringLiteral("etiEuro_1"));
    picEuro1 = new QLabel(panel);
    picEuro1->setObjectName(QStringLiteral("picEuro_1"));
    picPts1 = new QLabel(panel);
    picPts1->setObjectName(QStringLiteral("picPts_1"));
    pon_marca_moneda(picEuro1, 2);
    pon_marca_moneda(picPts1, 1);
    auto* otra = new QHBoxLayout;
    otra->addWidget(etiEuro1);
    otra->addWidget(picEuro1);
    otra->addWidget(picPts1);
    otra->addStretch();
    g->addWidget(etiNombre1, fila_de(L::Importe), 2);
    g->addLayout(otra, fila_de(L::Importe), 3);
    // The button and label come in by reference, so the call fills the class members. The click
    // handler copies campo because it runs long after this function has returned.
    const auto buscador = [&](int campo, QPushButton*& boton, QLabel*& nombre) {
        boton = new QPushButton(panel);
        boton->setObjectName(QStringLiteral("btnBuscar_%1").arg(campo == L::Parte ? 3 : 4));
        boton->setIcon(themeIcon(QStringLiteral("edit-find")));
        boton->setToolTip(QStringLiteral("Buscar (F4)"));
        nombre = new QLabel(panel);
        nombre->setObjectName(QStringLiteral("etiNombre_%1").arg(campo == L::Parte ? 3 : 4));
        nombre->setMinimumWidth(twipsToPixels(2400));
        g->addWidget(boton, fila_de(campo), 2);
        g->addWidget(nombre, fila_de(campo), 3);
        connect(boton, &QPushButton::clicked, this, [this, campo] { btnBuscar_Click(campo); });
    };
    buscador(L::Parte, btnBuscar3, etiNombre3);
    buscador(L::Caja, btnBuscar4, etiNombre4);
    auto* etiEstado = new QLabel(QStringLiteral("Estado:"), panel);
    comEstado = new QComboBox(panel);
    comEstado->setObjectName(QStringLiteral("comEstado"));
    g->addWidget(etiEstado, f, 0);
    g->addWidget(comEstado, f, 1);
    // The activated signal comes only from a choice by the user, so setting the index in
    // refresca_extras does not report a state change back to the logic.
    connect(
        comEstado, &QComboBox::activated, this, [this](int k) { recibos().comEstado_Click(comEstado->itemText(k)); });

    // The search hints while the party or till box has the focus.
    const auto temporizador = [&](const QString& texto) {
        // The hint is written again every 250 ms while the timer runs, so it comes back if another
        // message replaces it.
        auto* t = new QTimer(this);
        t->setInterval(250);
        connect(t, &QTimer::timeout, this, [texto] { escribe_mensaje_estado(texto); });
        return t;
    };
    timerBuscar3 = temporizador(QStringLiteral("  F4 Buscar ") + l.tipo().campo_parte() + u' ');
    timerBuscar4 = temporizador(QStringLiteral("  F4 Buscar Caja "));

    // Print with a format of the kind, and the remittance, before help.
    QAction* ayuda = accion(QStringLiteral("ayuda"));
    const QList<QAction*> acciones = toolFichero->actions();
    const qsizetype k = acciones.indexOf(ayuda);
    // If a separator stands just before help, the new buttons go ahead of it, giving: separator,
    // Imprimir, Remesa, old separator, help. Testing k > 0 first avoids reading before the start
    // of the list.
    QAction* antes = k > 0 && acciones[k - 1]->isSeparator() ? acciones[k - 1] : ayuda;
    toolFichero->insertSeparator(antes);
    menuImprimir = new QMenu(this);
    for (const QString& formato : l.formatos())
        menuImprimir->addAction(formato);
    connect(menuImprimir, &QMenu::triggered, this, [this](QAction* a) { recibos().imprime_con_formato(a->text()); });
    auto* imprimir = new QAction(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir (Ctrl+I)"));
    setThemeIcon(imprimir, QStringLiteral("document-print"), imprimir->text());
    imprimir->setMenu(menuImprimir);
    toolFichero->insertAction(antes, imprimir);
    // The tool button exists only once the action is in the toolbar, so this must follow
    // insertAction. The main part of the button prints with the first format and the arrow opens
    // the menu.
    if (auto* b = qobject_cast<QToolButton*>(toolFichero->widgetForAction(imprimir)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    connect(imprimir, &QAction::triggered, this, [this] { imprime_primero(); });
    auto* banco_ = new QAction(QStringLiteral("Remesa"), this);
    banco_->setObjectName(QStringLiteral("banco"));
    banco_->setToolTip(QStringLiteral("Emisión para Banco (Ctrl+9)"));
    setThemeIcon(banco_, QStringLiteral("view-bank"), banco_->text());
    toolFichero->insertAction(antes, banco_);
    banco_->setVisible(l.tipo().boton_banco);
    connect(banco_, &QAction::triggered, this, [this] { recibos().abre_emision_recibos(); });
    // The hint is looked up by object name, so both names must be set before this loop.
    for (QAction* a : { imprimir, banco_ }) {
        const QString pista = l.hint_boton(a->objectName());
        connect(a, &QAction::hovered, this, [pista] { escribe_mensaje_estado(pista); });
    }
    lvLista->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

// Shared by the Imprimir button and Ctrl+I; with no formats it does nothing.
void FichaRecibosPagos::imprime_primero()
{
    const QStringList& f = recibos().formatos();
    if (!f.isEmpty())
        recibos().imprime_con_formato(f.first());
}

void FichaRecibosPagos::btnBuscar_Click(int campo)
{
    const LogicaRecibos& l = recibos();
    if (campo == L::Parte)
        abre_buscador(bdCampo[L::Parte], etiNombre3, l.tipo().tabla_parte(), QStringLiteral("Codigo"),
            l.tipo().campo_nombre_parte(), true, QString(), false, false);
    else if (campo == L::Caja)
        abre_buscador(bdCampo[L::Caja], etiNombre4, QStringLiteral("Cajas"), QStringLiteral("Codigo"),
            QStringLiteral("Nombre"), true, QString(), false, false);
}

void FichaRecibosPagos::refresca_extras()
{
    const LogicaRecibos& l = recibos();
    etiNombre1->setText(l.texto_moneda());
    etiEuro1->setText(l.importe_otra());
    // The other currency only where the company shows two; its picture by
    // the entry's currency.
    const bool dual = estado().MonedaDual;
    etiEuro1->setVisible(dual);
    // The picture is that of the opposite currency: an entry in currency 1 shows picEuro1, which
    // was built with mark 2, and any other entry shows picPts1, built with mark 1.
    picEuro1->setVisible(dual && l.moneda() == 1);
    picPts1->setVisible(dual && l.moneda() != 1);
    etiNombre3->setText(l.nombre_parte());
    etiNombre4->setText(l.nombre_caja());
    {
        // Clearing and refilling move the current index, and the blocker keeps those passing
        // changes from any listener. The list is rebuilt only when its texts differ.
        const QSignalBlocker bloqueo(comEstado);
        const QStringList estados = l.estados();
        QStringList actuales;
        for (int k = 0; k < comEstado->count(); ++k)
            actuales << comEstado->itemText(k);
        if (actuales != estados) {
            comEstado->clear();
            comEstado->addItems(estados);
        }
        // A state that is not in the list gives -1, which leaves the box with nothing selected.
        comEstado->setCurrentIndex(int(estados.indexOf(l.Estado())));
    }
    const bool activos = l.controles_habilitados();
    comEstado->setEnabled(activos);
    cmdCalculoIban->setEnabled(activos);
    btnBuscar3->setEnabled(activos);
    btnBuscar4->setEnabled(activos);
    if (QAction* a = accion(QStringLiteral("imprimir")))
        a->setEnabled(activos && !l.formatos().isEmpty());
    if (QAction* a = accion(QStringLiteral("banco")))
        a->setEnabled(activos && LogicaRecibos::hay_emision_recibos());
    // The amounts of the list to the right.
    for (int k = 0, n = lvLista->topLevelItemCount(); k < n; ++k) {
        QTreeWidgetItem* item = lvLista->topLevelItem(k);
        // An aligned row means this list was already treated, so the pass ends there. This relies
        // on rows being replaced together, since rows added below an aligned one would not be
        // reached.
        if (item->textAlignment(1) & Qt::AlignRight)
            break;
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The party goes on to comprueba_al_salir like the ordinary fields, while the till and the two
// dates return after their own check.
void FichaRecibosPagos::al_salir_campo(int i)
{
    LogicaRecibos& l = recibos();
    switch (i) {
    case L::Parte:
        valida_codigo_tabla(bdCampo[L::Parte], etiNombre3, l.tipo().tabla_parte(), l.tipo().campo_nombre_parte());
        // The name is taken from the label, so the validation that receives that label has to run
        // first.
        l.pon_nombre_parte(etiNombre3->text());
        // A timer left running would write the hint again within 250 ms of the message being
        // cleared.
        timerBuscar3->stop();
        borra_mensaje_estado();
        break;
    case L::Caja:
        valida_codigo_tabla(bdCampo[L::Caja], etiNombre4, QStringLiteral("Cajas"), QStringLiteral("Nombre"));
        l.pon_nombre_caja(etiNombre4->text());
        timerBuscar4->stop();
        borra_mensaje_estado();
        return;
    case L::FechaLibramiento:
    case L::Vencimiento:
        valida_fecha_control(bdCampo[size_t(i)]);
        return;
    default:
        break;
    }
    l.comprueba_al_salir(i);
}

bool FichaRecibosPagos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier && k->key() == Qt::Key_I) {
            imprime_primero();
            return true;
        }
        // The digit of the main keyboard, not of the keypad.
        if (mods == Qt::ControlModifier && k->key() == Qt::Key_9 && !(k->modifiers() & Qt::KeypadModifier)) {
            recibos().abre_emision_recibos();
            return true;
        }
        if (mods == Qt::NoModifier && k->key() == Qt::Key_F4) {
            if (o == bdCampo[L::Parte])
                btnBuscar_Click(L::Parte);
            else if (o == bdCampo[L::Caja])
                btnBuscar_Click(L::Caja);
            // F4 is consumed in whichever box it is pressed, though only the party and till boxes
            // open a search.
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (o == bdCampo[L::Parte])
            timerBuscar3->start();
        else if (o == bdCampo[L::Caja])
            timerBuscar4->start();
    }
    // Focus events are not consumed: after starting a timer they still reach the base form.
    return frmFichaRegistro::eventFilter(o, e);
}

frmRecibosPagos::frmRecibosPagos(QWidget* parent)
    : frmFichaPorTipo(QStringLiteral("frmRecibosPagos"), parent)
{
}

// The name is passed through to LogicaRecibos, and this window becomes the parent given to the new
// form.
frmFichaRegistro* frmRecibosPagos::crea_ficha(const QString& nombre) { return new FichaRecibosPagos(nombre, this); }

} // namespace vq::tesoreria
