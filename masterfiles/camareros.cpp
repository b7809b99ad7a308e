/*
 * Describes the Camareros record to the generic form as a table of boxes, and keeps beside those
 * texts what has no text box: the permission values, the hide flag and the picture. The overrides
 * of FichaRegistro carry these members between the form and the row: muestra_extras reads them in
 * and escribe_extras writes them back. A user's change to one of them is announced with cambiado.
 * Leaving a box runs comprueba_al_salir, which may rewrite that box or a related one. Bracelet
 * codes enter through MSComm1_OnComm and go on to pulsera_leida, which decides whether they reach
 * their box.
 */
#include "masterfiles/camareros.h"

#include "masterfiles/fichamaestra.h"

#include "core/contracamarero.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/iban.h"
#include "core/mdlglobal.h"
#include "core/utilidades.h"
#include "core/validaciones.h"
#include "devices/puertoserie.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QDir>
#include <QWidget>

namespace vq::maestros {

namespace {
    // Row k here, m_permisos[k] and permission box k belong together, so moving or inserting a row
    // changes which column a box is stored in. By their labels the last two rows block something
    // when ticked while the others allow it, so ticking all twelve does not grant everything.
    const std::array<LogicaCamareros::Permiso, LogicaCamareros::kPermisos> kPermisosCamarero { {
        { "EliminarLinea", "chkEliminarLinea", "Permitir Eliminar línea" },
        { "CambiarDescripcion", "chkCambiarDescripcion", "Permitir Cambiar Descripción" },
        { "CambiarCantidad", "chkCambiarCantidad", "Permitir Poner Cantidades inferiores de las que hay" },
        { "CambiarPrecio", "chkCambiarPrecio", "Permitir Cambiar Precio" },
        { "EliminarTicket", "chkEliminarTicket", "Permitir Eliminar Tickets" },
        { "UsarNavegacion", "chkUsarNavegacion", "Permitir Iconos de Navegacion" },
        { "Abono", "ChkAbono", "Permitir Hacer Abono" },
        { "Destacado", "chkDestacado", "Permitir Ticket destacado" },
        { "BlocTarifa", "chkBlocTarifa", "Permitir Boton Tarifa" },
        { "BlocIngreso", "ChkGastos", "Permitir Realizar Gastos" },
        { "BloqCajon", "chkBloqCajon", "Bloquear Realizar Cambios (solo cajones inteligentes)" },
        { "BloquearAplazados", "ChkBloquearAplazados", "Bloquear Aplazar Tickets" },
    } };

    DescripcionFicha descripcion_camareros()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmCamareros");
        d.titulo = QStringLiteral("Camareros");
        d.tabla = QStringLiteral("Camareros");
        d.ancho_codigo = 6;
        d.textos = palabras_masculinas(QStringLiteral("Camareros"), QStringLiteral("camarero "), QStringLiteral("Codigo"));
        d.pregunta_guardar
            = QStringLiteral("El camarero actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        using C = LogicaCamareros;
        // Sized by the highest box number, 48 + 1 = 49 entries, so that a box number indexes its
        // entry directly.
        d.campos.resize(C::IBAN + 1); // boxes 14 and 31 to 47 do not exist
        // Sets five members of an existing entry and leaves the rest alone; the flags ultimo and
        // obligatorio are set afterwards by index.
        const auto pon = [&](int i, const char* columna, const char* etiqueta, int longitud,
                             TipoCampo tipo = TipoCampo::Texto, FiltroTecla filtro = FiltroTecla::Ninguno) {
            CampoFicha& c = d.campos[size_t(i)];
            c.columna = QString::fromUtf8(columna);
            c.etiqueta = QString::fromUtf8(etiqueta);
            c.longitud = longitud;
            c.tipo = tipo;
            c.filtro = filtro;
        };
        pon(C::Codigo, "Codigo", "Código:", 6, TipoCampo::Codigo, FiltroTecla::Numerico);
        pon(C::Nombre, "Nombre", "Nombre:", 40);
        pon(C::Tarjeta, "rediff", "Tarjeta", 0); // read-only: filled by the reader
        pon(C::Domicilio, "Domicilio", "Domicilio:", 40);
        pon(C::CodigoPostal, "Codigo Postal", "Cod. Postal:", 5, TipoCampo::Numero, FiltroTecla::Numerico);
        pon(C::Poblacion, "Poblacion", "Población:", 40);
        pon(C::Provincia, "Provincia", "Provincia:", 25);
        pon(C::Pais, "Pais", "País:", 25);
        pon(C::Telefono1, "Telefono 1", "Telefono 1:", 17);
        pon(C::Telefono2, "Telefono 2", "Telefono 2:", 17);
        pon(C::Fax, "Fax", "Fax:", 17);
        pon(C::EMail, "E-Mail", "E-Mail:", 50);
        pon(C::NIF, "NIF", "N.I.F:", 15);
        pon(C::Antiguedad, "Antiguedad", "Antigüedad:", 10, TipoCampo::Fecha);
        pon(C::Registro, "Registro", "Registro:", 25);
        pon(C::PrecioHora, "Precio Hora", "Pr. Hora:", 14, TipoCampo::Importe, FiltroTecla::Importe);
        pon(C::Afiliacion, "Afiliacion", "N. Afiliación:", 15);
        pon(C::ArchivoImagen, "Archivo Imagen", "Archivo Imagen:", 100);
        pon(C::Observaciones, "Observaciones", "Observaciones:", 0);
        d.campos[C::Observaciones].ultimo = true;
        pon(C::Banco, "Banco", "Banco:", 40);
        pon(C::DomicilioBanco, "Domicilio Banco", "Domicilio:", 40);
        pon(C::CodigoPostalBanco, "Codigo Postal Banco", "Cod. Postal:", 5, TipoCampo::Numero, FiltroTecla::Numerico);
        pon(C::PoblacionBanco, "Poblacion Banco", "Población:", 40);
        pon(C::ProvinciaBanco, "Provincia Banco", "Provincia:", 25);
        pon(C::PaisBanco, "Pais Banco", "País:", 25);
        pon(C::Entidad, "Entidad", "Entidad:", 4);
        pon(C::Sucursal, "Sucursal", "Sucursal:", 4);
        pon(C::DC, "DC", "D.C:", 2);
        pon(C::Cuenta, "Cuenta", "Cuenta:", 10);
        pon(C::Contra, "Contra", "Contraseña (solo números):", 12, TipoCampo::Secreto, FiltroTecla::Numerico);
        pon(C::IBAN, "IBAN", "IBAN:", 4);
        d.campos[C::Codigo].obligatorio = true;
        d.campos[C::Nombre].obligatorio = true;
        d.columnas = { { QStringLiteral("Cod."), 900 }, { QStringLiteral("Nombre"), 2400 } };
        ficha_maestra_con_duplicado(d, 6);
        return d;
    }

    // Only the exact text "Si" switches an option on; a missing setting or another spelling such
    // as "SI" counts as off.
    bool opcion_si(const char* clave)
    {
        return settings().get(QStringLiteral("Opciones"), QString::fromUtf8(clave)) == u"Si";
    }
} // namespace

const std::array<LogicaCamareros::Permiso, LogicaCamareros::kPermisos>& LogicaCamareros::permisos()
{
    return kPermisosCamarero;
}

QStringList LogicaCamareros::tipos_documentos()
{
    return { QStringLiteral("[Todos]"), QStringLiteral("Tickets de Venta"), QStringLiteral("Pagos a Camareros") };
}

LogicaCamareros::LogicaCamareros(std::unique_ptr<PuertoSerie> puerto, QObject* parent)
    : FichaRegistro(descripcion_camareros(), parent)
    , m_lector(std::move(puerto))
{
}

// An index outside 0 to 11 is ignored. The value is stored as given, grey (2) included, and the
// record is marked as modified even when the value is the same as before.
void LogicaCamareros::clic_permiso(int k, int valor)
{
    if (k < 0 || k >= kPermisos)
        return;
    m_permisos[size_t(k)] = valor;
    marca_cambio();
    emit cambiado();
}

void LogicaCamareros::chkNoMostrar_Click(bool marcado)
{
    m_noMostrar = marcado;
    marca_cambio();
    emit cambiado();
}

// Goes through clic_permiso, so the record is marked as modified and cambiado is emitted once per
// box, twelve times in all. Values 0, 1 and 2 become 1, 0 and 0.
void LogicaCamareros::cmdAsignar_Click()
{
    for (int k = 0; k < kPermisos; ++k)
        clic_permiso(k, m_permisos[size_t(k)] != 0 ? 0 : 1);
}

// Only the picture is dropped here; the permissions and the hide flag keep their values until a
// row is shown or valores_nuevo runs.
void LogicaCamareros::limpia_extras() { m_imagen = QImage(); }

// Used when a row is shown. Unlike sale_imagen, it raises no message and emits no signal, so
// browsing records with lost pictures is not interrupted.
void LogicaCamareros::carga_imagen()
{
    // A stored picture that is no longer there shows nothing, without a word.
    const QString ruta = texto(ArchivoImagen);
    const QString fichero = ruta_imagen(ruta);
    m_imagen = !ruta.isEmpty() && existe_ruta(fichero) ? QImage(fichero) : QImage();
}

// Stored permissions come back as 0 or 1, so a grey box can only arise from clic_permiso. The
// picture is loaded from the text of the path box, which must therefore already hold this row's
// path.
void LogicaCamareros::muestra_extras(db::Recordset& rs)
{
    m_noMostrar = db::toBool(rs.value(QStringLiteral("No Mostrar en Tickets")));
    for (int k = 0; k < kPermisos; ++k)
        m_permisos[size_t(k)] = db::toBool(rs.value(QString::fromUtf8(kPermisosCamarero[size_t(k)].columna))) ? 1 : 0;
    carga_imagen();
}

// A permission is stored as true only when its value is exactly 1, so a grey box (2) is saved as
// false and shows unticked when the row is read again.
void LogicaCamareros::escribe_extras(db::Recordset& rs, bool nuevo)
{
    rs.setValue(QStringLiteral("No Mostrar en Tickets"), m_noMostrar);
    for (int k = 0; k < kPermisos; ++k)
        rs.setValue(QString::fromUtf8(kPermisosCamarero[size_t(k)].columna), m_permisos[size_t(k)] == 1);
    // The helper decides from the typed text and from nuevo whether there is a PIN to store; when
    // it returns nothing, this step leaves the column as it is.
    if (const auto contra = contra_camarero_a_guardar(texto(Contra), nuevo))
        rs.setValue(QStringLiteral("Contra"), *contra);
    // The picture is stored at 128 x 128 under the waiter's code, straight
    // from the picture shown.
    rs.setValue(QStringLiteral("Archivo Imagen"),
        guarda_imagen_redimensionada(
            texto(ArchivoImagen), texto(Codigo), m_imagen, QStringLiteral("CAMAREROS"), 128, 128, false));
}

// A new waiter starts with today's date as seniority, in the ten characters the box admits, and
// visible in tickets.
void LogicaCamareros::valores_nuevo()
{
    pon_texto(Antiguedad, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    m_noMostrar = false;
    // The permission boxes keep what they showed.
}

// Removes the waiter's rows in the shifts link table. The code is converted to a number and bound
// as a parameter, not pasted into the SQL.
void LogicaCamareros::elimina_subfilas(db::Database& base, const QVariant& codigo)
{
    base.execute(QStringLiteral("DELETE FROM [Camareros a Turnos] WHERE [Camarero] = ?"), { db::toLong(codigo) });
}

// Both postal codes are handed over as numbers, not text, so "08001" is passed as 8001. Every
// other box keeps the base conversion.
QVariant LogicaCamareros::valor_campo(int i) const
{
    switch (i) {
    case CodigoPostal:
    case CodigoPostalBanco:
        return QVariant(qlonglong(texto_a_long(texto(i))));
    default:
        return FichaRegistro::valor_campo(i);
    }
}

QString LogicaCamareros::muestra_valor(int i, const QVariant& valor) const
{
    // Null goes to the base first, so an absent postal code or rate is not put through the numeric
    // conversions below.
    if (valor.isNull() || !valor.isValid())
        return FichaRegistro::muestra_valor(i, valor);
    switch (i) {
    case CodigoPostal:
    case CodigoPostalBanco:
        return formatea_valor(QVariant(qlonglong(db::toLong(valor))), 99);
    case PrecioHora: {
        // A whole rate with thousands grouping, any other in the general form.
        const Currency c = db::toCurrency(valor);
        return formatea_valor(QVariant(c.toDouble()));
    }
    default:
        return FichaRegistro::muestra_valor(i, valor);
    }
}

// An hourly rate that cannot be read as an amount counts as zero here.
QString LogicaCamareros::precio_otra_moneda() const
{
    return importe_otra_moneda(importe_campo(PrecioHora).value_or(Currency()), estado().MonedaPrincipal);
}

// Runs the check that belongs to box i; boxes without one fall to default. Whatever the outcome, a
// caught exception included, cambiado is emitted at the end.
void LogicaCamareros::comprueba_al_salir(int i)
{
    try {
        switch (i) {
        case CodigoPostal:
        case CodigoPostalBanco:
            if (opcion_si("ComprobarProvincia")) {
                // Each postal code fills its own province: box 4 goes with box 6, box 22 with box
                // 24. The helper works on a copy, and the box is rewritten only if the copy
                // changed.
                const int p = i == CodigoPostal ? Provincia : ProvinciaBanco;
                QString provincia = texto(p);
                asigna_provincia_cp(texto(i), provincia);
                if (provincia != texto(p))
                    cambia_texto(p, provincia);
            }
            break;
        case NIF:
            if (opcion_si("ComprobarNIF")) {
                QString nif = texto(NIF);
                comprueba_letra_nif(nif);
                if (nif != texto(NIF))
                    cambia_texto(NIF, nif);
            }
            break;
        case PrecioHora:
            // Read as the box shows it, or refused and put back before this.
            if (const std::optional<Currency> precio = importe_campo(PrecioHora); precio && !texto(PrecioHora).isEmpty())
                cambia_texto(PrecioHora, formatea_valor(QVariant(precio->toDouble())));
            break;
        case ArchivoImagen:
            sale_imagen();
            break;
        case Entidad:
        case Sucursal:
        case DC:
        case Cuenta: {
            QString dc = texto(DC);
            // Leaving any of the four bank boxes recomputes the control digits from all of them.
            // Short parts are filled with zeros on the left: entity "49" and branch "1500" give
            // "00491500", and account "123" gives "0000000123".
            comprueba_digito_control(dc, texto(Entidad).rightJustified(4, u'0') + texto(Sucursal).rightJustified(4, u'0'),
                texto(Cuenta).rightJustified(10, u'0'));
            if (dc != texto(DC))
                cambia_texto(DC, dc);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
    emit cambiado();
}

// The old picture is dropped first, so an empty path or an unreadable file leaves none shown. Only
// the unreadable file brings the error message.
void LogicaCamareros::sale_imagen()
{
    const QString ruta = texto(ArchivoImagen);
    m_imagen = QImage();
    if (!ruta.isEmpty()) {
        const QImage leida(ruta_imagen(ruta));
        if (leida.isNull())
            muestra_error(VqError(481, QStringLiteral("Imagen no válida")));
        else
            m_imagen = leida;
    }
    emit cambiado();
}

void LogicaCamareros::btnAbrir_Click()
{
    const auto elegido = pide_fichero_imagen(texto(ArchivoImagen));
    // Without a chosen file, the box and the picture stay as they were.
    if (!elegido)
        return;
    cambia_texto(ArchivoImagen, *elegido);
    sale_imagen();
}

void LogicaCamareros::btnEditar_Click() { abre_imagen_registro(texto(ArchivoImagen)); }

void LogicaCamareros::btnBorrar_Click()
{
    cambia_texto(ArchivoImagen, QString());
    sale_imagen();
}

// Only two boxes react: the bracelet is emptied, and a filled e-mail address is opened as a mailto
// link. A double click on an empty address does nothing.
void LogicaCamareros::bdCampo_DblClick(int i)
{
    if (i == Tarjeta) {
        cambia_texto(Tarjeta, QString());
    } else if (i == EMail && !texto(EMail).isEmpty()) {
        if (!services().openDocument(QStringLiteral("mailto:") + texto(EMail)))
            muestra_error(VqError(53, QStringLiteral("No se pudo abrir el correo")));
    }
}

void LogicaCamareros::cmdCalculoIban_Click()
{
    const QString pais = pregunta_pais_iban();
    const QString cuenta = texto(Entidad) + texto(Sucursal) + texto(DC) + texto(Cuenta);
    // Only the first four characters are kept, the country letters and the two check digits,
    // because the rest of the account stands in its own boxes.
    cambia_texto(IBAN, calcula_iban(cuenta, pais).left(4));
}

// The table name and the waiter's code are handed over before the window is shown, since
// muestra_modal returns only once it is closed. The parameter tabla names the entry that receives
// the table name, which differs between the notes and the template window.
void LogicaCamareros::abre_ventana_camarero(const QString& ventana, EntradaVentana tabla)
{
    try {
        QWidget* w = crea_formulario(ventana);
        pon_entrada(w, tabla, QStringLiteral("Camareros"));
        pon_entrada(w, EntradaVentana::Codigo, texto(Codigo));
        muestra_modal(w);
        delete w;
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void LogicaCamareros::btnAnotaciones_Click()
{
    abre_ventana_camarero(QStringLiteral("frmAnotaciones"), EntradaVentana::fichero);
}

void LogicaCamareros::PlantillaDocumento()
{
    abre_ventana_camarero(QStringLiteral("frm_Documentos"), EntradaVentana::tabla);
}

// The reader returns a code only when one is complete; until then nothing happens. A reading error
// is shown and ends the call, so no code is processed.
void LogicaCamareros::MSComm1_OnComm()
{
    std::optional<QString> codigo;
    try {
        codigo = m_lector.MSComm1_OnComm();
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (codigo)
        pulsera_leida(*codigo);
}

// Only a free bracelet changes the box. An assigned one is reported with the name of the waiter
// who has it, and a failed lookup asks for another pass; both leave the previous code in place.
void LogicaCamareros::pulsera_leida(const QString& codigo)
{
    const ResultadoPulsera r = existePulsera(codigo);
    switch (r.tipo) {
    case ResultadoPulsera::Libre:
        cambia_texto(Tarjeta, codigo);
        break;
    case ResultadoPulsera::Asignada:
        msgBox(QStringLiteral("Esta pulsera ya ha sido asignada. ") + QStringLiteral("\r\n") + QStringLiteral("   camarero: ")
                + r.nombre,
            MsgIcon::None, MsgButtons::Ok);
        break;
    case ResultadoPulsera::Fallo:
        msgBox(QStringLiteral("No se ha podido comprobar la pulsera leída. Vuelva a pasarla."), MsgIcon::Information,
            MsgButtons::Ok);
        break;
    }
    emit cambiado();
}

} // namespace vq::maestros
