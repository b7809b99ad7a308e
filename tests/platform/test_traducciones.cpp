/*
 * Checks that a standard button box reads in Spanish once the toolkit texts are installed on the
 * application object.
 */
#include "platform/ui/traducciones.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(TextosDelToolkit, StandardButtonsReadInSpanish)
{
    ASSERT_TRUE(vq::installSpanishToolkitTexts(*QCoreApplication::instance()));
    QDialogButtonBox caja(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // The ampersand only marks the keyboard shortcut, so it is stripped before comparing.
    EXPECT_EQ(caja.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sí"));
    EXPECT_EQ(caja.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("No"));
    EXPECT_EQ(caja.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
}
