// The ticket screen: its scale and layout for the terminal's screen, its
// command bar from [Comandos TPV], and the window's opening, first
// activation and closing.

#include "core/estado.h"
#include "devices/cashdro.h"
#include "devices/cashguard.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/screenarea.h"
#include "pos/pantalla/maquinacambioticket.h"
#include "zumbel/pngbutton.h"
#include "forms/formularios.h"
#include "pos/pantalla/atajosticket.h"
#include "pos/pantalla/disposicionticket.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/pantalla/menutpv.h"
#include "forms/formularios.h"
#include "platform/settings.h"
#include "tests/pos/empresa_ticket.h"

#include <QDialog>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

// The drawn size is the designed size times FactorAlto: 12 at 1.188 must give 14.256, although
// FactorAncho there is 1.266. A designed size of 0 stays 0 instead of falling back to some default
// size.
TEST(DisposicionTicket, LetraDeLaBarraDeComandosSigueElFactorAlto)
{
    // The caption size follows the height factor, also above 1 and whatever
    // the width factor.
    struct Caso {
        float fa, fh;
        int tamano;
        float puntos;
    } casos[] = {
        { 0.79f, 0.89f, 10, 8.9f },
        { 1.012f, 1.141f, 10, 11.41f },
        { 1.266f, 1.188f, 12, 14.256f },
        { 1.266f, 1.188f, 0, 0.0f },
    };
    // Both factors are filled in so that a formula taking the wrong one fails: in the first case
    // 10 times 0.79 would give 7.9, not the 8.9 expected.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.fa << " " << c.fh << " " << c.tamano);
        EscalaPantalla e;
        e.FactorAncho = c.fa;
        e.FactorAlto = c.fh;
        EXPECT_NEAR(tamano_letra_comando(c.tamano, e), c.puntos, 0.0001);
    }
}

// Follows the two steps from a screen size to its scale. clave_pantalla turns twips into a pixel
// key, at 15 twips a pixel, and escala_pantalla picks the factors and the article button sizes
// from that key. A key with factors of its own gets those; the widescreen sizes listed with 0 get
// the quotient of the real size and the designed one.
TEST(DisposicionTicket, ClaveDePantallaYEscala)
{
    struct Caso {
        int ancho, alto; // twips
        const char* clave;
        float fa, fh; // 0: the quotient against the designed outer size
        int altoBoton, altoFila;
    } casos[] = {
        { 15360, 11520, "1024x768", 1.012f, 1.141f, 1230, 1280 },
        { 12000, 9000, "800x600", 0.79f, 0.89f, 1000, 1060 },
        { 9000, 9000, "600x600", 0.79f, 0.89f, 1000, 1060 },
        { 19200, 12000, "1280x800", 1.266f, 1.188f, 1250, 1310 },
        { 20490, 11520, "1366x768", 0, 0, 1260, 1280 },
        { 20400, 11520, "1360x768", 0, 0, 1260, 1280 },
        { 28800, 16200, "1920x1080", 0, 0, 1250, 1270 },
        // 15353 twips are 1023.53 pixels; 15367 are 1024.47: both 1024.
        { 15353, 11520, "1024x768", 1.012f, 1.141f, 1230, 1280 },
        { 15367, 11520, "1024x768", 1.012f, 1.141f, 1230, 1280 },
        // Past 16 bits of twips: a wide screen keeps its key.
        { 57600, 32400, "3840x2160", 0, 0, 1250, 1270 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        // The key is rounded to the nearest pixel, not cut: 15353 / 15 is 1023.53, which cutting
        // would turn into "1023x768". That key is not the one with the fixed factors 1.012 and
        // 1.141, so a screen a few twips short would get another scale.
        const QString clave = clave_pantalla(c.ancho, c.alto);
        EXPECT_EQ(clave, QLatin1String(c.clave));
        const EscalaPantalla e = escala_pantalla(clave, c.ancho, c.alto);
        // The division is done in double and narrowed to float once, at the end. EXPECT_EQ
        // compares floats exactly, so a change in the order of the arithmetic in escala_pantalla
        // can fail here by the last bit even when the layout looks the same.
        const float fa = c.fa != 0 ? c.fa : float(double(c.ancho) / (kAnchoDisenoTicket + kAnchoMarcoVentana));
        const float fh = c.fh != 0 ? c.fh : float(double(c.alto) / (kAltoDisenoTicket + kAltoMarcoVentana));
        EXPECT_EQ(e.FactorAncho, fa);
        EXPECT_EQ(e.FactorAlto, fh);
        EXPECT_EQ(e.AltoBotonArticulo, c.altoBoton);
        EXPECT_EQ(e.AltoFilaArticulo, c.altoFila);
        // These two stay at 150 and 50 for each screen in the table; only the factors and the
        // button and row heights change with the key.
        EXPECT_EQ(e.MargenInferiorTexto, 150);
        EXPECT_EQ(e.ElevacionTexto, 50);
    }
}

// Pins the main areas, in twips, for two screens. The areas are chained from left to right, so a
// change in one width moves those after it. At 800x600 the grid ends at 90 + 6031 = 6121,
// tabLineas starts 75 further at 6196 and ends at 6989, and tabNumeros starts 75 further at 7064.
TEST(DisposicionTicket, AreasPrincipalesDeLosEjemplos)
{
    const DisposicionTicket d = ajustar_pantalla(12000, 9000); // 800x600
    EXPECT_EQ(d.gridArticulos, QRect(90, 40, 6031, 3390));
    EXPECT_EQ(d.tabLineas.left(), 6196);
    EXPECT_EQ(d.tabLineas.size(), QSize(793, 3871));
    EXPECT_EQ(d.tabNumeros.left(), 7064);
    EXPECT_EQ(d.tabNumeros.size(), QSize(3306, 3270));
    EXPECT_EQ(d.etiNumero.left(), 7064);
    EXPECT_EQ(d.etiNumero.width(), 3216);
    EXPECT_EQ(d.tabComandos.left(), 10415);
    EXPECT_EQ(d.tabComandos.width(), 1599);
    // QRect::bottom() is top + height - 1, one less than the real lower edge, hence the + 1 here
    // and for tabArticulos. The check itself says that the tab stops 30 twips above the status
    // panel.
    EXPECT_EQ(d.tabComandos.bottom() + 1, d.PanelTicket.top() - 30);
    EXPECT_EQ(d.etiPersonas.top(), 3430);
    EXPECT_EQ(d.etiPersonas.width(), 2926);
    EXPECT_EQ(d.paginasArticulos, 10);
    EXPECT_EQ(d.tabArticulos.topLeft(), QPoint(3795, 4280));
    EXPECT_EQ(d.tabArticulos.width(), 6505);
    EXPECT_EQ(d.tabArticulos.bottom() + 1, d.PanelTicket.top() - 30);
    EXPECT_EQ(d.tabFamilias, QRect(0, 4280, 3720, 3631));
    EXPECT_EQ(d.tabOtros, d.tabArticulos);
    // The total reaches down to the tabs and keeps its right edge.
    EXPECT_EQ(d.etiTotal, QRect(3795, 3430, 2311, 850));
    // The right edge is tied to the grid's width: 3795 + 2311 = 6106, and 6031 + 75 is 6106 too.
    // Its height comes from the tabs in the same way: 3430 + 850 = 4280, the top of tabArticulos.
    EXPECT_EQ(d.etiTotal.left() + d.etiTotal.width(), d.gridArticulos.width() + 75);
    EXPECT_EQ(d.marcoInterior(), QRect(50, 30, 6505 - 100, d.tabArticulos.height() - 100));

    // The larger screen checks that the chain still holds with other factors: 90 + 7726 + 75 =
    // 7891, the left of tabLineas. The wider article area also takes 13 pages, against 10 at
    // 800x600.
    const DisposicionTicket m = ajustar_pantalla(15360, 11520); // 1024x768
    EXPECT_EQ(m.gridArticulos.size(), QSize(7726, 4347));
    EXPECT_EQ(m.tabLineas.left(), 7891);
    EXPECT_EQ(m.tabNumeros.left(), 8983);
    EXPECT_EQ(m.tabComandos.left(), 13263);
    EXPECT_EQ(m.tabArticulos.left(), 4841);
    EXPECT_EQ(m.paginasArticulos, 13);
    EXPECT_EQ(m.etiTotal.left() + m.etiTotal.width(), 7801);
}

// Checks where a command of a given row and column goes. Left and width follow the factor and lose
// their fraction: at 0.79 the left 30 becomes 23, the column step 990 becomes 782 and the width
// 970 becomes 766. The height follows the tab instead, a ninth of it less 30: 8100 / 9 - 30 = 870.
// Rows are one height plus 28 apart, whatever the factor.
TEST(DisposicionTicket, CeldasDeLaBarraDeComandosATresEscalas)
{
    struct Caso {
        float factor;
        int altoTab, fila, columna;
        QRect celda;
    } casos[] = {
        { 1.0f, 9000, 1, 1, { 30, 20, 970, 970 } },
        { 1.0f, 9000, 1, 2, { 1020, 20, 970, 970 } },
        { 1.0f, 9000, 2, 1, { 30, 1018, 970, 970 } },
        { 1.0f, 9000, 3, 1, { 30, 2016, 970, 970 } },
        { 1.0f, 9000, 1, 3, { 2010, 20, 970, 970 } }, // a third column is placed all the same
        { 0.79f, 8100, 9, 2, { 23 + 782, 20 + 8 * (870 + 28), 766, 870 } },
        { 1.266f, 10800, 5, 2, { 37 + 1253, 20 + 4 * (1170 + 28), 1228, 1170 } },
    };
    // Row 9 of the 8100 high tab starts at 20 + 8 * 898 = 7204 and ends at 8074, so nine rows
    // still fit inside it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.factor << " " << c.fila << "," << c.columna);
        EXPECT_EQ(celda_comando(c.fila, c.columna, c.altoTab, c.factor), c.celda);
    }
}

// Checks the table that ties a command's name to its button, and the splitting of captions. The
// name is the lookup key, so it has to match the text kept in [Comandos TPV] exactly.
TEST(DisposicionTicket, CadaComandoConocidoTieneSuBoton)
{
    // The break goes in after the last run of blanks and the blanks stay before it, which is why
    // the expected first lines end in a space. A caption of one word has nowhere to break and
    // comes back unchanged.
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Ver Otros Datos")), QStringLiteral("Ver Otros \nDatos"));
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Ver TPV Táctil")), QStringLiteral("Ver TPV \nTáctil"));
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Comprobante")), QStringLiteral("Comprobante"));
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Nuevo   Ticket")), QStringLiteral("Nuevo   \nTicket"));
    EXPECT_EQ(comandos_barra().size(), 20u);
    // Walks the whole catalogue, so a command added to catalogo_comandos_tpv without an entry for
    // the bar fails here, with its name in the message.
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        EXPECT_NE(busca_comando_barra(QString::fromUtf8(c.comando)), nullptr) << c.comando;
    // The button's name cannot be worked out from the command: "Otros Datos" belongs to
    // btnMasDatos. Code that needs the button has to go through this lookup.
    EXPECT_STREQ(busca_comando_barra(QStringLiteral("Otros Datos"))->boton, "btnMasDatos");
    EXPECT_EQ(busca_comando_barra(QStringLiteral("terminar")), nullptr); // case counts
}

// Checks the drawn keypad and the line buttons. botones_teclado returns both in one list, with
// EnLineas marking those for the line tab. Products lose their fraction, and the factors are
// floats: 3000 times 1.012f falls just under 3036, so the expected left is 3035.
TEST(DisposicionTicket, TecladoYBotonesDeLineaADosEscalas)
{
    struct Caso {
        // fa stretches across and fl down. In the second case the quantity key is 1090 * 1.012 =
        // 1103 wide and 860 * 1.141 = 981 high.
        float fa, fl;
        QRect cantidad, limpiar, numero0, numero7, numero10, subir;
        float tamanoCantidad, tamanoDigito;
    };
    const Caso casos[] = {
        { 1.0f, 1.0f, { 3000, 50, 1090, 860 }, { 3000, 1850, 1090, 860 }, { 10, 2750, 1930, 860 },
            { 10, 50, 940, 860 }, { 1990, 2750, 940, 860 }, { 0, 2610, 985, 850 }, 10.0f, 24.0f },
        { 1.012f, 1.141f, { 3035, 57, 1103, 981 }, { 3035, 2110, 1103, 981 }, { 10, 3135, 1953, 981 },
            { 10, 57, 951, 981 }, { 2012, 3135, 951, 981 }, { 0, 2978, 996, 969 }, 10.12f, 27.384f },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fa);
        const auto botones = botones_teclado(c.fa, c.fl, {});
        ASSERT_EQ(botones.size(), 20u);
        // Finds a key by name and returns a copy. ASSERT macros return without a value and cannot
        // be used in a lambda that returns one, so a missing name is recorded with ADD_FAILURE and
        // an empty key goes back; the checks that follow then fail without ending the test.
        const auto busca = [&](const char* n) {
            for (const BotonTeclado& b : botones)
                if (QLatin1String(b.nombre) == QLatin1String(n))
                    return b;
            ADD_FAILURE() << n;
            return BotonTeclado {};
        };
        EXPECT_EQ(busca("btnArtCantidad").Rect, c.cantidad);
        // This caption grows with the width factor, 10 * 1.012 = 10.12, while the digits below
        // grow with the other one, 24 * 1.141 = 27.384. The two must not be merged into one rule.
        EXPECT_NEAR(busca("btnArtCantidad").Tamano, c.tamanoCantidad, 0.001);
        EXPECT_EQ(busca("btnLimpiar").Rect, c.limpiar);
        // Key positions are not simply the designed ones multiplied: 2750 * 1.141 would be 3137,
        // but the key stands at 3135, because the rows are stacked in steps that have already lost
        // their fraction. The left margin of 10 is not scaled at all.
        EXPECT_EQ(busca("btnNumero0").Rect, c.numero0);
        EXPECT_EQ(busca("btnNumero7").Rect, c.numero7);
        EXPECT_EQ(busca("btnNumero10").Rect, c.numero10);
        EXPECT_NEAR(busca("btnNumero5").Tamano, c.tamanoDigito, 0.001);
        EXPECT_EQ(busca("btnSubirLinea").Rect, c.subir);
        // The key named btnNumero10 is the decimal point. It shows "." but carries "10" as its
        // tag, so text and tag are not interchangeable for it.
        EXPECT_EQ(busca("btnNumero10").Texto, QStringLiteral("."));
        EXPECT_EQ(busca("btnNumero10").Tag, QStringLiteral("10"));
        EXPECT_TRUE(busca("btnSubirLinea").EnLineas);
    }
}

// Checks the "Otros Datos" page and the direct tab under the families. Both come from
// disposicion_otros, which takes the factors from the layout's escala, and the direct tab's height
// from the room between tabFamilias and PanelTicket. The layout is changed in place and computed
// again for each situation, as o is a result and does not follow d.
TEST(DisposicionTicket, OtrosDatosYPestanaDirectaADosEscalas)
{
    // Factors 1.0 over the designed areas.
    DisposicionTicket d;
    DisposicionOtros o = disposicion_otros(d);
    const int columnas[] = { 1530, 2640, 3720, 4800, 5880, 6960 };
    const char* const fila1[] = { "btnTeclado", "btnDividir", "btnCancelar", "btnEliminar", "btnEncontrar", "btnAyuda" };
    const char* const fila2[] = { "btnFicheroArticulos", "btnFicheroDetalles", "btnPrimero", "btnAnterior",
        "btnSiguiente", "btnUltimo" };
    const char* const fila3[] = { "btnAbono", "btnAñadir", "btnDestacado", "btnFicheroClientes" };
    // The three button rows share six columns, the first one wider (1125 against 1095). The third
    // row has only four buttons and starts at the third column, so its button i stands in
    // columnas[i + 2]: btnAbono is at 3720.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int ancho = i == 0 ? 1125 : 1095;
        EXPECT_EQ(o.rect(fila1[i]), QRect(columnas[i], 135, ancho, 915));
        EXPECT_EQ(o.rect(fila2[i]), QRect(columnas[i], 1050, ancho, 915));
        if (i < 4)
            EXPECT_EQ(o.rect(fila3[i]), QRect(columnas[i + 2], 1965, 1095, 915));
    }
    const struct {
        const char* control;
        int arriba;
    } campos[] = { { "Label5", 2040 }, { "bdCampo20", 2040 }, { "Label13", 2490 }, { "bdCampo21", 2490 },
        { "Label15", 2970 }, { "bdCampo22", 2970 }, { "Label14", 3420 }, { "bdCampo23", 3420 }, { "chkCuenta", 3810 },
        { "etiCampo3", 4285 }, { "etiImportes3", 4285 }, { "etiCampo9", 4715 }, { "etiImportes9", 4715 } };
    for (const auto& c : campos)
        EXPECT_EQ(o.rect(c.control).top(), c.arriba) << c.control;
    EXPECT_EQ(o.rect("bdCampo21"), QRect(1980, 2490, 1275, 360));
    EXPECT_EQ(o.rect("etiImportes9"), QRect(1560, 4715, 1725, 360));
    EXPECT_EQ(o.rect("Label12"), QRect(3810, 3015, 1290, 210));
    EXPECT_EQ(o.rect("etiCliente"), QRect(3720, 3240, 4335, 1950));
    EXPECT_EQ(o.rect("Label33"), QRect(0, 0, 8205, 60));
    // The foot of the tab stays 30 above the status panel's top at 9840, so its height is 9840 -
    // 30 - 8505 = 1305. The price button then takes 195 less, 1110.
    EXPECT_EQ(o.tabDirecto, QRect(0, 8505, 4710, 9840 - 30 - 8505));
    EXPECT_EQ(o.btnPrecios, QRect(225, 90, 1140, o.tabDirecto.height() - 195));
    EXPECT_EQ(o.btnComedor.left(), 1755);
    EXPECT_EQ(o.btnBarra.left(), 3285);
    EXPECT_EQ(o.btnBarra.top(), 90);

    // 1.012 and 1.141.
    d.escala.FactorAncho = 1.012f;
    d.escala.FactorAlto = 1.141f;
    o = disposicion_otros(d);
    // Buttons scale both ways and lose the fraction: 1530 * 1.012 = 1548, 135 * 1.141 = 154, 1125
    // * 1.012 = 1138.
    EXPECT_EQ(o.rect("btnTeclado"), QRect(1548, 154, 1138, 1044));
    EXPECT_EQ(o.rect("btnDividir"), QRect(2671, 154, 1108, 1044));
    // Data boxes scale differently from buttons. bdCampo21 above is 1275 wide at factor 1, and
    // 1275 * 1.012 gives the 1290 expected here, but the height stays 360. The top is compared
    // with that of the box's own label, so that the two stay on one line.
    EXPECT_EQ(o.rect("bdCampo20"), QRect(1980, o.rect("Label5").top(), 1290, 360));
    EXPECT_EQ(o.rect("Label33"), QRect(0, 0, 8205, 60)); // never moved

    // A status bar above the family tab's foot: the heights stay as designed.
    d.PanelTicket.moveTop(d.tabFamilias.bottom());
    o = disposicion_otros(d);
    // With the panel's top at the foot of the families there is no room left, and the computed
    // height would not be positive. The layout then falls back to the designed 1305, and the price
    // button to 1110.
    EXPECT_EQ(o.tabDirecto.height(), 1305);
    EXPECT_EQ(o.btnPrecios.height(), 1110);
    d.PanelTicket.moveTop(d.tabFamilias.top() + d.tabFamilias.height() + 30 + 100); // 100 high: buttons designed
    o = disposicion_otros(d);
    // Here there is room for the tab, but only 100. Taking the usual 195 off that would leave the
    // buttons a negative height, so they keep their designed one while the tab itself takes the
    // 100.
    EXPECT_EQ(o.tabDirecto.height(), 100);
    EXPECT_EQ(o.btnComedor.height(), 1095);
}

// The fields under the first column, one under the other, never over each
// other, on the screen the page was drawn for and on larger ones.
TEST(DisposicionTicket, LosCamposDeOtrosDatosNoSeMontan)
{
    // Listed from top to bottom: the loop compares each control with the one before it, so a
    // control put in the wrong place here would fail or hide an overlap.
    const char* const orden[] = { "Label5", "Label13", "Label15", "Label14", "chkCuenta", "etiCampo3", "etiCampo9" };
    for (const auto& [ancho, alto] : { std::pair { 1.0f, 1.0f }, std::pair { 1.012f, 1.141f }, std::pair { 1.40625f, 1.40625f },
             std::pair { 1.875f, 1.40625f } }) {
        SCOPED_TRACE(ancho);
        DisposicionTicket d;
        d.escala.FactorAncho = ancho;
        d.escala.FactorAlto = alto;
        const DisposicionOtros o = disposicion_otros(d);
        // Starts at 1 because the first control has no neighbour above. Touching is allowed,
        // overlapping is not: the top has to be at or below the previous top plus its height.
        for (size_t i = 1; i < std::size(orden); ++i)
            EXPECT_GE(o.rect(orden[i]).top(), o.rect(orden[i - 1]).top() + o.rect(orden[i - 1]).height())
                << orden[i] << " over " << orden[i - 1];
    }
}

// Checks the change display in its two forms. The second argument chooses between them: false
// gives the designed frame, true one that covers the upper part of the screen, with larger
// letters.
TEST(DisposicionTicket, PantallaDeCambioAgrandada)
{
    DisposicionTicket d;
    const DisposicionCambio diseno = disposicion_cambio(d, false);
    EXPECT_EQ(diseno.FrmCambio, QRect(150, 825, 7215, 3090));
    EXPECT_EQ(diseno.lblCambio, QRect(0, 2400, 7200, 465));

    DisposicionCambio c = disposicion_cambio(d, true);
    // The enlarged frame reaches from the screen's left edge to the right edge of the keypad, and
    // down to where the families begin, so the tabs below it stay uncovered.
    EXPECT_EQ(c.FrmCambio, QRect(0, 0, d.tabNumeros.width() + d.tabNumeros.left(), d.tabFamilias.top()));
    EXPECT_EQ(c.lblTotal, QRect(0, 675, c.FrmCambio.width(), 2215));
    // The three texts are stacked with gaps of 200: the total ends at 675 + 2215 = 2890 and
    // Label36 starts at 3090; that one ends at 3570 and lblCambio starts at 3770.
    EXPECT_EQ(c.Label36, QRect(75, 3090, c.FrmCambio.width(), 480));
    EXPECT_EQ(c.lblCambio, QRect(0, 3770, c.FrmCambio.width(), 965));
    EXPECT_FLOAT_EQ(c.tamanoTotal, 80.0f);
    EXPECT_FLOAT_EQ(c.tamanoCambio, 30.0f);

    // The top of the paid amount follows the horizontal factor.
    d.escala.FactorAncho = 2.0f;
    d.escala.FactorAlto = 1.0f;
    c = disposicion_cambio(d, true);
    // With a width factor of 2 and a height factor of 1 the top is 675 * 2 = 1350, and the text
    // below is pushed down with it. Using the height factor would leave it at 675.
    EXPECT_EQ(c.lblTotal.top(), 1350);
    EXPECT_EQ(c.Label36.top(), 1350 + 2215 + 200);
}

// Each line button holds a picture number. imagen_lista_ticket turns it into an icon name and
// ownIcon loads it, so both steps are checked for the numbers really in use.
TEST(DisposicionTicket, ImagenesDeLosBotonesDeLinea)
{
    for (const BotonTeclado& b : botones_teclado(1.0f, 1.0f, {})) {
        if (!b.EnLineas)
            continue;
        SCOPED_TRACE(b.nombre);
        const QString nombre = imagen_lista_ticket(b.Imagen);
        // Ends the test on an empty name, since looking up an icon without a name would say
        // nothing about the picture.
        ASSERT_FALSE(nombre.isEmpty());
        EXPECT_FALSE(ownIcon(nombre).isNull());
    }
    EXPECT_TRUE(imagen_lista_ticket(3).isEmpty()); // a picture nothing uses
    // A square of 320 x FactorAncho, centred across, 70 below the top.
    EXPECT_EQ(rect_imagen_linea(985, 1.0f), QRectF(332.5, 70, 320, 320));
    // The square follows the width factor, 320 * 1.012 = 323.84, and is centred on the button,
    // which is 996 wide at this scale. At factor 1 the left is (985 - 320) / 2 = 332.5; the
    // rectangle is a QRectF so that the half is kept.
    const QRectF r = rect_imagen_linea(996, 1.012f);
    EXPECT_NEAR(r.width(), 323.84, 0.01);
    EXPECT_NEAR(r.left(), (996 - r.width()) / 2, 0.001);
}

// Checks the colours, picture and caption a command gets from its name. The look also depends on
// two other things: the loyalty argument, which changes the calculator, and the cash machine
// settings, which change the drawer.
TEST(DisposicionTicket, AspectoYRotuloDeLosComandos)
{
    // The look of the drawer is chosen from stored settings, and the cases below write them
    // through this environment's store.
    test::TestEnvironment env;
    // Packs a colour as the settings hold it, with red in the lowest byte: rgb(25, 163, 51) is 25
    // + 163 * 256 + 51 * 65536. Swapping red and blue would still give valid numbers, only the
    // wrong colour.
    const auto rgb = [](int r, int g, int b) { return int64_t(r) | (int64_t(g) << 8) | (int64_t(b) << 16); };
    AspectoComando a = aspecto_comando(QStringLiteral("Terminar"), false);
    EXPECT_EQ(a.Fondo, rgb(25, 163, 51));
    EXPECT_EQ(a.Imagen, 25);
    EXPECT_EQ(a.ColorTexto, kColorBlanco);
    EXPECT_TRUE(aspecto_comando(QStringLiteral("Camarero"), false).ImagenSinEscala);
    // "Cierre Caja" keeps the bar's colour; an unknown or empty name, all.
    EXPECT_EQ(aspecto_comando(QStringLiteral("Cierre Caja"), false).Fondo, -1);
    EXPECT_EQ(aspecto_comando(QStringLiteral("Cierre Caja"), false).Imagen, 7);
    // The three names without a look: a word that is no command, an empty name and a known one in
    // the wrong case. They get -1 for the colours and 0 for the picture, and -1 has to stay apart
    // from 0, which is a real colour, black.
    for (const char* sin : { "Sala", "", "terminar" }) {
        a = aspecto_comando(QLatin1String(sin), false);
        EXPECT_EQ(a.Fondo, -1) << sin;
        EXPECT_EQ(a.Imagen, 0) << sin;
        EXPECT_EQ(a.ColorTexto, -1) << sin;
    }
    // Loyalty: the calculator loses its picture and reads "SALDO".
    EXPECT_EQ(aspecto_comando(QStringLiteral("Calculadora"), true).Imagen, 0);
    EXPECT_EQ(aspecto_comando(QStringLiteral("Calculadora"), false).Imagen, 11);
    EXPECT_EQ(rotulo_comando(QStringLiteral("Calculadora"), true), QStringLiteral("SALDO"));
    EXPECT_EQ(rotulo_comando(QStringLiteral("Calculadora"), false), QStringLiteral("Calculadora"));

    // The drawer by the active cash machine, the first that applies.
    struct Caso {
        const char* keeper;
        const char* logy;
        const char* dro;
        int64_t fondo;
        int imagen;
        int64_t texto;
    } casos[] = {
        { "", "", "", rgb(101, 101, 103), 10, kColorBlanco },
        { "Si", "Si", "Si", rgb(51, 51, 51), 27, kColorBlanco },
        { "", "Si", "Si", kColorBlanco, 28, 0 },
        { "", "", "Si", rgb(26, 23, 27), 29, 0 },
    };
    // The stored settings outlast one pass, so each pass writes all three keys, the empty ones
    // too. Otherwise the "Si" for CashKeeper in the second case would still win in the third.
    for (const Caso& c : casos) {
        env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper"), QLatin1String(c.keeper));
        env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashLogy"), QLatin1String(c.logy));
        env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashDro"), QLatin1String(c.dro));
        a = aspecto_comando(QStringLiteral("Cajon"), false);
        EXPECT_EQ(a.Fondo, c.fondo) << c.imagen;
        EXPECT_EQ(a.Imagen, c.imagen);
        EXPECT_EQ(a.ColorTexto, c.texto);
    }
    // "Cajon" with CashKeeper reads "CashKeeper"; the accented starting text
    // stays as it is.
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper"), QStringLiteral("Si"));
    // The caption is replaced only for the exact command name. "Cajón" is compared letter by
    // letter and does not match "Cajon", so it is shown as it stands.
    EXPECT_EQ(rotulo_comando(QStringLiteral("Cajon"), false), QStringLiteral("CashKeeper"));
    EXPECT_EQ(rotulo_comando(QStringLiteral("Cajón"), false), QStringLiteral("Cajón"));
    EXPECT_EQ(rotulo_comando(QStringLiteral("F7 Aplazar Ticket"), false), QStringLiteral("F7 Aplazar \nTicket"));
}

// Checks how the terminal's options change single keys. PrecioModificable, DescuentoLineal and
// NoEliminarLineas each act on one of the keys tested here.
TEST(DisposicionTicket, OpcionesDelTeclado)
{
    OpcionesTeclado o;
    o.PrecioModificable = false;
    o.DescuentoLineal = true;
    o.NoEliminarLineas = true;
    const auto botones = botones_teclado(1.0f, 1.0f, o);
    for (const BotonTeclado& b : botones) {
        const QLatin1String n(b.nombre);
        if (n == QLatin1String("btnArtPrecio"))
            EXPECT_EQ(b.Texto, QStringLiteral("-"));
        // With line discounts on, the clear key changes its role along with its text: the tag
        // becomes "DTO" as well.
        if (n == QLatin1String("btnLimpiar")) {
            EXPECT_EQ(b.Texto, QStringLiteral("DTO"));
            EXPECT_EQ(b.Tag, QStringLiteral("DTO"));
            EXPECT_FLOAT_EQ(b.Tamano, 10.0f);
        }
        // When lines may not be deleted the key is not left out of the list. It stays in its
        // place, blank and disabled, so the rest of the keypad does not move.
        if (n == QLatin1String("btnArtEliminar")) {
            EXPECT_TRUE(b.Texto.isEmpty());
            EXPECT_FALSE(b.Habilitado);
        }
    }
}

// Checks which action a key and its modifiers give. The modifiers have to match as a whole for
// some keys and not for others: Ctrl+G saves and closes while Ctrl+Alt+G does nothing, yet F2
// starts a new ticket alone, with Shift or with Alt, and opens the dining room only with Ctrl.
TEST(AtajosTicket, TeclaYMascaraExactas)
{
    // The masks are separate bits joined with |, and 0 stands for no modifier. Left with C | S
    // therefore goes to the first ticket, with C alone to the previous one.
    constexpr int S = kMascaraShift, C = kMascaraCtrl, A = kMascaraAlt;
    using enum ConsumoTecla;
    struct Caso {
        int tecla, mascara;
        const char* accion; // "" none
        ConsumoTecla consumo;
    } casos[] = {
        { Qt::Key_G, C, "cerrar_y_guardar", Siempre },
        { Qt::Key_G, C | A, "", Nunca },
        { Qt::Key_G, C | S, "", Nunca },
        { Qt::Key_G, S, "", Nunca },
        { Qt::Key_F2, 0, "btnNuevo_Click", Siempre },
        { Qt::Key_F2, S, "btnNuevo_Click", Siempre },
        { Qt::Key_F2, A, "btnNuevo_Click", Siempre },
        { Qt::Key_D, C, "btnNuevo_Click", Siempre },
        { Qt::Key_F2, C, "abrir_comedor", Siempre },
        { Qt::Key_Left, C, "ir_ticket_anterior", Siempre },
        { Qt::Key_Left, C | S, "ir_primer_ticket", Siempre },
        { Qt::Key_Left, 0, "", Nunca },
        { Qt::Key_Right, C | S, "ir_ultimo_ticket", Siempre },
        { Qt::Key_N, C, "nuevo_articulo", SiCorre },
        { Qt::Key_Plus, 0, "nuevo_articulo", SiCorre },
        { Qt::Key_F5, A, "nuevo_articulo", SiCorre },
        { Qt::Key_E, C, "eliminar_articulo", SiCorre },
        { Qt::Key_F11, S, "eliminar_articulo", SiCorre },
        { Qt::Key_I, C, "reimprimir_ticket", Siempre },
        { Qt::Key_S, C, "salir_ticket", Siempre },
        { Qt::Key_F6, 0, "btnVerAplazados_Click", Siempre },
        { Qt::Key_F3, C, "cambiar_descripcion_linea", Nunca },
        { Qt::Key_F3, S, "btnArtCantidad_Click", Nunca },
        { Qt::Key_F10, C, "btnCalculadora_Click", Nunca },
        { Qt::Key_F10, 0, "btnArtPrecio_Click", Nunca },
        { Qt::Key_F8, C, "abono_linea", Siempre },
        { Qt::Key_F8, C | S, "abrir_cajon", Siempre },
        { Qt::Key_F12, 0, "btnTerminar_Click", Nunca },
        { Qt::Key_F1, 0, "", Nunca },
        { Qt::Key_F7, 0, "aplazar_ticket", Siempre },
        { Qt::Key_F7, C, "aplazar_ticket", Siempre },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tecla << " mask " << c.mascara);
        const AtajoTicket a = atajo_ticket(c.tecla, c.mascara);
        EXPECT_EQ(a.accion, QLatin1String(c.accion));
        // How the key is consumed only means something when there is an action, so it is not
        // compared for the rows with an empty one.
        if (!a.accion.isEmpty())
            EXPECT_EQ(a.consumo, c.consumo);
    }
    // Changing the customer is reported through a flag of its own, not through accion. Adding
    // Shift to Ctrl+F5 turns it off.
    EXPECT_TRUE(atajo_ticket(Qt::Key_F5, C).cambiarCliente);
    EXPECT_FALSE(atajo_ticket(Qt::Key_F5, C | S).cambiarCliente);
}

namespace {
// The base of the window tests. It adds to the test company a family that sorts first, two
// articles in it, a screen large enough and a terminal number. Tests write their settings before
// calling abre, because the window takes most of them as it opens.
class PantallaTicket : public vq::test::EmpresaTicket {
protected:
    void SetUp() override
    {
        // The parent's set-up has to come first: the lines below write through base and entorno,
        // which this class uses but does not set up itself.
        EmpresaTicket::SetUp();
        // The families already there are sent to the end before BEBIDAS is inserted with order 1.
        // It thus becomes btnFamilia001, the button the sale test presses; with the two steps
        // swapped it would get 99 as well.
        base->execute(QStringLiteral("UPDATE [Familias] SET [Orden] = 99"));
        fila(QStringLiteral("Familias"), { { "Codigo", 30 }, { "Nombre", "BEBIDAS" }, { "Orden", 1 } });
        // COLA and ZUMO become btnArticulo001 and btnArticulo002 once the family is pressed. The
        // keyboard entry test relies on the reference COLA too.
        for (const char* ref : { "COLA", "ZUMO" })
            articulo({ { "Referencia", ref }, { "Descripcion", ref }, { "Descripcion Corta", ref }, { "Familia", 30 },
                { "PVP 1", 2.5 }, { "Tipo Impuesto", 4 }, { "Stock", 10 } });
        estado().CapturaErrores = true;
        // A screen that holds every size these tests give the window.
        setScreenAreaOverride(QRect(0, 0, 1920, 1200));
        // The terminal the first start names.
        entorno.settingsStore().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("1 - Terminal Principal"));
    }

    static int ticket_lineas(frmTicket1024So& w) { return w.ticket().gridArticulos.Rows(); }
    // Writes to the "Opciones" section of the terminal's settings store, where the cash machine
    // keys are looked up.
    void opcion_maquina(const char* clave, const char* valor)
    {
        entorno.settingsStore().save(QStringLiteral("Opciones"), QString::fromLatin1(clave), QString::fromLatin1(valor));
    }

    // Opens the screen as the main window would: the values go in as properties, and show() comes
    // last, since the opening work reads them. The caller owns the window, and it is destroyed
    // with the returned pointer, at once when the result is not kept.
    std::unique_ptr<frmTicket1024So> abre(const QString& codigo = {})
    {
        auto w = std::make_unique<frmTicket1024So>();
        // In twips: 15360 by 11520 is 1024 by 768 pixels, the size with the fixed factors 1.012
        // and 1.141 that several tests count on.
        w->setProperty("intAncho", 15360);
        w->setProperty("intAlto", 11520);
        w->setProperty("CajaActual", 1);
        w->setProperty("NombreDocumento", QStringLiteral("Tickets de Venta"));
        if (!codigo.isEmpty())
            w->setProperty("CodigoBusqueda", codigo);
        w->show();
        return w;
    }
};
} // namespace

// Follows a whole sale: the bar is built from its table, a family fills the article panel, an
// article adds a line, and switching to the other page and back leaves that line alone.
TEST_F(PantallaTicket, AbreConLaBarraDeComandosYVendeUnArticulo)
{
    // The row of "Notas" is turned into "Cierre Caja" so that the bar has a button whose windows
    // are not registered. It has to be done before abre, which reads the table.
    base->execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comando] = ? WHERE [Comando] = ?"),
        { QStringLiteral("Cierre Caja"), QStringLiteral("Notas") });
    auto w = abre();
    EXPECT_EQ(estado().AnchoPantallaTpv, 15360);
    EXPECT_FLOAT_EQ(w->disposicion().escala.FactorAncho, 1.012f);

    // One button per row of [Comandos TPV], in its cell.
    QPushButton* salir = w->boton_comando(QStringLiteral("btnSalir"));
    ASSERT_NE(salir, nullptr);
    EXPECT_TRUE(salir->isEnabled());
    EXPECT_EQ(salir->property("Tag").toString(), QStringLiteral("Salir"));
    EXPECT_NE(w->boton_comando(QStringLiteral("btnTerminar")), nullptr);
    // An operation this build does not have yet leaves its button disabled.
    ASSERT_NE(w->boton_comando(QStringLiteral("btnCierreCaja")), nullptr);
    EXPECT_FALSE(w->boton_comando(QStringLiteral("btnCierreCaja"))->isEnabled());

    // A family press fills the article panel; an article press adds a line.
    CeldaTactil* familia = w->tabFamilias()->celda(QStringLiteral("btnFamilia001"));
    ASSERT_NE(familia, nullptr);
    QTest::mouseClick(familia, Qt::LeftButton);
    CeldaTactil* cola = w->tabArticulos()->celda(QStringLiteral("btnArticulo001"));
    ASSERT_NE(cola, nullptr);
    QTest::mouseClick(cola, Qt::LeftButton);
    // Lets work queued by the press run before the ticket is looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->ticket().hay_lineas_rejilla());
    EXPECT_FALSE(w->ticket().etiImportes[8].isEmpty());
    QTest::mouseClick(w->tabArticulos()->celda(QStringLiteral("btnArticulo002")), Qt::LeftButton);
    QCoreApplication::processEvents();

    // The view switch keeps the new ticket and its line.
    w->btnMasDatos_Click();
    // The same method switches both ways. While the data page is shown the button offers the way
    // back, so its caption changes to the touch view; the second call returns to the articles.
    EXPECT_TRUE(w->tabOtros()->isVisible());
    EXPECT_EQ(w->boton_comando(QStringLiteral("btnMasDatos"))->text(), QStringLiteral("Ver TPV \nTáctil"));
    w->btnMasDatos_Click();
    EXPECT_TRUE(w->tabArticulos()->isVisible());
    EXPECT_TRUE(w->ticket().hay_lineas_rejilla());
}

// Checks the hiding of commands, first on the settings and then on the window. Only a number other
// than 0 hides: "1" does, "0" and "x" do not. "Terminar" is governed by a key of its own,
// chkOcultarBotonCobrar, and not by the one its name would give.
TEST_F(PantallaTicket, OcultaLosComandosPorSusClaves)
{
    ajuste(clave_comando_oculto(QStringLiteral("Notas")), QStringLiteral("1"));
    ajuste(clave_comando_oculto(QStringLiteral("Reservas")), QStringLiteral("x")); // no number: shown
    ajuste(QStringLiteral("chkOcultarBotonCobrar"), QStringLiteral("1"));
    ajuste(clave_comando_oculto(QStringLiteral("Salir")), QStringLiteral("0"));
    EXPECT_FALSE(comando_visible(QStringLiteral("Notas")));
    EXPECT_TRUE(comando_visible(QStringLiteral("Reservas")));
    EXPECT_FALSE(comando_visible(QStringLiteral("Terminar")));
    EXPECT_TRUE(comando_visible(QStringLiteral("Salir")));

    auto w = abre();
    // A hidden command still has its button, and boton_comando finds it. isHidden() tells whether
    // the button itself was hidden, while isVisible() would also depend on the windows around it.
    EXPECT_TRUE(w->boton_comando(QStringLiteral("btnNotas"))->isHidden());
    EXPECT_TRUE(w->boton_comando(QStringLiteral("btnTerminar"))->isHidden());
    EXPECT_FALSE(w->boton_comando(QStringLiteral("btnSalir"))->isHidden());
}

// Spoils two rows of the bar's table, one into a second "Terminar" and one into a name no command
// has, and checks that reading the table leaves them out.
TEST_F(PantallaTicket, FilasRepetidasODesconocidasNoHacenBoton)
{
    base->execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comando] = ? WHERE [Comando] = ?"),
        { QStringLiteral("Terminar"), QStringLiteral("Imprimir") });
    base->execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comando] = ? WHERE [Comando] = ?"),
        { QStringLiteral("Desconocido"), QStringLiteral("Notas") });
    // The rows are read without opening a window, as the filtering happens in the reading. The
    // count of 16 covers both spoiled rows, and the first entry has to be row 1, column 1.
    const auto filas = lee_comandos_barra();
    EXPECT_EQ(std::count_if(filas.begin(), filas.end(), [](const FilaComando& f) { return f.Comando == u"Terminar"; }), 1);
    EXPECT_EQ(filas.size(), 16u);
    EXPECT_EQ(filas.front().Fila, 1);
    EXPECT_EQ(filas.front().Columna, 1);
}

TEST_F(PantallaTicket, ElTicketBuscadoSeCargaUnaSolaVez)
{
    // No ticket has this number, so the search ends in a message, which makes it easy to count how
    // often the search was done.
    auto w = abre(QStringLiteral("199999"));
    EXPECT_EQ(entorno.windows().messages(), QStringList { "No se encontró el Ticket de Venta con número 199999" });
    // Another activation (a dialog closing) neither repeats the message nor
    // reloads anything over the screen.
    w->hide();
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(entorno.windows().messages().size(), 1);
}

// The till opened on a stored ticket of Ana's, Luis the waiter identified
// last on it: the ticket shows Ana and the status bar says so, with Luis's
// rights in force, the ones of the waiter at the till; as it opens on a new
// ticket, that ticket is Luis's.
TEST_F(PantallaTicket, AlAbrirRigenLosDerechosDelUltimoCamareroIdentificado)
{
    fila(QStringLiteral("Camareros"),
        { { "Codigo", 1 }, { "Nombre", "ANA" }, { "No Mostrar en Tickets", false }, { "EliminarLinea", false } });
    // Luis may delete lines and Ana may not. That difference is what the last check uses: with
    // Ana's rights btnArtEliminar would be disabled.
    fila(QStringLiteral("Camareros"),
        { { "Codigo", 2 }, { "Nombre", "LUIS" }, { "No Mostrar en Tickets", false }, { "EliminarLinea", true } });
    fila(QStringLiteral("Cabecera Tickets de Venta"),
        { { "Numero", 100001 }, { "Caja", 1 }, { "Camarero", 1 }, { "Aplazado", true }, { "flag", "0" } });
    fila(QStringLiteral("Lineas Tickets de Venta"),
        { { "Numero", 100001 }, { "Linea", 1 }, { "Articulo", "CAFE" }, { "Descripcion", "CAFE" }, { "Cantidad", 2 },
            { "Precio", 1 } });
    // The last waiter identified is kept in the settings as a bare code. It gives the rights in
    // both passes, but the ticket's waiter only in the second, where no stored ticket brings its
    // own.
    entorno.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"), QStringLiteral("2"));
    estado().UsuarioActual = QStringLiteral("Supervisor"); // who may start a new ticket
    for (const char* codigo : { "100001", "" }) {
        SCOPED_TRACE(*codigo ? "el ticket guardado" : "un ticket nuevo");
        auto w = abre(QString::fromLatin1(codigo));
        const TicketPantalla& k = w->ticket();
        EXPECT_EQ(k.comCamarero, *codigo ? QStringLiteral("1 - ANA") : QStringLiteral("2 - LUIS"));
        // The panel names two waiters only when they differ: Ana's ticket under Luis's rights
        // reads "1 (permisos de 2)", Luis's new ticket simply "2".
        EXPECT_EQ(
            k.PanelTicket[10], *codigo ? QStringLiteral("Camarero: 1 (permisos de 2)") : QStringLiteral("Camarero: 2"));
        EXPECT_TRUE(k.boton_habilitado(QStringLiteral("btnArtEliminar"))) << "Luis's rights";
    }
}

// A terminal set up without a number (or with one another running program
// holds) is told so once, as the screen opens, with the way to get one.
TEST_F(PantallaTicket, SinNumeroDeTerminalLoDiceAlAbrir)
{
    // SetUp has already stored a terminal, so the first pass has to overwrite it with an empty
    // text to get a till without a number.
    for (const char* ajuste : { "", "1 - Terminal Principal" }) {
        SCOPED_TRACE(ajuste);
        entorno.settingsStore().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QString::fromUtf8(ajuste));
        // The recorded messages outlast one pass, so the warning of the first would otherwise be
        // counted in the second.
        entorno.windows().clear();
        auto w = abre();
        QCoreApplication::processEvents();
        // Picks out the messages about the terminal number and leaves any others aside. It reads
        // the list anew on each call, so it can be used again after the second showing.
        const auto avisos = [this] {
            QStringList r;
            for (const QString& m : entorno.windows().messages())
                if (m.contains(QStringLiteral("número de terminal")) || m.contains(QStringLiteral("Terminales")))
                    r << m;
            return r;
        };
        if (*ajuste) {
            EXPECT_TRUE(avisos().isEmpty()) << avisos().join(u'|').toStdString();
            EXPECT_EQ(w->ticket().TerminalActual, u"1");
            continue;
        }
        ASSERT_EQ(avisos().size(), 1) << entorno.windows().messages().join(u'|').toStdString();
        EXPECT_TRUE(avisos()[0].startsWith(QStringLiteral("Este puesto no tiene número de terminal")));
        EXPECT_TRUE(avisos()[0].contains(QStringLiteral("Fichero > Terminales")));
        // Without a number the ticket works as terminal "0"; with one, only the number in front of
        // the name is kept, "1" from "1 - Terminal Principal".
        EXPECT_EQ(w->ticket().TerminalActual, u"0");
        // Hiding and showing activates the window again; the count of one shows that the warning
        // belongs to the first activation.
        w->hide();
        w->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(avisos().size(), 1);
    }
}

TEST_F(PantallaTicket, AlCerrarGuardaLosAnchosDeColumna)
{
    auto w = abre();
    w->gridArticulos()->setColumnWidth(1, 200);
    w->close();
    // 200 pixels are 3000 twips on this screen, whose columns are 1.012
    // times their set widths: 2964 as set.
    EXPECT_EQ(entorno.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol1Ticket")),
        QStringLiteral("2964"));
    for (const char* clave : { "AnchoCol0Ticket", "AnchoCol4Ticket", "AnchoCol8Ticket" })
        EXPECT_FALSE(entorno.settingsStore().get(QStringLiteral("Opciones"), QLatin1String(clave)).isEmpty()) << clave;
    // Not all the columns are saved: column 2 leaves no key behind.
    EXPECT_TRUE(entorno.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol2Ticket")).isEmpty());
}

// Sends real key presses to the grid and looks at their effect on the ticket, the user log and the
// printer, where the AtajosTicket test only checks the table of keys.
TEST_F(PantallaTicket, TeclasDeLaPantalla)
{
    auto w = abre();
    const int lineas = ticket_lineas(*w);
    // Ctrl+N adds an empty line; Shift+Ctrl+N is no command.
    QTest::keyClick(w->gridArticulos(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ticket_lineas(*w), lineas);

    // F8 writes the drawer row before it opens the drawer.
    w->ticket().comCamarero = QStringLiteral("3 - LUIS");
    w->ticket().bdCampo[0] = QStringLiteral("100007");
    QTest::keyClick(w->gridArticulos(), Qt::Key_F8);
    const QStringList log = log_usuarios();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("5|3|100007| |Abrir Cajon|0|"))) << log.last().toStdString();

    // Ctrl+I on a ticket that is not closed prints nothing.
    w->ticket().pon_estado(pos::TicketPantalla::EstadoTicket::Abierto);
    // Takes the printer's place and notes each job as format, ticket and printer number. It
    // returns true, as a job that went well, and reports no lines waiting to be printed.
    struct ImpresoraAnotada : ImpresionTicket {
        QStringList trabajos;
        bool imprime_ticket_formato(int32_t formato, int32_t numero, bool, bool, bool, bool, bool, int impresora,
            bool, bool) override
        {
            trabajos << QStringLiteral("%1|%2|%3").arg(formato).arg(numero).arg(impresora);
            return true;
        }
        bool hay_lineas_sin_imprimir(int32_t, int, bool) override { return false; }
    } impresora;
    w->ticket().impresion = &impresora;
    // The index is the printer number, so printer 1 uses format 12. That gives the job
    // "12|100007|1" expected below.
    w->ticket().CodigoFormatoImpresora[1] = 12;
    QTest::keyClick(w->gridArticulos(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(w->ticket().PanelTicket[4], QStringLiteral("Abierto"));
    EXPECT_TRUE(impresora.trabajos.isEmpty());
    // On a closed one it prints it again.
    w->ticket().pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    QTest::keyClick(w->gridArticulos(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(impresora.trabajos, QStringList { "12|100007|1" });
    // The ticket only holds a pointer to the printer. Locals are destroyed in reverse order, so
    // impresora goes before w; without this line the window would be left pointing at a destroyed
    // object while it closes.
    w->ticket().impresion = nullptr;
}

// Checks the waiter list, two yes/no options and the choice of the header table. The window is
// built by hand because abre sets a document kind of its own.
TEST_F(PantallaTicket, ListasDeCamarerosYMesasYTablaDeCabecera)
{
    // The codes are inserted as 4, 2, 3, so the expected order 2, 4 shows that the list is sorted
    // by code, and the gap that a waiter marked as hidden stays out of it.
    fila(QStringLiteral("Camareros"), { { "Codigo", 4 }, { "Nombre", "ANA" }, { "No Mostrar en Tickets", false } });
    fila(QStringLiteral("Camareros"), { { "Codigo", 2 }, { "Nombre", "JUAN" }, { "No Mostrar en Tickets", false } });
    fila(QStringLiteral("Camareros"), { { "Codigo", 3 }, { "Nombre", "OCULTO" }, { "No Mostrar en Tickets", true } });
    ajuste(QStringLiteral("VerificaCamarero"), QStringLiteral("si")); // only "Si" counts
    ajuste(QStringLiteral("MostrarSala"), QStringLiteral("Si"));

    auto w = std::make_unique<frmTicket1024So>();
    w->setProperty("CajaActual", 1);
    // A kind whose header table the file lacks never reaches the SQL.
    w->setProperty("NombreDocumento", QStringLiteral("Tickets de Venta]; DROP TABLE [Articulos"));
    w->show();
    const TicketPantalla& t = w->ticket();
    // An unknown kind is replaced by the sales tickets before any table name is built from it, so
    // the Articulos table is still there afterwards.
    EXPECT_EQ(t.NombreDocumento, QStringLiteral("Tickets de Venta"));
    EXPECT_TRUE(base->tableExists(QStringLiteral("Articulos")));
    EXPECT_EQ(t.comCamareroItems, (QStringList { "2 - JUAN", "4 - ANA" }));
    // With no last waiter stored, the first of the sorted list is taken.
    EXPECT_EQ(t.comCamarero, QStringLiteral("2 - JUAN"));
    EXPECT_EQ(t.OpcionVerificaCamarero, QStringLiteral("No"));
    EXPECT_EQ(t.OpcionMostrarSala, QStringLiteral("Si"));
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("picFondo")), nullptr); // the cover is gone
}

TEST_F(PantallaTicket, ColoresYEstadoDeLosAjustes)
{
    // Read before anything is set, so these are the defaults. 16777215 is white, 255 in each of
    // the three bytes, and 0 is black.
    ColoresPantalla c = lee_colores_pantalla();
    EXPECT_EQ(c.ColorMarco, 16777215);
    EXPECT_EQ(c.ColorFondo, kColorCaraBoton);
    EXPECT_EQ(c.ColorTexto, 0);
    EXPECT_EQ(c.NombreMonedaPrincipal, QStringLiteral("Pesetas"));
    EXPECT_EQ(c.NombreMonedaSecundaria, QStringLiteral("Euros"));
    EXPECT_FALSE(c.VisorActivo);

    ajuste(QStringLiteral("ColorMarcoTactil"), QStringLiteral("255")); // red
    ajuste(QStringLiteral("ColorFondoTactil"), QStringLiteral("65280")); // green
    // A colour may also be written in hexadecimal with &H. The lowest byte is red, so FF0000 is
    // blue here, the reverse of the usual web notation.
    ajuste(QStringLiteral("ColorTextoTactil"), QStringLiteral("&HFF0000")); // blue
    ajuste(QStringLiteral("BloquearBotonTarifa"), QStringLiteral("si"));
    ajuste(QStringLiteral("ActivarVisor"), QStringLiteral("Si"));
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QStringLiteral(" Pesetas"));
    // The function returns a picture of the settings at that moment. It has to be called again to
    // see the new ones; the earlier c would keep the defaults.
    c = lee_colores_pantalla();
    EXPECT_EQ(c.ColorMarco, 255);
    EXPECT_EQ(c.ColorFondo, 65280);
    EXPECT_EQ(c.ColorTexto, 0xFF0000);
    // Yes/no options take only the exact "Si": the "si" written above counts as no.
    EXPECT_FALSE(c.BloquearBotonTarifa);
    EXPECT_TRUE(c.VisorActivo);
    EXPECT_EQ(c.NombreMonedaPrincipal, QStringLiteral(" Pesetas")); // as it stands

    auto w = abre();
    // Shows where the two colours go: ColorFondo fills the window, ColorMarco the article tab.
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(w->tabArticulos()->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(w->ticket().PanelTicket[11], QStringLiteral("Efectivo"));
    EXPECT_EQ(w->ticket().NombreMonedaPrincipal, QStringLiteral(" Pesetas"));
}

TEST_F(PantallaTicket, ElBotonDividirAbreLaDivisionDelTicketAplazado)
{
    QStringList abiertas;
    // The dialog reports and closes itself from a timer, which fires once the dialog's event loop
    // runs. Without it the press would wait for an answer for good. The property is read then and
    // not in the factory, because the caller can only set it after the factory has returned the
    // dialog.
    registra_formulario(QStringLiteral("frmDividirTicket"), [&abiertas] {
        auto* d = new QDialog;
        QTimer::singleShot(0, d, [d, &abiertas] {
            abiertas << d->property("CodigoBusqueda").toString();
            d->reject();
        });
        return d;
    });
    fila(QStringLiteral("Cabecera Tickets de Venta"),
        { { "Numero", 100001 }, { "Caja", 1 }, { "Mesa", 8 }, { "Aplazado", true }, { "flag", "0" } });
    fila(QStringLiteral("Lineas Tickets de Venta"),
        { { "Numero", 100001 }, { "Linea", 1 }, { "Articulo", "CAFE" }, { "Descripcion", "CAFE" }, { "Cantidad", 2 }, { "Precio", 1 } });

    // A new ticket is not a deferred one, so the press ends in a message and no dialog is made.
    // The button stays enabled all the same: the condition is checked at the press.
    auto nueva = abre();
    auto* boton = qobject_cast<zumbel::PNGButton*>(nueva->control_otros(QStringLiteral("btnDividir")));
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->Caption(), u"Dividir Ticket");
    ASSERT_TRUE(boton->isEnabled());
    entorno.windows().clear();
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Solo se pueden dividir tickets aplazados." });
    EXPECT_TRUE(abiertas.isEmpty());
    // Closes the first window before the second one opens on the stored ticket.
    nueva.reset();

    auto aparcada = abre(QStringLiteral("100001"));
    QTest::mouseClick(aparcada->control_otros(QStringLiteral("btnDividir")), Qt::LeftButton);
    EXPECT_EQ(abiertas, QStringList { "100001" });
}

// Checks that opening the window gives the ticket its services and enables the commands that use
// them, and then goes through the drawer panel from the button to the log.
TEST_F(PantallaTicket, ServiciosYComandosDeLasOperacionesDelTicket)
{
    auto w = abre();
    // The touch dialogs and the kitchen slip are the ticket's own services.
    EXPECT_NE(w->ticket().dialogos, nullptr);
    EXPECT_NE(w->ticket().anulaciones, nullptr);
    // A command whose ticket operation exists is enabled.
    for (const char* b : { "btnPersonas", "btnCamarero", "btnReservas", "btnVerAplazados", "btnImprimir",
             "btnComprobante", "btnImpresora2", "btnFacturarTicket" }) {
        SCOPED_TRACE(b);
        QPushButton* boton = w->boton_comando(QLatin1String(b));
        ASSERT_NE(boton, nullptr);
        EXPECT_TRUE(boton->isEnabled());
    }

    // The drawer button shows the reasons; a reason logs the opening with the
    // till and hides them again.
    QPushButton* cajon = w->boton_comando(QStringLiteral("btnCajon"));
    ASSERT_NE(cajon, nullptr);
    ASSERT_TRUE(cajon->isEnabled());
    cajon->click();
    ASSERT_TRUE(w->panelesCajon().frmCajon->isVisible());
    EXPECT_FALSE(w->panelesCajon().frmCashkeeper->isVisible());
    // Both panels stand in the middle of the screen.
    for (QWidget* panel : { static_cast<QWidget*>(w->panelesCajon().frmCajon),
             static_cast<QWidget*>(w->panelesCajon().frmCashkeeper) }) {
        SCOPED_TRACE(panel->objectName().toStdString());
        // Compares twice the centres, to avoid halves, and allows 1 for rounding: a panel 301 wide
        // in 1024 goes to 361, and 2 * 361 + 301 = 1023.
        EXPECT_LE(std::abs(2 * panel->x() + panel->width() - w->width()), 1);
        EXPECT_LE(std::abs(2 * panel->y() + panel->height() - w->height()), 1);
    }
    w->ticket().comCamarero = QStringLiteral("3 - LUIS");
    // The reason closes the panel and logs the waiter's code and the till: 3 from "3 - LUIS" and
    // "Caja: 1" from the CajaActual that abre sets.
    w->panelesCajon().frmCajon->findChild<QPushButton*>(QStringLiteral("cmdMoCajon1"))->click();
    EXPECT_FALSE(w->panelesCajon().frmCajon->isVisible());
    ASSERT_FALSE(log_usuarios().isEmpty());
    EXPECT_TRUE(log_usuarios().last().startsWith(QStringLiteral("6|3|0| |Gastos Caja: 1|0|"))) << log_usuarios().last().toStdString();
}

// Checks what decides the "Gastos" button, named btnTeclado. With CashDro on it is enabled without
// any window registered; adding CashBIP disables it. With neither machine it needs the expenses
// window to be registered, and the user's right is checked only at the press.
TEST_F(PantallaTicket, GastosAbreLosGastosConDerechoOSaleDeLaMaquina)
{
    // With a cash machine "Gastos" goes out through it, with or without the
    // expenses window.
    opcion_maquina("ActivarCashDro", "Si");
    EXPECT_TRUE(abre()->control_otros(QStringLiteral("btnTeclado"))->isEnabled());
    opcion_maquina("ActivarCashBIP", "Si");
    EXPECT_FALSE(abre()->control_otros(QStringLiteral("btnTeclado"))->isEnabled());
    // Both machines are turned off again, as the stored options would still apply to the windows
    // opened below.
    opcion_maquina("ActivarCashDro", "No");
    opcion_maquina("ActivarCashBIP", "No");

    // Without one, the expenses window on "Gastos", for a user with the right.
    QStringList abiertas;
    registra_formulario(QStringLiteral("frmIngresosGastos"), [&abiertas] {
        auto* d = new QDialog;
        QTimer::singleShot(0, d, [d, &abiertas] {
            abiertas << d->property("NombreDocumento").toString();
            d->reject();
        });
        return d;
    });
    // Only ANA gets the right "C91"; LUIS is made without any, so that the same button can be
    // pressed with and without it.
    carpeta.añade_usuario(QStringLiteral("ANA"), {}, {}, { QStringLiteral("C91") });
    carpeta.añade_usuario(QStringLiteral("LUIS"));
    estado().UsuarioActual = QStringLiteral("LUIS");
    auto w = abre();
    auto* gastos = qobject_cast<zumbel::PNGButton*>(w->control_otros(QStringLiteral("btnTeclado")));
    ASSERT_NE(gastos, nullptr);
    ASSERT_TRUE(gastos->isEnabled());
    QTest::mouseClick(gastos, Qt::LeftButton);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(entorno.windows().messages().last(), QStringLiteral("El usuario actual LUIS no tiene acceso a esta opción."));
    // The user changes while the window stays open, and the next press already goes by the new
    // one.
    estado().UsuarioActual = QStringLiteral("ANA");
    QTest::mouseClick(gastos, Qt::LeftButton);
    EXPECT_EQ(abiertas, QStringList { "Gastos" });
}

// Follows the card overlay through the ticket's state. The ticket's frmredif holds what should be
// seen, and refresca_tarjeta carries it over to the widgets; changing the ticket alone shows
// nothing.
TEST_F(PantallaTicket, PanelDeTarjetaYSuMensaje)
{
    auto w = abre();
    ASSERT_NE(w->panelTarjeta(), nullptr);
    EXPECT_FALSE(w->panelTarjeta()->isVisible());
    // An unknown card: the overlay says so, then asks again after 500 ms.
    w->ticket().frmredif.Visible = true;
    w->ticket().frmredif.lblMensaje = QStringLiteral("Tarjeta No Reconocida");
    // Marks the message as a passing one. The window puts the prompt back after its wait and
    // clears the flag, which the check after the wait confirms.
    w->ticket().tmrMensaje = true;
    w->refresca_tarjeta();
    EXPECT_TRUE(w->panelTarjeta()->isVisible());
    auto* mensaje = w->panelTarjeta()->findChild<QLabel*>(QStringLiteral("lblMensaje"));
    ASSERT_NE(mensaje, nullptr);
    EXPECT_EQ(mensaje->text(), QStringLiteral("Tarjeta No Reconocida"));
    // Keeps running the event loop until the text changes, for 2000 ms at most, as a plain wait
    // would hold back the window's timer.
    QTRY_COMPARE_WITH_TIMEOUT(mensaje->text(), QStringLiteral("Pase la tarjeta"), 2000);
    EXPECT_FALSE(w->ticket().tmrMensaje);
    // Leaving card mode hides the overlay.
    EXPECT_NE(w->panelTarjeta()->findChild<QPushButton*>(QStringLiteral("CmdDesactivarTarjeta")), nullptr);
    w->ticket().frmredif.Visible = false;
    w->refresca_tarjeta();
    EXPECT_FALSE(w->panelTarjeta()->isVisible());
}

TEST_F(PantallaTicket, UnArticuloSeEntraPorSuReferencia)
{
    // With the reference column shown (as a barcode reader needs), typing a
    // reference and Enter on the grid adds the article, with no family panel.
    ajuste(QStringLiteral("MostrarReferenciaArticulos"), QStringLiteral("Si"));
    auto w = abre();
    VistaRejillaTicket* rejilla = w->gridArticulos();
    // Wider than the 2 pixels a column that is put away could still take, so the reference column
    // is really shown.
    EXPECT_GT(rejilla->columnWidth(0), 2);
    rejilla->setFocus();
    EXPECT_EQ(w->ticket().gridArticulos.Col, 0);
    // The first character opens the cell's edit box, which takes the rest.
    QTest::keyClicks(rejilla, QStringLiteral("C"));
    ASSERT_TRUE(rejilla->txtEdit()->isVisible());
    QTest::keyClicks(rejilla->txtEdit(), QStringLiteral("OLA"));
    EXPECT_EQ(rejilla->txtEdit()->text(), QStringLiteral("COLA"));
    // Enter takes the text "COLA" as a reference, and the article's line is added to the ticket.
    QTest::keyClick(rejilla->txtEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->ticket().hay_lineas_rejilla());
    EXPECT_EQ(w->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("COLA"));
}

// Types a number on the drawn keys. The point key shows "." but writes the decimal comma, so
// pressing 7, point and 5 gives "7,5", both in the ticket and on the label that shows it.
TEST_F(PantallaTicket, TecladoDibujadoEscribeElNumero)
{
    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("Si"));
    auto w = abre();
    auto* siete = w->findChild<QPushButton*>(QStringLiteral("btnNumero7"));
    auto* punto = w->findChild<QPushButton*>(QStringLiteral("btnNumero10"));
    ASSERT_NE(siete, nullptr);
    ASSERT_NE(punto, nullptr);
    QTest::mouseClick(siete, Qt::LeftButton);
    QTest::mouseClick(punto, Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnNumero5")), Qt::LeftButton);
    EXPECT_EQ(w->ticket().etiNumero, QStringLiteral("7,5"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("etiNumero"))->text(), QStringLiteral("7,5"));
    // The delete-line option keeps the button disabled whatever the ticket's state.
    auto* eliminar = w->findChild<QPushButton*>(QStringLiteral("btnArtEliminar"));
    ASSERT_NE(eliminar, nullptr);
    EXPECT_FALSE(eliminar->isEnabled());
}

namespace {
// The shift window and the closing, stand-ins registered by name: the first
// answers that no shift was entered, the second keeps the till it was given.
class VentanaNombrada : public QDialog {
public:
    // Both pointers belong to the test and have to outlive the dialog. caja may be null, for the
    // window whose till is of no interest.
    explicit VentanaNombrada(QStringList* abiertas, QVariant* caja)
        : m_abiertas(abiertas)
        , m_caja(caja)
    {
    }
    // Replaces the modal loop, so the call returns at once and nobody has to close anything. The
    // till is read here and not in the constructor, as the caller sets the property on the
    // finished dialog.
    int exec() override
    {
        *m_abiertas << objectName();
        if (m_caja)
            *m_caja = property("CajaActual");
        setProperty("Entrada", false);
        return Rejected;
    }

private:
    QStringList* m_abiertas;
    QVariant* m_caja;
};
} // namespace

TEST_F(PantallaTicket, CierreCajaAbreElTurnoYElCierreDeLaCaja)
{
    // Adds a row to the bar's table at a free cell, since the command has no row of its own in the
    // test company.
    fila(QStringLiteral("Comandos TPV"),
        { { "Fila", 6 }, { "Columna", 6 }, { "Comando", "Cierre Caja" }, { "Texto", "Cierre Caja" } });
    QStringList abiertas;
    QVariant caja;
    for (const char* nombre : { "frmInicioTicket", "frmCierreCaja" }) {
        // The name is copied into the factory by value, because the factory is called long after
        // this pass of the loop has ended.
        const QString n = QString::fromLatin1(nombre);
        registra_formulario(n, [&abiertas, &caja, n] {
            auto* v = new VentanaNombrada(&abiertas, n == u"frmCierreCaja" ? &caja : nullptr);
            v->setObjectName(n);
            return v;
        });
    }
    // Set to 3 while abre gives the window till 1, so the final check shows that the closing takes
    // the last till used and not the window's.
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("3"));
    auto w = abre();
    QPushButton* boton = w->boton_comando(QStringLiteral("btnCierreCaja"));
    ASSERT_NE(boton, nullptr);
    // Enabled because both forms were registered before the window opened; in the first window
    // test, without them, the same button is disabled.
    ASSERT_TRUE(boton->isEnabled());
    boton->click();
    // Whatever the shift window answered, the closing of the till follows.
    EXPECT_EQ(abiertas, (QStringList { QStringLiteral("frmInicioTicket"), QStringLiteral("frmCierreCaja") }));
    EXPECT_EQ(caja.toInt(), 3);
}

// Goes over the "Otros Datos" page in the real window: its buttons and their places, the boxes
// that write to the ticket and are written from it, the enabling by the ticket's state, and the
// direct tab.
TEST_F(PantallaTicket, OtrosDatosCamposYPestanaDirecta)
{
    ajuste(QStringLiteral("BloquearBotonTarifa"), QStringLiteral("Si"));
    auto w = abre();
    // The expected places are computed from the window's own layout, in twips, and compared after
    // conversion to pixels, so this checks that the controls are put where the layout says.
    const DisposicionOtros o = disposicion_otros(w->disposicion());
    for (const BotonOtros& b : botones_otros()) {
        SCOPED_TRACE(b.nombre);
        auto* boton = qobject_cast<zumbel::PNGButton*>(w->control_otros(QString::fromUtf8(b.nombre)));
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->geometry(), twipsToPixels(o.rect(b.nombre)));
        EXPECT_EQ(boton->Caption(), QString::fromUtf8(b.texto));
    }
    // "Gastos" has no window in this build: its button stays off.
    EXPECT_FALSE(w->control_otros(QStringLiteral("btnTeclado"))->isEnabled());
    EXPECT_TRUE(w->control_otros(QStringLiteral("btnDividir"))->isEnabled());
    EXPECT_TRUE(w->control_otros(QStringLiteral("btnPrimero"))->isEnabled());

    // The header boxes follow the ticket both ways.
    w->btnMasDatos_Click();
    auto* dto = qobject_cast<QLineEdit*>(w->control_otros(QStringLiteral("bdCampo20")));
    ASSERT_NE(dto, nullptr);
    EXPECT_EQ(dto->maxLength(), 6);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->control_otros(QStringLiteral("bdCampo21")))->maxLength(), 14);
    dto->setFocus();
    QTest::keyClicks(dto, QStringLiteral("10"));
    // Taken as typed, in the form the box writes it.
    EXPECT_EQ(w->ticket().bdCampo[20], QStringLiteral("10,00"));
    // Once typed, the box is the ticket's: a later ticket's figure replaces
    // it even while the box keeps the focus (a charged ticket's discount
    // stayed shown on the next one).
    QApplication::setActiveWindow(dto->window());
    dto->clearFocus();
    dto->setFocus();
    ASSERT_TRUE(dto->hasFocus());
    // A child of the window, yet a local object. It is declared after w and so destroyed first,
    // which takes it out of the window's list of children; otherwise the window would delete it
    // too.
    QPushButton toque(w.get());
    // Keeps the focus in the box during the click. The case under test is a figure changing while
    // its box still has the focus.
    toque.setFocusPolicy(Qt::NoFocus);
    // A press connected this way runs the action and then brings the screen up to date from the
    // ticket, so emptying the field has to empty the box.
    w->conecta_pulsacion(&toque, [&] { w->ticket().bdCampo[20].clear(); });
    toque.click();
    ASSERT_TRUE(dto->hasFocus());
    EXPECT_EQ(dto->text(), QString());
    w->ticket().etiCliente = QStringLiteral("CLIENTE UNO");
    w->ticket().chkCuenta = true;
    // The next press shows what the ticket holds.
    QTest::mouseClick(w->control_otros(QStringLiteral("btnUltimo")), Qt::LeftButton);
    EXPECT_EQ(qobject_cast<QLabel*>(w->control_otros(QStringLiteral("etiImportes3")))->text(), w->ticket().etiImportes[3]);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(w->control_otros(QStringLiteral("chkCuenta")))->isChecked());
    EXPECT_EQ(qobject_cast<QLabel*>(w->control_otros(QStringLiteral("etiCliente")))->text(), QStringLiteral("CLIENTE UNO"));
    // The thin band along the page's top, and the ticket's currency under
    // the total.
    EXPECT_EQ(w->control_otros(QStringLiteral("Label33"))->geometry(), twipsToPixels(QRect(0, 0, 8205, 60)));
    auto* moneda = w->findChild<QLabel*>(QStringLiteral("etiNombre1"));
    ASSERT_NE(moneda, nullptr);
    EXPECT_FALSE(w->ticket().etiNombre1.isEmpty());
    EXPECT_EQ(moneda->text(), w->ticket().etiNombre1);
    EXPECT_EQ(moneda->geometry(), twipsToPixels(rect_moneda_ticket(w->disposicion().etiTotal)));

    // The general commands follow the ticket's state.
    w->ticket().inhabilita_todo();
    // Two switches, so the page shown stays the same; they are there to make the window take over
    // the state that inhabilita_todo left in the ticket.
    w->btnMasDatos_Click();
    w->btnMasDatos_Click();
    EXPECT_FALSE(w->control_otros(QStringLiteral("btnCancelar"))->isEnabled());
    EXPECT_FALSE(dto->isEnabled());
    EXPECT_FALSE(moneda->isEnabled());

    // The direct tab under the families, its price button locked by the option.
    ASSERT_NE(w->tabDirecto(), nullptr);
    EXPECT_EQ(w->tabDirecto()->geometry(), twipsToPixels(o.tabDirecto));
    auto* precios = w->tabDirecto()->findChild<QPushButton*>(QStringLiteral("btnPrecios"));
    ASSERT_NE(precios, nullptr);
    EXPECT_FALSE(precios->isEnabled());
    EXPECT_EQ(precios->text(), w->ticket().btnPreciosCaption);
    auto* barra = w->tabDirecto()->findChild<QPushButton*>(QStringLiteral("btnBarra"));
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->text(), QStringLiteral("Barra / Aplazar"));
}

// The change display is built hidden with the window, already in its large form because of the
// option. The ticket's flag asks for it, and the next press on the screen brings it up.
TEST_F(PantallaTicket, PantallaDeCambioTrasElCobro)
{
    ajuste(QStringLiteral("chkcambiogrande"), QStringLiteral("Si"));
    auto w = abre();
    ASSERT_NE(w->frmCambio(), nullptr);
    EXPECT_FALSE(w->frmCambio()->isVisible());
    EXPECT_EQ(w->frmCambio()->geometry(), twipsToPixels(disposicion_cambio(w->disposicion(), true).FrmCambio));
    w->ticket().FrmCambioVisible = true;
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnNumero1")), Qt::LeftButton);
    EXPECT_TRUE(w->frmCambio()->isVisible());
    EXPECT_NE(w->frmCambio()->findChild<QLabel*>(QStringLiteral("lblCambio")), nullptr);
}

TEST_F(PantallaTicket, LosBotonesDibujadosCabenEnSuPestana)
{
    // A screen 1024 pixels high (the main window's height plus 400 twips):
    // every key and command stays whole inside its tab.
    for (const auto& [ancho, alto] : { std::pair { 19200, 15760 }, std::pair { 15360, 11520 }, std::pair { 12000, 9000 } }) {
        SCOPED_TRACE(alto);
        // Built by hand, because abre always uses 1024x768. 15760 is 1024 * 15 + 400 twips.
        auto w = std::make_unique<frmTicket1024So>();
        w->setProperty("intAncho", ancho);
        w->setProperty("intAlto", alto);
        w->setProperty("CajaActual", 1);
        w->show();
        int vistos = 0;
        for (const char* tab : { "btnNumero0", "btnBorrar", "btnBajarLinea", "btnMasDatos", "btnSalir" }) {
            auto* b = w->findChild<QPushButton*>(QLatin1String(tab));
            ASSERT_NE(b, nullptr) << tab;
            // A widget's geometry is given in its parent's coordinates, so it can be compared
            // directly with the parent's own rectangle.
            EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << tab;
            EXPECT_NE(qobject_cast<QTabWidget*>(b->parentWidget()), nullptr) << tab;
            ++vistos;
        }
        EXPECT_EQ(vistos, 5);
    }
}

// A command with its picture and a caption of two lines: the caption stands
// under the picture, apart from it, on the screen the bar was drawn for and
// on a wide one (where the picture grows with the width, the button less in
// height).
TEST_F(PantallaTicket, ElRotuloDeUnComandoQuedaBajoSuImagen)
{
    // The pictures come from the icon theme. Without it there would be no picture above the
    // caption to measure.
    ASSERT_TRUE(installIconTheme());
    for (const auto& [ancho, alto] : { std::pair { 15360, 11520 }, std::pair { 28800, 16200 } }) {
        SCOPED_TRACE(ancho);
        auto w = std::make_unique<frmTicket1024So>();
        w->setProperty("intAncho", ancho);
        w->setProperty("intAlto", alto);
        w->setProperty("CajaActual", 1);
        w->show();
        for (const char* nombre : { "btnNuevo", "btnFacturarTicket", "btnCliente" }) {
            SCOPED_TRACE(nombre);
            QPushButton* b = w->boton_comando(QString::fromLatin1(nombre));
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->text().contains(u'\n'));
            // Bands of rows with something drawn on the face: the picture,
            // then each line of the caption, with the face between them.
            const QImage cara = b->grab().toImage();
            // The face's own colour, taken just inside the corner, is the one each pixel is
            // compared with.
            const QRgb fondo = cara.pixel(1, 1);
            int bandas = 0;
            bool dentro = false;
            // Goes down the button and counts each change from a clean row to one with something
            // drawn. A picture followed by two lines of text gives three; if the first line
            // touched the picture, the two would merge into one band.
            for (int y = 0; y < cara.height(); ++y) {
                bool algo = false;
                // Leaves out two columns on each side, so that the button's edge does not count as
                // something drawn, and stops at the first pixel that differs.
                for (int x = 2; x < cara.width() - 2 && !algo; ++x)
                    algo = cara.pixel(x, y) != fondo;
                if (algo && !dentro)
                    ++bandas;
                dentro = algo;
            }
            // At least three and not exactly three, as an accent or the dot of an i can stand
            // apart from its letter and form a band of its own.
            EXPECT_GE(bandas, 3) << "the caption runs over the picture";
        }
    }
}

TEST_F(PantallaTicket, ElTecladoEmpiezaEnLaRejilla)
{
    // Right after opening, the keys go to the grid's current cell.
    ajuste(QStringLiteral("MostrarReferenciaArticulos"), QStringLiteral("Si"));
    auto w = abre();
    EXPECT_EQ(w->focusWidget(), w->gridArticulos());
    EXPECT_EQ(w->ticket().gridArticulos.Col, 0);
}

// Checks the order of the machines, CashGuard, CashKeeper, Cashlogy, CashDro, and that only the
// first one active is started. The devices are replaced by simulated ones that note their calls.
// The options carry over from one step to the next, so each step changes only what it needs.
TEST_F(PantallaTicket, SoloLaPrimeraMaquinaDeCambioArrancaYSoloCashGuardSeDetiene)
{
    dispositivos::ControlCashGuardSimulado* cashguard = nullptr;
    dispositivos::instala_control_cashguard([&] {
        auto c = std::make_unique<dispositivos::ControlCashGuardSimulado>();
        // The pointer is taken before the object is handed over. The device code owns it from then
        // on, and the test only looks at it.
        cashguard = c.get();
        return c;
    });
    int clientesCashKeeper = 0;
    dispositivos::instala_cliente_cashkeeper([&] {
        ++clientesCashKeeper;
        return std::make_unique<dispositivos::ClienteCashKeeperSimulado>();
    });
    QStringList conectores;
    dispositivos::cashlogy().lanza_conector = [&](const QString& ruta) {
        conectores << ruta;
        return true;
    };
    // Reports that no connector is running, so a start would have to go through lanza_conector and
    // be noted in conectores.
    dispositivos::cashlogy().conector_en_marcha = [] { return false; };
    QTemporaryDir carpetaCashDro;
    // An old reply left in the folder, which the start of CashDro has to delete when the option to
    // clean up is on.
    QFile viejo(carpetaCashDro.filePath(QStringLiteral("G_1.ok")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    const auto opcion = [&](const char* clave, const QString& valor) {
        entorno.settingsStore().save(QStringLiteral("Opciones"), QLatin1String(clave), valor);
    };
    opcion("EnlaceCashDrop", carpetaCashDro.path());
    ajuste(QStringLiteral("ChkCashDropEliminarLogs"), QStringLiteral("1"));

    struct Caso {
        const char* guard;
        const char* keeper;
        const char* logy;
        const char* dro; // written "ActivarCashdro": the key's case does not count
        MaquinaCambio esperada;
    } casos[] = {
        { "", "", "", "", MaquinaCambio::Ninguna },
        { "Si", "Si", "Si", "Si", MaquinaCambio::CashGuard },
        { "si", "Si", "Si", "", MaquinaCambio::CashKeeper },
        { "No", "", "Si", "Si", MaquinaCambio::Cashlogy },
        { "", "", "", "Si", MaquinaCambio::CashDro },
    };
    // Each case writes all four options. The third shows that "si" does not turn CashGuard on, so
    // the choice passes to the next machine.
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.esperada));
        opcion("ActivarCashGuard", QLatin1String(c.guard));
        opcion("ActivarCashKeeper", QLatin1String(c.keeper));
        opcion("ActivarCashLogy", QLatin1String(c.logy));
        opcion("ActivarCashdro", QLatin1String(c.dro));
        EXPECT_EQ(maquina_cambio_activa(), c.esperada);
    }

    // CashGuard first: it alone starts, and the closing logs it out.
    opcion("ActivarCashGuard", QStringLiteral("Si"));
    opcion("ActivarCashKeeper", QStringLiteral("Si"));
    // Set as if a charge had been left under way; opening the screen has to clear it.
    estado().CobroEnCurso = true;
    {
        auto w = abre();
        ASSERT_NE(cashguard, nullptr);
        // Opening makes two calls on the device, the second being the login; closing adds a third,
        // the logout. CashKeeper is on as well but no client is made for it.
        ASSERT_EQ(cashguard->llamadas.size(), 2u);
        EXPECT_EQ(cashguard->llamadas[1].miembro, QStringLiteral("loginCG"));
        EXPECT_FALSE(estado().CobroEnCurso);
        EXPECT_EQ(clientesCashKeeper, 0);
        w->close();
        ASSERT_EQ(cashguard->llamadas.size(), 3u);
        EXPECT_EQ(cashguard->llamadas[2].miembro, QStringLiteral("logoutCG"));
    }

    // CashKeeper connects and stays connected when the screen closes.
    opcion("ActivarCashGuard", QString());
    {
        auto w = abre();
        EXPECT_EQ(clientesCashKeeper, 1);
        EXPECT_TRUE(dispositivos::cashkeeper().CashKeeperConectado);
        w->close();
        EXPECT_TRUE(dispositivos::cashkeeper().CashKeeperConectado);
    }

    // Cashlogy without its address: told, and no connector started.
    opcion("ActivarCashKeeper", QString());
    opcion("ActivarCashLogy", QStringLiteral("Si"));
    entorno.windows().clear();
    // The machine chosen is returned even when it could not be started, so the result tells which
    // one is in use, not that it works.
    EXPECT_EQ(inicia_maquina_cambio(), MaquinaCambio::Cashlogy);
    ASSERT_FALSE(entorno.windows().messages().isEmpty());
    EXPECT_EQ(entorno.windows().messages().first(), QStringLiteral(" No esta configurado el Cajón"));
    EXPECT_TRUE(conectores.isEmpty());

    // CashDro: its folder is made ready, the old replies deleted.
    opcion("ActivarCashLogy", QString());
    opcion("ActivarCashdro", QStringLiteral("Si"));
    EXPECT_EQ(inicia_maquina_cambio(), MaquinaCambio::CashDro);
    // The stored folder has no slash at the end; one is added, so that file names can be joined to
    // it directly.
    EXPECT_EQ(dispositivos::cashdro().CarpetaCashDro, carpetaCashDro.path() + u'/');
    EXPECT_FALSE(QFile::exists(carpetaCashDro.filePath(QStringLiteral("G_1.ok"))));
    EXPECT_FALSE(detiene_maquina_cambio());
    // The factories hold references to locals of this test, so they are taken out before those
    // locals disappear.
    dispositivos::instala_control_cashguard(nullptr);
    dispositivos::instala_cliente_cashkeeper(nullptr);
}

TEST_F(PantallaTicket, TeclasYComandosConLosColoresDelTerminal)
{
    // The keys are drawn with the terminal's button colours, the commands
    // with their looks.
    ajuste(QStringLiteral("ColorFondoBotones"), QString::number(10 | (20 << 8) | (30 << 16)));
    ajuste(QStringLiteral("ColorTextoBotones"), QString::number(200));
    auto w = abre();
    auto* siete = w->findChild<QPushButton*>(QStringLiteral("btnNumero7"));
    ASSERT_NE(siete, nullptr);
    EXPECT_EQ(siete->palette().color(QPalette::Button), QColor(10, 20, 30));
    // 200 on its own fills only the lowest byte, which is red.
    EXPECT_EQ(siete->palette().color(QPalette::ButtonText), QColor(200, 0, 0));
    QPushButton* salir = w->boton_comando(QStringLiteral("btnSalir"));
    ASSERT_NE(salir, nullptr);
    EXPECT_EQ(salir->palette().color(QPalette::Button), QColor(169, 18, 23));
    EXPECT_EQ(salir->palette().color(QPalette::ButtonText), QColor(Qt::white));
    // Tab strips: the families' pale yellow on the default background.
    EXPECT_EQ(w->tabFamilias()->property("MySolidColor").value<QColor>(), QColor(240, 240, 192));
    EXPECT_EQ(w->tabDirecto()->property("MySolidColor").value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(w->tabArticulos()->property("MyStyle").isValid());
    // 16744448 is FF8000 in hexadecimal, that is red 0, green 128, blue 255: any background other
    // than the default one, which makes the families' strip white instead of pale yellow.
    ajuste(QStringLiteral("ColorFondoTactil"), QStringLiteral("16744448"));
    // Needs a new window, as the colours are taken when it opens.
    auto otra = abre();
    EXPECT_EQ(otra->tabFamilias()->property("MySolidColor").value<QColor>(), QColor(Qt::white));
}


TEST_F(PantallaTicket, LaCalculadoraOElSaldoSegunLaFidelizacion)
{
    // Lists the programs the application asked to start, as the test environment recorded them.
    const auto programas = [&] {
        QStringList r;
        for (const auto& s : entorno.windows().shown())
            if (s.kind == u"program")
                r << s.text;
        return r;
    };
    {
        auto w = abre();
        QPushButton* calculadora = w->boton_comando(QStringLiteral("btnCalculadora"));
        ASSERT_NE(calculadora, nullptr);
        EXPECT_EQ(calculadora->text(), QStringLiteral("Calculadora"));
        QTest::mouseClick(calculadora, Qt::LeftButton);
        EXPECT_EQ(programas().size(), 1);
    }
    // Loyalty on: "SALDO", and a press spends the balance instead.
    ajuste(QStringLiteral("fidelizacion"), QStringLiteral("1"));
    auto w = abre();
    QPushButton* saldo = w->boton_comando(QStringLiteral("btnCalculadora"));
    ASSERT_NE(saldo, nullptr);
    EXPECT_EQ(saldo->text(), QStringLiteral("SALDO"));
    EXPECT_TRUE(saldo->isEnabled());
    QTest::mouseClick(saldo, Qt::LeftButton);
    // The list still holds the one entry from the first window, so the press on "SALDO" started no
    // program.
    EXPECT_EQ(programas().size(), 1);
}

TEST_F(PantallaTicket, SaleConSuOrdenYNoConEsc)
{
    auto w = abre();
    QPushButton* salir = w->boton_comando(QStringLiteral("btnSalir"));
    ASSERT_NE(salir, nullptr);
    // Qt's own dialogs close on Escape; the till must stay open, so that a stray key does not
    // leave a sale.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    salir->click();
    // Lets a close that was queued by the press take place before the window is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}
