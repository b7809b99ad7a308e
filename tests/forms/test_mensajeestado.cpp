// The hint line of the main window: written and cleared in its first panel,
// or as the bar's own message when the bar has no panels.
#include "core/estado.h"
#include "forms/mensajeestado.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace vq;

TEST(MensajeEstado, WrittenAndClearedInThePanelOrTheBar)
{
    // No main window: nothing to write to, and nothing fails.
    escribe_mensaje_estado(QStringLiteral("sin ventana"));
    borra_mensaje_estado();

    for (const bool con_paneles : { true, false }) {
        QMainWindow principal;
        auto* barra = new QStatusBar(&principal);
        barra->setObjectName(QStringLiteral("PanelMensaje"));
        principal.setStatusBar(barra);
        QLabel* mensaje = nullptr;
        if (con_paneles) {
            mensaje = new QLabel(barra);
            barra->addWidget(mensaje, 1);
            barra->addPermanentWidget(new QLabel(QStringLiteral("NÚM"), barra));
        }
        estado().FormularioPrincipal = &principal;

        auto visto = [&] { return mensaje ? mensaje->text() : barra->currentMessage(); };
        escribe_mensaje_estado(QStringLiteral("Finaliza este cuadro de diálogo"));
        EXPECT_EQ(visto(), QStringLiteral("Finaliza este cuadro de diálogo")) << con_paneles;
        borra_mensaje_estado();
        EXPECT_TRUE(visto().isEmpty()) << con_paneles;
        estado().FormularioPrincipal = nullptr;
    }
}
