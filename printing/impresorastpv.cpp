/*
 * Loads and saves the set-up of the ticket printers, which lives in two stores: keys of one
 * settings section, and printer names in the Impresoras table of the company database.
 * lee_configuracion_impresoras fills a ConfiguracionImpresoras from the settings;
 * guarda_cambios_impresoras flattens an old and a new one into key lists and writes just what
 * differs. Reader and writer build the same key names separately, so a key has to be changed in
 * both. A fixed table of models supplies ports and control sequences, and two queries serve the
 * last ticket number and the ticket formats.
 */
#include "printing/impresorastpv.h"

#include "core/formatosimpresora.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/settings.h"

#include <QDir>

namespace vq::impresion {

namespace {
    // Reading through ajuste and saving through saveAll have to use the same section, or saved
    // values would not be found again.
    const QString kSeccionTpv = QStringLiteral("OpcionesTPV");

    // A relative FicheroEmpresa is taken from the application folder; QDir::filePath returns an
    // absolute one unchanged.
    QString ruta_fichero_empresa() { return QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa); }

    db::Database& base_para_nombres()
    {
        // Reuses the shared connection and opens it only when missing or closed. The new one stays
        // in estado() for later users, so callers must not close it as their own.
        EstadoGlobal& e = estado();
        if (!e.BaseDatosEmpresa || !e.BaseDatosEmpresa->isOpen())
            e.BaseDatosEmpresa = abrir_base_datos(ruta_fichero_empresa());
        return *e.BaseDatosEmpresa;
    }

    QString ajuste(const QString& clave) { return settings().get(kSeccionTpv, clave); }
    // Only the exact text "Si" counts as true; "SI", "1" or an empty value is false. guarda_si
    // writes the matching "Si" and "No".
    bool ajuste_si(const QString& clave) { return ajuste(clave) == u"Si"; }
    QString o_defecto(const QString& v, const QString& defecto) { return v.isEmpty() ? defecto : v; }
    // The keys of one store, written to the settings file at once.
    struct Ajustes {
        // A list and not a map, because guarda_cambios_impresoras compares two of these position
        // by position.
        QList<QPair<QString, QString>> valores;
        void guarda(const QString& clave, const QString& valor) { valores.append({ clave, valor }); }
        void guarda_si(const QString& clave, bool si)
        {
            guarda(clave, si ? QStringLiteral("Si") : QStringLiteral("No"));
        }
    };
    QString n_texto(int n) { return QString::number(n); }
} // namespace

namespace {
    // The names of the printers numbered, from the first row of Impresoras
    // on a connection opened for them alone (opening the company file is
    // the dear part: the forms read the five names through one).
    template <size_t N> std::array<QString, N> lee_nombres_impresoras(const std::array<double, N>& numeros)
    {
        std::array<QString, N> nombres;
        std::array<QString, N> textos;
        for (size_t i = 0; i < N; ++i) {
            // The same text makes the fallback name and the column name: "3" gives "Impresora 3"
            // and the column Impresora3.
            textos[i] = formatea_valor(QVariant(numeros[i]));
            // The fallback survives only when the table has no row. If there is one, its value
            // replaces the fallback even when blank.
            nombres[i] = QStringLiteral("Impresora ") + textos[i];
        }
        auto base = abrir_base_datos(ruta_fichero_empresa(), true);
        {
            // The recordset has a block of its own so that it is gone before its connection is
            // closed.
            auto rs = base->openRecordset(QStringLiteral("SELECT * FROM Impresoras"), db::RecordsetType::Snapshot);
            if (!rs->eof())
                for (size_t i = 0; i < N; ++i)
                    nombres[i] = formatea_valor(rs->value(QStringLiteral("Impresora") + textos[i]));
            rs->close();
        }
        base->close();
        return nombres;
    }
} // namespace

// Opens the company file for a single name, so a caller needing several does better with
// dime_nombres_impresoras.
QString dime_nombre_impresora(double n) { return lee_nombres_impresoras(std::array<double, 1> { n })[0]; }

std::array<QString, kImpresorasTpv> dime_nombres_impresoras()
{
    // The order ties name to index: entry 0 is printer 1, entry 4 is printer 5.
    return lee_nombres_impresoras(std::array<double, kImpresorasTpv> { 1, 2, 3, 4, 5 });
}

double dime_ultimo_ticket()
{
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral("SELECT MAX(Numero) AS Ultimo FROM [Cabecera Tickets de Venta]"), db::RecordsetType::Snapshot);
    // MAX over an empty table still gives one row, holding NULL, so testing eof alone is not
    // enough. Tickets 5 and 9 give 9; no tickets give -1.
    const QVariant v = rs->eof() ? QVariant() : rs->value(QStringLiteral("Ultimo"));
    return v.isValid() && !v.isNull() ? v.toDouble() : -1.0;
}

void guarda_nombres_impresoras(const QString& nombre3, const QString& nombre4, const QString& nombre5)
{
    // Replaces the whole table with a single row, which is what lee_nombres_impresoras expects
    // when it reads the first one. The names of printers 1 and 2 are fixed here, so other texts in
    // those columns are lost.
    db::Database& base = base_para_nombres();
    // Delete and insert are committed together, so the table is not left empty between them.
    db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM Impresoras"));
    base.execute(QStringLiteral("INSERT INTO Impresoras (impresora1, impresora2, impresora3, impresora4, impresora5) "
                                "VALUES (?, ?, ?, ?, ?)"),
        db::Params {
            QStringLiteral("Impresora Barra"), QStringLiteral("Impresora Cocina"), nombre3, nombre4, nombre5 });
    t.commit();
}

const QList<ModeloImpresora>& modelos_impresora()
{
    // Built on the first call and kept for the life of the program, so references and pointers
    // into it stay valid.
    static const QList<ModeloImpresora> modelos = [] {
        // Position gives each of the nine sequences its role, so a blank must keep its place.
        // secuencia_de_modelo takes a blank as the model having none.
        const std::array<QString, 9> epson = { QString(), QString(), QString(), QStringLiteral("27,33,49"),
            QStringLiteral("27,33,1"), QStringLiteral("27,114,1"), QStringLiteral("27,114,0"),
            QStringLiteral("27,33,129"), QStringLiteral("27,33,01") };
        // A copy of epson that differs only in entry 2, which is blank there.
        std::array<QString, 9> con_corte = epson;
        con_corte[2] = QStringLiteral("27,105");
        const std::array<QString, 9> bpm = { QStringLiteral("13"), QString(), QString(), QStringLiteral("14"),
            QStringLiteral("15"), QStringLiteral("19"), QString(), QString(), QString() };
        const std::array<QString, 9> poselite = { QStringLiteral("27,64"), QString(), QStringLiteral("27,105"),
            QStringLiteral("27,33,49"), QStringLiteral("27,33,1"), QStringLiteral("27,114,1"),
            QStringLiteral("27,114,0"), QString(), QString() };
        const QString lpt1 = QStringLiteral("LPT1");
        const QString com1 = QStringLiteral("COM 1");
        // "Personalizado" offers the epson values as a start, but secuencia_de_modelo looks for
        // that exact name and lets the user's own sequences win. Rename it in both places.
        return QList<ModeloImpresora> {
            { QStringLiteral("Epson TM-U200"), lpt1, epson },
            { QStringLiteral("Epson TM-U210"), lpt1, epson },
            { QStringLiteral("Epson TM-U300"), lpt1, con_corte },
            { QStringLiteral("Samsung SRP-250"), lpt1, epson },
            { QStringLiteral("Samsung SRP-270"), lpt1, con_corte },
            { QStringLiteral("BPM"), com1, bpm },
            { QStringLiteral("PosElite"), com1, poselite },
            { QStringLiteral("Personalizado"), lpt1, epson },
        };
    }();
    return modelos;
}

const ModeloImpresora* busca_modelo_impresora(const QString& nombre)
{
    // The match is exact and case-sensitive. Iterating by reference matters: the address returned
    // points into the static list, not at a copy. An unknown or empty name gives null, which
    // callers must check.
    for (const ModeloImpresora& m : modelos_impresora())
        if (m.nombre == nombre)
            return &m;
    return nullptr;
}

// Chooses what a sequence box shows for a model. With the box holding "27,33,1" typed by hand, a
// model value of "14" replaces it, a blank model value leaves it, and "Personalizado" keeps it
// whatever its own value is.
QString secuencia_de_modelo(
    const QString& modelo, const QString& del_modelo, const QString& en_la_caja, bool puesta_por_modelo)
{
    // A text put there by a model is not the user's, so it gives way even to a blank; an empty box
    // has nothing to lose.
    if (puesta_por_modelo || en_la_caja.isEmpty())
        return del_modelo;
    // From here on the box holds the user's own text, kept when the model offers nothing instead
    // or is the custom one.
    if (del_modelo.isEmpty() || modelo == u"Personalizado")
        return en_la_caja;
    return del_modelo;
}

QStringList puertos_impresora()
{
    return { QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("Com 1"), QStringLiteral("Com 2"),
        QStringLiteral("Com 3"), QStringLiteral("Com 4"), QStringLiteral("Com 5"), QStringLiteral("Com 6"),
        QStringLiteral("Com 7"), QStringLiteral("Com 8"), QStringLiteral("COM 9") };
}

// Printer 1 has no number in these keys: "TicketVelocidadPuerto" for the first,
// "Ticket2VelocidadPuerto" for the second.
QString sufijo_impresora(int n) { return n == 1 ? QString() : n_texto(n); }

ConfiguracionImpresoras lee_configuracion_impresoras()
{
    // nombres is not filled here, since the names are in the database. A caller has to fill it
    // before guarda_cambios_impresoras compares it.
    ConfiguracionImpresoras c;
    c.imprimir_aplazados = ajuste_si(QStringLiteral("ImprimirAplazados"));
    c.agrupar_ticket_final = ajuste_si(QStringLiteral("ImprimirAgrupadoTicketFinal"));
    c.activar_reparto = ajuste_si(QStringLiteral("chkActReparto"));
    c.imprimir_tickets = ajuste(QStringLiteral("ImprimirTickets"));
    // The printer formats are resolved by formato_impresora_en_vigor, while comEntregaCuenta is
    // read as a plain setting.
    c.formato_comprobante = formato_impresora_en_vigor(QStringLiteral("FormatoImpresoraComprobante"));
    c.formato_barra = formato_impresora_en_vigor(QStringLiteral("FormatoImpresoraBarra"));
    c.formato_entrega_cuenta = ajuste(QStringLiteral("comEntregaCuenta"));
    c.segunda_activa = ajuste_si(QStringLiteral("Impresora2Activar"));
    c.no_tickets_finales = ajuste_si(QStringLiteral("NoTicketsFinales2"));
    c.imprimir_anulaciones = ajuste_si(QStringLiteral("chkImprAnulaciones"));
    c.imprimir_comandas = ajuste_si(QStringLiteral("chkImprimirComan"));
    c.solo_articulos_nuevos = ajuste_si(QStringLiteral("SoloArticulosNuevos"));
    c.comprobante_en_segunda = ajuste_si(QStringLiteral("chkImpresora2Comprobante"));
    // Printers count from 1 in the keys and from 0 in the array, hence n - 1.
    for (int n = 1; n <= kImpresorasTpv; ++n) {
        AjustesImpresora& a = c.impresora[size_t(n - 1)];
        // The port key is irregular: "TicketPuerto" for printer 1, then "PuertoTicket2" and so on.
        // The connection key carries the number even for printer 1.
        a.puerto = ajuste(n == 1 ? QStringLiteral("TicketPuerto") : QStringLiteral("PuertoTicket") + n_texto(n));
        a.conexion = ajuste(QStringLiteral("ConexionTicket") + n_texto(n));
        a.formato = formato_impresora_en_vigor(QStringLiteral("FormatoImpresora") + n_texto(n));
        a.codigos_control = ajuste_si(QStringLiteral("UsarCodigosControlTicket") + n_texto(n));
        const QString prefijo = QStringLiteral("Ticket") + sufijo_impresora(n);
        // Blank serial settings become 9600, 8, 1 and N. Those defaults are not written back on
        // saving unless the user changes them, because both configurations compared then hold
        // them.
        a.velocidad = o_defecto(ajuste(prefijo + QStringLiteral("VelocidadPuerto")), QStringLiteral("9600"));
        a.datos = o_defecto(ajuste(prefijo + QStringLiteral("DatosPuerto")), QStringLiteral("8"));
        a.parada = o_defecto(ajuste(prefijo + QStringLiteral("ParadaPuerto")), QStringLiteral("1"));
        a.paridad = o_defecto(ajuste(prefijo + QStringLiteral("ParidadPuerto")), QStringLiteral("N"));
        // Sequences get no default: a blank one stays blank. kClavesSecuencias fixes which key
        // belongs to which index, here and when saving.
        for (size_t i = 0; i < kClavesSecuencias.size(); ++i)
            a.secuencias[i] = ajuste(prefijo + kClavesSecuencias[i]);
    }
    return c;
}

namespace {
    // Every key of the five printers with its value, in the window's order.
    QList<QPair<QString, QString>> claves_configuracion(const ConfiguracionImpresoras& c)
    {
        const auto& imp = c.impresora;
        // The keys and their order must not depend on the values in c: an entry added under a
        // condition would shift the later ones and break the comparison by index.
        Ajustes ajustes;
        ajustes.guarda_si(QStringLiteral("ImprimirAplazados"), c.imprimir_aplazados);
        ajustes.guarda_si(QStringLiteral("ImprimirAgrupadoTicketFinal"), c.agrupar_ticket_final);
        ajustes.guarda_si(QStringLiteral("chkActReparto"), c.activar_reparto);
        ajustes.guarda(QStringLiteral("ImprimirTickets"), c.imprimir_tickets);
        // Written apart from the loop below because the first port has a key of another shape.
        ajustes.guarda(QStringLiteral("TicketPuerto"), imp[0].puerto);
        for (int n = 2; n <= kImpresorasTpv; ++n)
            ajustes.guarda(QStringLiteral("PuertoTicket") + n_texto(n), imp[size_t(n - 1)].puerto);
        for (int n = 1; n <= kImpresorasTpv; ++n)
            ajustes.guarda(QStringLiteral("ConexionTicket") + n_texto(n), imp[size_t(n - 1)].conexion);
        ajustes.guarda(QStringLiteral("FormatoImpresora1"), imp[0].formato);
        ajustes.guarda(QStringLiteral("FormatoImpresoraComprobante"), c.formato_comprobante);
        ajustes.guarda(QStringLiteral("FormatoImpresoraBarra"), c.formato_barra);
        ajustes.guarda(QStringLiteral("comEntregaCuenta"), c.formato_entrega_cuenta);
        for (int n = 2; n <= kImpresorasTpv; ++n)
            ajustes.guarda(QStringLiteral("FormatoImpresora") + n_texto(n), imp[size_t(n - 1)].formato);
        ajustes.guarda_si(QStringLiteral("UsarCodigosControlTicket1"), imp[0].codigos_control);
        ajustes.guarda_si(QStringLiteral("UsarCodigosControlTicket2"), imp[1].codigos_control);
        ajustes.guarda_si(QStringLiteral("Impresora2Activar"), c.segunda_activa);
        ajustes.guarda_si(QStringLiteral("NoTicketsFinales2"), c.no_tickets_finales);
        ajustes.guarda_si(QStringLiteral("chkImprimirComan"), c.imprimir_comandas);
        ajustes.guarda_si(QStringLiteral("chkImprAnulaciones"), c.imprimir_anulaciones);
        ajustes.guarda_si(QStringLiteral("SoloArticulosNuevos"), c.solo_articulos_nuevos);
        ajustes.guarda_si(QStringLiteral("chkImpresora2Comprobante"), c.comprobante_en_segunda);
        for (int n = 3; n <= kImpresorasTpv; ++n)
            ajustes.guarda_si(QStringLiteral("UsarCodigosControlTicket") + n_texto(n), imp[size_t(n - 1)].codigos_control);
        // Uses the same prefix rule as the reader: for printer 4 the parity goes to
        // "Ticket4ParidadPuerto".
        for (int n = 1; n <= kImpresorasTpv; ++n) {
            const AjustesImpresora& a = imp[size_t(n - 1)];
            const QString prefijo = QStringLiteral("Ticket") + sufijo_impresora(n);
            ajustes.guarda(prefijo + QStringLiteral("VelocidadPuerto"), a.velocidad);
            ajustes.guarda(prefijo + QStringLiteral("DatosPuerto"), a.datos);
            ajustes.guarda(prefijo + QStringLiteral("ParadaPuerto"), a.parada);
            ajustes.guarda(prefijo + QStringLiteral("ParidadPuerto"), a.paridad);
            for (size_t i = 0; i < kClavesSecuencias.size(); ++i)
                ajustes.guarda(prefijo + kClavesSecuencias[i], a.secuencias[i]);
        }
        return ajustes.valores;
    }
} // namespace

bool guarda_cambios_impresoras(const ConfiguracionImpresoras& antes, const ConfiguracionImpresoras& ahora)
{
    const QList<QPair<QString, QString>> viejas = claves_configuracion(antes);
    const QList<QPair<QString, QString>> nuevas = claves_configuracion(ahora);
    QList<QPair<QString, QString>> cambiadas;
    // The same index means the same key in both lists, so comparing values is enough. Changing the
    // speed of printer 2 from 9600 to 19200 yields the single pair "Ticket2VelocidadPuerto",
    // "19200".
    for (qsizetype i = 0; i < nuevas.size(); ++i)
        if (nuevas[i].second != viejas[i].second)
            cambiadas << nuevas[i];
    // Compared apart from the keys because the names go to the database; an unchanged set avoids
    // rewriting the table.
    const bool nombres = ahora.nombres != antes.nombres;
    if (!cambiadas.isEmpty())
        settings().saveAll(kSeccionTpv, cambiadas);
    // nombres holds only the editable names: index 0 is printer 3 and index 2 is printer 5.
    if (nombres)
        guarda_nombres_impresoras(ahora.nombres[0], ahora.nombres[1], ahora.nombres[2]);
    // False means that nothing differed and neither store was touched.
    return !cambiadas.isEmpty() || nombres;
}

QStringList entradas_formatos_tickets()
{
    QStringList entradas;
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral(
            "SELECT Codigo, Descripcion FROM [Formatos Impresion Documentos] WHERE Fichero = ? ORDER BY Codigo"),
        db::RecordsetType::Snapshot, db::Params { QStringLiteral("Tickets de Venta") });
    // + binds tighter than <<, so each row adds one joined entry: code 7 with "Ticket corto" gives
    // "7 - Ticket corto". No matching formats give an empty list.
    for (; !rs->eof(); rs->moveNext())
        entradas << formatea_valor(rs->value(QStringLiteral("Codigo"))) + QStringLiteral(" - ")
                + formatea_valor(rs->value(QStringLiteral("Descripcion")));
    return entradas;
}

} // namespace vq::impresion
