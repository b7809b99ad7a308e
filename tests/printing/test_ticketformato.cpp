#include "core/estado.h"
#include "documents/totales.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/db/database.h"
#include "printing/documentospapel.h"
#include "printing/lineasticket.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/documents/empresa_documentos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;
using vq::documentos::kTickets;

namespace {

// A receipt format 5 for tickets: a fixed header, quantity and description
// per line, a footer on line 2; printer 2 writes to a port file.
class TicketFormato : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        instala_pausa_impresion([this](int32_t ms) { pausas << ms; });
        objeto = &instala_objeto_falso();
        for (const auto& [ref, impresora] : std::vector<std::pair<QString, int>> {
                 { "COCIDO", 1 }, { "CAÑA", 2 }, { "POSTRE", 3 } })
            carpeta.añade_fila(QStringLiteral("Articulos"),
                m({ { "Referencia", ref }, { "Descripcion", ref }, { "impresora", impresora } }));
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            m({ { "Codigo", 5 }, { "Descripcion", "Cocina" }, { "Fichero", "Tickets de Venta" }, { "Ticket", true },
                { "Longitud Descripcion", 4 } }));
        int linea = 0;
        auto item = [&](const char* ubicacion, const char* campo, const char* texto, double v, double h,
                        const char* alineacion) {
            carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
                m({ { "Codigo", 5 }, { "Linea", ++linea }, { "Ubicacion", ubicacion }, { "Campo", campo },
                    { "Texto", texto }, { "Vertical", v }, { "Horizontal", h }, { "Alineacion", alineacion },
                    { "Fuente", "Courier New" }, { "Tamaño", 8 }, { "Color", "Negro" } }));
        };
        item("Cabecera", "Texto Fijo", "BAR PEPE", 1, 1, "Izquierda");
        item("Detalle", "Cantidad", "", 0, 3, "Derecha");
        item("Detalle", "Descripcion Larga", "", 0, 4, "Izquierda");
        item("Pie", "Texto Fijo", "GRACIAS", 2, 1, "Izquierda");
        ASSERT_TRUE(par.listo());
        fichero = par.extremo_dispositivo();
        pon_tpv(env, QStringLiteral("PuertoTicket2"), fichero);
        pon_tpv(env, QStringLiteral("Ticket2CortePapel"), QStringLiteral("29,86,0"));
        pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
        pon_tpv(env, QStringLiteral("SoloArticulosNuevos"), QStringLiteral("Si"));
    }
    QByteArray salida() { return par.lee(); }
    // Printer 2's kitchen order, marks written.
    bool comanda() { return imprime_ticket_formato(5, 7, false, true, false, false, false, 2, true, false); }
    QStringList marcas()
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT Linea, CantidadImpresa2 FROM [Lineas Tickets de Venta] WHERE Numero = 7 "
                           "ORDER BY Linea"));
        QStringList r;
        for (; !c->eof(); c->moveNext())
            r << c->text(0) + u'/' + c->text(1);
        return r;
    }
    void cantidad(int linea, double q)
    {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Cantidad = ? WHERE Numero = 7 AND Linea = ?"),
            db::Params { q, linea });
    }

    // An item of format `codigo`.
    void item(int codigo, const char* ubicacion, const char* campo, const char* texto, double v, double h,
        const char* alineacion = "Izquierda", int tamaño = 10)
    {
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
            m({ { "Codigo", codigo }, { "Linea", ++linea_item }, { "Ubicacion", ubicacion }, { "Campo", campo },
                { "Texto", texto }, { "Vertical", v }, { "Horizontal", h }, { "Alineacion", alineacion },
                { "Fuente", "Arial" }, { "Tamaño", tamaño }, { "Color", "Negro" } }));
    }
    // A picture file of 2 x 2 pixels.
    QString imagen()
    {
        const QString ruta = env.path(QStringLiteral("logo.png"));
        QImage i(2, 2, QImage::Format_RGB32);
        i.fill(Qt::red);
        i.save(ruta);
        return ruta;
    }
    // The texts the printer object sent, with their positions.
    static QStringList trazas(const QList<ObjetoImpresoraFalso::Linea>& ls)
    {
        QStringList r;
        for (const auto& l : ls)
            r << QStringLiteral("%1@%2,%3").arg(l.texto).arg(l.x, 0, 'f', 2).arg(l.y, 0, 'f', 2);
        return r;
    }

    ParPty par;
    QString fichero;
    QList<int32_t> pausas;
    ObjetoImpresoraFalso* objeto = nullptr;
    int linea_item = 100;
};

} // namespace

TEST_F(TicketFormato, ComandaDeCocinaAlFicheroDelPuerto)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "CAÑA", 3, 1.5 }, { "COCIDO", 1, 9 } });
    EXPECT_TRUE(comanda());
    // Header line, the kitchen's two lines (the bar's left out), an empty footer line 1, the footer line 2 and
    // the paper cut, each ending in CR LF.
    EXPECT_EQ(salida(),
        QByteArray("BAR PEPE\r\n  2  COCIDO\r\n  1  COCIDO\r\n\r\nGRACIAS\r\n\x1dV\x00\r\n", 52));
}

// The same ticket prints the same texts at the charge (the till's engine)
// and from the reprint (the document engine on the same receipt format): a
// "Descripcion Larga" is the article's description on both.
TEST_F(TicketFormato, ElMismoTicketAlCobrarYAlReimprimir)
{
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        m({ { "Codigo", 6 }, { "Descripcion", "Ticket" }, { "Fichero", "Tickets de Venta" }, { "Ticket", true },
            { "Longitud Descripcion", 20 } }));
    item(6, "Detalle", "Cantidad", "", 0, 3, "Derecha");
    item(6, "Detalle", "Descripcion Larga", "", 0, 5);
    item(6, "Detalle", "Precio", "", 0, 20, "Derecha");
    const QString puerto = env.path(QStringLiteral("lp1"));
    pon_tpv(env, QStringLiteral("TicketPuerto"), puerto);
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });
    auto detalle = [&] {
        QFile f(puerto);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString todo = QString::fromLatin1(f.readAll());
        f.close();
        QFile::remove(puerto);
        for (const QString& l : todo.split(QStringLiteral("\r\n")))
            if (l.contains(u'2'))
                return l.simplified();
        return QString();
    };
    ASSERT_TRUE(imprime_ticket_formato(6, 7, false, false, false, false, false, 1, false, false));
    EXPECT_EQ(detalle(), QStringLiteral("2 COCIDO 9,00"));
    ASSERT_TRUE(imprime_documento_formato(6, 7, 0, 0, 0, 0));
    EXPECT_EQ(detalle(), QStringLiteral("2 COCIDO 9,00"));
}

TEST_F(TicketFormato, LasMarcasSoloTrasUnaImpresionCompleta)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "CAÑA", 3, 1.5 } });
    ASSERT_TRUE(comanda());
    salida();
    EXPECT_EQ(marcas(), (QStringList { "1/2", "2/0" }));

    // Nothing new: the kitchen line is not sent again.
    EXPECT_TRUE(comanda());
    EXPECT_FALSE(salida().contains("COCI"));

    // Raised to 5 while the printer is gone: nothing is marked.
    cantidad(1, 5);
    pon_tpv(env, QStringLiteral("PuertoTicket2"), env.path(QStringLiteral("no/hay/cocina.prn")));
    EXPECT_FALSE(comanda());
    EXPECT_EQ(marcas(), (QStringList { "1/2", "2/0" }));

    // Back: the increase prints once and is marked.
    pon_tpv(env, QStringLiteral("PuertoTicket2"), fichero);
    EXPECT_TRUE(comanda());
    EXPECT_TRUE(salida().contains("  3  COCIDO\r\n"));
    EXPECT_EQ(marcas(), (QStringList { "1/5", "2/0" }));
    EXPECT_TRUE(comanda());
    EXPECT_FALSE(salida().contains("COCI"));
}

// A kitchen printer moved from a spooler queue to a serial port in the
// printers window prints on the port, whatever "[Windows]" model a charge
// through the queue stored; its lines are marked only once the port took
// them, and a port that is not there is said and marks nothing.
TEST_F(TicketFormato, ImpresoraPasadaDeLaColaAlPuertoSerie)
{
    instala_impresoras_falsas({ QStringLiteral("PDF") });
    pon_tpv(env, QStringLiteral("TicketModelo"), QStringLiteral("[Windows]. PDF"));
    pon_tpv(env, QStringLiteral("Impresora2Modelo"), QStringLiteral("[Windows]. PDF"));
    pon_tpv(env, QStringLiteral("ConexionTicket2"), QString());
    pon_tpv(env, QStringLiteral("PuertoTicket2"), QStringLiteral("COM 2"));
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM2"), fichero);
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });

    ASSERT_TRUE(comanda());
    // A serial line ends in LF CR.
    EXPECT_TRUE(salida().contains("  2  COCIDO\n\r"));
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_EQ(marcas(), QStringList { "1/2" });

    cantidad(1, 3);
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM2"), env.path(QStringLiteral("no-hay")));
    EXPECT_FALSE(comanda());
    EXPECT_FALSE(ultimo_fallo_impresora().isEmpty());
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_EQ(marcas(), QStringList { "1/2" });
}

// A port that is a plain file keeps every receipt whole: header, lines and
// footer of each, one after the other.
TEST_F(TicketFormato, PuertoComoFicheroGuardaLosTicketsEnteros)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "COCIDO", 1, 9 } });
    const QString ruta = env.path(QStringLiteral("cocina.prn"));
    pon_tpv(env, QStringLiteral("PuertoTicket2"), ruta);
    EXPECT_TRUE(imprime_ticket_formato(5, 7, false, true, false, false, false, 2, false, false));
    EXPECT_TRUE(imprime_ticket_formato(5, 7, false, true, false, false, false, 2, false, false));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray uno("BAR PEPE\r\n  2  COCIDO\r\n  1  COCIDO\r\n\r\nGRACIAS\r\n\x1dV\x00\r\n", 52);
    EXPECT_EQ(f.readAll(), uno + uno);
}

// A kitchen printer that does not answer: the printout gives up in time,
// names the port, and marks nothing.
TEST_F(TicketFormato, CocinaQueNoContestaNoMarcaNada)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("EsperaPuertoImpresion"), QStringLiteral("300"));
    FifoLento puerto(3000);
    pon_tpv(env, QStringLiteral("PuertoTicket2"), puerto.ruta());
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(comanda());
    EXPECT_LT(reloj.elapsed(), 2500);
    EXPECT_EQ(marcas(), QStringList { "1/0" });
    EXPECT_TRUE(ultimo_fallo_impresora().startsWith(kImpresoraTicketsNoConectada));
    EXPECT_TRUE(ultimo_fallo_impresora().contains(puerto.ruta()));

    // A format that is not there is named too.
    EXPECT_FALSE(imprime_ticket_formato(99, 7, false, true, false, false, false, 2, true, false));
    EXPECT_EQ(ultimo_fallo_impresora(), QStringLiteral("No existe el formato de impresión 99."));
}

TEST_F(TicketFormato, RutaPorCodigoDeImpresora)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "CAÑA", 3, 1.5 }, { "POSTRE", 1, 4 } });
    pon_tpv(env, QStringLiteral("SoloArticulosNuevos"), QString());
    struct Caso {
        int impresora;
        bool barra, todo;
        QByteArray sale;
    };
    for (const Caso& k : std::vector<Caso> { { 2, false, false, "  2  COCIDO\r\n" }, { 3, false, false, "  1  POSTRE\r\n" },
             { 1, true, false, "  3  CAÑA\r\n" }, { 2, false, true, "  2  COCIDO\r\n  3  CAÑA\r\n  1  POSTRE\r\n" } }) {
        const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(k.impresora);
        pon_tpv(env, c.puerto, fichero);
        EXPECT_TRUE(imprime_ticket_formato(5, 7, false, true, true, false, k.barra, k.impresora, false, k.todo));
        const QByteArray s = salida();
        const QByteArray esperado = QByteArray("BAR PEPE\r\n") + QString::fromUtf8(k.sale).toLatin1() + "\r\nGRACIAS\r\n";
        EXPECT_EQ(s, esperado) << k.impresora;
    }
    // No marks from copies that do not mark.
    EXPECT_EQ(marcas(), (QStringList { "1/0", "2/0", "3/0" }));
}

TEST_F(TicketFormato, UnaImpresionALaVezYFormatoInexistente)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });
    EXPECT_FALSE(imprime_ticket_formato(99, 7, false, true, false, false, false, 2, true, false));
    EXPECT_TRUE(salida().isEmpty());
    // Only the footer.
    EXPECT_TRUE(imprime_ticket_formato(5, 7, true, true, true, false, false, 2, true, false));
    EXPECT_EQ(salida(), QByteArray("\r\nGRACIAS\r\n"));
}

// The customer's ticket on printer 1's serial port: the header with its
// number preamble, each detail line framed on its own, the footer with the
// cut before the end of data; the final ticket groups like lines.
TEST_F(TicketFormato, TicketFinalAgrupadoPorElPuertoSerie)
{
    auto p = std::make_unique<PuertoSerieFalso>();
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Impresora, std::move(p));
    pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("COM 1"));
    pon_tpv(env, QStringLiteral("TicketInicioDatos"), QStringLiteral("27,64"));
    pon_tpv(env, QStringLiteral("TicketFinDatos"), QStringLiteral("7"));
    pon_tpv(env, QStringLiteral("TicketCortePapel"), QStringLiteral("29,86,0"));
    pon_tpv(env, QStringLiteral("ImprimirAgrupadoTicketFinal"), QStringLiteral("Si"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "COCIDO", 1, 9 } });

    EXPECT_TRUE(imprime_ticket_formato(5, 7, false, false, false, true, false, 1, true, false));
    const QByteArray s = puerto.escrito;
    const int numero = int(s.indexOf("Numero: 7  Fecha: "));
    ASSERT_GT(numero, 0);
    EXPECT_TRUE(s.startsWith(QByteArray("\x1b@\n\r", 4)));
    EXPECT_TRUE(s.mid(numero).contains(QByteArray("\n\r\n\rBAR PEPE\n\r\x07"
                                                  "\x1b@  3  COCIDO\n\r\x07"
                                                  "\x1b@\n\rGRACIAS\n\r\x1dV\x00\x07",
        45)))
        << s.toStdString();
    // The customer's ticket writes no kitchen marks.
    EXPECT_EQ(marcas(), (QStringList { "1/0", "2/0" }));
}

// A Windows connection takes the installed printer of exactly its name,
// else the longest whose whole name begins the name it holds; the job goes
// there raw with its control codes, and the current printer is put back
// afterwards.
TEST_F(TicketFormato, ConexionWindowsConCodigosDeControl)
{
    auto& falsas = instala_impresoras_falsas({ QStringLiteral("Sala"), QStringLiteral("Caja"),
        QStringLiteral("Caja larga") });
    selecciona_impresora(QStringLiteral("Sala"));
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja larga"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    pon_tpv(env, QStringLiteral("TicketCortePapel"), QStringLiteral("29,86,0"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });

    EXPECT_TRUE(imprime_ticket_formato(5, 7, true, false, false, false, false, 1, true, false));
    QByteArray datos;
    for (const auto& d : falsas.documentos) {
        EXPECT_EQ(d.impresora, QStringLiteral("Caja larga"));
        datos += d.datos;
    }
    EXPECT_EQ(datos, QByteArray("\n\rGRACIAS\n\r\x1dV\x00", 14));
    EXPECT_EQ(nombre_impresora_actual(), QStringLiteral("Sala"));

    // A name no printer has exactly: the longest whose name begins it.
    falsas.documentos.clear();
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja larga 2"));
    EXPECT_TRUE(imprime_ticket_formato(5, 7, true, false, false, false, false, 1, true, false));
    ASSERT_EQ(falsas.documentos.size(), 1);
    EXPECT_EQ(falsas.documentos[0].impresora, QStringLiteral("Caja larga"));
}

// A receipt for a queue the system does not list (the spooler not
// answering yet, a queue renamed): refused with its cause, never printed on
// whatever printer is current.
TEST_F(TicketFormato, ColaQueNoEstaNoImprimeEnOtra)
{
    auto& falsas = instala_impresoras_falsas({ QStringLiteral("Sala") });
    selecciona_impresora(QStringLiteral("Sala"));
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });
    for (const char* codigos : { "Si", "No" }) {
        SCOPED_TRACE(codigos);
        pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QString::fromLatin1(codigos));
        toma_fallo_impresora();
        EXPECT_FALSE(imprime_ticket_formato(5, 7, true, false, false, false, false, 1, true, false));
        EXPECT_TRUE(falsas.documentos.isEmpty());
        EXPECT_TRUE(objeto->documentos.isEmpty());
        EXPECT_EQ(toma_fallo_impresora(), QStringLiteral("La impresora «Caja» no está entre las impresoras del sistema."));
    }
    EXPECT_EQ(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket1")), u"[Windows]. Caja");
}

// A receipt with control codes for a page printer's queue (a PDF printer)
// is printed as a page, readable and without its sequences, in one job:
// a raw job there would print a blank sheet.
TEST_F(TicketFormato, CodigosDeControlEnUnaColaDePaginas)
{
    auto& falsas = instala_impresoras_falsas({ QStringLiteral("Sala"), QStringLiteral("PDF") });
    falsas.instaladas[1].pagina = true;
    selecciona_impresora(QStringLiteral("Sala"));
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. PDF"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    pon_tpv(env, QStringLiteral("TicketCortePapel"), QStringLiteral("29,86,0"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });

    EXPECT_TRUE(imprime_ticket_formato(5, 7, false, false, false, false, false, 1, false, false));
    EXPECT_TRUE(falsas.intentos.isEmpty());
    ASSERT_EQ(objeto->documentos.size(), 1);
    EXPECT_EQ(objeto->documentos[0].impresora, QStringLiteral("PDF"));
    QStringList textos;
    for (const auto& l : objeto->documentos[0].lineas)
        if (!l.texto.trimmed().isEmpty())
            textos << l.texto.trimmed();
    EXPECT_EQ(textos, (QStringList { "BAR", "PEPE", "2", "COCIDO", "GRACIAS" }));
    EXPECT_EQ(elige_destino(1).forma, FormaDestino::Pagina);
}

// Every detail line that goes waits 100 ms before it is sent and the port's
// delay after it; lines routed elsewhere do not wait.
TEST_F(TicketFormato, PausasDeLasLineasDeDetalle)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "CAÑA", 3, 1.5 }, { "COCIDO", 1, 9 } });
    ASSERT_TRUE(comanda());
    EXPECT_EQ(pausas, (QList<int32_t> { 100, 100 }));

    pausas.clear();
    cantidad(1, 4);
    pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("30"));
    ASSERT_TRUE(comanda());
    // The header line, the new detail line (before and after), the footer's two lines.
    EXPECT_EQ(pausas, (QList<int32_t> { 30, 100, 30, 30, 30 }));
}

// The prices and amounts without tax, from the stored price over 1 + rate.
TEST_F(TicketFormato, PrecioEImporteBase)
{
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        m({ { "Codigo", 6 }, { "Descripcion", "Base" }, { "Fichero", "Tickets de Venta" }, { "Ticket", true } }));
    item(6, "Detalle", "Precio Base", "", 0, 10, "Derecha");
    item(6, "Detalle", "Importe Base", "", 0, 20, "Derecha");
    pon_tpv(env, QStringLiteral("TicketPuerto"), fichero);
    struct Caso {
        LineaPrueba linea;
        const char* sale;
    };
    int numero = 20;
    for (const Caso& k : std::vector<Caso> {
             { { "COCIDO", 3, 12.10, 0, 21 }, "     10,00     30,00" },
             { { "COCIDO", 3, 12.10, 10, 21 }, "     10,00     27,00" },
             { { "COCIDO", 1, 1.10, 0, 10 }, "      1,00      1,00" },
             // An empty text still takes its blanks.
             { { "COCIDO", 0, 5, 0, 0 }, "      5,00          " },
             { { "COCIDO", 2, 0, 0, 21 }, "                    " } }) {
        documento(kTickets, ++numero, {}, { k.linea });
        ASSERT_TRUE(imprime_ticket_formato(6, numero, false, false, true, false, false, 1, false, false));
        EXPECT_EQ(salida(), QByteArray(k.sale) + "\r\n") << numero;
    }
}

// The customer's receipt at the till with a line at 0 %: its slot prints
// its base, the free slot after it nothing.
TEST_F(TicketFormato, HuecosDelDesgloseEnElRecibo)
{
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        m({ { "Codigo", 6 }, { "Descripcion", "Huecos" }, { "Fichero", "Tickets de Venta" }, { "Ticket", true } }));
    item(6, "Pie", "Texto Fijo", "B2=", 1, 1);
    item(6, "Pie", "Base Imponible 2", "", 1, 5);
    item(6, "Pie", "Texto Fijo", "|I2=", 1, 10);
    item(6, "Pie", "IVA 2", "", 1, 15);
    item(6, "Pie", "Texto Fijo", "|B3=", 1, 17);
    item(6, "Pie", "Base Imponible 3", "", 1, 22);
    item(6, "Pie", "Texto Fijo", "|", 1, 27);
    pon_tpv(env, QStringLiteral("TicketPuerto"), fichero);
    documento(kTickets, 30, {}, { { "COCIDO", 1, 12.10, 0, 21 }, { "COCIDO", 1, 5, 0, 0 } });
    ASSERT_TRUE(imprime_ticket_formato(6, 30, false, false, true, false, false, 1, false, false));
    EXPECT_EQ(salida(), QByteArray("B2= 5,00 |I2= 0 |B3=      |\r\n"));
}

// A format laid out on a page: header items at their places, detail rows
// from the header zone down, right alignment by 1.1 widths, a page full of
// rows ends with its notice and the next one starts with the header again;
// the footer measured from the foot of the page, a zero left blank, both
// pictures at their corners; one job, the printer object as it was.
TEST_F(TicketFormato, FormatoDePagina)
{
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        m({ { "Codigo", 8 }, { "Descripcion", "Factura" }, { "Fichero", "Facturas de Venta" }, { "Ticket", false },
            { "Pagina Predeterminada", false }, { "Ancho", 21 }, { "Alto", 10 }, { "Alto Cabecera", 3 },
            { "Alto Pie", 2 }, { "Archivo Imagen", imagen() }, { "Horizontal Imagen", 1 },
            { "Vertical Imagen", 0.5 }, { "Archivo Imagen Pie", imagen() }, { "Horizontal Imagen Pie", 15 },
            { "Vertical Imagen Pie", 9 } }));
    item(8, "Cabecera", "Texto Fijo", "FACTURA", 1, 2);
    item(8, "Detalle", "Importe", "", 0, 18, "Derecha");
    item(8, "Pie", "Texto Fijo", "0,00", 0.5, 2);
    item(8, "Pie", "Texto Fijo", "0,50", 1, 2);
    std::vector<LineaPrueba> lineas;
    for (int i = 1; i <= 12; ++i)
        lineas.push_back({ "COCIDO", double(i), 1 });
    documento(QStringLiteral("Facturas de Venta"), 3, {}, lineas);
    // No printer installed: said, nothing drawn.
    instala_impresoras_falsas({});
    EXPECT_FALSE(imprime_ticket_formato(8, 3, false, false, false, false, false, 1, false, false));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No existe ninguna impresora instalada en este equipo.") });
    EXPECT_TRUE(objeto->pendientes.isEmpty());
    instala_impresoras_falsas({ QStringLiteral("Oficina") });
    objeto->FontName = QStringLiteral("Courier");
    objeto->FontSize = 7;

    ASSERT_TRUE(imprime_ticket_formato(8, 3, false, false, false, false, false, 1, false, false));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const auto& d = objeto->documentos.first();
    EXPECT_EQ(d.paginas, 2);
    const QStringList t = trazas(d.lineas);
    // Row 11 passes 10 - 2 cm and ends the page.
    QStringList esperado { "[imagen]@1.00,0.50", "FACTURA@2.00,1.00" };
    for (int i = 1; i <= 11; ++i) {
        const QString importe = QStringLiteral("%1,00").arg(i);
        esperado << QStringLiteral("%1@%2,%3")
                        .arg(importe)
                        .arg(18 - 1.1 * 0.2 * importe.size(), 0, 'f', 2)
                        .arg(3 + (i - 1) * 10 * 28.0 / 567, 0, 'f', 2);
    }
    esperado << QStringLiteral("Continua en la siguiente pagina ....@13.00,%1")
                    .arg(3 + 10 * 10 * 28.0 / 567 + 10 * 2.54 / 72 * 1.15 + 2, 0, 'f', 2);
    esperado << "[imagen]@1.00,0.50" << "FACTURA@2.00,1.00" << "12,00@16.90,3.00" << "@2.00,8.50" << "0,50@2.00,9.00"
             << "[imagen]@15.00,9.00";
    EXPECT_EQ(t, esperado);
    EXPECT_EQ(estado().NumeroPagina, 2);
    EXPECT_EQ(objeto->FontName, QStringLiteral("Courier"));
    EXPECT_EQ(objeto->FontSize, 7);
    EXPECT_EQ(objeto->Width(), 11906);
}

// An invoice line that stands for a delivery note prints the note: one
// summary row with its total, or with Detalle its heading in bold and every
// line of it.
TEST_F(TicketFormato, AlbaranesDeUnaFactura)
{
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        m({ { "Codigo", 9 }, { "Descripcion", "Factura" }, { "Fichero", "Facturas de Venta" }, { "Ticket", false },
            { "Pagina Predeterminada", true }, { "Alto", 29.7 }, { "Alto Cabecera", 5 }, { "Alto Pie", 3 },
            { "Detalle", false } }));
    item(9, "Detalle", "Descripcion", "", 0, 2);
    item(9, "Detalle", "Importe", "", 0, 18, "Derecha");
    documento(QStringLiteral("Albaranes de Venta"), 5, { { "Fecha", QDate(2026, 12, 16) } },
        { { "COCIDO", 2, 10 }, { "CAÑA", 1, 3 } });
    documento(QStringLiteral("Facturas de Venta"), 3, {}, { { "ALBARA5", 0, 0 }, { "ALBARA77", 0, 0 } });
    instala_impresoras_falsas({ QStringLiteral("Oficina") });

    ASSERT_TRUE(imprime_ticket_formato(9, 3, false, false, false, false, false, 1, false, false));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const auto resumen = objeto->documentos.first().lineas;
    ASSERT_EQ(resumen.size(), 2);
    EXPECT_EQ(resumen[0].texto, QStringLiteral("Albarán nº 5 del 16-12-2026"));
    EXPECT_EQ(resumen[1].texto, QStringLiteral("27,83"));

    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Formatos Impresion Documentos] SET Detalle = ? WHERE Codigo = 9"),
        db::Params { true });
    objeto->documentos.clear();
    ASSERT_TRUE(imprime_ticket_formato(9, 3, false, false, false, false, false, 1, false, false));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const auto completo = objeto->documentos.first().lineas;
    QStringList textos;
    for (const auto& l : completo)
        textos << l.texto + (l.negrita ? QStringLiteral("*") : QString());
    EXPECT_EQ(textos.mid(0, 1), QStringList { QStringLiteral("Albarán nº 5 del 16-12-2026*") });
    EXPECT_EQ(textos.mid(2), (QStringList { QStringLiteral("20,00"), QString(), QStringLiteral("3,00") }));
    // The heading's row, then one row per line of the note.
    EXPECT_NEAR(completo[3].y, 5 + 2 * 10 * 28.0 / 567, 1e-9);
}

// The header and footer pictures reach paper only where the output goes
// through a Windows printer; a receipt printer on a port paints neither,
// whatever "[Windows]" model a charge stored.
TEST_F(TicketFormato, ImagenesSoloPorUnaImpresoraWindows)
{
    instala_impresoras_falsas({ QStringLiteral("Caja") });
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Formatos Impresion Documentos] SET [Archivo Imagen] = ?, [Archivo Imagen Pie] = ? "
                       "WHERE Codigo = 5"),
        db::Params { imagen(), imagen() });
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });
    struct Caso {
        const char* conexion;
        const char* modelo;
        int imagenes;
    };
    for (const Caso& k : std::vector<Caso> { { "", "Epson", 0 }, { "[Windows]. Caja", "", 2 }, { "Caja", "", 2 },
             { "", "[Windows]. Caja", 0 } }) {
        objeto->documentos.clear();
        pon_tpv(env, QStringLiteral("ConexionTicket2"), QString::fromUtf8(k.conexion));
        pon_tpv(env, QStringLiteral("Impresora2Modelo"), QString::fromUtf8(k.modelo));
        imprime_ticket_formato(5, 7, false, true, true, false, false, 2, false, false);
        salida();
        int n = 0;
        for (const auto& d : objeto->documentos)
            for (const auto& l : d.lineas)
                n += l.texto == u"[imagen]";
        EXPECT_EQ(n, k.imagenes) << k.conexion << k.modelo;
    }
    // A raw queue with control codes takes no picture: it would make a page
    // job beside the raw one.
    objeto->documentos.clear();
    pon_tpv(env, QStringLiteral("ConexionTicket2"), QStringLiteral("[Windows]. Caja"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket2"), QStringLiteral("Si"));
    imprime_ticket_formato(5, 7, false, true, true, false, false, 2, false, false);
    EXPECT_TRUE(objeto->documentos.isEmpty());
}

// A kitchen order for printer 3 at a network printer on loopback, with its
// control codes: printer 3's own keys; header, detail lines and footer all
// go raw in one job, the cut only in the footer.
TEST_F(TicketFormato, ComandaConCodigosAUnaImpresoraDeRed)
{
    ImpresoraRed red;
    instala_impresoras(std::make_unique<ImpresorasFijas>(
        QList<ImpresoraInstalada> { { QStringLiteral("Cocina 3"), red.uri() } }));
    pon_tpv(env, QStringLiteral("ConexionTicket3"), QStringLiteral("[Windows]. Cocina 3"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket3"), QStringLiteral("Si"));
    pon_tpv(env, QStringLiteral("Ticket3InicioDatos"), QStringLiteral("27,64"));
    pon_tpv(env, QStringLiteral("Ticket3FinDatos"), QStringLiteral("7"));
    pon_tpv(env, QStringLiteral("Ticket3CortePapel"), QStringLiteral("29,86,0"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "POSTRE", 1, 4 } });

    ASSERT_TRUE(imprime_ticket_formato(5, 7, false, true, false, false, false, 3, true, false));
    // One connection, one job, nothing drawn on the printer object.
    EXPECT_EQ(red.datos(1),
        QByteArray("\x1b@BAR PEPE\n\r\x07  1  POSTRE\n\r\x1b@\n\rGRACIAS\n\r\x1dV\x00\x07", 43));
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_EQ(marcas(), (QStringList { "1/0", "2/1" }));
}

// A single-record kind prints its header alone; a rectifying invoice is read
// from its own header and line tables like the other document kinds.
TEST_F(TicketFormato, RegistroUnicoYFacturaRectificativa)
{
    instala_impresoras_falsas({ QStringLiteral("Oficina") });
    carpeta.añade_fila(QStringLiteral("Recibos de Clientes"), m({ { "Numero Recibo", 4 }, { "Importe", 12.5 } }));
    documento(QStringLiteral("Facturas Rectificativas de Venta"), 4, {}, { { "COCIDO", 2, 1 } });
    struct Caso {
        int codigo;
        const char* fichero;
        QStringList sale;
    };
    for (const Caso& k : std::vector<Caso> { { 10, "Recibos de Clientes", { "CAB", "" } },
             { 11, "Facturas Rectificativas de Venta", { "CAB", "01/03/2024", "2,00", "PIE" } } }) {
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            m({ { "Codigo", k.codigo }, { "Descripcion", "D" }, { "Fichero", k.fichero }, { "Ticket", false },
                { "Pagina Predeterminada", true }, { "Alto", 29.7 }, { "Alto Cabecera", 5 }, { "Alto Pie", 3 } }));
        item(k.codigo, "Cabecera", "Texto Fijo", "CAB", 1, 2);
        item(k.codigo, "Cabecera", "Fecha", "", 2, 2);
        item(k.codigo, "Detalle", "Importe", "", 0, 18, "Derecha");
        item(k.codigo, "Pie", "Texto Fijo", "PIE", 1, 2);
        objeto->documentos.clear();
        EXPECT_TRUE(imprime_ticket_formato(k.codigo, 4, false, false, false, false, false, 1, false, false));
        ASSERT_EQ(objeto->documentos.size(), 1) << k.fichero;
        QStringList textos;
        for (const auto& l : objeto->documentos.first().lineas)
            textos << l.texto;
        EXPECT_EQ(textos, k.sale) << k.fichero;
    }
}

// A record's text never drives the printer: every control character and DEL
// inside an article's description goes out as a blank on the port file, in
// the spooler's raw job and on the printer object; only the settings'
// sequences (here the paper cut) go raw.
TEST_F(TicketFormato, CaracteresDeControlDeUnTextoSalenEnBlanco)
{
    auto& falsas = instala_impresoras_falsas({ QStringLiteral("Caja") });
    const QString caja = env.path(QStringLiteral("caja.prn"));
    pon_tpv(env, QStringLiteral("TicketCortePapel"), QStringLiteral("29,86,0"));
    documento(kTickets, 7, {}, { { "COCIDO", 1, 9 } });
    auto recibo = [] { return imprime_ticket_formato(5, 7, false, false, false, false, false, 1, true, false); };
    QList<int> codigos { 127 };
    for (int c = 0; c < 32; ++c)
        codigos << c;
    for (const int c : codigos) {
        SCOPED_TRACE(c);
        const QString descripcion = QStringLiteral("AB") + QChar(c) + QStringLiteral("Z");
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE Articulos SET Descripcion = ? WHERE Referencia = 'COCIDO'"),
            db::Params { descripcion });

        // The port file.
        pon_tpv(env, QStringLiteral("ConexionTicket1"), QString());
        pon_tpv(env, QStringLiteral("TicketPuerto"), caja);
        QFile::remove(caja);
        ASSERT_TRUE(recibo());
        QFile f(caja);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("BAR PEPE\r\n  1  AB Z\r\n\r\nGRACIAS\r\n\x1dV\x00\r\n", 37));

        // The spooler's raw job.
        pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
        pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
        falsas.documentos.clear();
        ASSERT_TRUE(recibo());
        ASSERT_EQ(falsas.documentos.size(), 1);
        EXPECT_EQ(falsas.documentos[0].datos, QByteArray("BAR PEPE\n\r  1  AB Z\n\r\n\rGRACIAS\n\r\x1dV\x00", 35));

        // The printer's driver.
        pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("No"));
        objeto->documentos.clear();
        ASSERT_TRUE(recibo());
        ASSERT_EQ(objeto->documentos.size(), 1);
        QStringList textos;
        for (const auto& c : objeto->documentos[0].cajas)
            textos << c.texto;
        EXPECT_EQ(textos, (QStringList { "BAR", "PEPE", "1", "AB", "Z", "GRACIAS" })) << textos.join(u'|').toStdString();
    }
}

// The pauses are for a slow device's buffer: a port that is a plain file,
// the spooler's raw job and the printer object take none (the terminal
// line of PausasDeLasLineasDeDetalle keeps them).
TEST_F(TicketFormato, SinPausasEnUnFicheroNiEnLaCola)
{
    instala_impresoras_falsas({ QStringLiteral("Caja") });
    pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("30"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "COCIDO", 1, 9 } });
    struct Caso {
        const char* conexion;
        const char* codigos;
    };
    for (const Caso& c : { Caso { "", "" }, Caso { "[Windows]. Caja", "Si" }, Caso { "[Windows]. Caja", "No" } }) {
        SCOPED_TRACE(c.conexion + std::string("/") + c.codigos);
        pon_tpv(env, QStringLiteral("TicketPuerto"), env.path(QStringLiteral("caja.prn")));
        pon_tpv(env, QStringLiteral("ConexionTicket1"), QString::fromUtf8(c.conexion));
        pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QString::fromUtf8(c.codigos));
        pausas.clear();
        EXPECT_TRUE(imprime_ticket_formato(5, 7, false, false, false, false, false, 1, true, false));
        EXPECT_TRUE(pausas.isEmpty()) << pausas.size();
    }
}

// A printer's device file (here a terminal line) gets the start and end of
// data as a serial port does, where the code page is chosen; a plain file
// gets neither (ComandaDeCocinaAlFicheroDelPuerto).
TEST_F(TicketFormato, UnDispositivoRecibeElInicioDeDatos)
{
    pon_tpv(env, QStringLiteral("Ticket2InicioDatos"), QStringLiteral("27,116,16"));
    pon_tpv(env, QStringLiteral("Ticket2FinDatos"), QStringLiteral("7"));
    documento(kTickets, 7, {}, { { "COCIDO", 1, 9 } });
    EXPECT_TRUE(comanda());
    // Each piece of a port file ends in CR LF, the sequences too.
    EXPECT_EQ(salida(),
        QByteArray("\x1bt\x10\r\nBAR PEPE\r\n\x07\r\n"
                   "\x1bt\x10\r\n  1  COCIDO\r\n\x07\r\n"
                   "\x1bt\x10\r\n\r\nGRACIAS\r\n\x1dV\x00\r\n\x07\r\n",
            63));
}
