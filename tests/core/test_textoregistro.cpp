#include "core/textoregistro.h"

#include <gtest/gtest.h>

using namespace vq;

// Each control character and DEL as a blank for a device; for a page all but
// its white space; for XML only what XML 1.0 refuses; the length always kept.
TEST(TextoRegistro, ControlesComoBlancos)
{
    for (char16_t c = 0; c <= 0x7f; ++c) {
        const QString t = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        const bool control = c < 0x20 || c == 0x7f;
        EXPECT_EQ(blanquea_controles(t), control ? QStringLiteral("a b") : t) << int(c);
        const QByteArray b = QByteArray("a") + char(c) + "b";
        EXPECT_EQ(blanquea_controles(b), control ? QByteArray("a b") : b) << int(c);
        const bool xml = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        EXPECT_EQ(texto_para_xml(t), xml ? QStringLiteral("a b") : t) << int(c);
        EXPECT_EQ(blanquea_controles_pagina(t), xml || c == 0x7f ? QStringLiteral("a b") : t) << int(c);
    }
    // Above ASCII: U+FFFE, U+FFFF and half a surrogate pair go; a whole pair
    // and the rest stay.
    const QString cara = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(texto_para_xml(QStringLiteral("ñ€") + cara + QChar(0xfffe) + QChar(0xffff) + QChar(0xd800) + u'x'
                  + QChar(0xdc00)),
        QStringLiteral("ñ€") + cara + QStringLiteral("   x "));
    EXPECT_EQ(blanquea_controles(QStringLiteral("ñ€\u0085")), QStringLiteral("ñ€\u0085"));
}
