// The header block of a document through its print format: its field names
// on a page and on a receipt format, the page output (picture, items, lines
// and boxes, memo columns), the picture by the receipt printer's settings,
// the bytes of the receipt routes, and the header on every page of a printed
// document.
#include "core/estado.h"
#include "devices/puertoserie.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "printing/camposformato.h"
#include "printing/documentospapel.h"
#include "printing/lineasticket.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/printing/empresa_impresion.h"

#include <QFile>
#include <QImage>
#include <QTime>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;
using documentos::kTickets;

namespace {

class BloqueCabecera : public EmpresaImpresion {
protected:
    void SetUp() override
    {
        EmpresaImpresion::SetUp();
        instala_pausa_impresion([this](int32_t ms) { pausas << ms; });
        carpeta.pon_datos_empresa(m({ { "Nombre", "Bar Centro" }, { "Codigo Postal", 8001 }, { "Afiliacion", "T-123" },
            { "Registro Mercantil", "RM Madrid 1" } }));
    }
    void formato(int codigo, bool ticket, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Codigo"), codigo);
        resto.insert(QStringLiteral("Descripcion"), QStringLiteral("Formato"));
        if (!resto.contains(QStringLiteral("Fichero")))
            resto.insert(QStringLiteral("Fichero"), QStringLiteral("Facturas de Venta"));
        resto.insert(QStringLiteral("Ticket"), ticket);
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"), resto);
    }
    void item(int codigo, const char* campo, const char* texto, double v, double h, QVariantMap resto = {},
        const char* ubicacion = "Cabecera")
    {
        QVariantMap f = m({ { "Codigo", codigo }, { "Linea", ++linea_item }, { "Ubicacion", ubicacion },
            { "Campo", campo }, { "Texto", texto }, { "Vertical", v }, { "Horizontal", h },
            { "Alineacion", "Izquierda" }, { "Fuente", "Arial" }, { "Tamaño", 10 }, { "Color", "Negro" } });
        for (auto it = resto.cbegin(); it != resto.cend(); ++it)
            f.insert(it.key(), it.value());
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"), f);
    }
    QString imagen()
    {
        const QString ruta = env.path(QStringLiteral("logo.png"));
        QImage i(2, 2, QImage::Format_RGB32);
        i.fill(Qt::red);
        i.save(ruta);
        return ruta;
    }
    // What the printer object drew, as "text@x,y".
    QStringList dibujado() const
    {
        QStringList r;
        for (const auto& l : objeto->pendientes)
            if (!l.texto.isEmpty())
                r << QStringLiteral("%1@%2,%3").arg(l.texto).arg(l.x, 0, 'f', 3).arg(l.y, 0, 'f', 3);
        return r;
    }
    std::string lee(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray d = f.readAll();
        f.close();
        f.remove();
        return d.toStdString();
    }
    static std::string b(const char* s, size_t n) { return std::string(s, n); }

    QList<int32_t> pausas;
    int linea_item = 100;
};

// What each name prints in the header block, on a page and on a receipt
// format: only the header's names are known, any other is the header's own
// column; "Personas" and the table and waiter names are cut to 20 on a
// receipt only.
TEST_F(BloqueCabecera, CamposDelBloque)
{
    const QString mesa25 = QStringLiteral("Terraza de la parte alta");
    carpeta.añade_fila(QStringLiteral("Mesas"), m({ { "Codigo", 5 }, { "Nombre", mesa25 + u'!' } }));
    carpeta.añade_filas(QStringLiteral("Clientes"),
        { m({ { "Codigo", 8 }, { "Zona", 0 }, { "IBAN", "ES91" }, { "Entidad", "2100" }, { "Sucursal", "0418" },
            { "DC", "45" }, { "Cuenta", "0200051332" } }) });
    const auto cab = RegistroFormato::de_valores({ { QStringLiteral("Numero"), 100023 },
        { QStringLiteral("Fecha"), QDate(2024, 3, 5) }, { QStringLiteral("Hora"), QTime(13, 5, 9) },
        { QStringLiteral("Mesa"), 5 }, { QStringLiteral("Personas"), QStringLiteral("123456789012345678901234") },
        { QStringLiteral("Cliente"), 8 }, { QStringLiteral("Codigo Postal"), 8001 },
        { QStringLiteral("Importe"), 10.0 }, { QStringLiteral("Moneda"), 2 } });
    auto datos = empresa();
    ContextoFormato contexto;
    contexto.vocabulario = Vocabulario::DocumentoPagina;

    struct Caso {
        const char* campo;
        const char* pagina;
        const char* ticket;
    };
    const Caso casos[] = {
        { "Nombre Empresa", "Bar Centro", "Bar Centro" },
        { "Registro Mercantil Empres", "RM Madrid 1", "RM Madrid 1" },
        { "Reg. Mercantil Empresa", "", "" }, // another engine's name: no such column
        { "Código Turismo", "T-123", "T-123" },
        { "Codigo Postal Empresa", "08001", "08001" },
        { "Codigo Postal", "08001", "08001" },
        { "Nombre Mesa", "Terraza de la parte alta!", "Terraza de la parte " },
        { "Personas", "123456789012345678901234", "12345678901234567890" },
        { "Numero (3 digitos)", "023", "023" },
        { "Hora", "13:05:09", "13:05:09" },
        { "Importe", "10,00", "10,00" },
        { "Importe en Euros", "1.664", "1.664" },
        { "Importe Parte", "", "" },
        { "Zona Cliente", "0 -  ¡¡ NO EXISTE !! ", "0 -  ¡¡ NO EXISTE !! " },
        { "CC Para Imprimir Cliente", "ES91 2100 0418 4502 0005 1332", "ES91 2100 0418 4502 0005 1332" },
        // Names of the receipt engine's header are header columns here.
        { "Mesa", "5", "5" },
        { "Fecha", "05-03-2024", "05-03-2024" },
        { "Total", "", "" },
        { "Hora Impresion", "", "" },
    };
    for (const Caso& c : casos) {
        for (const bool ticket : { false, true }) {
            Llamada l { .tipo = QStringLiteral("Facturas de Venta"),
                .ticket = ticket,
                .cabecera = cab,
                .empresa = datos.get(),
                .numero = 100023,
                .encontrada = true,
                .contexto = &contexto };
            EXPECT_EQ(resuelve(QString::fromUtf8(c.campo), l), QString::fromUtf8(ticket ? c.ticket : c.pagina))
                << c.campo << (ticket ? " (ticket)" : " (pagina)");
        }
    }

    // The last three digits of the number, never zeros in front.
    for (const auto& [numero, texto] :
        std::vector<std::pair<int, const char*>> { { 7, "7" }, { 123, "123" }, { 1234, "234" }, { 100023, "023" } }) {
        Llamada l { .cabecera = RegistroFormato::de_valores({ { QStringLiteral("Numero"), numero } }),
            .numero = numero,
            .encontrada = true,
            .contexto = &contexto };
        EXPECT_EQ(resuelve(QStringLiteral("Numero (3 digitos)"), l), QString::fromUtf8(texto));
    }

    // The other currency by the main one: 16639 pesetas are 100 euros, 1 euro
    // 166 pesetas.
    estado().MonedaPrincipal = 1;
    Llamada pts { .cabecera
        = RegistroFormato::de_valores({ { QStringLiteral("Importe"), 16639.0 }, { QStringLiteral("Moneda"), 1 } }),
        .numero = 1,
        .encontrada = true,
        .contexto = &contexto };
    EXPECT_EQ(resuelve(QStringLiteral("Importe en Euros"), pts), QStringLiteral("100,00"));
    estado().MonedaPrincipal = 2;
    Llamada eur { .cabecera
        = RegistroFormato::de_valores({ { QStringLiteral("Importe"), 1.0 }, { QStringLiteral("Moneda"), 2 } }),
        .numero = 1,
        .encontrada = true,
        .contexto = &contexto };
    EXPECT_EQ(resuelve(QStringLiteral("Importe en Euros"), eur), QStringLiteral("166"));

    // A customer that is not on file.
    Llamada sin { .cabecera = RegistroFormato::de_valores({ { QStringLiteral("Cliente"), 99 } }),
        .numero = 1,
        .encontrada = true,
        .contexto = &contexto };
    EXPECT_EQ(resuelve(QStringLiteral("Razon Social Cliente"), sin), QString());
    EXPECT_EQ(resuelve(QStringLiteral("Codigo Postal Cliente"), sin), QStringLiteral("00000"));

    // A document that is not stored: the document's own names and its
    // columns print nothing, and ask nothing, even without error trapping;
    // the company's still print.
    estado().CapturaErrores = false;
    Llamada falta { .empresa = datos.get(), .numero = 5, .encontrada = false, .contexto = &contexto };
    for (const char* campo : { "Numero Pagina", "Importe", "Importe en Letra", "Hora", "Fecha", "Observaciones" })
        EXPECT_EQ(resuelve(QString::fromUtf8(campo), falta), QString()) << campo;
    EXPECT_EQ(resuelve(QStringLiteral("Nombre Empresa"), falta), QStringLiteral("Bar Centro"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// A memo column of the header: pieces of "ImprimirCaracteresLinea"
// characters cut at their last blank on a page, whole on a receipt format;
// lines and boxes are drawn on a page only.
TEST_F(BloqueCabecera, MemoYDibujosPorModo)
{
    const QString memo = QString(29, u'a') + u' ' + QString(50, u'b');
    const auto cab = RegistroFormato::de_valores(
        { { QStringLiteral("Observaciones"), memo } }, { QStringLiteral("Observaciones") });
    ContextoFormato contexto;
    contexto.vocabulario = Vocabulario::DocumentoPagina;
    Llamada l { .ticket = false, .cabecera = cab, .numero = 1, .encontrada = true, .contexto = &contexto };
    resuelve(QStringLiteral("Observaciones"), l);
    EXPECT_TRUE(l.memo);
    EXPECT_EQ(dibujado(),
        (QStringList {
            QString(29, u'a') + QStringLiteral(" @2.000,3.000"), QString(50, u'b') + QStringLiteral("@2.000,3.494") }));
    resuelve(QStringLiteral("Cuadro"), l);
    ASSERT_EQ(objeto->trazos.size(), 1);

    objeto->pendientes.clear();
    Llamada t { .ticket = true, .cabecera = cab, .numero = 1, .encontrada = true, .contexto = &contexto };
    EXPECT_EQ(resuelve(QStringLiteral("Observaciones"), t), memo);
    EXPECT_FALSE(t.memo);
    EXPECT_EQ(resuelve(QStringLiteral("Cuadro"), t), QString());
    EXPECT_EQ(resuelve(QStringLiteral("Línea"), t), QString());
    EXPECT_EQ(objeto->trazos.size(), 1);
    EXPECT_TRUE(objeto->pendientes.isEmpty());
}

TEST(TroceaMemo, PiezasPorLongitud)
{
    const auto blancos = [](int largo, std::initializer_list<int> posiciones) {
        QString t(largo, u'x');
        for (int p : posiciones)
            t[p - 1] = u' ';
        return t;
    };
    const auto largos = [](const QStringList& piezas) {
        QList<int> r;
        for (const QString& p : piezas)
            r << int(p.size());
        return r;
    };
    EXPECT_EQ(largos(trocea_memo(blancos(70, {}), 70)), QList<int> { 70 });
    EXPECT_EQ(largos(trocea_memo(blancos(80, { 30 }), 70)), (QList<int> { 30, 50 }));
    EXPECT_EQ(largos(trocea_memo(blancos(150, { 60, 120 }), 70)), (QList<int> { 60, 60, 30 }));
    EXPECT_EQ(trocea_memo(QString(), 70), QStringList { QString() });
    // A word longer than the line is cut at the line's length, and a length
    // below 1 counts as 1, so the text always comes to an end.
    EXPECT_EQ(largos(trocea_memo(blancos(150, {}), 70)), (QList<int> { 70, 70, 10 }));
    EXPECT_EQ(trocea_memo(QStringLiteral("abc"), 0), (QStringList { "a", "b", "c" }));
}

// A page header: the picture first at its own corner, then the items in
// their order, places, fonts and colours; a right-aligned text ends 1.1 times
// its width left of its column; a memo of the header in lines 1.4 times the
// size apart; a shaded box solid in its colour ("Blanco" is light grey).
TEST_F(BloqueCabecera, PaginaConImagenItemsYMemo)
{
    formato(30, false, m({ { "Archivo Imagen", imagen() }, { "Horizontal Imagen", 1.5 }, { "Vertical Imagen", 0.5 } }));
    item(30, "Texto Fijo", "FACTURA", 1, 2, m({ { "Negrita", true }, { "Tamaño", 14 }, { "Color", "Rojo" } }));
    item(30, "Nombre Empresa", "Caption", 2, 15, m({ { "Alineacion", "Derecha" } }));
    item(30, "Línea", "", 3, 1, m({ { "FinHorizontal", 1.0 }, { "FinVertical", 6.0 } }));
    item(30, "Cuadro Sombreado", "", 3, 2,
        m({ { "FinHorizontal", 8.0 }, { "FinVertical", 4.0 }, { "Color", "Blanco" } }));
    item(30, "Observaciones", "", 5, 2);
    documento(
        QStringLiteral("Facturas de Venta"), 3, m({ { "Observaciones", QString(79, u'z').replace(29, 1, u' ') } }), {});

    EXPECT_TRUE(imprime_cabecera_documento(30, 3, false, false));
    EXPECT_EQ(dibujado(),
        (QStringList { "[imagen]@1.500,0.500", "FACTURA@2.000,1.000", "Bar Centro@12.800,2.000",
            QString(29, u'z') + QStringLiteral(" @2.000,5.000"), QString(49, u'z') + QStringLiteral("@2.000,5.494") }));
    ASSERT_GE(objeto->pendientes.size(), 2);
    EXPECT_TRUE(objeto->pendientes[1].negrita);
    EXPECT_EQ(objeto->pendientes[1].tamaño, 14);
    ASSERT_EQ(objeto->trazos.size(), 2);
    const auto& linea = objeto->trazos[0];
    EXPECT_EQ(linea.clase, ObjetoImpresoraFalso::Trazo::Linea);
    EXPECT_EQ(std::tuple(linea.x1, linea.y1, linea.x2, linea.y2), std::tuple(1.0, 3.0, 1.0, 6.0));
    const auto& cuadro = objeto->trazos[1];
    EXPECT_EQ(cuadro.clase, ObjetoImpresoraFalso::Trazo::CuadroRelleno);
    EXPECT_EQ(cuadro.color, 0xC0C0C0u);

    // The second-printer and number-and-date flags change nothing on a page;
    // a document that is not stored still gets its picture and fixed texts.
    objeto->pendientes.clear();
    EXPECT_TRUE(imprime_cabecera_documento(30, 99, true, true));
    EXPECT_EQ(dibujado(), (QStringList { "[imagen]@1.500,0.500", "FACTURA@2.000,1.000", "Bar Centro@12.800,2.000" }));
    // No such format: nothing at all.
    objeto->pendientes.clear();
    EXPECT_TRUE(imprime_cabecera_documento(31, 3, false, false));
    EXPECT_TRUE(objeto->pendientes.isEmpty());
}

// A receipt format's picture goes only to a printer driven through Windows:
// by its connection, or without one by its model; printer 2 by its own keys.
TEST_F(BloqueCabecera, ImagenSegunLaImpresora)
{
    formato(32, true, m({ { "Archivo Imagen", imagen() } }));
    struct Caso {
        bool segunda;
        const char* conexion;
        const char* modelo;
        bool imagen;
    };
    const Caso casos[] = {
        { false, "[Windows]. Caja", "", true },
        { false, "Caja", "[Windows]. Caja", false },
        // No connection: the port, whatever model a charge stored.
        { false, "", "[Windows]. Caja", false },
        { false, "", "Epson TM-T20", false },
        { true, "[Windows]. Cocina", "", true },
        { true, "", "[Windows]. Cocina", false },
        { true, "", "", false },
    };
    for (const Caso& c : casos) {
        const int n = c.segunda ? 2 : 1;
        pon_tpv(env, QStringLiteral("ConexionTicket%1").arg(n), QString::fromUtf8(c.conexion));
        pon_tpv(env, c.segunda ? QStringLiteral("Impresora2Modelo") : QStringLiteral("TicketModelo"),
            QString::fromUtf8(c.modelo));
        // The other printer's keys would say the opposite.
        const int otra = c.segunda ? 1 : 2;
        pon_tpv(env, QStringLiteral("ConexionTicket%1").arg(otra),
            c.imagen ? QStringLiteral("COM 1") : QStringLiteral("[Windows]. Otra"));
        objeto->pendientes.clear();
        EXPECT_TRUE(imprime_cabecera_documento(32, 3, c.segunda, false));
        EXPECT_EQ(objeto->pendientes.size(), c.imagen ? 1 : 0) << c.conexion << "/" << c.modelo << "/" << n;
    }
}

// The receipt routes byte by byte: the serial port (a socat pair) with its
// start and end of data and 10 13 after each line, the port file with
// 13 10 and no start or end; colour around underline around large print; the
// pause after each port line; the number-and-date block in place of the
// header's lines.
TEST_F(BloqueCabecera, RutasDeTicketByteAByte)
{
    formato(33, true);
    item(33, "Texto Fijo", "BAR", 1, 1, m({ { "Tamaño", 11 }, { "Subrayado", true }, { "Color", "Rojo" } }));
    item(33, "Numero (3 digitos)", "", 2, 6, m({ { "Alineacion", "Derecha" } }));
    item(33, "Texto Fijo", "Z", 2, 8);
    documento(QStringLiteral("Facturas de Venta"), 123, m({ { "Fecha", QDate(2024, 3, 5) } }), {});
    for (const auto& [clave, valor] : std::vector<std::pair<const char*, const char*>> {
             { "Ticket2InicioDatos", "27,64" }, { "Ticket2FinDatos", "7" }, { "Ticket2ActivaGrande", "27,33,16" },
             { "Ticket2QuitaGrande", "27,33,0" }, { "Ticket2ActivaSubrayado", "27,45,1" },
             { "Ticket2QuitaSubrayado", "27,45,0" }, { "Ticket2ActivaColor", "27,114,1" },
             { "Ticket2QuitaColor", "27,114,0" }, { "TicketInicioDatos", "1" }, { "TicketActivaGrande", "2" } })
        pon_tpv(env, QString::fromUtf8(clave), QString::fromUtf8(valor));

    ParPty par;
    ASSERT_TRUE(par.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), par.extremo_dispositivo());
    pon_tpv(env, QStringLiteral("PuertoTicket2"), QStringLiteral("COM 3"));
    pon_tpv(env, QStringLiteral("TicketPuerto"), env.path(QStringLiteral("caja.prn")));
    const std::string linea1 = b("\x1br\x01\x1b-\x01\x1b!\x10"
                                 "BAR\x1b!\x00\x1b-\x00\x1br\x00",
        21);
    EXPECT_TRUE(imprime_cabecera_documento(33, 123, true, false));
    EXPECT_EQ(par.lee().toStdString(), "\x1b@" + linea1 + "\n\r   123 Z\n\r\x07");
    EXPECT_EQ(pausas, (QList<int32_t> { 100, 100 }));
    EXPECT_TRUE(imprime_cabecera_documento(33, 123, true, true));
    EXPECT_EQ(par.lee().toStdString(), std::string("\x1b@\n\rNumero: 123  Fecha: 05-03-2024\n\r\n\r\x07"));
    EXPECT_TRUE(lee(env.path(QStringLiteral("caja.prn"))).empty());

    // The same header as a port file, a plain one: no pause.
    const QString fichero = env.path(QStringLiteral("cocina.prn"));
    pon_tpv(env, QStringLiteral("PuertoTicket2"), fichero);
    pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("40"));
    pausas.clear();
    EXPECT_TRUE(imprime_cabecera_documento(33, 123, true, false));
    EXPECT_EQ(lee(fichero), linea1 + "\r\n   123 Z\r\n");
    EXPECT_TRUE(pausas.isEmpty());
    EXPECT_TRUE(imprime_cabecera_documento(33, 123, true, true));
    EXPECT_EQ(lee(fichero), std::string("\r\nNumero: 123  Fecha: 05-03-2024\r\n\r\n"));
    // A document that is not stored: the two empty lines alone.
    EXPECT_TRUE(imprime_cabecera_documento(33, 124, true, true));
    EXPECT_EQ(lee(fichero), std::string("\r\n\r\n"));

    // A port that takes nothing: the caller is told.
    pon_tpv(env, QStringLiteral("PuertoTicket2"), env.path(QStringLiteral("no/hay/cocina.prn")));
    EXPECT_FALSE(imprime_cabecera_documento(33, 123, true, false));
}

// Through the printer object (a page printer) a receipt header is laid out
// by character cells: each line's fixed-pitch font, size and style, its
// texts at their columns, and no control sequence.
TEST_F(BloqueCabecera, TicketPorElObjetoImpresora)
{
    formato(34, true);
    item(34, "Texto Fijo", "BAR", 1, 3, m({ { "Tamaño", 12 }, { "Negrita", true }, { "Fuente", "Courier" } }));
    item(34, "Texto Fijo", "FIN", 2, 1);
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("No"));
    pon_tpv(env, QStringLiteral("TicketActivaGrande"), QStringLiteral("27,33,16"));
    EXPECT_TRUE(imprime_cabecera_documento(34, 3, false, false));
    ASSERT_EQ(objeto->cajas.size(), 2);
    const auto& bar = objeto->cajas[0];
    EXPECT_EQ(bar.texto, QStringLiteral("BAR"));
    EXPECT_EQ(bar.fuente.nombre, QStringLiteral("Courier"));
    EXPECT_EQ(bar.fuente.tamaño, 12);
    EXPECT_TRUE(bar.fuente.negrita);
    // Two cells of its font before it.
    const double celda = objeto->mide_ancho(bar.fuente, QStringLiteral("0"));
    EXPECT_NEAR(bar.caja.left(), 2 * celda, 1e-6);
    const auto& fin = objeto->cajas[1];
    EXPECT_EQ(fin.texto, QStringLiteral("FIN"));
    EXPECT_FALSE(fin.fuente.negrita);
    EXPECT_EQ(fin.caja.left(), 0);
    EXPECT_GE(fin.caja.top(), bar.caja.bottom() - 1e-6);
}

// Every page of a printed document carries its header, page number
// included; on a receipt format the header goes first to the printer that
// prints the document, printer 2 included.
TEST_F(BloqueCabecera, CabeceraEnCadaPagina)
{
    instala_impresoras_falsas({ QStringLiteral("Oficina") });
    formato(35, false,
        m({ { "Pagina Predeterminada", false }, { "Ancho", 21 }, { "Alto", 10 }, { "Alto Cabecera", 3 },
            { "Alto Pie", 2 }, { "Archivo Imagen", imagen() } }));
    item(35, "Texto Fijo", "FACTURA", 1, 2);
    item(35, "Numero Pagina", "", 1, 18);
    item(35, "Cantidad", "", 0, 2, {}, "Detalle");
    std::vector<LineaPrueba> lineas;
    for (int i = 1; i <= 25; ++i)
        lineas.push_back({ "COCIDO", double(i), 1 });
    documento(QStringLiteral("Facturas de Venta"), 3, {}, lineas);
    ASSERT_TRUE(imprime_documento_formato(35, 3, 0, 0, 0, 0));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const auto& d = objeto->documentos.first();
    ASSERT_EQ(d.paginas, 3);
    QStringList cabeceras;
    for (const auto& l : d.lineas)
        if (l.texto == u"[imagen]" || l.texto == u"FACTURA" || l.y == 1.0)
            cabeceras << l.texto;
    EXPECT_EQ(cabeceras,
        (QStringList { "[imagen]", "FACTURA", "1", "[imagen]", "FACTURA", "2", "[imagen]", "FACTURA", "3" }));

    formato(36, true);
    item(36, "Texto Fijo", "COCINA", 1, 1);
    item(36, "Cantidad", "", 0, 3, m({ { "Alineacion", "Derecha" } }), "Detalle");
    const QString cocina = env.path(QStringLiteral("cocina.prn"));
    pon_tpv(env, QStringLiteral("PuertoTicket2"), cocina);
    pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    documento(QStringLiteral("Facturas de Venta"), 4, {}, { { "COCIDO", 2, 1 } });
    EXPECT_TRUE(imprime_documento_formato(36, 4, 0, 1, 0, 0));
    EXPECT_EQ(lee(cocina), std::string("COCINA\r\n  2\r\n"));
}

} // namespace
