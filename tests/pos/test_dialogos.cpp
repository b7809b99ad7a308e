// The price level picker, the message dialog and the question and password prompt.
#include "controls/briskobutton.h"
#include "modal.h"
#include "platform/twips.h"
#include "pos/dialogos/frmaceptar.h"
#include "pos/dialogos/frmelegirprecios.h"
#include "pos/dialogos/frmpreguntacontrasena.h"
#include "pos/dialogos/frmteclado.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

// Clicks each of the nine buttons on a fresh window, because a choice belongs to one showing of
// the dialog, and expects the button's number back as text. The checks after the loop fix one
// caption and one position.
TEST(ElegirPrecios, CadaBotonDevuelveSuNivel)
{
    for (int nivel = 1; nivel <= 9; ++nivel) {
        frmElegirPrecios f;
        f.show();
        QTest::mouseClick(f.imagenes(nivel), Qt::LeftButton);
        EXPECT_TRUE(f.Eleccion());
        EXPECT_EQ(f.Resultado(), QString::number(nivel));
    }
    frmElegirPrecios f;
    EXPECT_EQ(f.imagenes(4)->text(), QStringLiteral("Invitación"));
    // The position is given in twips, 1440 to the inch. At 96 dots per inch that is 15 to the
    // pixel, so 45 and 1215 become 3 and 81.
    EXPECT_EQ(f.imagenes(6)->geometry(), rectFromTwips(45, 1215, 1005, 1095));
}

// Each way of leaving must close the window with no choice made. The keys are sent to a level
// button, so the window has to handle them even while a child has the focus. The number streamed
// after each check tells which way failed.
TEST(ElegirPrecios, SalirEscYControlSNoEligen)
{
    for (int forma = 0; forma < 3; ++forma) {
        frmElegirPrecios f;
        f.show();
        if (forma == 0)
            QTest::mouseClick(f.btnSalir(), Qt::LeftButton);
        else if (forma == 1)
            QTest::keyClick(f.imagenes(3), Qt::Key_Escape);
        else
            QTest::keyClick(f.imagenes(3), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(f.Eleccion()) << forma;
        EXPECT_EQ(f.Resultado(), QString()) << forma;
        EXPECT_FALSE(f.isVisible()) << forma;
    }
}

TEST(ElegirPrecios, EligeNivelPrecioConIntro)
{
    // The action is prepared first because the call below does not return until the dialog is
    // closed. The cast relies on that dialog being the one that opens.
    test::en_ventana_modal([](QWidget* w) {
        auto* f = static_cast<frmElegirPrecios*>(w);
        f->imagenes(4)->setFocus();
        QTest::keyClick(f->imagenes(4), Qt::Key_Return);
    });
    // The level comes back as an optional, so a cancelled dialog cannot be mistaken for a level.
    EXPECT_EQ(elige_nivel_precio(), std::optional<int>(4));
}

TEST(Aceptar, MuestraElMensajeYSoloSeCierraConElBoton)
{
    frmAceptar f;
    // The text and title are set before show(), and an empty title must stay empty rather than be
    // replaced by a default.
    f.Mensaje = QStringLiteral("Ticket impreso");
    f.titulo = QString();
    f.show();
    EXPECT_EQ(f.etiMensaje()->text(), QStringLiteral("Ticket impreso"));
    EXPECT_EQ(f.windowTitle(), QString());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // Enter is sent to the button once it has the focus. Escape, sent to the window just before,
    // must leave it open.
    f.btnAceptar()->setFocus();
    QTest::keyClick(f.btnAceptar(), Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
}

// Gives these tests an environment that records message boxes, so a test can check that none was
// shown.
class Pregunta : public ::testing::Test {
protected:
    test::TestEnvironment entorno;
};

TEST_F(Pregunta, ElDefectoSeMuestraEnmascaradoYSeAceptaTalCual)
{
    frmPreguntaContraseña f;
    f.pregunta = QStringLiteral("Contraseña de la empresa");
    f.titulo = QStringLiteral("Empresa");
    f.defecto = QStringLiteral("abc");
    f.show();
    EXPECT_EQ(f.etiPregunta()->text(), QStringLiteral("Contraseña de la empresa"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Empresa"));
    EXPECT_EQ(f.texRespuesta()->echoMode(), QLineEdit::Password);
    // The default has to be selected, since typing then replaces it. Without the selection the
    // keys would give "abcx1" instead of "x1".
    EXPECT_EQ(f.texRespuesta()->selectedText(), QStringLiteral("abc"));
    QTest::keyClicks(f.texRespuesta(), QStringLiteral("x1"));
    EXPECT_EQ(f.texRespuesta()->text(), QStringLiteral("x1"));
    QTest::mouseClick(f.btnAceptar(), Qt::LeftButton);
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado1(), QStringLiteral("x1"));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

// Enter in the answer moves on to the keyboard button and Escape goes back to the answer. Neither
// may accept or close the window.
TEST_F(Pregunta, IntroEnLaRespuestaPasaAlTecladoYEscNoCancela)
{
    frmPreguntaContraseña f;
    f.show();
    f.texRespuesta()->setFocus();
    QTest::keyClick(f.texRespuesta(), Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.btnTeclado());
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(f.btnTeclado(), Qt::Key_Escape);
    EXPECT_EQ(f.focusWidget(), f.texRespuesta());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Pregunta, ElBotonTecladoSustituyeLaRespuestaSoloSiSeAcepta)
{
    frmPreguntaContraseña f;
    f.defecto = QStringLiteral("viejo");
    f.show();
    // The first keyboard is cancelled, so "viejo" must survive. In both rounds the focus ends on
    // the accept button, which lets a single Enter finish the dialog.
    test::en_ventana_modal([](QWidget* w) { static_cast<frmTeclado*>(w)->btnCancelar_Click(); }, &f);
    f.btnTeclado_Click();
    EXPECT_EQ(f.texRespuesta()->text(), QStringLiteral("viejo"));
    EXPECT_EQ(f.focusWidget(), f.btnAceptar());
    test::en_ventana_modal(
        [](QWidget* w) {
            auto* t = static_cast<frmTeclado*>(w);
            EXPECT_TRUE(t->etiquetaContraseña()->isVisible());
            // Presses 1, 2, 3 and 4 in turn. Accepting must replace the old answer with "1234",
            // not append to it.
            for (int i = 1; i <= 4; ++i)
                t->btnNumero_Click(i);
            t->btnAceptar_Click();
        },
        &f);
    f.btnTeclado_Click();
    EXPECT_EQ(f.texRespuesta()->text(), QStringLiteral("1234"));
    // text() is the real answer and displayText() what the user sees, so both are checked: four
    // digits held, four asterisks shown.
    EXPECT_EQ(f.texRespuesta()->displayText(), QStringLiteral("****"));
    EXPECT_EQ(f.focusWidget(), f.btnAceptar());
    // Enter on the focused accept button accepts.
    QTest::keyClick(f.btnAceptar(), Qt::Key_Return);
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado1(), QStringLiteral("1234"));
}

// Accepting returns the typed text. Cancelling and closing are given the default "x", so the empty
// result shows that the default is not handed back as an answer.
TEST_F(Pregunta, PideRespuestaDaTextoVacioAlCancelarOAlCerrar)
{
    test::en_ventana_modal([](QWidget* w) {
        auto* f = static_cast<frmPreguntaContraseña*>(w);
        QTest::keyClicks(f->texRespuesta(), QStringLiteral("secreto"));
        f->btnAceptar_Click();
    });
    EXPECT_EQ(vq::pos::pide_respuesta(QStringLiteral("Clave"), QStringLiteral("T")), QStringLiteral("secreto"));
    test::en_ventana_modal([](QWidget* w) { static_cast<frmPreguntaContraseña*>(w)->btnCancelar_Click(); });
    EXPECT_EQ(vq::pos::pide_respuesta(QStringLiteral("Clave"), QStringLiteral("T"), QStringLiteral("x")), QString());
    test::en_ventana_modal([](QWidget* w) { w->close(); });
    EXPECT_EQ(vq::pos::pide_respuesta(QStringLiteral("Clave"), QStringLiteral("T"), QStringLiteral("x")), QString());
}

} // namespace
