// The cash count: rows, total, erase and space, and the window handing the
// total back; the opening amount of a shift remembered per shift.
#include "cashclosing/arqueo.h"
#include "cashclosing/frmarqueo.h"
#include "cashclosing/frmintroducirimporte.h"
#include "cashclosing/importeinicial.h"
#include "forms/entradas.h"
#include "platform/settings.h"
#include "tests/pos/modal.h"
#include "tests/support/monedasprueba.h"
#include "tests/support/testenv.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

// Each row stands for one coin or note, and the display is the sum over the rows. The starting
// text stays on the display until the first count replaces it.
TEST(Arqueo, RowsAmountsAndTheExactTotal)
{
    ArqueoCaja a;
    a.inicia(QStringLiteral("2"), QStringLiteral("Introduzca importe caja"));
    EXPECT_EQ(a.display(), QStringLiteral("Introduzca importe caja"));
    // Row 2 holds the 5-cent coins: 3 x 0,05 = 0,15.
    a.cambia_cantidad(2, QStringLiteral("3"));
    EXPECT_EQ(a.importe(2), QStringLiteral("0,15"));
    // Row 11 holds the 50 notes: 12 x 50 = 600, on top of the 0,15 already counted.
    a.cambia_cantidad(11, QStringLiteral("12"));
    EXPECT_EQ(a.importe(11), QStringLiteral("600"));
    EXPECT_EQ(a.display(), QStringLiteral("600,15"));
    // Ten 10-cent coins and seven 1-cent ones add up without a stray cent.
    a.cambia_cantidad(3, QStringLiteral("10"));
    // 600,15 + 10 x 0,10 + 7 x 0,01 = 601,22.
    a.cambia_cantidad(0, QStringLiteral("7"));
    EXPECT_EQ(a.display(), QStringLiteral("601,22"));
    // The raw value counts ten-thousandths, so 601,22 is 6012200.
    EXPECT_EQ(a.total(), Currency::fromRaw(6012200));
    // A count is the number at its start.
    a.cambia_cantidad(14, QStringLiteral("2x5"));
    // Only the leading 2 is read, and row 14 is the 500 note: 2 x 500 = 1000.
    EXPECT_EQ(a.importe(14), QStringLiteral("1000"));
    for (int f = 0; f < ArqueoCaja::kFilas; ++f)
        a.cambia_cantidad(f, QString());
    // With the counts emptied the display is "0"; the starting text doesn't come back.
    EXPECT_EQ(a.display(), QStringLiteral("0"));
}

TEST(Arqueo, KeypadPlusEraseAndSpace)
{
    struct Paso {
        const char* accion; // "k<digit>", "+<row>", "row<n>", "borra", "espacio"
        const char* display;
    };
    // acepta is the answer expected from the first request to accept; the second one must succeed
    // in all the cases.
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
        bool acepta;
    };
    // The starting text is "123", which is why choosing row 9 still shows it. Then k1 gives 1 x 10
    // = 10, k2 appends a digit to make 12 x 10 = 120, and erase drops the whole 12, not just its
    // last digit. Before any count, erase cuts the starting text itself from "123" to "12".
    const Caso casos[] = {
        { "keys before any choice count 1-cent coins", { { "k5", "0,05" } }, true },
        { "plus on an empty row gives one piece", { { "+8", "5" }, { "+8", "10" } }, true },
        { "erase empties the whole count", { { "row9", "123" }, { "k1", "10" }, { "k2", "120" }, { "borra", "0" } }, true },
        // Erase with the row's count already empty leaves the total whole.
        { "erase on an empty count keeps the total", { { "+12", "100" }, { "row3", "100" }, { "borra", "100" } }, true },
        { "erase before any count shortens the starting text", { { "borra", "12" } }, true },
        { "space holds the first accept", { { "+6", "1" }, { "espacio", "1 " } }, false },
    };
    for (const Caso& c : casos) {
        // A new count for each case, so that neither the chosen row nor a held accept carries
        // over.
        ArqueoCaja a;
        a.inicia(QStringLiteral("2"), QStringLiteral("123"));
        for (const Paso& p : c.pasos) {
            const QString s = QString::fromUtf8(p.accion);
            // The prefix picks the call. Whatever matches none of the earlier branches counts as a
            // space, so a misspelt action in the table would run as one.
            if (s.startsWith(u'k'))
                a.pulsa_tecla(s.mid(1));
            else if (s.startsWith(u'+'))
                a.suma(s.mid(1).toInt());
            else if (s.startsWith(QStringLiteral("row")))
                a.elige_fila(s.mid(3).toInt());
            else if (s == u"borra")
                a.borra();
            else
                a.espacio();
            EXPECT_EQ(a.display(), QString::fromUtf8(p.display)) << c.nombre << " / " << p.accion;
        }
        // The order of these two calls matters: the first uses up the hold left by a space, and
        // the second must then go through.
        EXPECT_EQ(a.pide_aceptar(), c.acepta) << c.nombre;
        EXPECT_TRUE(a.pide_aceptar()) << c.nombre;
    }
}

TEST(Arqueo, WindowHandsBackTheTotalOrNothing)
{
    test::TestEnvironment env;
    {
        frmArqueo f;
        pon_entrada(&f, EntradaVentana::modelo, QStringLiteral("2"));
        pon_entrada(&f, EntradaVentana::TextoInicial, QStringLiteral("Introduzca importe caja"));
        // The steps have to be handed over before exec, which doesn't return until the window
        // closes.
        test::en_ventana_modal([](QWidget* w) {
            auto* a = static_cast<frmArqueo*>(w);
            EXPECT_EQ(a->etiNumero->text(), QStringLiteral("Introduzca importe caja"));
            // Row 10 is the 20 note. It stays counted while row 2 is filled and emptied again, so
            // the total ends at 20.
            a->cmdSuma_Click(10);
            a->txtCantidad[2]->setFocus();
            QTest::keyClicks(a->txtCantidad[2], QStringLiteral("3a"));
            EXPECT_EQ(a->txtCantidad[2]->text(), QStringLiteral("3")) << "letters are dropped";
            EXPECT_EQ(a->lblCantidad[2]->text(), QStringLiteral("0,15"));
            QTest::keyClick(a->txtCantidad[2], Qt::Key_Backspace);
            EXPECT_EQ(a->txtCantidad[2]->text(), QString());
            EXPECT_EQ(a->etiNumero->text(), QStringLiteral("20"));
            a->btnAceptar_Click();
        });
        f.exec();
        EXPECT_TRUE(f.Eleccion());
        EXPECT_EQ(f.Resultado1(), QStringLiteral("20"));
        // The result must reach both readers: the window's own method and the generic output that
        // callers read by name.
        EXPECT_EQ(lee_salida(&f, SalidaVentana::Resultado1).toString(), QStringLiteral("20"));
    }
    {
        frmArqueo f;
        test::en_ventana_modal([](QWidget* w) {
            // A 500 note is counted first, so the empty result below shows that Escape discards a
            // count already made.
            static_cast<frmArqueo*>(w)->cmdSuma_Click(14);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        f.exec();
        EXPECT_FALSE(f.Eleccion());
        EXPECT_EQ(f.Resultado1(), QString());
    }
}

TEST(ImporteInicial, ReadingTheAmount)
{
    test::TestEnvironment env;
    test::euros_principal_y_pesetas();
    struct Caso {
        const char* texto;
        LecturaImporte lectura;
        Currency importe;
    };
    // The comma is the decimal mark and the dot groups thousands: "12,5" is raw 125000 and
    // "1.500,00" is 1500. Zero is a valid opening amount; only amounts below it are refused as
    // negative.
    const Caso casos[] = {
        { "0", LecturaImporte::Valido, Currency() },
        { "12,5", LecturaImporte::Valido, Currency::fromRaw(125000) },
        { "1.500,00", LecturaImporte::Valido, Currency::fromInt(1500) },
        { "-5", LecturaImporte::Negativo, Currency() },
        { "1,2,3", LecturaImporte::NoNumerico, Currency() },
        { "abc", LecturaImporte::NoNumerico, Currency() },
    };
    for (const Caso& c : casos) {
        Currency v;
        EXPECT_EQ(lee_importe_inicial(QString::fromUtf8(c.texto), v), c.lectura) << c.texto;
        // For refused texts only the kind of refusal is checked, not what is left in v.
        if (c.lectura == LecturaImporte::Valido)
            EXPECT_EQ(v, c.importe) << c.texto;
    }
}

TEST(ImporteInicial, OneWindowThatTellsWhetherThisShowingWasAccepted)
{
    test::TestEnvironment env;
    test::euros_principal_y_pesetas();
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("3"));
    // The key is the shift number followed by "saldoinicial", so shift 3 finds its 80 here.
    settings().save(QStringLiteral("Tickets"), QStringLiteral("3saldoinicial"), QStringLiteral("80"));
    frmIntroducirImporte& f = importe_inicial_compartido();
    // Both calls must give the same window, since the amount and the text have to outlive one
    // showing.
    EXPECT_EQ(&f, &importe_inicial_compartido());
    // Accept: the amount, the window hidden but still loaded.
    test::en_ventana_modal([](QWidget* w) {
        auto* v = static_cast<frmIntroducirImporte*>(w);
        EXPECT_EQ(v->bdCampo->text(), QStringLiteral("80"));
        // The first key typed replaces the amount shown, also after a key
        // that types nothing (Ctrl, the number lock).
        v->bdCampo->setFocus();
        QTest::keyClick(v->bdCampo, Qt::Key_Control);
        QTest::keyClick(v->bdCampo, Qt::Key_NumLock);
        // The typed dot becomes a decimal comma, and the 80 shown before is gone rather than
        // extended.
        QTest::keyClicks(v->bdCampo, QStringLiteral("150.50"));
        EXPECT_EQ(v->bdCampo->text(), QStringLiteral("150,50"));
        v->bdCampo->clear();
        EXPECT_EQ(v->bdCampo->text(), QStringLiteral("0")) << "never empty";
        // The "0" put in by clearing is replaced as well, otherwise this would read "012,5".
        QTest::keyClicks(v->bdCampo, QStringLiteral("12.5"));
        EXPECT_EQ(v->bdCampo->text(), QStringLiteral("12,5"));
        v->btnAceptar_Click();
    });
    f.exec();
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.Resultado(), Currency::fromRaw(125000));
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // Another shift, then the close box: the text is kept for that shift and
    // this showing is not accepted, although Resultado still holds 12,5.
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("4"));
    // Nothing is stored yet for shift 4, so the field starts with the text of the last accept.
    test::en_ventana_modal([](QWidget* w) {
        auto* v = static_cast<frmIntroducirImporte*>(w);
        EXPECT_EQ(v->bdCampo->text(), QStringLiteral("12,5")) << "the text left at the last accept";
        v->bdCampo->setText(QStringLiteral("-5"));
        // The negative amount brings up the message and leaves the window open, so the steps that
        // follow still act on it.
        v->btnAceptar_Click();
        v->bdCampo->setText(QStringLiteral("33"));
        v->close();
    });
    f.exec();
    // Aceptado belongs to this showing alone. A caller must ask it before using Resultado, which
    // still holds the earlier amount.
    EXPECT_FALSE(f.Aceptado());
    EXPECT_EQ(f.Resultado(), Currency::fromRaw(125000));
    EXPECT_EQ(env.windows().messages(), QStringList({ kDebeSerPositivo }));
    EXPECT_EQ(settings().get(QStringLiteral("Tickets"), QStringLiteral("4saldoinicial")), QStringLiteral("33"));
    // The window outlives exec, so the test destroys it itself, while the environment still
    // exists.
    delete &f;
}
