/*
 * Shows nine price buttons and an exit button, and turns the pressed one into a level number. Each
 * price button carries its level as a text in the Tag property; a click passes it to
 * devuelve_precio_elegido, which stores it, raises m_Eleccion and closes. Leaving by the exit
 * button, Escape or Ctrl+S closes without raising m_Eleccion, and elige_nivel_precio reports that
 * as no choice.
 */
#include "pos/dialogos/frmelegirprecios.h"

#include "core/formato.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vq::pos {

namespace {
    // Caption, position in twips, background colour and font size of one button. The place in the
    // table is the level less one, so reordering rows changes the returned level. Columns are 1080
    // twips apart and rows 1170, which leaves 75 twips between buttons of 1005 by 1095.
    struct Nivel {
        const char* texto;
        int left, top;
        int rojo, verde, azul;
        double puntos;
    };
    // UTF-8 captions of the ten buttons.
    const Nivel Niveles[] = {
        { "PVP Barra", 45, 45, 255, 255, 255, 9.75 },
        { "PVP Mesa", 1125, 45, 0, 192, 0, 9.75 },
        { "PVP Terraza", 2205, 45, 255, 128, 0, 9.75 },
        { "Invitación", 3285, 45, 0, 255, 255, 8.25 },
        { "  Precio 5", 4365, 45, 192, 192, 255, 9.75 },
        { "  Precio 6", 45, 1215, 255, 192, 192, 9.75 },
        { "  Precio 7", 1125, 1215, 192, 255, 255, 9.75 },
        { "  Precio 8", 2205, 1215, 192, 255, 192, 9.75 },
        { "  Precio 9", 3285, 1215, 255, 255, 192, 9.75 },
    };

    QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, int left, int top, int rojo,
        int verde, int azul, double puntos)
    {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(nombre);
        b->setGeometry(rectFromTwips(left, top, 1005, 1095));
        b->setFont(fuente_tactil(puntos));
        b->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(rojo).arg(verde).arg(azul));
        return b;
    }
} // namespace

frmElegirPrecios::frmElegirPrecios(QWidget* parent)
    : DialogoTactil(5415, 2355, QStringLiteral("Elegir Precios"), parent)
{
    setObjectName(QStringLiteral("frmElegirPrecios"));
    // Index 3, for example, becomes the button "imagenes4" with Tag "4"; imagenes(4) finds it
    // again at position 3.
    for (int i = 0; i < 9; ++i) {
        const Nivel& n = Niveles[i];
        const QString etiqueta = QString::number(i + 1);
        auto* b = boton(this, QStringLiteral("imagenes%1").arg(i + 1), QString::fromUtf8(n.texto), n.left, n.top,
            n.rojo, n.verde, n.azul, n.puntos);
        b->setProperty("Tag", etiqueta);
        // The Tag is read at the moment of the click, not when the button is built.
        connect(b, &QPushButton::clicked, this, [this, b] { devuelve_precio_elegido(b->property("Tag").toString()); });
        m_imagenes << b;
    }
    m_btnSalir
        = boton(this, QStringLiteral("btnSalir"), QStringLiteral("   Salir        "), 4365, 1215, 255, 0, 0, 9.75);
    pon_imagen_tactil(m_btnSalir, ImagenTactil::Salir, QString());
    connect(m_btnSalir, &QPushButton::clicked, this, &frmElegirPrecios::cierra_dialogo);
    // Links the nine buttons in level order; the loop stops at 8 because it also uses i + 1. The
    // exit button, which fills the last place of the grid, comes last.
    for (int i = 0; i < 8; ++i)
        setTabOrder(m_imagenes[i], m_imagenes[i + 1]);
    setTabOrder(m_imagenes[8], m_btnSalir);
    m_imagenes[0]->setFocus();
    vigila_teclas();
}

void frmElegirPrecios::devuelve_precio_elegido(const QString& etiqueta)
{
    // The result must be stored before the dialog closes, since elige_nivel_precio reads it as
    // soon as exec() returns.
    m_Resultado = formatea_valor(etiqueta);
    m_Eleccion = true;
    cierra_dialogo();
}

void frmElegirPrecios::Form_Load()
{
    escala_tactil();
    centra_formulario();
}

bool frmElegirPrecios::Form_KeyDown(QKeyEvent* e)
{
    // The test on the modifiers looks for Ctrl among them, so Ctrl+Shift+S closes too. Other keys
    // return false and are not taken here.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_S && (e->modifiers() & Qt::ControlModifier))) {
        cierra_dialogo();
        return true;
    }
    return false;
}

std::optional<int> elige_nivel_precio(QWidget* parent)
{
    frmElegirPrecios f(parent);
    f.exec();
    if (!f.Eleccion())
        return std::nullopt;
    // Turns the stored text back into a number, "4" into 4.
    return int(texto_a_entero(f.Resultado()));
}

} // namespace vq::pos
