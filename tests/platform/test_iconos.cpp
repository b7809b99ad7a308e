// The icon theme set by the program, and the caption in place of a picture
// the theme does not have.
#include "platform/ui/iconos.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vq;

TEST(Iconos, ThemeIsSetWhateverTheDesktop)
{
    QIcon::setThemeName(QString());
    ASSERT_TRUE(installIconTheme());
    EXPECT_EQ(QIcon::themeName(), kTemaIconos);
    EXPECT_TRUE(QIcon::themeSearchPaths().contains(kCarpetaIconos));
    EXPECT_FALSE(themeIcon(QStringLiteral("application-exit")).isNull());
    EXPECT_TRUE(themeIcon(QStringLiteral("no-such-picture-anywhere")).isNull());
    EXPECT_TRUE(themeIcon(QString()).isNull());
}

TEST(Iconos, MissingPictureShowsTheCaption)
{
    ASSERT_TRUE(installIconTheme());
    QToolBar barra;
    barra.setIconSize(QSize(24, 24));
    struct Caso {
        const char* nombre;
        const char* texto; // the action's own text before
        bool encontrada;
        const char* visible; // what the button then shows as text
    } casos[] = {
        { "application-exit", "Salir", true, "Salir" },
        { "no-such-picture-anywhere", "Salir", false, "Salir" },
        { "no-such-picture-anywhere", "", false, "Conexion" },
        { "", "", false, "Conexion" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QAction* a = barra.addAction(QString::fromUtf8(c.texto));
        a->setIcon(QIcon::fromTheme(QStringLiteral("go-home"))); // a stale picture is never kept
        EXPECT_EQ(setThemeIcon(a, QString::fromUtf8(c.nombre), QStringLiteral("Conexion")), c.encontrada);
        EXPECT_EQ(a->icon().isNull(), !c.encontrada);
        if (c.encontrada)
            EXPECT_EQ(a->icon().name(), QString::fromUtf8(c.nombre));
        auto* boton = qobject_cast<QToolButton*>(barra.widgetForAction(a));
        ASSERT_TRUE(boton);
        EXPECT_EQ(boton->text(), QString::fromUtf8(c.visible));
        // A button without a picture is sized for its caption, not left blank.
        if (!c.encontrada)
            EXPECT_GT(boton->sizeHint().width(), boton->fontMetrics().horizontalAdvance(boton->text()));
    }
}

TEST(Iconos, OwnPicturesAreCompiledInAndComeBeforeTheTheme)
{
    ASSERT_TRUE(installIconTheme());
    for (const char* propia : { "borrar", "mayusculas", "euro", "peseta", "dolar" }) {
        SCOPED_TRACE(propia);
        EXPECT_FALSE(ownIcon(QString::fromUtf8(propia)).isNull());
        EXPECT_FALSE(pictureIcon(QString::fromUtf8(propia)).pixmap(32, 32).isNull());
    }
    EXPECT_TRUE(ownIcon(QStringLiteral("application-exit")).isNull());
    EXPECT_FALSE(pictureIcon(QStringLiteral("application-exit")).isNull()); // the theme's
    EXPECT_TRUE(pictureIcon(QStringLiteral("no-such-picture-anywhere")).isNull());
    EXPECT_TRUE(ownIcon(QString()).isNull());
}
