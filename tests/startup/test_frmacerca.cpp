/*
 * Checks the texts of the about window against the settings: first those of a fresh environment,
 * then the same functions and the window's own title once a name and a telephone are saved.
 */
#include "startup/frmacerca.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace vq;

TEST(Acerca, DefaultsAndSettings)
{
    test::TestEnvironment env;
    EXPECT_EQ(titulo_acerca(), QStringLiteral("Acerca de Morvel Quorvanta"));
    QStringList lineas = bloque_contacto_acerca().split(u'\n');
    ASSERT_EQ(lineas.size(), 6);
    EXPECT_EQ(lineas[3], QStringLiteral(" "));

    env.settingsStore().save(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"), QStringLiteral("Bar"));
    env.settingsStore().save(QStringLiteral("Instalación"), QStringLiteral("TelefonoContacto"), QStringLiteral("900 1"));
    EXPECT_EQ(titulo_acerca(), QStringLiteral("Acerca de Bar Quorvanta"));
    EXPECT_EQ(bloque_contacto_acerca().split(u'\n')[4], QStringLiteral("900 1  "));

    // Built after the saves, so that its title can show the saved name.
    frmAcerca f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Acerca de Bar Quorvanta"));
    EXPECT_TRUE(f.lblVersion->text().startsWith(QStringLiteral("Versión ")));
    // The program file is not in the program folder of the test: nothing shown.
    EXPECT_TRUE(f.lblTitle->text().isEmpty());
    // Starts non-empty, so the check below proves that a failed read clears it.
    QString valor = QStringLiteral("x");
    EXPECT_FALSE(f.GetKeyValue(QStringLiteral("HKLM"), QStringLiteral("SOFTWARE"), QStringLiteral("PATH"), valor));
    EXPECT_TRUE(valor.isEmpty());
    f.StartSysInfo();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("System Information Is Unavailable At This Time"));
    f.Command1_Click(); // no updater: nothing starts
    // The one box is from StartSysInfo; Command1_Click added none.
    EXPECT_EQ(env.windows().shown().size(), 1);
}
