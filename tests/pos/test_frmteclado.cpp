// The on-screen keyboard window: its keys, the physical keyboard and the masked mode.
#include "modal.h"
#include "platform/twips.h"
#include "platform/ui/screenarea.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmteclado.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <tuple>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

// Types on the on-screen keyboard with its own keys and with physical ones, and checks the text,
// the masked mode, the answer and the scaling to the screen. tecla() turns a caption into the
// index that btnNumero() takes, reading it as UTF-8 so that "Ñ" is found, and cases click by
// caption instead of by position. modelo and TextoInicial are set before show(), the keys build up
// the text, and Resultado1 holds it once accepted. The scaling case also measures the numeric
// keypad, which grows by the same factor.
int tecla(const char* caption) { return int(teclas_teclado().indexOf(QString::fromUtf8(caption))); }

TEST(Teclado, TeclasEnPantallaConYSinMayusculas)
{
    frmTeclado f;
    f.modelo = QStringLiteral("2");
    f.show();
    // Letters come out in lower case while the capitals toggle is off, and "Espacio" writes a
    // blank and not its caption.
    for (const char* t : { "Q", "Ñ", "1", "Espacio" })
        QTest::mouseClick(f.btnNumero(tecla(t)), Qt::LeftButton);
    EXPECT_EQ(f.etiNumero(), QStringLiteral("qñ1 "));
    // The toggle affects the keys that follow; the text already written keeps its lower case.
    f.mayus()->trigger();
    QTest::mouseClick(f.btnNumero(tecla("Q")), Qt::LeftButton);
    EXPECT_EQ(f.display()->text(), QStringLiteral("qñ1 Q"));
    // Positions are given in twips: key 0 is 3930 wide against 705 for the minus key, and both are
    // 960 high.
    EXPECT_EQ(f.btnNumero(0)->geometry(), rectFromTwips(3105, 4905, 3930, 960));
    EXPECT_EQ(f.btnNumero(tecla("-"))->geometry(), rectFromTwips(9270, 3915, 705, 960));
}

TEST(Teclado, ElTecladoFisicoEscribeComoSeTeclea)
{
    frmTeclado f;
    f.modelo = QStringLiteral("2");
    f.TextoInicial = QStringLiteral("ab");
    f.show();
    EXPECT_EQ(f.etiNumero(), QStringLiteral("ab"));
    QTest::keyClick(&f, Qt::Key_CapsLock);
    EXPECT_TRUE(f.mayusculas());
    // Physical letters are written as the key event carries them, so "c" stays small with the
    // toggle on. The events go to a button, yet the window still gets them.
    QTest::keyClicks(f.btnAceptar(), QStringLiteral("c")); // the on-screen toggle does not apply
    QTest::keyClicks(f.btnAceptar(), QStringLiteral("D"));
    EXPECT_EQ(f.etiNumero(), QStringLiteral("abcD"));
    QTest::keyClick(&f, Qt::Key_Backspace);
    EXPECT_EQ(f.etiNumero(), QStringLiteral("abc"));
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado1(), QStringLiteral("abc"));
}

TEST(Teclado, UnEspacioFisicoYEnterNoAceptanALaPrimera)
{
    frmTeclado f;
    f.modelo = QStringLiteral("2");
    f.show();
    f.btnNumero(5)->setFocus();
    QTest::keyClick(f.btnNumero(5), Qt::Key_Space);
    // After a physical space the first Return leaves the window open, and the next one accepts.
    // The result is a single blank, so the focused key 5 wrote nothing of its own.
    QTest::keyClick(f.btnNumero(5), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Eleccion());
    QTest::keyClick(f.btnNumero(5), Qt::Key_Return);
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado1(), QStringLiteral(" "));
}

TEST(Teclado, ModoEnmascaradoDevuelveLosCaracteresReales)
{
    frmTeclado f;
    f.modelo = QStringLiteral("1");
    // Masked mode starts empty in spite of this text: four clicks give exactly four asterisks.
    f.TextoInicial = QStringLiteral("no se usa");
    f.show();
    EXPECT_TRUE(f.etiquetaContraseña()->isVisible());
    EXPECT_EQ(f.etiquetaContraseña()->y(), twipsToPixels(180));
    for (const char* t : { "1", "2", "A", "B" })
        QTest::mouseClick(f.btnNumero(tecla(t)), Qt::LeftButton);
    EXPECT_EQ(f.etiContraseña(), QStringLiteral("****"));
    QTest::mouseClick(f.btnAceptar(), Qt::LeftButton);
    // The mask is for display; the result holds the characters typed, with the letters in lower
    // case because the toggle is off.
    EXPECT_EQ(f.Resultado1(), QStringLiteral("12ab"));
}

TEST(Teclado, BorrarLimpiarYCancelar)
{
    frmTeclado f;
    f.modelo = QStringLiteral("2");
    f.TextoInicial = QStringLiteral("x");
    f.show();
    QTest::mouseClick(f.btnBorrar(), Qt::LeftButton);
    EXPECT_EQ(f.etiNumero(), QString());
    // Deleting from an empty text changes nothing.
    QTest::mouseClick(f.btnBorrar(), Qt::LeftButton);
    EXPECT_EQ(f.etiNumero(), QString());
    QTest::mouseClick(f.btnNumero(tecla("Z")), Qt::LeftButton);
    QTest::mouseClick(f.btnLimpiar(), Qt::LeftButton);
    EXPECT_EQ(f.etiNumero(), QString());
    // Clearing also moves the focus to key 0.
    EXPECT_EQ(f.focusWidget(), f.btnNumero(0));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.Eleccion());
    EXPECT_EQ(f.Resultado1(), QString());
    EXPECT_FALSE(f.isVisible());
}

TEST(Teclado, PideTextoAbreElTecladoModal)
{
    vq::test::en_ventana_modal([](QWidget* w) {
        auto* f = static_cast<frmTeclado*>(w);
        QTest::mouseClick(f->btnNumero(tecla("S")), Qt::LeftButton);
        QTest::mouseClick(f->btnAceptar(), Qt::LeftButton);
    });
    // The typed letter goes after the initial text, so "Me" and the S key give "Mes".
    EXPECT_EQ(pide_texto(QStringLiteral("2"), QStringLiteral("Me")), std::optional<QString>(QStringLiteral("Mes")));
}

} // namespace

namespace {

// Drawn for 1024 x 768: on a 1920 x 1080 touch screen the keyboard and the
// numeric keypad are the same windows, bigger (keys, letters and size alike),
// whole on the screen.
TEST(Teclado, TecladoYTecladoNumericoCrecenConLaPantalla)
{
    test::TestEnvironment env;
    // The height sets the scale: 1080/768 is 1.40625, while 1920/1024 would be 1.875 and make a
    // window drawn for 768 lines too tall for the screen.
    const double factor = 1080.0 / 768.0;
    // Measures while the dialog is shown and returns copies, so the figures remain valid after the
    // dialog is gone.
    const auto mide = [](QDialog& d, QWidget* tecla) {
        d.show();
        const std::tuple<QSize, QRect, double> r { d.size(), tecla->geometry(), tecla->font().pointSizeF() };
        d.close();
        return r;
    };
    for (int cual = 0; cual < 2; ++cual) {
        SCOPED_TRACE(cual);
        std::tuple<QSize, QRect, double> medidas[2];
        for (int i = 0; i < 2; ++i) {
            // The screen size is set before the dialog is built, so each window is created for the
            // screen it is measured on.
            setScreenAreaOverride(i == 0 ? QRect(0, 0, 1024, 768) : QRect(0, 0, 1920, 1080));
            if (cual == 0) {
                frmTeclado f;
                f.modelo = QStringLiteral("2");
                medidas[i] = mide(f, f.btnNumero(tecla("Q")));
                EXPECT_DOUBLE_EQ(f.factor_tactil(), i == 0 ? 1.0 : factor);
                EXPECT_TRUE(QRect(0, 0, i == 0 ? 1024 : 1920, i == 0 ? 768 : 1080).contains(f.frameGeometry()));
            } else {
                frmCantidadPrecio f;
                f.modelo = QStringLiteral("1");
                medidas[i] = mide(f, f.btnNumero(5));
                EXPECT_DOUBLE_EQ(f.factor_tactil(), i == 0 ? 1.0 : factor);
            }
        }
        const auto& [tamano0, tecla0, letra0] = medidas[0];
        const auto& [tamano1, tecla1, letra1] = medidas[1];
        // Sizes are whole pixels, so rounding may shift them by one; the font size is a fraction
        // and gets a much tighter margin.
        EXPECT_NEAR(tamano1.width(), tamano0.width() * factor, 1);
        EXPECT_NEAR(tamano1.height(), tamano0.height() * factor, 1);
        EXPECT_NEAR(tecla1.width(), tecla0.width() * factor, 1);
        EXPECT_NEAR(tecla1.y(), tecla0.y() * factor, 1);
        EXPECT_NEAR(letra1, letra0 * factor, 0.01);
    }
}

} // namespace
