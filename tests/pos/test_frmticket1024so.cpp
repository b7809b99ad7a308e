// The ticket screen: its scale and layout for the terminal's screen, its
// command bar from [Comandos TPV], and the window's opening, first
// activation and closing.

#include "core/estado.h"
#include "pos/atajosticket.h"
#include "pos/disposicionticket.h"
#include "pos/frmpanelarticulos.h"
#include "pos/frmpanelfamilias.h"
#include "pos/frmrejillaticket.h"
#include "pos/frmticket1024so.h"
#include "pos/menutpv.h"
#include "tests/pos/empresa_ticket.h"

#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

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
        const QString clave = clave_pantalla(c.ancho, c.alto);
        EXPECT_EQ(clave, QLatin1String(c.clave));
        const EscalaPantalla e = escala_pantalla(clave, c.ancho, c.alto);
        const float fa = c.fa != 0 ? c.fa : float(double(c.ancho) / (kAnchoDisenoTicket + kAnchoMarcoVentana));
        const float fh = c.fh != 0 ? c.fh : float(double(c.alto) / (kAltoDisenoTicket + kAltoMarcoVentana));
        EXPECT_EQ(e.FactorAncho, fa);
        EXPECT_EQ(e.FactorAlto, fh);
        EXPECT_EQ(e.AltoBotonArticulo, c.altoBoton);
        EXPECT_EQ(e.AltoFilaArticulo, c.altoFila);
        EXPECT_EQ(e.MargenInferiorTexto, 150);
        EXPECT_EQ(e.ElevacionTexto, 50);
    }
}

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
    EXPECT_EQ(d.etiTotal.left() + d.etiTotal.width(), d.gridArticulos.width() + 75);
    EXPECT_EQ(d.marcoInterior(), QRect(50, 30, 6505 - 100, d.tabArticulos.height() - 100));

    const DisposicionTicket m = ajustar_pantalla(15360, 11520); // 1024x768
    EXPECT_EQ(m.gridArticulos.size(), QSize(7726, 4347));
    EXPECT_EQ(m.tabLineas.left(), 7891);
    EXPECT_EQ(m.tabNumeros.left(), 8983);
    EXPECT_EQ(m.tabComandos.left(), 13263);
    EXPECT_EQ(m.tabArticulos.left(), 4841);
    EXPECT_EQ(m.paginasArticulos, 13);
    EXPECT_EQ(m.etiTotal.left() + m.etiTotal.width(), 7801);
}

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
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.factor << " " << c.fila << "," << c.columna);
        EXPECT_EQ(celda_comando(c.fila, c.columna, c.altoTab, c.factor), c.celda);
    }
}

TEST(DisposicionTicket, CadaComandoConocidoTieneSuBoton)
{
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Ver Otros Datos")), QStringLiteral("Ver Otros \nDatos"));
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Ver TPV Táctil")), QStringLiteral("Ver TPV \nTáctil"));
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Comprobante")), QStringLiteral("Comprobante"));
    EXPECT_EQ(rotulo_dos_lineas(QStringLiteral("Nuevo   Ticket")), QStringLiteral("Nuevo   \nTicket"));
    EXPECT_EQ(comandos_barra().size(), 20u);
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        EXPECT_NE(busca_comando_barra(QString::fromUtf8(c.comando)), nullptr) << c.comando;
    EXPECT_STREQ(busca_comando_barra(QStringLiteral("Otros Datos"))->boton, "btnMasDatos");
    EXPECT_EQ(busca_comando_barra(QStringLiteral("terminar")), nullptr); // case counts
}

TEST(DisposicionTicket, TecladoYBotonesDeLineaADosEscalas)
{
    struct Caso {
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
        const auto busca = [&](const char* n) {
            for (const BotonTeclado& b : botones)
                if (QLatin1String(b.nombre) == QLatin1String(n))
                    return b;
            ADD_FAILURE() << n;
            return BotonTeclado {};
        };
        EXPECT_EQ(busca("btnArtCantidad").Rect, c.cantidad);
        EXPECT_NEAR(busca("btnArtCantidad").Tamano, c.tamanoCantidad, 0.001);
        EXPECT_EQ(busca("btnLimpiar").Rect, c.limpiar);
        EXPECT_EQ(busca("btnNumero0").Rect, c.numero0);
        EXPECT_EQ(busca("btnNumero7").Rect, c.numero7);
        EXPECT_EQ(busca("btnNumero10").Rect, c.numero10);
        EXPECT_NEAR(busca("btnNumero5").Tamano, c.tamanoDigito, 0.001);
        EXPECT_EQ(busca("btnSubirLinea").Rect, c.subir);
        EXPECT_EQ(busca("btnNumero10").Texto, QStringLiteral("."));
        EXPECT_EQ(busca("btnNumero10").Tag, QStringLiteral("10"));
        EXPECT_TRUE(busca("btnSubirLinea").EnLineas);
    }
}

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
        if (n == QLatin1String("btnLimpiar")) {
            EXPECT_EQ(b.Texto, QStringLiteral("DTO"));
            EXPECT_EQ(b.Tag, QStringLiteral("DTO"));
            EXPECT_FLOAT_EQ(b.Tamano, 10.0f);
        }
        if (n == QLatin1String("btnArtEliminar")) {
            EXPECT_TRUE(b.Texto.isEmpty());
            EXPECT_FALSE(b.Habilitado);
        }
    }
}

TEST(AtajosTicket, TeclaYMascaraExactas)
{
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
        { Qt::Key_F2, 0, "nuevo_ticket", Siempre },
        { Qt::Key_F2, S, "nuevo_ticket", Siempre },
        { Qt::Key_F2, A, "nuevo_ticket", Siempre },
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
        { Qt::Key_F6, 0, "ver_aplazados", Siempre },
        { Qt::Key_F3, C, "cambiar_descripcion_linea", Nunca },
        { Qt::Key_F3, S, "btnArtCantidad_Click", Nunca },
        { Qt::Key_F10, C, "btnCalculadora_Click", Nunca },
        { Qt::Key_F10, 0, "btnArtPrecio_Click", Nunca },
        { Qt::Key_F8, C, "abono_linea", Siempre },
        { Qt::Key_F8, C | S, "abrir_cajon", Siempre },
        { Qt::Key_F12, 0, "btnTerminar_Click", Nunca },
        { Qt::Key_F1, 0, "", Nunca },
        { Qt::Key_F7, 0, "", Nunca },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tecla << " mask " << c.mascara);
        const AtajoTicket a = atajo_ticket(c.tecla, c.mascara);
        EXPECT_EQ(a.accion, QLatin1String(c.accion));
        if (!a.accion.isEmpty())
            EXPECT_EQ(a.consumo, c.consumo);
    }
    EXPECT_TRUE(atajo_ticket(Qt::Key_F5, C).cambiarCliente);
    EXPECT_FALSE(atajo_ticket(Qt::Key_F5, C | S).cambiarCliente);
}

namespace {
class PantallaTicket : public vq::test::EmpresaTicket {
protected:
    void SetUp() override
    {
        EmpresaTicket::SetUp();
        base->execute(QStringLiteral("UPDATE [Familias] SET [Orden] = 99"));
        fila(QStringLiteral("Familias"), { { "Codigo", 30 }, { "Nombre", "BEBIDAS" }, { "Orden", 1 } });
        for (const char* ref : { "COLA", "ZUMO" })
            articulo({ { "Referencia", ref }, { "Descripcion", ref }, { "Descripcion Corta", ref }, { "Familia", 30 },
                { "PVP 1", 2.5 }, { "Tipo Impuesto", 4 }, { "Stock", 10 } });
        estado().CapturaErrores = true;
    }

    static int ticket_lineas(frmTicket1024So& w) { return w.ticket().gridArticulos.Rows(); }

    std::unique_ptr<frmTicket1024So> abre(const QString& codigo = {})
    {
        auto w = std::make_unique<frmTicket1024So>();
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

TEST_F(PantallaTicket, AbreConLaBarraDeComandosYVendeUnArticulo)
{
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
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->ticket().hay_lineas_rejilla());
    EXPECT_FALSE(w->ticket().etiImportes[8].isEmpty());
    QTest::mouseClick(w->tabArticulos()->celda(QStringLiteral("btnArticulo002")), Qt::LeftButton);
    QCoreApplication::processEvents();

    // The view switch keeps the new ticket and its line.
    w->btnMasDatos_Click();
    EXPECT_TRUE(w->tabOtros()->isVisible());
    EXPECT_EQ(w->boton_comando(QStringLiteral("btnMasDatos"))->text(), QStringLiteral("Ver TPV \nTáctil"));
    w->btnMasDatos_Click();
    EXPECT_TRUE(w->tabArticulos()->isVisible());
    EXPECT_TRUE(w->ticket().hay_lineas_rejilla());
}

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
    EXPECT_TRUE(w->boton_comando(QStringLiteral("btnNotas"))->isHidden());
    EXPECT_TRUE(w->boton_comando(QStringLiteral("btnTerminar"))->isHidden());
    EXPECT_FALSE(w->boton_comando(QStringLiteral("btnSalir"))->isHidden());
}

TEST_F(PantallaTicket, FilasRepetidasODesconocidasNoHacenBoton)
{
    base->execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comando] = ? WHERE [Comando] = ?"),
        { QStringLiteral("Terminar"), QStringLiteral("Imprimir") });
    base->execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comando] = ? WHERE [Comando] = ?"),
        { QStringLiteral("Desconocido"), QStringLiteral("Notas") });
    const auto filas = lee_comandos_barra();
    EXPECT_EQ(std::count_if(filas.begin(), filas.end(), [](const FilaComando& f) { return f.Comando == u"Terminar"; }), 1);
    EXPECT_EQ(filas.size(), 16u);
    EXPECT_EQ(filas.front().Fila, 1);
    EXPECT_EQ(filas.front().Columna, 1);
}

TEST_F(PantallaTicket, ElTicketBuscadoSeCargaUnaSolaVez)
{
    auto w = abre(QStringLiteral("199999"));
    EXPECT_EQ(entorno.windows().messages(), QStringList { "No se encontró el Ticket de Venta con número 199999" });
    // Another activation (a dialog closing) neither repeats the message nor
    // reloads anything over the screen.
    w->hide();
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(entorno.windows().messages().size(), 1);
}

TEST_F(PantallaTicket, AlCerrarGuardaLosAnchosDeColumna)
{
    auto w = abre();
    w->gridArticulos()->setColumnWidth(1, 200);
    w->close();
    EXPECT_EQ(entorno.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol1Ticket")),
        QStringLiteral("3000"));
    for (const char* clave : { "AnchoCol0Ticket", "AnchoCol4Ticket", "AnchoCol8Ticket" })
        EXPECT_FALSE(entorno.settingsStore().get(QStringLiteral("Opciones"), QLatin1String(clave)).isEmpty()) << clave;
    EXPECT_TRUE(entorno.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol2Ticket")).isEmpty());
}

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
    w->ticket().PanelTicket[4] = QStringLiteral("Abierto");
    QTest::keyClick(w->gridArticulos(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(w->ticket().PanelTicket[4], QStringLiteral("Abierto"));
}

TEST_F(PantallaTicket, ListasDeCamarerosYMesasYTablaDeCabecera)
{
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
    EXPECT_EQ(t.NombreDocumento, QStringLiteral("Tickets de Venta"));
    EXPECT_TRUE(base->tableExists(QStringLiteral("Articulos")));
    EXPECT_EQ(t.comCamareroItems, (QStringList { "2 - JUAN", "4 - ANA" }));
    EXPECT_EQ(t.comCamarero, QStringLiteral("2 - JUAN"));
    EXPECT_EQ(t.OpcionVerificaCamarero, QStringLiteral("No"));
    EXPECT_EQ(t.OpcionMostrarSala, QStringLiteral("Si"));
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("picFondo")), nullptr); // the cover is gone
}

TEST_F(PantallaTicket, ColoresYEstadoDeLosAjustes)
{
    ColoresPantalla c = lee_colores_pantalla();
    EXPECT_EQ(c.ColorMarco, 16777215);
    EXPECT_EQ(c.ColorFondo, kColorCaraBoton);
    EXPECT_EQ(c.ColorTexto, 0);
    EXPECT_EQ(c.NombreMonedaPrincipal, QStringLiteral("Euros"));
    EXPECT_EQ(c.NombreMonedaSecundaria, QStringLiteral("Dólares"));
    EXPECT_FALSE(c.VisorActivo);

    ajuste(QStringLiteral("ColorMarcoTactil"), QStringLiteral("255")); // red
    ajuste(QStringLiteral("ColorFondoTactil"), QStringLiteral("65280")); // green
    ajuste(QStringLiteral("ColorTextoTactil"), QStringLiteral("&HFF0000")); // blue
    ajuste(QStringLiteral("BloquearBotonTarifa"), QStringLiteral("si"));
    ajuste(QStringLiteral("ActivarVisor"), QStringLiteral("Si"));
    entorno.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QStringLiteral(" Pesetas"));
    c = lee_colores_pantalla();
    EXPECT_EQ(c.ColorMarco, 255);
    EXPECT_EQ(c.ColorFondo, 65280);
    EXPECT_EQ(c.ColorTexto, 0xFF0000);
    EXPECT_FALSE(c.BloquearBotonTarifa);
    EXPECT_TRUE(c.VisorActivo);
    EXPECT_EQ(c.NombreMonedaPrincipal, QStringLiteral(" Pesetas")); // as it stands

    auto w = abre();
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(w->tabArticulos()->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(w->ticket().PanelTicket[11], QStringLiteral("Efectivo"));
    EXPECT_EQ(w->ticket().NombreMonedaPrincipal, QStringLiteral(" Pesetas"));
}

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
    w->ticket().comCamarero = QStringLiteral("3 - LUIS");
    w->panelesCajon().frmCajon->findChild<QPushButton*>(QStringLiteral("cmdMoCajon1"))->click();
    EXPECT_FALSE(w->panelesCajon().frmCajon->isVisible());
    ASSERT_FALSE(log_usuarios().isEmpty());
    EXPECT_TRUE(log_usuarios().last().startsWith(QStringLiteral("6|3|0| |Gastos Caja: 1|0|"))) << log_usuarios().last().toStdString();
}

TEST_F(PantallaTicket, PanelDeTarjetaYSuMensaje)
{
    auto w = abre();
    ASSERT_NE(w->panelTarjeta(), nullptr);
    EXPECT_FALSE(w->panelTarjeta()->isVisible());
    // An unknown card: the overlay says so, then asks again after 500 ms.
    w->ticket().frmredif.Visible = true;
    w->ticket().frmredif.lblMensaje = QStringLiteral("Tarjeta No Reconocida");
    w->ticket().tmrMensaje = true;
    w->refresca_tarjeta();
    EXPECT_TRUE(w->panelTarjeta()->isVisible());
    auto* mensaje = w->panelTarjeta()->findChild<QLabel*>(QStringLiteral("lblMensaje"));
    ASSERT_NE(mensaje, nullptr);
    EXPECT_EQ(mensaje->text(), QStringLiteral("Tarjeta No Reconocida"));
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
    EXPECT_GT(rejilla->columnWidth(0), 2);
    rejilla->setFocus();
    EXPECT_EQ(w->ticket().gridArticulos.Col, 0);
    // The first character opens the cell's edit box, which takes the rest.
    QTest::keyClicks(rejilla, QStringLiteral("C"));
    ASSERT_TRUE(rejilla->txtEdit()->isVisible());
    QTest::keyClicks(rejilla->txtEdit(), QStringLiteral("OLA"));
    EXPECT_EQ(rejilla->txtEdit()->text(), QStringLiteral("COLA"));
    QTest::keyClick(rejilla->txtEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->ticket().hay_lineas_rejilla());
    EXPECT_EQ(w->ticket().gridArticulos.TextMatrix(1, 0), QStringLiteral("COLA"));
}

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
