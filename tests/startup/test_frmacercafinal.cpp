/*
 * Checks the texts of this about window and both outcomes of its update button: a message while
 * the test folder has no updater, a recorded program start once a file of that name is there.
 */
#include "controls/briskobutton.h"
#include "core/mdlglobal.h"
#include "platform/settings.h"
#include "startup/frmacercafinal.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace vq;

TEST(AcercaFinal, TextosYActualizador)
{
    test::TestEnvironment env;
    settings().save(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"), QStringLiteral("T"));
    EXPECT_EQ(texto_version_acerca(QStringLiteral("9.22.30")), QStringLiteral("Morvel V 9.22.30."));
    frmAcercaFinal f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Acerca de T"));
    EXPECT_TRUE(f.lblVersion->text().startsWith(QStringLiteral("Morvel V ")));
    EXPECT_TRUE(f.lblVersion->text().endsWith(u'.'));
    EXPECT_EQ(f.cmdActualizar->Caption(), QStringLiteral("A&ctualizar"));

    // No updater: the user is told, nothing is started.
    f.cmdActualizar_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No se encuentra el programa de actualización Trevolingax.") });

    // An empty file is enough, since its being there is what changes the outcome.
    QFile u(env.path(QStringLiteral("Trevolingax")));
    ASSERT_TRUE(u.open(QIODevice::WriteOnly));
    u.close();
    // Drops the first click's message, so that the checks below see just the two later clicks.
    env.windows().clear();
    f.cmdActualizar_Click();
    f.cmdActualizar_Click();
    int arranques = 0;
    // Boxes and program starts share this list, so the kind tells them apart.
    for (const auto& s : env.windows().shown())
        if (s.kind == QLatin1String("program")) {
            ++arranques;
            EXPECT_EQ(s.text, env.path(QStringLiteral("Trevolingax")));
            EXPECT_EQ(s.arguments.size(), 1);
        }
    EXPECT_EQ(arranques, 2);
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
