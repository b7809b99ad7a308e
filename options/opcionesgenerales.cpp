#include "options/opcionesgenerales.h"
#include "core/monedas.h"

#include "options/dispositivos.h"

#include "core/empresa.h"
#include "core/formato.h"
#include "core/ini.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"

#include <QHostInfo>
#include <QRegularExpression>

namespace vq::opciones {

namespace {

    // What a general key holds besides a check box.
    enum class TipoGeneral { Casilla, Fidelizacion, Rediff, Copias, Lista };

    struct AjusteGeneral {
        const char* control;
        const char* seccion; // "O" Opciones, "T" OpcionesTPV
        const char* clave;
        TipoGeneral tipo;
        ModoCasilla modo;
    };

    constexpr auto C = TipoGeneral::Casilla;
    constexpr auto SN = ModoCasilla::SiNo;
    constexpr auto SA = ModoCasilla::SiNoActivada;
    constexpr auto UC = ModoCasilla::UnoCero;

    // The load order of the general switches. The SMS and calendar switches
    // at the end are read by the cash closing and by this window's category
    // list.
    const AjusteGeneral kAjustesGenerales[] = {
        { "chkNIF", "O", "ComprobarNIF", C, SN },
        { "chkDC", "O", "ComprobarDC", C, SN },
        { "chkProvincia", "O", "ComprobarProvincia", C, SN },
        { "chkCabecera", "O", "CabeceraEmpresa", C, SN },
        { "chkRefProveedor", "T", "UsarRefProveedor", C, SN },
        { "chkMostrarReferenciaArticulos", "T", "MostrarReferenciaArticulos", C, SN },
        { "chkFinalizar", "T", "NoPreguntarFinalizarTickets", C, SN },
        { "chkContinuar", "T", "NoPreguntarContinuarTickets", C, SN },
        { "chkNoAñadirTicketNuevo", "T", "NoAñadirTicketNuevo", C, SN },
        { "chkSeleccionEmpresa", "T", "NoMostrarSeleccionEmpresa", C, SN },
        { "chkNoAcumularCantidades", "T", "NoAcumularCantidades", C, SN },
        { "chkAlfabetico", "T", "OrdenAlfabeticoTickets", C, SN },
        { "chkCambio", "T", "chkCambio", C, SN },
        { "chkcambiogrande", "T", "chkcambiogrande", C, SN },
        { "chkTodosClientes", "T", "chkTodosClientes", C, SN },
        { "chkAplazarAlSalir", "T", "chkAplazarAlSalir", C, SN },
        { "chkAtivarDescuentoLineal", "T", "chkAtivarDescuentoLineal", C, SN },
        { "chkStock", "T", "ArticulosStockTickets", C, SN },
        { "chkImporteEntrega", "T", "AsignarImporteEntrega", C, SN },
        { "chkInfetotal", "T", "chkInfetotal", C, SN },
        { "chkTerminarAutomatico", "T", "TerminarTicketAutomatico", C, SN },
        { "bdCampo30", "T", "fidelizacion", TipoGeneral::Fidelizacion, SN },
        { "chkMensajesAplazados", "T", "NoMostrarMensajesAplazados", C, SN },
        { "chkAñadirAplazados", "T", "NoAñadirAplazados", C, SN },
        { "chkNoEliminarLineas", "T", "NoEliminarLineas", C, SN },
        { "chkNoModificarPrecio", "T", "chkNoModificarPrecio", C, SN },
        { "chkTecladoTactil", "T", "TecladoTactil", C, SN },
        { "chkModificarFacturas", "O", "ModificarFacturasAlbaranes", C, SN },
        { "chkMostrarAgenda", "T", "MostrarAgendaInicio", C, SN },
        { "chkAbrir", "T", "AbrirTicketsInicio", C, SN },
        { "chkNuevaEmpresa", "T", "NoTraspasarNuevaEmpresa", C, SN },
        { "chkDatosCierre", "T", "MostrarDatosCierre", C, SN },
        { "chkImpedirCierresAplazados", "T", "ImpedirCierresAplazados", C, SN },
        { "chkMostrarSala", "T", "MostrarSala", C, SN },
        { "chkCopiasSeguridad", "T", "CopiasSeguridadAutomaticas", C, SA },
        { "txtRediff", "T", "rediff", TipoGeneral::Rediff, SN },
        { "chkTarjeta", "T", "Tarjeta", C, UC },
        { "chkpanico", "T", "chkpanico", C, UC },
        { "chkOcultarBotonCobrar", "T", "chkOcultarBotonCobrar", C, UC },
        { "chkCrearIngresoCajon", "T", "chkCrearIngresoCajon", C, UC },
        { "ChkCashDropEliminarLogs", "T", "ChkCashDropEliminarLogs", C, UC },
        { "txtNumeroCopias", "O", "num_copias_automaticas", TipoGeneral::Copias, SN },
        { "chkSolicitarContraCamareros", "T", "SolicitarContraCamareros", C, SA },
        { "chkVerificaCamarero", "T", "VerificaCamarero", C, SA },
        { "chkUltimoTicket", "T", "MuestraUltimoTicket", C, SA },
        { "ChkSelCamareroAlt", "T", "ChkSelCamareroAlt", C, SN },
        { "chkCierreCamarero", "T", "PedirCierreCamarero", C, SA },
        { "chkObligaCuadre", "T", "ObligaCuadreCaja", C, SA },
        { "chkEnvioCorreoCierre", "T", "EnvioDelCorreo", C, SA },
        { "chkEnvioSmsCierre", "T", "EnvioDelSms", C, SN },
        { "ChkTesoro", "O", "Tesoro", C, UC },
    };
    constexpr int kPrimerosGuardados = 34; // up to MostrarSala, saved in load order

    // The keys saved after the first 34, in their order.
    const char* const kOrdenGuardadoResto[] = { "SolicitarContraCamareros", "CopiasSeguridadAutomaticas", "rediff",
        "Tarjeta", "chkpanico", "chkOcultarBotonCobrar", "chkCrearIngresoCajon", "ChkCashDropEliminarLogs",
        "num_copias_automaticas", "VerificaCamarero", "MuestraUltimoTicket", "ChkSelCamareroAlt",
        "PedirCierreCamarero", "ObligaCuadreCaja", "EnvioDelCorreo", "UsuarioDelCorreo", "TerminalActivo",
        "EnvioDelSms", "Tesoro" };

    QString seccion_de(const char* s) { return *s == 'O' ? kSeccionOpciones : kSeccionTPV; }
    QString u8(const char* s) { return QString::fromUtf8(s); }

    QString lee(const QString& seccion, const QString& clave) { return settings().get(seccion, clave); }

    // A whole number from the text, or nullopt (blanks around it allowed).
    std::optional<qint64> entero(const QString& texto)
    {
        static const QRegularExpression patron(QStringLiteral("^\\s*[-+]?\\d{1,18}\\s*$"));
        if (!patron.match(texto).hasMatch())
            return std::nullopt;
        return texto.trimmed().toLongLong();
    }

    // The cash machines: key, control, default shown, default stored.
    struct AjusteCajon {
        const char* clave;
        const char* control;
        const char* mostrado;
        const char* guardado;
    };
    // An empty default stands for this machine's host name; "L" for the
    // numeric loopback address.
    const AjusteCajon kCamposCajones[] = {
        { "PuertoCashGuard", "bdCampo2", "COM8", "COM8" },
        { "CRIdCashGuard", "bdCampo12", "12", "12" },
        { "CashierIdCashGuard", "bdCampo13", "43", "43" },
        { "PuertoCashKeeper", "bdCampo16", "", "" },
        { "EnlaceCashDrop", "bdCampo47", "C:\\Morvel\\Morvel Quorvanta\\", "C:\\Morvel\\Morvel Quorvanta" },
        { "IpcashLogy", "bdCampo45", "L", "L" },
        { "PuertocashLogy", "bdCampo46", "8092", "8092" },
        { "IpcashBIP", "bdCampo48", "L", "L" },
        { "PuertocashBIP", "bdCampo14", "31001", "31001" },
    };
    QString defecto_cajon(const char* d, const QString& equipo)
    {
        if (!*d)
            return equipo;
        if (QByteArray(d) == "L")
            return QStringLiteral("127.0.0.1");
        return u8(d);
    }

} // namespace

void LoteAjustes::pon(const QString& seccion, const QString& clave, const QString& valor)
{
    for (auto& [nombre, claves] : m_secciones)
        if (nombre.compare(seccion, Qt::CaseInsensitive) == 0) {
            claves.push_back({ clave, valor });
            return;
        }
    m_secciones.push_back({ seccion, { { clave, valor } } });
}

void LoteAjustes::escribe()
{
    if (!m_secciones.isEmpty())
        settings().saveSections(kAppTitle, m_secciones);
    m_secciones.clear();
}

const QList<QPair<QString, QString>>& LoteAjustes::seccion(const QString& nombre) const
{
    static const QList<QPair<QString, QString>> ninguna;
    for (const auto& [n, claves] : m_secciones)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return claves;
    return ninguna;
}

bool casilla_cargada(ModoCasilla modo, const QString& guardado)
{
    switch (modo) {
    case ModoCasilla::SiNo:
        return guardado == u"Si";
    case ModoCasilla::SiNoActivada:
        return guardado != u"No";
    case ModoCasilla::UnoCero:
        return guardado == u"1";
    }
    return false;
}

QString casilla_guardada(ModoCasilla modo, bool marcada)
{
    if (modo == ModoCasilla::UnoCero)
        return marcada ? QStringLiteral("1") : QStringLiteral("0");
    return marcada ? QStringLiteral("Si") : QStringLiteral("No");
}

const QList<CasillaAjuste>& casillas_generales()
{
    static const QList<CasillaAjuste> casillas = [] {
        QList<CasillaAjuste> l;
        for (const AjusteGeneral& a : kAjustesGenerales)
            if (a.tipo == TipoGeneral::Casilla)
                l.push_back({ u8(a.control), seccion_de(a.seccion), u8(a.clave), a.modo });
        return l;
    }();
    return casillas;
}

namespace {
    // Switches whose page (ticked unless "No", or unticked unless "Si") and
    // whose users disagree while unset: the value the program works with.
    struct AjusteEnVigor {
        const char* clave;
        bool marcada;
    };
    const AjusteEnVigor kEnVigor[] = {
        // Asked only when exactly "Si".
        { "SolicitarContraCamareros", false },
        { "VerificaCamarero", false },
        { "MuestraUltimoTicket", false },
        { "PedirCierreCamarero", false },
        { "ObligaCuadreCaja", false },
        { "EnvioDelCorreo", false },
        // The company chooser shows at start only when exactly "No".
        { "NoMostrarSeleccionEmpresa", true },
        // The closing's sums show unless exactly "No".
        { "MostrarDatosCierre", true },
        // "Eliminar" on the ticket screen: the button stays unless "Si",
        // the line goes only with "No": lines may be deleted.
        { "NoEliminarLineas", false },
    };

    std::optional<QString> valor_inicial(const AjusteGeneral& a)
    {
        switch (a.tipo) {
        case TipoGeneral::Casilla: {
            bool marcada = casilla_cargada(a.modo, QString());
            for (const AjusteEnVigor& v : kEnVigor)
                if (qstrcmp(v.clave, a.clave) == 0)
                    marcada = v.marcada;
            return casilla_guardada(a.modo, marcada);
        }
        case TipoGeneral::Fidelizacion:
            return QStringLiteral("0");
        case TipoGeneral::Copias:
            return QStringLiteral("5");
        case TipoGeneral::Rediff:
        case TipoGeneral::Lista:
            break; // a port or a name: nothing until one is chosen
        }
        return std::nullopt;
    }
} // namespace

QString ajuste_inicial(const QString& clave)
{
    for (const AjusteGeneral& a : kAjustesGenerales)
        if (u8(a.clave) == clave)
            return valor_inicial(a).value_or(QString());
    return {};
}

void escribe_ajustes_iniciales()
{
    LoteAjustes lote;
    for (const AjusteGeneral& a : kAjustesGenerales) {
        const QString seccion = seccion_de(a.seccion);
        if (!lee(seccion, u8(a.clave)).isEmpty())
            continue;
        if (const std::optional<QString> v = valor_inicial(a))
            lote.pon(seccion, u8(a.clave), *v);
    }
    for (const auto& [clave, valor] : ajustes_iniciales_visor())
        lote.pon(kSeccionTPV, clave, valor);
    lote.escribe();
}

ValoresPagina lee_opciones_generales()
{
    ValoresPagina valores;
    for (const AjusteGeneral& a : kAjustesGenerales) {
        const QString texto = lee(seccion_de(a.seccion), u8(a.clave));
        QVariant v;
        switch (a.tipo) {
        case TipoGeneral::Casilla:
            v = casilla_cargada(a.modo, texto);
            break;
        case TipoGeneral::Fidelizacion:
            v = o_defecto(texto, QStringLiteral("0"));
            break;
        case TipoGeneral::Copias: {
            // A stored "07" shows "7"; a text that is no whole number of
            // the counter's range shows as stored, for the save to refuse.
            const auto n = entero(texto);
            v = texto.isEmpty()                      ? QStringLiteral("5")
                : (n && *n >= -32768 && *n <= 32767) ? QString::number(*n)
                                                     : texto;
            break;
        }
        case TipoGeneral::Rediff:
        case TipoGeneral::Lista:
            v = texto;
            break;
        }
        valores.push_back({ u8(a.control), v });
    }
    return valores;
}

int guarda_opciones_generales(const LeeControl& valor, LoteAjustes& lote)
{
    int copias = 5;
    auto guarda = [&](const AjusteGeneral& a) {
        const QVariant v = valor(u8(a.control));
        QString texto;
        switch (a.tipo) {
        case TipoGeneral::Casilla:
            texto = casilla_guardada(a.modo, v.toBool());
            break;
        case TipoGeneral::Fidelizacion:
            texto = o_defecto(v.toString(), QStringLiteral("0"));
            break;
        case TipoGeneral::Rediff:
            texto = o_defecto(v.toString(), QStringLiteral("COM1"));
            break;
        case TipoGeneral::Copias:
            texto = o_defecto(v.toString(), QStringLiteral("5"));
            copias = int(entero(texto).value_or(5));
            break;
        case TipoGeneral::Lista:
            texto = v.toString();
            break;
        }
        lote.pon(seccion_de(a.seccion), u8(a.clave), texto);
    };
    for (int i = 0; i < kPrimerosGuardados; ++i)
        guarda(kAjustesGenerales[i]);
    for (const char* clave : kOrdenGuardadoResto) {
        if (QByteArray(clave) == "UsuarioDelCorreo" || QByteArray(clave) == "TerminalActivo") {
            const char* control = QByteArray(clave) == "UsuarioDelCorreo" ? "cmbUsuarios" : "cmbTerminal";
            guarda({ control, "T", clave, TipoGeneral::Lista, SN });
            continue;
        }
        for (const AjusteGeneral& a : kAjustesGenerales)
            if (qstrcmp(a.clave, clave) == 0)
                guarda(a);
    }
    return copias;
}

QString formatea_relacion(double relacion) { return formatea_valor(QVariant(relacion), tipo_valor::RelacionMonedas); }

ValoresPagina lee_opciones_regionales(double relacion)
{
    const auto o = [](const char* clave) { return lee(kSeccionOpciones, u8(clave)); };
    ValoresPagina v;
    v.push_back({ QStringLiteral("chkRegional"), casilla_cargada(ModoCasilla::SiNo, o("NoConfiguracionRegional")) });
    v.push_back({ QStringLiteral("bdCampo7"), o_defecto(o("TextoImpuesto1"), QStringLiteral("IVA")) });
    v.push_back({ QStringLiteral("bdCampo8"), o_defecto(o("TextoImpuesto2"), QStringLiteral("RE")) });
    v.push_back({ QStringLiteral("bdCampo9"), o_defecto(o("TextoMonedaPrincipal"), kTextoMoneda1Inicial) });
    v.push_back({ QStringLiteral("bdCampo10"), o_defecto(o("TextoMonedaSecundaria"), kTextoMoneda2Inicial) });
    v.push_back({ QStringLiteral("bdCampo11"), o_defecto(o("RelacionPrincipalSecundaria"), formatea_relacion(relacion)) });
    // The picture's position; 0 leaves the list's choice (an empty key, or
    // one that names no entry).
    const auto posicion = entero(o("ImagenMonedaSecundaria"));
    v.push_back({ QStringLiteral("imagenSecundaria"), posicion && *posicion >= 1 && *posicion <= 9 ? int(*posicion) : 0 });
    v.push_back({ QStringLiteral("bdCampo1"), o("DirectorioNube") });
    return v;
}

double guarda_opciones_regionales(const LeeControl& valor, double relacion, LoteAjustes& lote)
{
    const auto texto = [&](const char* control) { return valor(u8(control)).toString(); };
    const QString ratio = texto("bdCampo11");
    if (!ratio.isEmpty())
        relacion = texto_a_single(ratio);
    QList<QPair<QString, QString>> v {
        { QStringLiteral("NoConfiguracionRegional"),
            casilla_guardada(ModoCasilla::SiNo, valor(QStringLiteral("chkRegional")).toBool()) },
        { QStringLiteral("TextoImpuesto1"), o_defecto(texto("bdCampo7"), QStringLiteral("IVA")) },
        { QStringLiteral("TextoImpuesto2"), o_defecto(texto("bdCampo8"), QStringLiteral("RE")) },
        { QStringLiteral("TextoMonedaPrincipal"), o_defecto(texto("bdCampo9"), kTextoMoneda1Inicial) },
        { QStringLiteral("TextoMonedaSecundaria"), o_defecto(texto("bdCampo10"), kTextoMoneda2Inicial) },
        { QStringLiteral("RelacionPrincipalSecundaria"), formatea_relacion(relacion) },
    };
    const int posicion = valor(QStringLiteral("imagenSecundaria")).toInt();
    if (posicion >= 1)
        v.push_back({ QStringLiteral("ImagenMonedaSecundaria"), QString::number(posicion) });
    v.push_back({ QStringLiteral("DirectorioNube"), texto("bdCampo1") });
    for (const auto& [clave, t] : v)
        lote.pon(kSeccionOpciones, clave, t);
    return relacion;
}

ValoresPagina lee_ajustes_empresa()
{
    const auto o = [](const char* clave) { return lee(kSeccionOpciones, u8(clave)); };
    return {
        { QStringLiteral("bdCampo27"), o_defecto(o("DecimalesTotalDocumento"), QStringLiteral("2")) },
        { QStringLiteral("bdCampo28"), o_defecto(o("DecimalesCantidadTicket"), QStringLiteral("0")) },
        { QStringLiteral("bdCampo300"), o_defecto(o("PrefSerieGenerales"), QStringLiteral("00")) },
        { QStringLiteral("bdCampo301"), o_defecto(o("PrefSerieGrandes"), QStringLiteral("01")) },
        { QStringLiteral("bdCampo302"), o_defecto(o("PrefSerieRectificativas"), QStringLiteral("02")) },
        { QStringLiteral("ChkLeyEsp"), casilla_cargada(ModoCasilla::UnoCero, o("ChkLeyEsp")) },
        { QStringLiteral("chkClienteLocal"), casilla_cargada(ModoCasilla::UnoCero, o("chkClienteLocal")) },
        { QStringLiteral("bdCampo49"), o_defecto(lee(kSeccionTPV, QStringLiteral("PropinaDefecto")), QStringLiteral("0")) },
    };
}

void guarda_ajustes_empresa(const LeeControl& valor, LoteAjustes& lote)
{
    const auto texto = [&](const char* control) { return valor(u8(control)).toString(); };
    lote.pon(kSeccionTPV, QStringLiteral("PropinaDefecto"), o_defecto(texto("bdCampo49"), QStringLiteral("0")));
    QList<QPair<QString, QString>> v {
        { QStringLiteral("DecimalesTotalDocumento"), o_defecto(texto("bdCampo27"), QStringLiteral("2")) },
        { QStringLiteral("DecimalesCantidadTicket"), o_defecto(texto("bdCampo28"), QStringLiteral("0")) },
        { QStringLiteral("PrefSerieGenerales"), o_defecto(texto("bdCampo300"), QStringLiteral("00")) },
        { QStringLiteral("PrefSerieGrandes"), o_defecto(texto("bdCampo301"), QStringLiteral("01")) },
        { QStringLiteral("PrefSerieRectificativas"), o_defecto(texto("bdCampo302"), QStringLiteral("02")) },
        { QStringLiteral("ChkLeyEsp"), casilla_guardada(ModoCasilla::UnoCero, valor(QStringLiteral("ChkLeyEsp")).toBool()) },
    };
    const bool local = valor(QStringLiteral("chkClienteLocal")).toBool();
    v.push_back({ QStringLiteral("chkClienteLocal"), casilla_guardada(ModoCasilla::UnoCero, local) });
    if (local) {
        // This terminal's own default customers.
        v.push_back({ QStringLiteral("Cliente Tickets"), QString::number(texto_a_long(texto("bdCampo21"))) });
        v.push_back({ QStringLiteral("Cliente Tarjeta"), QString::number(texto_a_long(texto("bdCampo25"))) });
    }
    for (const auto& [clave, t] : v)
        lote.pon(kSeccionOpciones, clave, t);
}

QString nombre_equipo() { return QHostInfo::localHostName(); }

ValoresPagina lee_cajones_autocobro(const QString& equipo)
{
    const auto o = [](const char* clave) { return lee(kSeccionOpciones, u8(clave)); };
    ValoresPagina v;
    // Set in this order, the last machine switched on stays the only one.
    v.push_back({ QStringLiteral("chkCashGuard"), o("ActivarCashGuard") == u"Si" });
    v.push_back({ QStringLiteral("chkCashKeeper"), o("ActivarCashKeeper") == u"Si" });
    v.push_back({ QStringLiteral("chkCashdro"), o("ActivarCashdro") == u"Si" });
    v.push_back({ QStringLiteral("ChkCierreCashDro"), o("ChkCierreCashDro") == u"Si" });
    v.push_back({ QStringLiteral("chkcashLogy"), o("ActivarCashLogy") == u"Si" });
    v.push_back({ QStringLiteral("chkcashBIP"), o("ActivarCashBIP") == u"Si" });
    for (const AjusteCajon& c : kCamposCajones)
        v.push_back({ u8(c.control), o_defecto(o(c.clave), defecto_cajon(c.mostrado, equipo)) });
    const QString modo = o("cierreCajaCashKeeper");
    // Empty or 1: by levels; any other number, or text that is none, by amount.
    const bool niveles = modo.isEmpty() || entero(modo) == 1;
    v.push_back({ QStringLiteral("CierreCKNiveles"), niveles });
    v.push_back({ QStringLiteral("cierreimporteCashKeeper"), o("cierreimporteCashKeeper") });
    return v;
}

void guarda_cajones_autocobro(const LeeControl& valor, const QString& equipo, LoteAjustes& lote)
{
    const auto marcada = [&](const char* control) {
        return casilla_guardada(ModoCasilla::SiNo, valor(u8(control)).toBool());
    };
    QList<QPair<QString, QString>> v {
        { QStringLiteral("ActivarCashGuard"), marcada("chkCashGuard") },
        { QStringLiteral("ActivarCashKeeper"), marcada("chkCashKeeper") },
        { QStringLiteral("ActivarCashdro"), marcada("chkCashdro") },
        { QStringLiteral("ChkCierreCashDro"), marcada("ChkCierreCashDro") },
        { QStringLiteral("ActivarCashBIP"), marcada("chkcashBIP") },
        { QStringLiteral("ActivarCashLogy"), marcada("chkcashLogy") },
    };
    for (const AjusteCajon& c : kCamposCajones)
        v.push_back({ u8(c.clave), o_defecto(valor(u8(c.control)).toString(), defecto_cajon(c.guardado, equipo)) });
    v.push_back({ QStringLiteral("cierreCajaCashKeeper"),
        valor(QStringLiteral("CierreCKNiveles")).toBool() ? QStringLiteral("1") : QStringLiteral("2") });
    v.push_back({ QStringLiteral("cierreimporteCashKeeper"), valor(QStringLiteral("bdCampo24")).toString() });
    for (const auto& [clave, t] : v)
        lote.pon(kSeccionOpciones, clave, t);
}

std::optional<DatosEmpresaOpciones> lee_datos_empresa(db::Database& base)
{
    auto rs = base.openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
    if (rs->eof())
        return std::nullopt;
    rs->moveFirst();
    const auto v = [&](const char* c) { return rs->value(u8(c)); };
    DatosEmpresaOpciones d;
    d.decimales_pesetas = v("Decimales Pesetas").toInt();
    d.decimales_euros = v("Decimales Euros").toInt();
    d.decimales_cantidades = v("Decimales Cantidades").toInt();
    d.decimales_descuento = v("Decimales Descuento").toInt();
    d.moneda_principal = v("Moneda Principal").toInt();
    d.dual = v("Dual").toBool();
    d.avisar_riesgo = v("Avisar Riesgo").toBool();
    d.actualizar_pvp = v("Actualizar PVP").toBool();
    d.contraseña = v("Contraseña").toString();
    d.carpeta_imagenes = v("Carpeta Imagenes").toString();
    d.cliente_tickets = v("Cliente Tickets").toInt();
    d.cliente_tarjeta = v("Cliente Tarjeta").toInt();
    d.caja_recibos = v("Caja Recibos").toInt();
    d.caja_pagos = v("Caja Pagos").toInt();
    d.estado = v("Estado").toString();
    const auto limite = [&](const char* c) -> std::optional<int32_t> {
        const QVariant x = v(c);
        if (x.isNull() || x.toString().trimmed().isEmpty())
            return std::nullopt;
        return x.toInt();
    };
    d.importe_minimo_fac_simpl = limite("Importe minimo Fac Simpl");
    d.importe_minimo_fac = limite("Importe minimo Fac");
    rs->close();
    return d;
}

QString texto_limite_factura(const std::optional<int32_t>& guardado, int32_t euros, int moneda)
{
    return QString::number(guardado ? *guardado : limite_factura_en_moneda(euros, moneda));
}

std::optional<int32_t> limite_factura_tecleado(
    const QString& texto, const std::optional<int32_t>& guardado, int32_t euros, int moneda)
{
    if (!guardado && texto.trimmed() == texto_limite_factura(std::nullopt, euros, moneda))
        return std::nullopt;
    return texto_a_long(texto);
}

QString limite_factura_otra_moneda(const QString& texto, int32_t euros, int antes, int despues)
{
    if (antes == despues || texto.trimmed() != texto_limite_factura(std::nullopt, euros, antes))
        return texto;
    return texto_limite_factura(std::nullopt, euros, despues);
}

void guarda_datos_empresa(db::Database& base, const DatosEmpresaOpciones& d, bool columnas_cliente)
{
    db::Transaction t(base);
    auto rs = base.openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
    if (rs->eof())
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    rs->moveFirst();
    rs->edit();
    const auto pon = [&](const char* c, const QVariant& valor) { rs->setValue(u8(c), valor); };
    pon("Decimales Pesetas", d.decimales_pesetas);
    pon("Decimales Euros", d.decimales_euros);
    pon("Decimales Cantidades", d.decimales_cantidades);
    pon("Decimales Descuento", d.decimales_descuento);
    pon("Moneda Principal", d.moneda_principal);
    pon("Dual", d.dual);
    pon("Avisar Riesgo", d.avisar_riesgo);
    pon("Actualizar PVP", d.actualizar_pvp);
    pon("Contraseña", d.contraseña);
    pon("Carpeta Imagenes", d.carpeta_imagenes);
    if (columnas_cliente) {
        pon("Cliente Tickets", d.cliente_tickets);
        pon("Cliente Tarjeta", d.cliente_tarjeta);
    }
    pon("Caja Recibos", d.caja_recibos);
    pon("Caja Pagos", d.caja_pagos);
    pon("Estado", d.estado);
    const auto limite = [](const std::optional<int32_t>& x) { return x ? QVariant(*x) : QVariant(); };
    pon("Importe minimo Fac Simpl", limite(d.importe_minimo_fac_simpl));
    pon("Importe minimo Fac", limite(d.importe_minimo_fac));
    rs->update();
    rs->close();
    t.commit();
}

QString contraseña_guardada(const QString& tecleada) { return tecleada.isEmpty() ? QString() : hashPassword(tecleada); }

QString valida_opciones(const LeeControl& valor)
{
    const QString copias = valor(QStringLiteral("txtNumeroCopias")).toString();
    if (!copias.isEmpty()) {
        const auto n = entero(copias);
        if (!n || *n < 0 || *n > 32767)
            return QStringLiteral(
                "El número de copias de seguridad debe ser un número entero entre 0 y 32767.");
    }
    const QString ratio = valor(QStringLiteral("bdCampo11")).toString();
    if (!ratio.isEmpty()) {
        double r = 0;
        bool leido = true;
        try {
            r = texto_a_double(ratio);
        } catch (const std::exception&) {
            leido = false;
        }
        if (!leido || !(r > 0))
            return u8("La relación entre monedas debe ser un número mayor que 0.");
    }
    const struct {
        const char* control;
        const char* nombre;
    } importes[] = { { "bdCampo200", "El importe mínimo para facturas simplificadas con cliente" },
        { "bdCampo0", "El importe mínimo para facturas" } };
    for (const auto& i : importes) {
        const QString texto = valor(u8(i.control)).toString();
        if (texto.isEmpty())
            continue;
        const auto n = entero(texto);
        if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
            return u8(i.nombre) + u8(" debe ser un número entero.");
    }
    return {};
}

QStringList casillas_de_configuracion(const QString& fichero)
{
    static const char* const kClaves[] = { "chkNIF", "chkDC", "chkProvincia", "chkCabecera", "chkRefProveedor",
        "chkFinalizar", "chkContinuar", "chkSeleccionEmpresa", "chkNoAcumularCantidades", "chkAlfabetico",
        "chkCambio", "chkcambiogrande", "chkStock", "chkImporteEntrega", "chkTerminarAutomatico",
        "chkMensajesAplazados", "chkAñadirAplazados", "chkNoEliminarLineas", "chkNoModificarPrecio",
        "chkTecladoTactil", "chkModificarFacturas", "chkMostrarAgenda", "chkAbrir" };
    QStringList marcar;
    for (const char* clave : kClaves)
        if (lee_valor_ini(fichero, QStringLiteral("General"), u8(clave)) == u"SI")
            marcar << u8(clave);
    return marcar;
}

QList<QPair<QString, int>> categorias_opciones()
{
    QList<QPair<QString, int>> c {
        { QStringLiteral("General"), 0 },
        { u8("Región / País"), 1 },
        { QStringLiteral("Empresa"), 2 },
        { QStringLiteral("Impresoras  de Tickets"), 3 },
        { u8("Cajón Portamonedas"), 5 },
        { u8("Cajón Autocobro"), 6 },
        { QStringLiteral("Visor"), 7 },
        { QStringLiteral("TPV Tactil"), 10 },
        { QStringLiteral("Bascula"), 11 },
        { QStringLiteral("Configuracion"), 12 },
    };
    if (lee(kSeccionOpciones, QStringLiteral("Tesoro")) == u"1")
        c.push_back({ QStringLiteral("Calendario"), 14 });
    return c;
}

} // namespace vq::opciones
