/*
 * Opens company files and keeps the shared record behind estado() in step with them.
 * inicializa_programa sets the starting values; abre_empresa_inicial then takes the last company
 * or the chooser, and abre_empresa_con_contraseña loads the options, asks for the password and
 * goes back to the previous company if it is refused. The file name in the state must be set
 * before the options are loaded or reloaded or the password is asked, since those functions read
 * it from there. The rest finds, names, lists, retires and walks company files, and shows the
 * day's agenda.
 */
#include "core/empresa.h"

#include "core/basedatos2.h"
#include "core/registroclaves.h"

#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "core/actualizador.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "core/menusempresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QVariant>

namespace vq {

namespace {
    // The person's request for the company chooser at the next start.
    const QString kElegirAlIniciar = QStringLiteral("SeleccionAlIniciar");
} // namespace


namespace {
    const QString kOpciones = QStringLiteral("Opciones");
    const QString kOpcionesTpv = QStringLiteral("OpcionesTPV");
    const QString kDatosEmpresa = QStringLiteral("Datos Empresa");

    // QDir::filePath gives an absolute name back unchanged, so only a relative one is placed under
    // the program's folder.
    QString ruta_empresa(const QString& fichero) { return QDir(ruta_aplicacion()).filePath(fichero); }

    // The company file opened for reading only: nothing the opening does can
    // change it.
    std::shared_ptr<db::Database> abre_fichero_lectura(const QString& fichero)
    {
        bool exclusivo = false;
        return abrir_base_datos(ruta_empresa(fichero), exclusivo, true, QString());
    }

    // Declared as not returning, so a caller can test for a missing object, call this and go on
    // using the object without an else branch.
    [[noreturn]] void sin_registro()
    {
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    }

    // Accepts a recordset that was not opened: reading a column then ends in the VqError of
    // sin_registro and not in a null pointer access.
    QVariant columna(const std::unique_ptr<db::Recordset>& rs, const QString& nombre)
    {
        if (!rs)
            sin_registro();
        return rs->value(nombre);
    }

    bool es_nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }
    // Only a text can count as empty here. A stored number 0 is a value, so an invoice limit of 0
    // is kept and does not fall back to the default limit.
    bool nulo_o_vacio(const QVariant& v)
    {
        return es_nulo(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    }

    // A text column assigned to a text variable: Null is an error.
    QString texto(const QVariant& v)
    {
        // The throw comes before the caller's assignment, so the field of the state keeps the
        // value it had.
        if (es_nulo(v))
            throw VqError(vb::kInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        return v.toString();
    }

    // Identity texts: "" when Null or empty.
    QString texto_o_vacio(const QVariant& v) { return es_nulo(v) ? QString() : v.toString(); }

    // Yes/No columns: true only when the column is true.
    bool verdadero(const QVariant& v) { return !es_nulo(v) && v.toBool(); }

    QString ajuste(const QString& clave) { return settings().get(kOpciones, clave); }

    // The three settings read just before "Moneda Principal".
    void lee_ajustes_decimales()
    {
        // An unset setting becomes 5 copies, 2 decimals for totals and 0 for ticket quantities.
        // recarga_opciones_empresa repeats these three defaults in its own code, so a change to
        // one belongs in both places.
        auto& e = estado();
        paso([&] {
            const QString t = ajuste(QStringLiteral("num_copias_automaticas"));
            e.NumCopiasAutomaticas = t.isEmpty() ? 5 : vb::cint(t);
        });
        paso([&] {
            const QString t = ajuste(QStringLiteral("DecimalesTotalDocumento"));
            e.DecimalesTotal = t.isEmpty() ? 2 : vb::cbyte(t);
        });
        paso([&] {
            const QString t = ajuste(QStringLiteral("DecimalesCantidadTicket"));
            e.DecimalesCantTicket = t.isEmpty() ? 0 : vb::cbyte(t);
        });
    }

    void titulo_empresa(const QString& nombre) { pon_titulo_principal(kAppTitle + QStringLiteral(". Empresa: ") + nombre); }

    void cierra(std::unique_ptr<db::Recordset>& rs, std::shared_ptr<db::Database>& base)
    {
        // The recordset is closed before the database it reads from. Either may be missing,
        // because callers also come here after an opening that failed half way.
        cerrar_recordset(rs);
        if (base) {
            // An error while closing the database is dropped: abre_empresa calls this from its
            // catch block, where a second exception would take the place of the one being passed
            // on.
            try {
                base->close();
            } catch (const std::exception&) {
            }
            base.reset();
        }
    }
} // namespace

void pon_titulo_principal(const QString& titulo)
{
    // Does nothing while there is no main window. Setting the title by property name means no
    // window class has to be known here.
    if (QObject* w = estado().FormularioPrincipal)
        w->setProperty("windowTitle", titulo);
}

QString nombre_programa()
{
    const QString n = settings().get(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"));
    return n.isEmpty() ? QStringLiteral("Morvel") : n;
}

// Must run before abre_empresa_inicial, which opens nothing unless SinEmpresaElegida has been set
// here. The currency, ratio and decimal values are only starting ones, which abre_empresa replaces
// with those of the company and the settings.
void inicializa_programa(QObject* ventana_principal)
{
    auto& e = estado();

    paso([&] {
        e.ListaFuentes = services().fontFamilies();
    });

    // Settings of the older product: every named key that is still empty
    // here takes the older value; nothing set is overwritten.
    paso([&] {
        SettingsStore& s = settings();
        cQueryReg reg;
        const QString anterior = QStringLiteral("HKEY_CURRENT_USER\\") + kClaveAjustes + u'\\' + kAplicacionAnterior;
        QStringList valores;
        // This reading only tells whether the older key can be read. The values found directly
        // under it are not copied, and the list is filled again for each section.
        if (!s.hasApp(kAplicacionAnterior) || !reg.EnumValues(valores, anterior))
            return;
        QStringList secciones;
        reg.EnumKeys(secciones, anterior);
        // Entry 0 is passed over, so the first section copied is secciones[1]; a list with one
        // entry or none copies nothing.
        for (qsizetype i = 1; i < secciones.size(); ++i) {
            const QString& seccion = secciones[i];
            reg.EnumValues(valores, anterior + u'\\' + seccion);
            // Names and values alternate from index 3 on: 3 and 4 are the first pair, 5 and 6 the
            // second. The j + 1 in the condition leaves out a last name that has no value after
            // it.
            for (qsizetype j = 3; j + 1 < valores.size(); j += 2) {
                const QString& clave = valores[j];
                if (clave.isEmpty())
                    continue;
                // Testing the present value makes the copy repeatable: a setting carried over at
                // one start is no longer empty at the next, so what the person changes later
                // survives.
                if (s.get(kAppTitle, seccion, clave, QString()).isEmpty())
                    s.save(kAppTitle, seccion, clave, valores[j + 1]);
            }
        }
    });

    paso([&] {
        // A null argument leaves the window already held in the state.
        if (ventana_principal)
            e.FormularioPrincipal = ventana_principal;
    });
    paso([&] { e.CarpetaTrabajo = QDir::currentPath(); });
    e.ManejadorImpresora = 0;
    e.CobroPendienteActivo = true;
    e.RelacionMonedas = 166.386;
    e.DecimalesTotal = 2;
    e.DecimalesCantTicket = 0;
    e.SinEmpresaElegida = true;
    e.TpvAbierto = false;
    paso([&] {
        const QString modo = ajuste(QStringLiteral("ModoB"));
        // An unset ModoB counts as "Si". The comparison minds case, so "SI" turns the mode off
        // like any other text.
        e.ModoB = modo == u"Si" || modo.isEmpty();
    });

    // The separators "," and "." inside the program; the machine's own
    // regional settings are never changed. Our conversions always use them,
    // so only the program's default locale is set here.
    paso([&] {
        if (ajuste(QStringLiteral("NoConfiguracionRegional")) != u"Si")
            QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    });

    paso([&] { muestra_menus_notas(); });

    e.MonedaDual = true;
    e.DecimalesPesetas = 0;
    e.DecimalesEuros = 2;
    e.DecimalesCantidades = 2;
    e.DecimalesDescuento = 2;
    e.CierreConsultado = -1;
}

// Loads the company named in estado().FicheroEmpresa into the state. It works on a connection of
// its own, opened for reading and closed on both the normal and the failing way out; the one in
// BaseDatosEmpresa is neither used nor set. The tax table is read after the options, through the
// same connection.
void abre_empresa()
{
    auto& e = estado();
    std::shared_ptr<db::Database> base;
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<db::Recordset> iva;

    try {
        paso([&] { base = abre_fichero_lectura(e.FicheroEmpresa); });
        paso([&] {
            if (!base)
                sin_registro();
            rs = base->openRecordset(kDatosEmpresa, db::RecordsetType::Table);
            rs->moveFirst();
        });
        auto col = [&](const char* nombre) { return columna(rs, QString::fromUtf8(nombre)); };

        paso([&] { e.MonedaDual = verdadero(col("Dual")); });
        paso([&] { e.AvisarRiesgo = verdadero(col("Avisar Riesgo")); });
        paso([&] { e.ActualizarPvp = verdadero(col("Actualizar PVP")); });
        paso([&] { e.ClienteTickets = vb::clng(col("Cliente Tickets")); });
        paso([&] { e.ClienteTarjeta = vb::clng(col("Cliente Tarjeta")); });
        paso([&] { e.CajaRecibos = vb::clng(col("Caja Recibos")); });
        paso([&] { e.CajaPagos = vb::clng(col("Caja Pagos")); });
        paso([&] { e.EstadoEmpresa = texto(col("Estado")); });
        paso([&] { e.CarpetaImagenes = texto(col("Carpeta Imagenes")); });
        paso([&] { e.DecimalesPesetas = vb::cbyte(col("Decimales Pesetas")); });
        paso([&] { e.DecimalesEuros = vb::cbyte(col("Decimales Euros")); });
        paso([&] { e.DecimalesCantidades = vb::cbyte(col("Decimales Cantidades")); });
        paso([&] { e.DecimalesDescuento = vb::cbyte(col("Decimales Descuento")); });
        paso([&] { e.NombreComercialEmpresa = texto_o_vacio(col("Nombre")); });
        paso([&] { e.RazonSocialEmpresa = texto_o_vacio(col("Razon Social")); });
        paso([&] { e.DomicilioEmpresa = texto(col("Domicilio")); });
        paso([&] { e.ProvinciaEmpresa = texto(col("Provincia")); });
        paso([&] { e.TelefonoEmpresa = texto(col("Telefono 1")); });
        paso([&] { e.NifEmpresa = texto(col("NIF")); });
        paso([&] { e.CorreoEmpresa = texto(col("E-Mail")); });
        paso([&] { e.RegistroMercantilEmpresa = texto(col("Registro Mercantil")); });
        lee_ajustes_decimales();
        paso([&] { e.MonedaPrincipal = vb::cint(col("Moneda Principal")); });

        // A first title only: once the password is accepted, abre_empresa_con_contraseña replaces
        // it with the one that also names the user.
        paso([&] { titulo_empresa(texto_o_vacio(col("Nombre"))); });

        // Without the setting the ratio stays as it is in the state, which is 166.386 after
        // inicializa_programa unless an earlier reading replaced it.
        paso([&] {
            const QString relacion = ajuste(QStringLiteral("RelacionPrincipalSecundaria"));
            if (!relacion.isEmpty())
                e.RelacionMonedas = texto_a_single(relacion);
        });
        // The limits are amounts of the main currency, read once it and the
        // ratio are known: an unset one is its default in that currency.
        paso([&] {
            const QVariant v = col("Importe minimo Fac Simpl");
            e.ImporteMinimoFacSimpl = nulo_o_vacio(v)
                ? limite_factura_en_moneda(kLimiteFacturaSimplificadaEuros, e.MonedaPrincipal)
                : vb::clng(v);
        });
        paso([&] {
            const QVariant v = col("Importe minimo Fac");
            e.ImporteMinimoFactura
                = nulo_o_vacio(v) ? limite_factura_en_moneda(kLimiteFacturaEuros, e.MonedaPrincipal) : vb::clng(v);
        });

        // The slot of a tax row depends on its position, so the table's first index is chosen to
        // fix the order. A table with no index is read in whatever order the database gives.
        paso([&] {
            if (!base)
                sin_registro();
            const QString tabla = QStringLiteral("Tipos de Impuestos");
            const db::TableDef def = base->tableDef(tabla);
            iva = base->openRecordset(tabla, db::RecordsetType::Table);
            if (!def.indexes.isEmpty())
                iva->setIndex(def.indexes.first().name);
        });

        // Rates for a company with fewer than four tax rows. The loop further down replaces only
        // the slots it finds rows for: with two rows, slots 3 and 2 take the table's rates while
        // slot 1 stays at 4 and slot 4 at 18.
        e.PorcentajeIva[3] = 21;
        e.PorcentajeRe[3] = 0;
        e.PorcentajeIva[2] = 10;
        e.PorcentajeRe[2] = 0;
        e.PorcentajeIva[1] = 4;
        e.PorcentajeRe[1] = 0;
        e.PorcentajeIva[4] = 18;
        e.PorcentajeRe[4] = 0;

        // Rows in index order fill slots 3, 2, 1 and 4.
        paso([&] {
            if (!iva)
                sin_registro();
            if (iva->eof())
                return;
            iva->moveFirst();
            // The end is tested before each row, as the table may hold fewer than four; a fifth
            // row and those after it are not read.
            for (int fila = 0; fila < 4; ++fila) {
                if (iva->eof())
                    break;
                const int slot = hueco_tipo_impuesto(fila);
                e.PorcentajeIva[size_t(slot)] = vb::cdbl(iva->value(QStringLiteral("IVA")));
                e.PorcentajeRe[size_t(slot)] = vb::cdbl(iva->value(QStringLiteral("Recargo")));
                iva->moveNext();
            }
        });
        // Slot 0 is set last and reads as 0 percent whatever the table holds. It is also the slot
        // hueco_tipo_impuesto gives for a row out of range.
        e.PorcentajeIva[0] = 0;
        e.PorcentajeRe[0] = 0;
    } catch (...) {
        // The tax recordset goes first because cierra closes the database that both recordsets
        // were opened from. The bare throw then hands the caller the original exception.
        cerrar_recordset(iva);
        cierra(rs, base);
        throw;
    }
    cerrar_recordset(iva);
    cierra(rs, base);
}

// Converts a limit only when the main currency is number 1, the peseta; any other number gives the
// euros back untouched. With the ratio 166.386, 1000 euros become 166386 pesetas. raw() counts in
// fractions of a unit, so dividing by Currency::Scale brings it to whole pesetas. It reads the
// ratio from the state, which must be loaded before.
int32_t limite_factura_en_moneda(int32_t euros, int moneda_principal)
{
    if (moneda_principal != 1)
        return euros;
    // Euros into whole pesetas, multiplied once and rounded once; without a
    // ratio the fixed one of the peseta.
    const double relacion = estado().RelacionMonedas > 0 ? estado().RelacionMonedas : 166.386;
    return int32_t(convierte_con_relacion(Currency::fromInt(euros), false, 0, relacion).raw() / Currency::Scale);
}

// Row 0 goes to slot 3, row 1 to slot 2, row 2 to slot 1 and row 3 to slot 4. Any other row,
// negative ones included, gives 0, so the result can always index the rate arrays.
int hueco_tipo_impuesto(int fila)
{
    static constexpr int kHuecos[4] = { 3, 2, 1, 4 };
    return fila >= 0 && fila < 4 ? kHuecos[fila] : 0;
}

// User and company come from the state, so EmpresaAnyoNombre has to be up to date before the title
// is built.
QString titulo_principal_empresa()
{
    const auto& e = estado();
    return nombre_programa() + QStringLiteral(" Quorvanta") + QStringLiteral(". Usuario: ") + e.UsuarioActual
        + QStringLiteral(". Empresa: ") + e.EmpresaAnyoNombre;
}

// Reads the options again for a company already loaded. The reading is a single block: the first
// error is shown and ends it, fields assigned before it keep their new values and later ones their
// old. The tax rates, the address data and the currency ratio are not read again.
void recarga_opciones_empresa()
{
    auto& e = estado();
    std::shared_ptr<db::Database> base;
    std::unique_ptr<db::Recordset> rs;
    try {
        base = abre_fichero_lectura(e.FicheroEmpresa);
        rs = base->openRecordset(kDatosEmpresa, db::RecordsetType::Table);
        rs->moveFirst();
        auto col = [&](const char* nombre) { return columna(rs, QString::fromUtf8(nombre)); };

        // A column left Null (a company made before the column had a value,
        // or by a program that wrote none) reads as the option's initial
        // value, so that saving the company record never fails on it.
        const auto entero = [&](const char* nombre, int32_t inicial) {
            const QVariant v = col(nombre);
            return es_nulo(v) ? inicial : vb::clng(v);
        };
        const auto decimales = [&](const char* nombre, uint8_t inicial) {
            const QVariant v = col(nombre);
            return es_nulo(v) ? inicial : vb::cbyte(v);
        };

        e.MonedaDual = verdadero(col("Dual"));
        e.AvisarRiesgo = verdadero(col("Avisar Riesgo"));
        e.ActualizarPvp = verdadero(col("Actualizar PVP"));
        // With chkClienteLocal at "1" the two default customers come from the program's settings
        // and the columns of the company record are ignored.
        if (ajuste(QStringLiteral("chkClienteLocal")) != u"1") {
            e.ClienteTickets = entero("Cliente Tickets", 0);
            e.ClienteTarjeta = entero("Cliente Tarjeta", 0);
        } else {
            e.ClienteTickets = vb::clng(ajuste(QStringLiteral("Cliente Tickets")));
            e.ClienteTarjeta = vb::clng(ajuste(QStringLiteral("Cliente Tarjeta")));
        }
        e.CajaRecibos = entero("Caja Recibos", 0);
        e.CajaPagos = entero("Caja Pagos", 0);
        e.EstadoEmpresa = texto_o_vacio(col("Estado"));
        e.CarpetaImagenes = texto_o_vacio(col("Carpeta Imagenes"));
        e.DecimalesPesetas = decimales("Decimales Pesetas", 0);
        e.DecimalesEuros = decimales("Decimales Euros", 2);
        e.DecimalesCantidades = decimales("Decimales Cantidades", 2);
        e.DecimalesDescuento = decimales("Decimales Descuento", 2);
        const QString nombre = texto_o_vacio(col("Nombre"));
        const QString codigo = formatea_valor(col("Codigo"));

        const QString copias = ajuste(QStringLiteral("num_copias_automaticas"));
        e.NumCopiasAutomaticas = copias.isEmpty() ? 5 : vb::cint(copias);
        const QString total = ajuste(QStringLiteral("DecimalesTotalDocumento"));
        e.DecimalesTotal = total.isEmpty() ? 2 : vb::cbyte(total);
        const QString cant = ajuste(QStringLiteral("DecimalesCantidadTicket"));
        e.DecimalesCantTicket = cant.isEmpty() ? 0 : vb::cbyte(cant);
        const QVariant moneda = col("Moneda Principal");
        e.MonedaPrincipal = es_nulo(moneda) ? int16_t(0) : vb::cint(moneda);
        // The invoice limits the options just stored take effect at once, in
        // the main currency just read.
        for (const auto& [columna_limite, euros, limite] :
            { std::tuple { "Importe minimo Fac Simpl", kLimiteFacturaSimplificadaEuros, &e.ImporteMinimoFacSimpl },
                std::tuple { "Importe minimo Fac", kLimiteFacturaEuros, &e.ImporteMinimoFactura } }) {
            // A company file that lacks the column leaves that limit as it was in the state, and
            // the loop goes on with the other one.
            if (!base->fieldExists(kDatosEmpresa, QString::fromUtf8(columna_limite)))
                continue;
            const QVariant v = col(columna_limite);
            *limite = nulo_o_vacio(v) ? limite_factura_en_moneda(euros, e.MonedaPrincipal) : vb::clng(v);
        }

        // The title as the start builds it, with the code and name just
        // read from the record.
        if (!e.FicheroEmpresa.isEmpty() && !e.EmpresaAnyoNombre.isEmpty()) {
            // NombreEmpresa holds the company's code, here as in abre_empresa_con_contraseña;
            // EmpresaAnyoNombre holds both parts, so code 7 and name Demo give "7 - Demo".
            e.NombreEmpresa = codigo;
            e.EmpresaAnyoNombre = codigo + QStringLiteral(" - ") + formatea_valor(col("Nombre"));
            pon_titulo_principal(titulo_principal_empresa());
        } else {
            titulo_empresa(nombre);
        }
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    cierra(rs, base);
}

// Asks for the password of the company named in the state, which must already be the one being
// opened. A company with no stored password is accepted without a question, which is why resultado
// starts as true.
bool pide_contraseña_empresa()
{
    const auto& e = estado();
    bool resultado = true;
    std::shared_ptr<db::Database> base;
    std::unique_ptr<db::Recordset> rs;
    try {
        base = abre_fichero_lectura(e.FicheroEmpresa);
        rs = base->openRecordset(kDatosEmpresa, db::RecordsetType::Table);
        rs->moveFirst();
        const QVariant guardada = rs->value(QStringLiteral("Contraseña"));
        if (!nulo_o_vacio(guardada)) {
            const QString pregunta = QStringLiteral("Introduzca la contraseña para la empresa ") + u'\n'
                + formatea_valor(rs->value(QStringLiteral("Codigo"))) + QStringLiteral(" - ")
                + formatea_valor(rs->value(QStringLiteral("Nombre")));
            // A dismissed box counts as an empty answer and goes through the same check as a typed
            // one.
            const QString respuesta = services().passwordBox(pregunta, kAppTitle).value_or(QString());
            resultado = verifyPassword(guardada.toString(), respuesta);
        }
    } catch (const std::exception& ex) {
        muestra_error(ex);
        // resultado is still true if the reading fails before the check, so it has to be turned
        // into a refusal here.
        resultado = false;
    }
    cierra(rs, base);
    return resultado;
}

// Makes a company the current one, or goes back to the one before. A refused password gives false
// after a message, while a file whose code and name cannot be read ends in an exception, so
// callers have two kinds of failure to expect.
bool abre_empresa_con_contraseña(const QString& fichero, const QString& titulo)
{
    auto& e = estado();
    const QString fichero_anterior = e.FicheroEmpresa;
    const QString nombre_anterior = e.NombreEmpresa;
    const QString anyo_nombre_anterior = e.EmpresaAnyoNombre;

    // Changed before the password is known, because abre_empresa and pide_contraseña_empresa have
    // no parameter for the file and take it from the state.
    e.FicheroEmpresa = fichero;
    try {
        e.NombreEmpresa = dime_datos_empresa_fichero(fichero, false, 1);
        e.EmpresaAnyoNombre = e.NombreEmpresa + QStringLiteral(" - ") + dime_datos_empresa_fichero(fichero, false, 2);
    } catch (...) {
        // A file that cannot be read as a company file is refused before
        // anything of it is taken: the open company stays the current one.
        e.FicheroEmpresa = fichero_anterior;
        e.NombreEmpresa = nombre_anterior;
        e.EmpresaAnyoNombre = anyo_nombre_anterior;
        throw;
    }
    abre_empresa();
    services().processEvents();

    if (!pide_contraseña_empresa()) {
        msgBox(QStringLiteral("Contraseña de empresa incorrecta."), MsgIcon::Information, MsgButtons::Ok, titulo);
        e.FicheroEmpresa = fichero_anterior;
        e.NombreEmpresa = nombre_anterior;
        e.EmpresaAnyoNombre = anyo_nombre_anterior;
        // Restoring the three texts is not enough: abre_empresa has already replaced the options,
        // tax rates and title with those of the refused company, so the previous one is loaded
        // again.
        if (!fichero_anterior.isEmpty()) {
            abre_empresa();
            services().processEvents();
        }
        return false;
    }

    // The connection of the company left behind goes with it: nothing is
    // read or written in that file under the new company's name.
    if (fichero.compare(fichero_anterior, Qt::CaseInsensitive) != 0)
        paso([] { cierra_conexiones_empresa(); });

    // Only a company whose password was accepted is changed on disk.
    paso([] { ejecuta_actualizador(); });

    // Saved only after acceptance, so that a refused company does not become the one
    // abre_empresa_inicial opens at the next start.
    settings().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), fichero);
    pon_titulo_principal(titulo_principal_empresa());
    if (settings().get(kOpcionesTpv, QStringLiteral("MostrarAgendaInicio")) == u"Si") {
        chequea_agenda_dia();
        services().processEvents();
    }
    services().setBusy(false);
    return true;
}

// The request serves for one start: abre_empresa_inicial removes it as soon as it has read it.
// Passing false withdraws a request not yet used.
void pide_selector_al_iniciar(bool pedir)
{
    if (pedir)
        settings().save(QStringLiteral("Empresa"), kElegirAlIniciar, QStringLiteral("1"));
    else
        settings().remove(kAppTitle, QStringLiteral("Empresa"), kElegirAlIniciar);
}

// Opens the first company of the session and tells whether there is one. It does nothing when a
// file is already current, or when SinEmpresaElegida is off. From setBusy(true) on, each return
// has to switch the busy state off again first.
bool abre_empresa_inicial(const QString& linea_ordenes, const std::function<void()>& muestra_selector)
{
    auto& e = estado();
    if (!e.FicheroEmpresa.isEmpty())
        return true;
    if (!e.SinEmpresaElegida)
        return false;

    paso([] { oculta_menus_empresa(); });
    services().setBusy(true);

    const QString linea = linea_ordenes.toUpper();
    // The whole command line must equal one of these words, in any case: "pda" matches, but "PDA
    // 1" does not. A match leaves without opening a company or showing the chooser.
    for (const char* modo : { "PDA", "IPAQ", "DOLPHIN", "640X480", "PDA640" }) {
        if (linea == QLatin1String(modo)) {
            services().setBusy(false);
            return false;
        }
    }

    const QString ultima = settings().get(QStringLiteral("Empresa"), QStringLiteral("ultima"));
    const bool pedido = settings().get(QStringLiteral("Empresa"), kElegirAlIniciar) == u"1";
    if (pedido)
        settings().remove(kAppTitle, QStringLiteral("Empresa"), kElegirAlIniciar);
    // The chooser comes up on request, when the setting is exactly "No", or when the last company
    // is unset, has a name of another form or is no longer in storage. A setting that was never
    // stored does not bring it up by itself.
    const bool elegir = pedido || settings().get(kOpcionesTpv, QStringLiteral("NoMostrarSeleccionEmpresa")) == u"No"
        || ultima.isEmpty() || !es_fichero_empresa(ultima) || !db::storageExists(ruta_empresa(ultima));
    if (elegir) {
        if (muestra_selector)
            muestra_selector();
        services().setBusy(false);
        // The chooser returns nothing, so the file name in the state tells whether a company was
        // opened.
        return !e.FicheroEmpresa.isEmpty();
    }

    QString titulo;
    if (e.FormularioPrincipal)
        titulo = e.FormularioPrincipal->property("windowTitle").toString();
    const bool abierta = abre_empresa_con_contraseña(ultima, titulo);
    services().setBusy(false);
    return abierta && !e.FicheroEmpresa.isEmpty();
}

// The number is padded to two digits, so 7 looks for 07.MDB. The search is made in the current
// folder, not in ruta_aplicacion().
bool existe_fichero_empresa(double numero)
{
    try {
        const QString nombre = vb::format(numero, QStringLiteral("00")) + QStringLiteral(".MDB");
        return db::storageExists(QDir::current().filePath(nombre));
    } catch (const std::exception&) {
        // A failed check counts as "does not exist" only while CapturaErrores is on; otherwise the
        // caller gets the exception.
        if (!estado().CapturaErrores)
            throw;
        return false;
    }
}

QString primer_fichero_empresa_libre()
{
    // Numbers are tried upwards, so a gap is used before the end of the series: with 01.MDB and
    // 03.MDB present, the answer is 2.
    for (int n = 1; n <= 99; ++n) {
        if (!existe_fichero_empresa(n))
            return formatea_valor(n);
    }
    return QStringLiteral("1");
}

// Builds the text from a database the caller has already opened and leaves it open. Code 7 and
// name Demo in 07.MDB give "7 - Demo (07.MDB)"; with no company record only "(07.MDB)" is left.
QString datos_empresa_abierta(db::Database& base, const QString& fichero)
{
    const QString etiqueta = u'(' + fichero + u')';
    auto rs = base.openRecordset(
        QStringLiteral("SELECT TOP 1 M.[Codigo], M.[Nombre] FROM [Datos Empresa] AS M"), db::RecordsetType::Snapshot);
    if (rs->eof())
        return etiqueta;
    return formatea_valor(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1)) + u' ' + etiqueta;
}

// Gives the code (parte 1), the name (2), the year (3) or, for any other number, all but the year
// in one text. With a_traves_in the origin is a clause such as "IN 07.MDB" and the open company's
// database reads the file; otherwise the origin is the file name itself. An empty origin gives an
// empty text.
QString dime_datos_empresa_fichero(const QString& origen_texto, bool a_traves_in, int parte)
{
    if (origen_texto.isEmpty())
        return QString();
    QString origen = origen_texto;
    // The file name is taken as what follows the last space, so spaces at the end must go first:
    // with "IN 07.MDB " the last word would otherwise be empty.
    while (origen.endsWith(u' '))
        origen.chop(1);

    const QString etiqueta
        = u'(' + (a_traves_in ? origen.mid(origen.lastIndexOf(u' ') + 1) : origen) + u')';
    const QString consulta
        = QStringLiteral("SELECT TOP 1 ") + QStringLiteral("M.[Codigo], M.[Nombre], M.[Año] ")
        + QStringLiteral("FROM [Datos Empresa] AS M ");

    auto responde = [&](db::Recordset& rs) -> QString {
        // A file without a company record answers with its label whatever part was asked for, so a
        // caller wanting the code can receive "(07.MDB)".
        if (rs.eof())
            return etiqueta;
        switch (parte) {
        case 1:
            return formatea_valor(rs.value(0));
        case 2:
            return formatea_valor(rs.value(1));
        case 3:
            return formatea_valor(rs.value(2));
        default:
            return formatea_valor(rs.value(0)) + QStringLiteral(" - ") + formatea_valor(rs.value(1)) + u' ' + etiqueta;
        }
    };

    if (!a_traves_in) {
        // The file is read through a connection of its own, closed again:
        // the open company's connection, which every window works through,
        // stays as it is. A failure is tried once more before it goes to
        // the caller.
        auto intento = [&]() -> QString {
            auto base = abrir_base_datos(ruta_empresa(origen), true);
            auto rs = base->openRecordset(consulta, db::RecordsetType::Snapshot);
            const QString r = responde(*rs);
            rs->close();
            base->close();
            return r;
        };
        try {
            return intento();
        } catch (const std::exception&) {
            return intento();
        }
    }

    // Through the open company database, reading the file the clause names.
    // Only a company file name found in the current folder goes into the SQL.
    QString resultado = etiqueta;
    // resultado already holds the label and is replaced only after a successful query.
    paso([&] {
        const QString fichero = origen.mid(origen.lastIndexOf(u' ') + 1);
        const QString resto = origen.left(origen.lastIndexOf(u' ')).trimmed();
        // For "IN 07.MDB" the text before the last space is "IN" and the rest is the file.
        // Anything else before the file name, or a name of another form, is refused before the SQL
        // is built.
        if (resto.compare(QStringLiteral("IN"), Qt::CaseInsensitive) != 0 || !es_fichero_empresa(fichero))
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(fichero));
        auto& base = estado().BaseDatosEmpresa;
        if (!base)
            throw VqError(err::ObjectClosed, QStringLiteral("La base de datos de la empresa no está abierta"));
        auto rs = base->openRecordset(
            consulta + QStringLiteral("IN '") + fichero + QStringLiteral("'"), db::RecordsetType::Snapshot);
        resultado = responde(*rs);
        rs->close();
    });
    return resultado;
}

// Exactly two characters must stand before the first dot and MDB, in any case, after it. "07.mdb"
// passes; "007.MDB" does not, nor does "07.MDB.BAK", whose extension is read as "MDB.BAK". The two
// characters need not be digits.
bool es_fichero_empresa(const QString& nombre)
{
    const qsizetype punto = nombre.indexOf(u'.');
    if (punto < 0)
        return false;
    const QString base = nombre.left(punto);
    const QString extension = nombre.mid(punto + 1);
    return extension.toUpper() == u"MDB" && base.size() == 2;
}

// Fills the list that siguiente_fichero_empresa walks. All slots are emptied first, so the first
// empty one marks the end, and a listing that fails leaves whatever was stored up to then without
// telling the caller.
void carga_lista_empresas()
{
    auto& e = estado();
    for (auto& s : e.ListaEmpresas)
        s.clear();
    try {
        // The folder listing, in the order the system returns it. Names are
        // kept upper case, as the program writes them; a name stored in
        // another case keeps its own spelling so that it can still be opened.
        // On a server, the companies whose schema is there.
        const QStringList nombres = db::onServer()
            ? db::listCompanyFiles(ruta_aplicacion())
            : QDir(ruta_aplicacion()).entryList(
                  { QStringLiteral("*.MDB") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        // Slots run from 1 to 100 and slot 0 stays empty, because an index of 0 means that the
        // walk has not begun. Names of another form use up no slot.
        int slot = 1;
        for (const QString& n : nombres) {
            if (slot > 100 || n.isEmpty())
                break;
            if (es_fichero_empresa(n.toUpper()))
                e.ListaEmpresas[size_t(slot++)] = db::onServer() || QFileInfo::exists(QDir(ruta_aplicacion()).filePath(n.toUpper())) ? n.toUpper() : n;
        }
    } catch (const std::exception&) {
    }
}

// Steps through the company list by a position kept in the state. Position 0 loads the list anew,
// so a caller sets it to 0 to start a walk; an empty text means the end. As the position is
// shared, two walks cannot be mixed.
QString siguiente_fichero_empresa()
{
    auto& e = estado();
    if (e.IndiceListaEmpresas == 0)
        carga_lista_empresas();
    ++e.IndiceListaEmpresas;
    if (e.IndiceListaEmpresas > 100)
        return QString();
    return e.ListaEmpresas[size_t(e.IndiceListaEmpresas)];
}

// Fourteen digits of date and time and an underscore go before the name. 07.MDB then has 17
// characters before the dot instead of two, so es_fichero_empresa no longer accepts it and the
// company drops out of the list.
QString nombre_empresa_retirada(const QString& fichero, const QDateTime& momento)
{
    return momento.toString(QStringLiteral("yyyyMMddHHmmss")) + u'_' + fichero;
}

// Takes a company out of use by renaming it; its data stays in storage under the new name. False
// means that the name was not a company file's or that the rename did not take place.
bool retira_fichero_empresa(const QString& fichero, const QDateTime& momento)
{
    if (!es_fichero_empresa(fichero))
        return false;
    QDir dir(ruta_aplicacion());
    const QString nuevo = dir.filePath(nombre_empresa_retirada(fichero, momento));
    if (db::onServer()) {
        // The schema takes the retired name; it is never dropped here.
        try {
            db::renameStorage(fichero, nuevo);
            return true;
        } catch (const VqError&) {
            return false;
        }
    }
    // The retired name is exact to the second, so retiring the same file name twice within one
    // second finds it taken and is refused.
    if (QFileInfo::exists(nuevo))
        return false;
    return QFile::rename(dir.filePath(fichero), nuevo);
}

// Each entry begins with a line break, so the text is empty exactly when the day has no entries;
// chequea_agenda_dia relies on this to decide whether to show the box.
QString texto_agenda_dia(const QDate& dia)
{
    QString texto;
    bool exclusivo = false;
    auto base = abrir_base_datos(QDir::current().filePath(QStringLiteral("AGENDA.MDB")), exclusivo, false, QString());
    auto rs = base->openRecordset(QStringLiteral("SELECT * FROM [Agenda] WHERE [Fecha]=? ORDER BY [Linea]"),
        db::RecordsetType::Snapshot, db::Params { QVariant(dia) });
    while (!rs->eof()) {
        texto += u'\n' + formatea_valor(rs->value(QStringLiteral("Hora"))) + QStringLiteral("  ")
            + formatea_valor(rs->value(QStringLiteral("Texto")));
        rs->moveNext();
    }
    rs->close();
    base->close();
    return texto;
}

void chequea_agenda_dia()
{
    QString texto;
    // texto is assigned only when the whole reading succeeds, so a failed one shows no message box
    // with half an agenda.
    paso([&] { texto = texto_agenda_dia(QDate::currentDate()); });
    if (!texto.isEmpty())
        msgBox(QStringLiteral("AGENDA DEL DIA:") + u'\n' + texto, MsgIcon::Information, MsgButtons::Ok, kAppTitle);
}

// For the current company this hands out the program's own open connection, so a caller must not
// close it; for another company it opens a new one.
std::shared_ptr<db::Database> abre_fichero_empresa(const QString& fichero)
{
    const EstadoGlobal& e = estado();
    if (fichero.compare(e.FicheroEmpresa, Qt::CaseInsensitive) == 0 && e.BaseDatosEmpresa)
        return e.BaseDatosEmpresa;
    // Separators are tested apart because es_fichero_empresa only counts characters: "/7.MDB" has
    // two before the dot and would pass as a name.
    if (fichero.contains(u'/') || fichero.contains(u'\\') || !es_fichero_empresa(fichero))
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(fichero));
    return abrir_base_datos(QDir(ruta_aplicacion()).filePath(fichero), true);
}

// Runs pasada on the open company alone or, with otras, on each company of the list, the open one
// included if it is listed. An exception from pasada ends the walk, and the companies after it are
// not visited.
void recorre_empresas(bool otras, const std::function<void(db::Database&, const QString&)>& pasada)
{
    EstadoGlobal& e = estado();
    if (!otras) {
        if (!e.BaseDatosEmpresa)
            throw VqError(err::Generic, QStringLiteral("No hay ninguna empresa abierta."));
        pasada(*e.BaseDatosEmpresa, e.FicheroEmpresa);
        return;
    }
    // Resetting the position makes the first call load the list again. pasada must not touch it or
    // call siguiente_fichero_empresa, or companies would be skipped or repeated. Nor may it keep
    // the database reference: a connection opened for the pass is held only until that call
    // returns.
    e.IndiceListaEmpresas = 0;
    for (QString fichero = siguiente_fichero_empresa(); !fichero.isEmpty(); fichero = siguiente_fichero_empresa())
        pasada(*abre_fichero_empresa(fichero), fichero);
}

} // namespace vq
