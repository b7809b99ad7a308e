/*
 * Checks that an empty text measures 0 and a longer one measures more, and that a saved picture
 * loads with its size given in twips while a missing file is refused.
 */
#include "forms/controlescompartidos.h"
#include "tests/support/testenv.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vq;

TEST(ControlesCompartidos, MeasuresAndPictures)
{
    test::TestEnvironment env;
    QFont f(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(ancho_texto(f, QString()), 0);
    EXPECT_GT(ancho_texto(f, QStringLiteral("TOTAL 12,50")), ancho_texto(f, QStringLiteral("TOTAL")));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(env.path(QStringLiteral("logo.png"))));
    ASSERT_TRUE(picCaptura().carga(env.path(QStringLiteral("logo.png"))));
    // 40 x 15 = 600 wide and 20 x 15 = 300 high.
    EXPECT_EQ(picCaptura().tamano(), QSize(600, 300)); // 15 twips to the pixel
    EXPECT_FALSE(picCaptura().carga(env.path(QStringLiteral("nohay.png"))));
}
