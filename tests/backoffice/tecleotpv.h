// A person's moves on the till's window, each through the window itself: a
// button pressed, figures typed on the keypad, a key on the line grid, a
// cell of the grid clicked, a table typed.
#pragma once

#include "editors/frmfacturarticket.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "tests/backoffice/arranqueprograma.h"

#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace vq::test {

// The command-bar button of that name, or else any button of the window.
inline QPushButton* boton_tpv(pos::frmTicket1024So* t, const char* nombre)
{
    if (QPushButton* b = t->boton_comando(QString::fromLatin1(nombre)))
        return b;
    return t->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

inline void pulsa_tpv(pos::frmTicket1024So* t, const char* nombre)
{
    QPushButton* b = boton_tpv(t, nombre);
    ASSERT_NE(b, nullptr) << nombre;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The command-bar button of that name clicked, whether or not it shows.
inline void pulsa_comando_tpv(pos::frmTicket1024So* t, const char* nombre)
{
    QPushButton* b = t->boton_comando(QString::fromLatin1(nombre));
    ASSERT_NE(b, nullptr) << nombre;
    b->click();
}

// "Cliente" on the screen, the customer's code typed in its window and
// accepted (or the window cancelled if it stays).
inline void elige_cliente_tpv(pos::frmTicket1024So* t, const char* codigo)
{
    EnCadaModal<pos::frmClienteTicketTacSS> elige([codigo](pos::frmClienteTicketTacSS* f) {
        f->clientes(0)->setFocus();
        QTest::keyClicks(f->clientes(0), QString::fromLatin1(codigo));
        QMetaObject::invokeMethod(f, [f] { f->btnAceptar_Click(); });
        QCoreApplication::processEvents();
        if (f->isVisible())
            f->btnCancelar_Click();
    });
    pulsa_comando_tpv(t, "btnCliente");
}

// The search window's answer: the row of that number chosen, then
// "Seleccionar".
inline std::function<void(pos::frmBuscar*)> elige_numero_buscado(int32_t numero)
{
    return [numero](pos::frmBuscar* b) {
        QTreeWidget* l = b->lvRegistros();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0).toInt() == numero)
                l->setCurrentItem(l->topLevelItem(i));
        b->btnSeleccionar_Click();
    };
}

// Figures on the keypad; a comma is its decimal key.
inline void teclea_tpv(pos::frmTicket1024So* t, const char* cifras)
{
    for (const char* c = cifras; *c; ++c)
        pulsa_tpv(t, QStringLiteral("btnNumero%1").arg(*c == ',' ? 10 : *c - '0').toLatin1().constData());
}

inline void tecla_tpv(pos::frmTicket1024So* t, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    t->gridArticulos()->setFocus();
    QTest::keyClick(t->gridArticulos(), k, m);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The cell of that column on that line (from 1), clicked.
inline void celda_tpv(pos::frmTicket1024So* t, int columna, int linea = 1)
{
    pos::VistaRejillaTicket* rejilla = t->gridArticulos();
    const QRect r = rejilla->visualRect(rejilla->model()->index(linea - 1, columna));
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, r.center());
}

// The table's number typed, then "Mesa".
inline void mesa_tpv(pos::frmTicket1024So* t, int numero)
{
    teclea_tpv(t, QByteArray::number(numero).constData());
    pulsa_tpv(t, "btnMesa");
}

// "Facturar Ticket": the ticket invoiced to the customer, nothing printed.
inline void factura_ticket_tpv(pos::frmTicket1024So* t, int32_t ticket, int32_t cliente)
{
    al_abrirse_modal<editores::frmFacturarTicket>([ticket, cliente](editores::frmFacturarTicket* f) {
        f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
        f->bdCampo1->setText(QString::number(ticket));
        f->bdCampo5->setText(QString::number(cliente));
        f->btnAceptar_Click();
        if (f->isVisible())
            f->close();
    });
    pulsa_comando_tpv(t, "btnFacturarTicket");
}

} // namespace vq::test
