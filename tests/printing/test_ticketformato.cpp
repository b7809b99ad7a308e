#include "core/estado.h"
#include "documents/totales.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/db/database.h"
#include "printing/lineasticket.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/documents/empresa_documentos.h"

#include <QFile>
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

    ParPty par;
    QString fichero;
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

// A Windows connection takes the first installed printer whose whole name
// begins the name it holds, the job goes there raw with its control codes,
// and the current printer is put back afterwards.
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
        EXPECT_EQ(d.impresora, QStringLiteral("Caja"));
        datos += d.datos;
    }
    EXPECT_EQ(datos, QByteArray("\n\rGRACIAS\n\r\x1dV\x00", 14));
    EXPECT_EQ(nombre_impresora_actual(), QStringLiteral("Sala"));
}
