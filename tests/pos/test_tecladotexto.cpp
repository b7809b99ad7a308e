// The on-screen keyboard's keys, shift toggle and space mark, without its window.
#include "pos/dialogos/tecladotexto.h"

#include <gtest/gtest.h>

using namespace vq::pos;

namespace {

// The match is exact and case-sensitive, so cases must name a key as the list does, "Q" and not
// "q". A name not in the list gives -1.
int indice(const QString& tecla) { return int(teclas_teclado().indexOf(tecla)); }

TEST(TecladoTexto, LaFilaDeTeclasTiene48Teclas)
{
    const QStringList& t = teclas_teclado();
    // Stops on a wrong size, so the fixed indexes below, up to 47, stay within the list.
    ASSERT_EQ(t.size(), 48);
    EXPECT_EQ(t[0], QStringLiteral("Espacio"));
    EXPECT_EQ(t[1], QStringLiteral("1"));
    EXPECT_EQ(t[10], QStringLiteral("0"));
    EXPECT_EQ(t[30], QStringLiteral("Ñ"));
    EXPECT_EQ(t[41], QStringLiteral("-"));
    EXPECT_EQ(t[47], QStringLiteral(")"));
}

struct Caso {
    bool mayusculas;
    const char* tecla;
    const char* escrito;
};

class TeclasTexto : public ::testing::TestWithParam<Caso> { };

TEST_P(TeclasTexto, EscribenSegunElMayus)
{
    const Caso& c = GetParam();
    TecladoTexto t;
    // Mode "2" keeps the text it is given, so starting from an empty one leaves just the pressed
    // key in texto().
    t.inicia(QStringLiteral("2"), QString());
    t.setMayusculas(c.mayusculas);
    t.pulsa_tecla(indice(QString::fromUtf8(c.tecla)));
    EXPECT_EQ(t.texto(), QString::fromUtf8(c.escrito));
}

// "Espacio" must write one space and not its label. Lower case has to reach Ñ as well as the plain
// letters, while "1" is written as it is.
INSTANTIATE_TEST_SUITE_P(Keyboard, TeclasTexto,
    ::testing::Values(Caso { false, "Q", "q" }, Caso { false, "Ñ", "ñ" }, Caso { false, "1", "1" },
        Caso { false, "Espacio", " " }, Caso { true, "Q", "Q" }, Caso { true, "Ñ", "Ñ" }, Caso { true, "@", "@" }));

TEST(TecladoTexto, ModosYTextoInicial)
{
    TecladoTexto t;
    t.inicia(QStringLiteral("2"), QStringLiteral("Sin sal"));
    EXPECT_EQ(t.texto(), QStringLiteral("Sin sal"));
    EXPECT_FALSE(t.enmascarado());
    t.pulsa_tecla(indice(QStringLiteral("X")));
    EXPECT_EQ(t.texto(), QStringLiteral("Sin salx"));
    // The same keyboard is started again on purpose: inicia() must drop "Sin salx" as well as the
    // text passed in. Mode "5" then shows that masking does not carry over from mode "1".
    t.inicia(QStringLiteral("1"), QStringLiteral("ignorado"));
    EXPECT_TRUE(t.enmascarado());
    EXPECT_EQ(t.texto(), QString());
    t.inicia(QStringLiteral("5"), QStringLiteral("ignorado"));
    EXPECT_FALSE(t.enmascarado());
    EXPECT_EQ(t.texto(), QString());
}

TEST(TecladoTexto, BorrarYMascara)
{
    TecladoTexto t;
    t.setTexto(QStringLiteral("a"));
    t.borra();
    EXPECT_EQ(t.texto(), QString());
    // Deleting from an empty text does nothing.
    t.borra();
    EXPECT_EQ(t.texto(), QString());
    t.setTexto(QStringLiteral("1234"));
    // The mask has one asterisk per character and is separate from the text, which delete still
    // shortens from "1234" to "123".
    EXPECT_EQ(t.mascara(), QStringLiteral("****"));
    t.borra();
    EXPECT_EQ(t.texto(), QStringLiteral("123"));
}

TEST(TecladoTexto, UnEspacioFisicoDesarmaLaSiguienteAceptacion)
{
    TecladoTexto t;
    t.caracter_fisico(u'A');
    t.caracter_fisico(u' ');
    EXPECT_EQ(t.texto(), QStringLiteral("A "));
    // The call changes state: the first one after the space answers false and uses up the block,
    // so the second answers true. The order of these two checks matters.
    EXPECT_FALSE(t.pide_aceptar());
    EXPECT_TRUE(t.pide_aceptar());
}

} // namespace
