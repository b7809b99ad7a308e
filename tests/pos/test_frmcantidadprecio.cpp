// The numeric keypad window driven by its keys and the physical keyboard.
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "modal.h"
#include "platform/twips.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

// Takes the numeric keypad dialog from opening to answer: a case sets modelo and the other inputs,
// shows the window, clicks keys or sends key events, then reads the display, Eleccion and the
// Resultado strings. How a figure is formatted depends on the mode and on the shared estado(),
// which SetUp fills before a case runs and the currency table changes again row by row. The
// closing cases go through modal calls, where a callback set up beforehand plays the user.
class FrmCantidadPrecio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state outlives a case: the currency table below ends with MonedaPrincipal at 1, and
        // a case run after it in the same process would otherwise format its amounts for that
        // currency.
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesCantidades = 2;
        estado().DecimalesDescuento = 2;
    }
};

// Digits click their own key, a comma clicks key 10, '<' deletes and 'C' clears, so "0,5" clicks
// keys 0, 10 and 5. Other characters are skipped silently, so a typo in a case shows up as a wrong
// figure and not as an error here.
void pulsa(frmCantidadPrecio& f, const QString& teclas)
{
    for (QChar c : teclas) {
        if (c.isDigit())
            QTest::mouseClick(f.btnNumero(c.digitValue()), Qt::LeftButton);
        else if (c == u',')
            QTest::mouseClick(f.btnNumero(10), Qt::LeftButton);
        else if (c == u'<')
            QTest::mouseClick(f.btnBorrar(), Qt::LeftButton);
        else if (c == u'C')
            QTest::mouseClick(f.btnLimpiar(), Qt::LeftButton);
    }
}

TEST_F(FrmCantidadPrecio, LasTeclasEnPantallaYAceptarDevuelvenElNumeroFormateado)
{
    frmCantidadPrecio f;
    f.modelo = QStringLiteral("2");
    f.RefArticulo = QStringLiteral("CAFE");
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Precio. CAFE"));
    // With no figure set the display reads "0", and the 0 typed next does not add to it: the keys
    // 0, 10, 5 give "0,5" and not "00,5".
    EXPECT_EQ(f.display()->text(), QStringLiteral("0"));
    pulsa(f, QStringLiteral("0,5"));
    EXPECT_EQ(f.display()->text(), QStringLiteral("0,5"));
    QTest::mouseClick(f.btnAceptar(), Qt::LeftButton);
    EXPECT_TRUE(f.Eleccion());
    // The display keeps the figure as typed; accepting it pads it to the currency's two decimals,
    // from 0,5 to 0,50.
    EXPECT_EQ(f.Resultado1(), QStringLiteral("0,50"));
    EXPECT_EQ(f.Resultado2(), QString());
    EXPECT_FALSE(f.isVisible());
}

// An amount keypad of a currency without decimals holds no fraction: its
// point is the thousands mark, so "1 . 5 0 0" is 1.500, never 2; a figure it
// opens on keeps reading as shown when Delete edits it. Quantities and the
// euro keep their decimal key.
TEST_F(FrmCantidadPrecio, SinDecimalesElPuntoEsElDeLosMillares)
{
    estado().DecimalesPesetas = 0;
    struct Caso {
        int moneda;
        const char* modelo;
        const char* abre; // the figure shown on opening ("" none)
        const char* teclas;
        const char* pantalla, *resultado;
    };
    // The same keys "1,500" tell the currencies apart. In currency 1 the comma key leaves no mark,
    // so 1500 comes back grouped as 1.500; in currency 2 it starts a fraction, and 1,500 comes
    // back as 1,50. Four deletes on "2.412,00" take off both zeros, the comma and the 2, and the
    // thousands mark goes too, leaving 241. The last row, in mode 1, keeps its decimals even in
    // currency 1.
    const Caso casos[] = {
        { 1, "2", "", "1,500", "1500", "1.500" },
        { 1, "3", "", "2,412", "2412", "2.412" },
        { 1, "2", "2.412", "<", "241", "241" },
        { 2, "2", "2.412,00", "<<<<", "241", "241,00" },
        { 2, "2", "", "1,500", "1,500", "1,50" },
        { 1, "1", "", "1,5", "1,5", "1,50" },
    };
    for (const Caso& c : casos) {
        // Names the row in a failure message, since the rows share the same checks.
        SCOPED_TRACE(std::string(c.modelo) + " " + c.abre + " " + c.teclas);
        estado().MonedaPrincipal = int16_t(c.moneda);
        frmCantidadPrecio f;
        f.modelo = QString::fromLatin1(c.modelo);
        f.show();
        if (*c.abre)
            f.setEtiNumero(QString::fromLatin1(c.abre));
        pulsa(f, QString::fromLatin1(c.teclas));
        EXPECT_EQ(f.display()->text(), QString::fromLatin1(c.pantalla));
        QTest::mouseClick(f.btnAceptar(), Qt::LeftButton);
        EXPECT_EQ(f.Resultado1(), QString::fromLatin1(c.resultado));
    }
}

TEST_F(FrmCantidadPrecio, ElTecladoFisicoUsaElTecladoNumericoYNoLaFilaDeCifras)
{
    frmCantidadPrecio f;
    f.modelo = QStringLiteral("1");
    f.show();
    // The modifier is what tells the numeric keypad's 1 from the 1 of the main row.
    QTest::keyClick(&f, Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(&f, Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(&f, Qt::Key_3); // main row: nothing
    QTest::keyClick(f.btnNumero(0), Qt::Key_3, Qt::KeypadModifier); // the window sees it before the key
    // The keypad's point is entered as the decimal comma, so 1, 2, 3, point, 4 reads "123,4".
    QTest::keyClick(&f, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&f, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(f.display()->text(), QStringLiteral("123,4"));
    QTest::keyClick(&f, Qt::Key_Backspace);
    EXPECT_EQ(f.display()->text(), QStringLiteral("123,"));
    QTest::keyClick(&f, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(f.display()->text(), QStringLiteral("0"));
    QTest::keyClick(&f, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado1(), QStringLiteral("7,00"));
}

TEST_F(FrmCantidadPrecio, CancelarEscYCierreNoDevuelvenNada)
{
    // The three ways out are the cancel button, Esc and closing the window; the number is printed
    // when a check fails.
    for (int forma = 0; forma < 3; ++forma) {
        frmCantidadPrecio f;
        f.modelo = QStringLiteral("2");
        f.show();
        // Digits are entered first, so an empty Resultado1 means that the typed figure was
        // dropped, not that there was none.
        pulsa(f, QStringLiteral("15"));
        if (forma == 0)
            QTest::mouseClick(f.btnCancelar(), Qt::LeftButton);
        else if (forma == 1)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.close();
        EXPECT_FALSE(f.Eleccion()) << forma;
        EXPECT_EQ(f.Resultado1(), QString()) << forma;
        EXPECT_FALSE(f.isVisible()) << forma;
    }
}

TEST_F(FrmCantidadPrecio, LosModosDeDescuentoEmpiezanConLaReferenciaYMasAbajo)
{
    // This window stays open as the reference for the position of the discount window.
    frmCantidadPrecio precio;
    precio.modelo = QStringLiteral("2");
    precio.show();
    frmCantidadPrecio descuento;
    descuento.modelo = QStringLiteral("20");
    // In mode 20 this input is the figure the keypad opens on; the title does not carry it, unlike
    // the "Precio. CAFE" of mode 2.
    descuento.RefArticulo = QStringLiteral("10,00");
    descuento.show();
    EXPECT_EQ(descuento.windowTitle(), QStringLiteral("Porcentaje Descuento"));
    EXPECT_EQ(descuento.display()->text(), QStringLiteral("10,00"));
    // Positions are compared as a difference, so the check does not depend on where the first
    // window lands.
    EXPECT_EQ(descuento.pos().y() - precio.pos().y(), twipsToPixels(1000));
    EXPECT_EQ(descuento.pos().x(), precio.pos().x());
    // The first key replaces the figure shown.
    QTest::mouseClick(descuento.btnNumero(5), Qt::LeftButton);
    EXPECT_EQ(descuento.display()->text(), QStringLiteral("5"));
    QTest::mouseClick(descuento.btnAceptar(), Qt::LeftButton);
    EXPECT_EQ(descuento.Resultado1(), QStringLiteral("5,00"));
}

TEST_F(FrmCantidadPrecio, ElDisplayPuestoAntesDelModoDejaElTituloCantidad)
{
    frmCantidadPrecio f;
    f.setEtiNumero(QStringLiteral("12,50"));
    // Mode 99 returns the figure without decimals: 3 comes back as "3", where mode 1 turns 7 into
    // "7,00". The typed 3 also replaces the 12,50 set before.
    f.modelo = QStringLiteral("99");
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cantidad"));
    pulsa(f, QStringLiteral("3"));
    QTest::mouseClick(f.btnAceptar(), Qt::LeftButton);
    EXPECT_EQ(f.Resultado1(), QStringLiteral("3"));
}

TEST_F(FrmCantidadPrecio, PideNumeroAbreElTecladoModal)
{
    // The callback has to be in place before pide_numero, which does not return until the dialog
    // is closed.
    test::en_ventana_modal([](QWidget* w) {
        auto* f = static_cast<frmCantidadPrecio*>(w);
        EXPECT_EQ(f->display()->text(), QStringLiteral("1.234,5"));
        QTest::keyClick(f, Qt::Key_Return);
    });
    // The figure passed in is accepted untouched: it keeps its thousands mark and gains the second
    // decimal.
    EXPECT_EQ(pide_numero(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("1.234,5")),
        std::optional<QString>(QStringLiteral("1.234,50")));
    test::en_ventana_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Cancelling gives no value at all, which a caller can tell apart from an accepted text.
    EXPECT_EQ(pide_numero(QStringLiteral("2")), std::nullopt);
}

// Record forms open the keypad and the keyboard by name: the inputs set as
// properties reach the dialog, its answers come back as outputs.
TEST_F(FrmCantidadPrecio, KeypadAndKeyboardOpenedByName)
{
    registra_modulo();
    QWidget* teclado = crea_formulario(QStringLiteral("frmCantidadPrecio"));
    pon_entrada(teclado, EntradaVentana::modelo, 1);
    // The initial figure goes in through its property name, while the mode goes through the
    // EntradaVentana key.
    teclado->setProperty("etiNumero", QStringLiteral("12"));
    test::en_ventana_modal([](QWidget* w) {
        auto* f = static_cast<frmCantidadPrecio*>(w);
        EXPECT_EQ(f->display()->text(), QStringLiteral("12"));
        QTest::keyClick(f, Qt::Key_Return);
    });
    muestra_modal(teclado);
    EXPECT_TRUE(lee_salida(teclado, SalidaVentana::Eleccion).toBool());
    EXPECT_EQ(lee_salida(teclado, SalidaVentana::Resultado1).toString(), QStringLiteral("12,00"));
    // The form outlives its modal run, so the outputs are read first and the test then deletes it.
    delete teclado;

    QWidget* texto = crea_formulario(QStringLiteral("frmTeclado"));
    pon_entrada(texto, EntradaVentana::modelo, 2);
    texto->setProperty("TextoInicial", QStringLiteral("Terraza"));
    test::en_ventana_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    muestra_modal(texto);
    // The keyboard opened on "Terraza", yet Esc still reports that nothing was chosen.
    EXPECT_FALSE(lee_salida(texto, SalidaVentana::Eleccion).toBool());
    delete texto;
}

} // namespace
