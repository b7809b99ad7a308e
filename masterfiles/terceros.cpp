/*
 * Runs the record form for both customers and suppliers; the flag given to the constructor picks
 * the table, the boxes and the checks. Most boxes are described once in descripcion_tercero and
 * handled by index, while taxes, carriage, advertising and the picture live in members that the
 * extras methods load and store. Leaving a box goes through sale_caja, which completes or
 * reformats related boxes. When the point of sale opens the customer form, activa starts a new
 * record and entrega hands back the code, either after saving or when the typed name already
 * exists.
 */
#include "masterfiles/terceros.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/iban.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "core/utilidades.h"
#include "core/validaciones.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <cmath>
#include <QWidget>

namespace vq::maestros {

namespace {
    using C = CampoFicha;
    constexpr auto N = FiltroTecla::Numerico;
    constexpr auto D = FiltroTecla::Decimal;
    constexpr auto T = TipoCampo::Texto;

    // Postal codes show as five digits.
    bool es_postal(int i)
    {
        return i == LogicaTerceros::CodigoPostal || i == LogicaTerceros::CodigoPostalBanco
            || i == LogicaTerceros::CodigoPostalEnvio;
    }

    // The boxes of whole numbers (stored as Long or Integer).
    bool es_entero(bool clientes, int i)
    {
        using L = LogicaTerceros;
        // Decides which boxes valor_campo stores as whole numbers. Positions 25 and 26 are the two
        // payment days.
        switch (i) {
        case L::Codigo:
        case L::CodigoPostal:
        case L::CodigoPostalBanco:
        case L::CodigoPostalEnvio:
        case L::TablaDescuento:
        case L::FormaPago:
        case 25:
        case 26:
            return true;
        // For suppliers the Zona and Representante positions hold free text, so reading them as
        // numbers would lose it.
        case L::Zona:
        case L::Representante:
        case L::Tarifa:
        case L::Copias:
            return clientes;
        default:
            return false;
        }
    }

    // A number as the user types it: "12,5", "1.500", "-3".
    bool lee_numero(const QString& texto, double& valor)
    {
        const QString t = texto.trimmed();
        bool ok = false;
        // The order matters: a text that several locales accept takes the Spanish reading, so
        // "12,5" is 12.5 at the first attempt. An empty text fails in all three and leaves valor
        // at 0.
        valor = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(t, &ok);
        if (!ok)
            valor = QLocale::c().toDouble(t, &ok);
        if (!ok)
            valor = QLocale::system().toDouble(t, &ok);
        return ok;
    }

    // A bank code padded with zeros for the control-digit computation only.
    QString rellena_ceros(const QString& texto, int ancho)
    {
        // "49" with width 4 becomes "0049". An empty text or one with a letter comes back
        // unchanged, and so does a number already longer than the width, which is not cut.
        bool numero = !texto.isEmpty();
        for (const QChar c : texto)
            numero = numero && c.isDigit();
        return numero ? texto.rightJustified(ancho, u'0') : texto;
    }

    const char* const kImpuestos = "EIR";

} // namespace

// Builds the whole form description for one of the two kinds. Shared boxes keep the same index in
// both, which lets the other methods use one enum; the parts that differ are chosen by the flag.
DescripcionFicha LogicaTerceros::descripcion_tercero(bool clientes)
{
    DescripcionFicha d;
    const QString tabla = clientes ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    const QString entidad = clientes ? QStringLiteral("cliente ") : QStringLiteral("proveedor ");
    d.formulario = clientes ? QStringLiteral("frmClientes") : QStringLiteral("frmProveedores");
    d.titulo = tabla;
    d.tabla = tabla;
    d.ancho_codigo = 6;
    d.textos = { tabla, entidad, QStringLiteral("del "), QStringLiteral("un "), QStringLiteral("el "),
        QStringLiteral("mostrado "), QStringLiteral("primer "), QStringLiteral("ultimo "), QStringLiteral("nuevo "),
        QStringLiteral("Codigo") };
    d.pregunta_guardar = QStringLiteral("El ") + entidad
        + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    d.derecho_añadir = QStringLiteral("C52");
    d.derecho_cambiar = QStringLiteral("C53");
    d.derecho_eliminar = QStringLiteral("C54");
    d.protegidos = { 0 };
    d.duplicado = EstiloDuplicado::CajaEntrada;
    d.propone_codigo_duplicado = true;
    d.ancho_duplicado = 6;
    d.teclas_completas = true;
    d.teclado_clic = TecladoClic::SegunAjuste;
    d.busca_al_abrir = false;
    // The supplier form moves on after an accepted keyboard, so that the
    // box's leave check runs at once.
    d.tab_tras_teclado = !clientes;
    // The suppliers' keyboard serves the code box until another had the focus.
    d.campo_activo_inicial = clientes ? 99 : 0;
    // Yes to the unsaved-change question of a supplier only saves.
    d.pregunta_corta = !clientes;
    // The list gets its full size first because pon writes by index without checking it. A
    // supplier box therefore needs an index below 49. Positions that are never filled keep an
    // empty column, which caja_usada reports as not in use.
    d.campos.assign(clientes ? 52 : 49, C {});
    auto pon = [&](int i, const char* columna, const char* etiqueta, int longitud, TipoCampo tipo = T,
                   FiltroTecla filtro = FiltroTecla::Ninguno) {
        // Replaces the whole entry, so flags such as obligatorio and ultimo, or a cleared columna,
        // have to be set after the call and not before it.
        d.campos[size_t(i)]
            = C { QString::fromUtf8(columna), QString::fromUtf8(etiqueta), tipo, longitud, false, filtro };
    };
    pon(Codigo, "Codigo", "Código:", 6, TipoCampo::Codigo, N);
    d.campos[0].obligatorio = true;
    pon(RazonSocial, "Razon Social", "Razón Social:", 40);
    d.campos[1].obligatorio = true;
    pon(Titular, "Titular", "Titular:", 40);
    pon(3, "Domicilio", "Domicilio:", 40);
    pon(CodigoPostal, "Codigo Postal", "Cod. Postal:", 5, TipoCampo::Numero, N);
    pon(5, "Poblacion", "Población:", 40);
    pon(Provincia, "Provincia", "Provincia:", 25);
    pon(7, "Pais", "País:", 25);
    pon(8, "Telefono 1", "Telefono 1:", 17);
    pon(9, "Telefono 2", clientes ? "Móvil:" : "Telefono 2:", 17);
    pon(10, "Fax", "Fax:", 17);
    pon(EMail, "E-Mail", "E-Mail:", 50);
    pon(Web, "Web", "Web:", 50);
    pon(NIF, "NIF", clientes ? "NIF/CIF:" : "N.I.F:", 15);
    d.campos[NIF].obligatorio = clientes;
    if (clientes) {
        pon(Zona, "Zona", "Zona:", 2, TipoCampo::Numero, N);
        pon(Representante, "Representante", "Representante:", 6, TipoCampo::Numero, N);
        pon(ArchivoImagen, "Archivo Imagen", "Archivo Imagen:", 100);
        // Written by escribe_extras, after the picture is stored.
        d.campos[ArchivoImagen].columna.clear();
    } else {
        // The same two indexes serve other columns here, both text. Code that touches Zona or
        // Representante must therefore look at the kind of form first, as es_entero and
        // cajas_busqueda do.
        pon(Zona, "Codigo Cliente", "Codigo de Cliente:", 12);
        pon(Representante, "Tipo Proveedor", "Tipo Proveedor:", 40);
    }
    pon(15, "Persona Contacto", "P. Contacto:", 40);
    pon(16, "Telefono Contacto", "Tel. Contacto:", 17);
    pon(Observaciones, "Observaciones", "Observaciones:", 0);
    if (clientes) {
        pon(Tarifa, "Tarifa", "Tarifa (1-9):", 1, TipoCampo::Numero, N);
        pon(Copias, "Copias", "Copias Impresora (1-9):", 1, TipoCampo::Numero, N);
        pon(Propina, "Propina", "% Propina:", 6, TipoCampo::Numero, D);
        pon(FechaFirma, "FechaFirma", "Fecha Firma:", 10, TipoCampo::Fecha);
        pon(BIC, "BIC", "BIC:", 11);
        pon(Fidelizacion, "fidelizacion", "Saldo Fidelizacion", 50, TipoCampo::Numero);
    }
    pon(TablaDescuento, "Tabla Descuento", "Tabla Dto. (0-9):", 1, TipoCampo::Numero, N);
    pon(DescuentoPP, "Descuento PP", "Descuento P.P.", 6, TipoCampo::Numero, D);
    pon(FormaPago, "Forma de Pago", "Forma de Pago:", 2, TipoCampo::Numero, N);
    pon(25, "Dia Pago 1", "Dia Pago 1:", 2, TipoCampo::Numero, N);
    pon(26, "Dia Pago 2", "Dia Pago 2:", 2, TipoCampo::Numero, N);
    pon(Banco, "Banco", "Banco:", 40);
    pon(28, "Domicilio Banco", "Domicilio:", 40);
    pon(CodigoPostalBanco, "Codigo Postal Banco", "Cod. Postal:", 5, TipoCampo::Numero, N);
    pon(30, "Poblacion Banco", "Población:", 40);
    pon(ProvinciaBanco, "Provincia Banco", "Provincia:", 25);
    pon(32, "Pais Banco", "País:", 25);
    // The four bank boxes are text, not numbers, so that leading zeros as in "0012" are kept.
    pon(Entidad, "Entidad", "Entidad:", 4);
    pon(Sucursal, "Sucursal", "Sucursal:", 4);
    pon(DC, "DC", "D.C:", 2);
    pon(Cuenta, "Cuenta", "Cuenta:", 10);
    pon(37, "Domicilio Envio", "Domicilio:", 40);
    pon(CodigoPostalEnvio, "Codigo Postal Envio", "Cod. Postal:", 5, TipoCampo::Numero, N);
    pon(39, "Poblacion Envio", "Población:", 40);
    pon(40, "Provincia Envio", "Provincia:", 25);
    pon(41, "Pais Envio", "País:", 25);
    pon(Antiguedad, "Antiguedad", "Antigüedad:", 10, TipoCampo::Fecha);
    // The risk is money of the main currency, kept exact.
    pon(Riesgo, "Riesgo", "Riesgo Máximo:", 14, TipoCampo::Importe, FiltroTecla::Importe);
    pon(Aviso, "Aviso", "Mensaje Aviso:", 40);
    d.campos[Aviso].ultimo = true;
    pon(IBAN, "IBAN", "IBAN:", 4);
    d.columnas = { { QStringLiteral("Cod."), clientes ? 1300 : 900 },
        { QStringLiteral("Razon Social"), clientes ? 2250 : 2400 } };
    return d;
}

QStringList LogicaTerceros::impuestos_lista()
{
    return { QStringLiteral("Exento"), QStringLiteral("Solo I.V.A."), QStringLiteral("I.V.A. + R.E.") };
}

QStringList LogicaTerceros::portes_lista() { return { QStringLiteral("Debidos"), QStringLiteral("Pagados") }; }

QStringList LogicaTerceros::tipos_documentos(bool clientes, bool modo_b)
{
    // Entry 0 stands for all kinds, so the real ones start at 1. The kinds that modo_b adds go at
    // the end and do not shift the others: "Facturas de Venta" is entry 6 with or without it.
    QStringList t { QStringLiteral("[Todos]") };
    if (clientes) {
        t << QStringLiteral("Tickets de Venta") << QStringLiteral("Presupuestos de Venta")
          << QStringLiteral("Facturas ProForma") << QStringLiteral("Pedidos de Clientes")
          << QStringLiteral("Albaranes de Venta") << QStringLiteral("Facturas de Venta")
          << QStringLiteral("Recibos de Clientes");
        if (modo_b)
            t << QStringLiteral("Notas de Venta") << QStringLiteral("Cobros de Notas de Venta");
    } else {
        t << QStringLiteral("Pedidos a Proveedores") << QStringLiteral("Albaranes de Compra")
          << QStringLiteral("Facturas de Compra") << QStringLiteral("Pagos a Proveedores");
        if (modo_b)
            t << QStringLiteral("Notas de Compra") << QStringLiteral("Pagos de Notas de Compra");
    }
    return t;
}

LogicaTerceros::LogicaTerceros(bool clientes, QObject* parent)
    : FichaRegistro(descripcion_tercero(clientes), parent)
    , m_clientes(clientes)
{
}

bool LogicaTerceros::caja_usada(int i) const
{
    // The range is tested before campos is indexed. The customers' picture box needs its own case
    // because its column name was cleared in the description although the box is there.
    return i >= 0 && i < num_campos()
        && (!descripcion().campos[size_t(i)].columna.isEmpty() || (m_clientes && i == ArchivoImagen));
}

QList<int> LogicaTerceros::cajas_busqueda() const
{
    // For suppliers Zona and Representante are plain text with no table to look up, which leaves
    // only the payment terms.
    if (m_clientes)
        return { Zona, Representante, FormaPago };
    return { FormaPago };
}

QString LogicaTerceros::tabla_busqueda(int caja) const
{
    // Any box that is not Zona or Representante answers with the payment terms, so callers should
    // pass only boxes from cajas_busqueda.
    switch (caja) {
    case Zona:
        return QStringLiteral("Zonas");
    case Representante:
        return QStringLiteral("Representantes");
    default:
        return QStringLiteral("Formas de Pago");
    }
}

void LogicaTerceros::activa()
{
    // A window can be activated many times. The tests on añadiendo() and Eleccion keep a later
    // activation from starting a second new record while one is being typed or after a customer
    // has been handed back.
    if (m_clientes && AltaTPV && cargada() && AltaRapida.isEmpty() && CreandoAlta == 0 && !añadiendo() && !Eleccion) {
        // The point of sale adds a customer: the proposed code, the focus on the name.
        try {
            nuevo_registro();
            // nuevo_registro may return without having started a new record, so the state is asked
            // again before the focus moves.
            if (añadiendo()) {
                services().processEvents();
                pide_foco_campo(RazonSocial);
            }
        } catch (const std::exception& e) {
            muestra_error(e);
        }
        emit cambiado();
        // Leaves without the base activation, also when the new record could not be started.
        return;
    }
    FichaRegistro::activa();
}

void LogicaTerceros::comImpuestos_Click(int indice)
{
    // Choosing the entry already shown is not a change, so it does not mark the record as
    // modified. comPortes_Click and cSMS_Click follow the same rule.
    if (indice == m_impuestos)
        return;
    m_impuestos = indice;
    marca_cambio();
    emit cambiado();
}

void LogicaTerceros::comPortes_Click(int indice)
{
    if (indice == m_portes)
        return;
    m_portes = indice;
    marca_cambio();
    emit cambiado();
}

void LogicaTerceros::cSMS_Click(bool marcado)
{
    if (marcado == m_publicidad)
        return;
    m_publicidad = marcado;
    marca_cambio();
    emit cambiado();
}

void LogicaTerceros::pon_nombre(int caja, const QString& texto)
{
    // This is only the name shown for a code. It is not written by escribe_extras, so the record
    // is not marked as changed.
    m_nombres[caja] = texto;
    emit cambiado();
}

QString LogicaTerceros::riesgo_otra_moneda() const
{
    // Without a readable amount the result is an empty text, not a converted zero.
    const std::optional<Currency> riesgo = importe_campo(Riesgo);
    return riesgo ? importe_otra_moneda(*riesgo, int(estado().MonedaPrincipal)) : QString();
}

void LogicaTerceros::limpia_extras()
{
    // Index 1 is "Solo I.V.A." and, below, 0 is "Debidos", the same choices valores_nuevo makes.
    m_impuestos = 1;
    m_portes = 0;
    m_publicidad = false;
    m_nombres.clear();
    m_vista = QImage();
    ++m_versionRegistro;
}

void LogicaTerceros::muestra_extras(db::Recordset& rs)
{
    // A letter that is not in the list gives -1. An empty text would be found at position 0 and
    // pass for Exento, which is why the condition below also tests for it.
    const int imp = QString::fromLatin1(kImpuestos).indexOf(db::toText(rs.value(QStringLiteral("Impuestos"))));
    // Any other letter leaves the choice shown before.
    if (imp >= 0 && !db::toText(rs.value(QStringLiteral("Impuestos"))).isEmpty())
        m_impuestos = imp;
    // Only "D" means Debidos; any other content, an empty column included, shows as Pagados.
    m_portes = db::toText(rs.value(QStringLiteral("Portes"))) == u"D" ? 0 : 1;
    m_nombres.clear();
    // The codes are taken from the record and not from the boxes, so the names do not depend on
    // what the boxes hold at this moment.
    for (const int caja : cajas_busqueda())
        m_nombres[caja] = dime_campo_tabla(tabla_busqueda(caja), rs.value(descripcion().campos[size_t(caja)].columna),
            QStringLiteral("Nombre"), false, true);
    if (m_clientes) {
        m_publicidad = db::toBool(rs.value(QStringLiteral("Publicidad")));
        const QString ruta = formatea_valor(rs.value(QStringLiteral("Archivo Imagen")));
        // The description has no column name for this box, so its text is loaded by hand.
        pon_texto(ArchivoImagen, ruta);
        const QString fichero = ruta_imagen(ruta);
        // A stored path whose file is gone just shows no picture; the error box is left to
        // sale_imagen, when the user leaves the box.
        m_vista = !ruta.isEmpty() && existe_ruta(fichero) ? QImage(fichero) : QImage();
    }
    ++m_versionRegistro;
}

void LogicaTerceros::escribe_extras(db::Recordset& rs, bool)
{
    // An index outside the three letters writes nothing and leaves the stored tax letter as it
    // was.
    if (m_impuestos >= 0 && m_impuestos < 3)
        rs.setValue(QStringLiteral("Impuestos"), QString(QLatin1Char(kImpuestos[m_impuestos])));
    rs.setValue(QStringLiteral("Portes"), m_portes == 0 ? QStringLiteral("D") : QStringLiteral("P"));
    if (!m_clientes)
        return;
    rs.setValue(QStringLiteral("Publicidad"), m_publicidad);
    // The picture is stored again, resized, on every save: company name +
    // "CLIENTES\" + code + extension.
    const QString guardada = guarda_imagen_redimensionada(
        texto(ArchivoImagen), texto(Codigo), m_vista, QStringLiteral("CLIENTES"), 128, 128, false);
    // The column receives the path returned by the storing call, which need not be the text typed
    // in the box.
    rs.setValue(QStringLiteral("Archivo Imagen"), guardada);
}

void LogicaTerceros::valores_nuevo()
{
    if (m_clientes) {
        pon_texto(Tarifa, QStringLiteral("1"));
        pon_texto(Propina, QStringLiteral("0"));
        pon_texto(Copias, QStringLiteral("1"));
    }
    pon_texto(TablaDescuento, QStringLiteral("0"));
    pon_texto(DescuentoPP, QStringLiteral("0"));
    // Ten characters, day first, to fit the length of 10 given to the Antiguedad box.
    pon_texto(Antiguedad, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    m_impuestos = 1;
    m_portes = 0;
}

void LogicaTerceros::reacciona_cambio(int) { }

bool LogicaTerceros::comprueba_extras()
{
    if (!m_clientes || duplicando())
        return true;
    // The loyalty balance must read as a number: a wrong text is never
    // stored as 0 nor silently dropped.
    const QString t = texto(Fidelizacion).trimmed();
    // An empty balance passes and is stored as 0 by valor_campo.
    double v = 0;
    if (!t.isEmpty() && !lee_numero(t, v)) {
        msgBox(QStringLiteral("El saldo de fidelización debe ser un número."), MsgIcon::Information, MsgButtons::Ok,
            descripcion().titulo);
        pide_foco_campo(Fidelizacion);
        return false;
    }
    return true;
}

bool LogicaTerceros::teclado_numerico_campo(int i) const
{
    switch (i) {
    case Codigo:
    case TablaDescuento:
    case DescuentoPP:
    case FormaPago:
    case 25:
    case 26:
    case Entidad:
    case Sucursal:
    case DC:
    case Cuenta:
    case Riesgo:
        return true;
    case Zona:
    case Representante:
    case Tarifa:
    case Copias:
    case Propina:
        return m_clientes;
    default:
        return false;
    }
}

// Depends on añadiendo() still being true when it is called. Saving a change to an existing
// customer hands nothing back.
void LogicaTerceros::tras_guardar()
{
    // The point of sale receives the customer just added.
    if (m_clientes && AltaTPV && añadiendo())
        entrega(texto(Codigo));
}

void LogicaTerceros::entrega(const QString& codigo)
{
    // The result and the flag are set before closing, so they are ready for whoever opened the
    // form. Eleccion also keeps activa from beginning another new customer.
    Resultado1 = codigo;
    Eleccion = true;
    cierra_ficha();
}

QVariant LogicaTerceros::valor_campo(int i) const
{
    // Whole numbers leave first; what follows deals with decimals, and the base class takes the
    // remaining boxes.
    if (es_entero(m_clientes, i)) {
        const qlonglong v = texto_a_long(texto(i));
        // A price level or copies of 0 mean 1.
        if (m_clientes && (i == Tarifa || i == Copias) && v == 0)
            return 1;
        return v;
    }
    if (i == Fidelizacion) {
        double v = 0;
        // The success flag is not used here: an empty or unreadable text gives 0. Telling the user
        // about a wrong balance is the work of comprueba_extras.
        lee_numero(texto(i), v);
        return v;
    }
    if (i == DescuentoPP || i == Propina)
        return texto_a_single(texto(i));
    return FichaRegistro::valor_campo(i);
}

QString LogicaTerceros::muestra_valor(int i, const QVariant& valor) const
{
    // Stored as a number, a postal code loses its leading zero; the width of 5 puts it back, so
    // 8001 shows as 08001.
    if (es_postal(i))
        return formatea_valor(QVariant(qlonglong(db::toLong(valor))), std::nullopt, 5);
    if (i == Propina && m_clientes)
        return formatea_valor(valor, 4);
    // The risk without decimals of its own: a whole amount with thousands
    // separators (1.500), any other as the number it is (12,5).
    if (i == Riesgo)
        return formatea_valor(valor.isNull() ? valor : QVariant::fromValue(db::toCurrency(valor)));
    return FichaRegistro::muestra_valor(i, valor);
}

void LogicaTerceros::sale_caja(int i)
{
    // An option is on only when its stored text is exactly "Si"; a missing or different value
    // counts as off.
    const auto si = [](const char* seccion, const char* clave) {
        return settings().get(QString::fromUtf8(seccion), QString::fromUtf8(clave)) == u"Si";
    };
    try {
        switch (i) {
        case Codigo:
            // The code box keeps the base class behaviour; the cases below add their own.
            FichaRegistro::sale_campo(Codigo);
            break;
        case RazonSocial: {
            // The quick search by name: an existing customer is handed back.
            if (!m_clientes || !AltaTPV || !añadiendo() || !si("OpcionesTPV", "ActivarBusquedaRazonSocial"))
                break;
            const QString nombre = texto(RazonSocial);
            if (nombre.isEmpty() || !existe_registro_segundo_indice(QStringLiteral("Clientes"), nombre))
                break;
            // Several customers may share a name. The order by code makes the choice fixed: with
            // codes 7 and 31 the form hands back 7.
            auto rs = estado().BaseDatosEmpresa->openRecordset(
                QStringLiteral("SELECT [Codigo] FROM [Clientes] WHERE [Razon Social] = ? ORDER BY [Codigo]"),
                db::RecordsetType::Snapshot, { nombre });
            if (rs->eof())
                break;
            // The found code goes into the box first, then through the usual leave step of that
            // box, and only then is the box read again for entrega. Changing the order would hand
            // back the code proposed for the new customer.
            pon_texto(Codigo, QString::number(db::toLong(rs->value(0))));
            FichaRegistro::sale_campo(Codigo);
            entrega(texto(Codigo));
            break;
        }
        case CodigoPostal:
        case CodigoPostalBanco:
            if (si("Opciones", "ComprobarProvincia")) {
                // The main and the bank address each fill their own province. The delivery postal
                // code has no case here, so leaving it changes nothing.
                const int destino = i == CodigoPostal ? Provincia : ProvinciaBanco;
                QString provincia = texto(destino);
                asigna_provincia_cp(texto(i), provincia);
                cambia_texto(destino, provincia);
            }
            break;
        case NIF:
            if (si("Opciones", "ComprobarNIF")) {
                // The helper works on a copy, and the result goes back through cambia_texto
                // instead of being written straight to the box.
                QString nif = texto(NIF);
                comprueba_letra_nif(nif);
                cambia_texto(NIF, nif);
            }
            break;
        case ArchivoImagen:
            if (m_clientes)
                sale_imagen();
            break;
        case DescuentoPP:
        case Propina:
            if (i == Propina && !m_clientes)
                break;
            // An empty percentage stays empty and is not turned into a 0 on leaving the box.
            if (!texto(i).isEmpty())
                cambia_texto(i, formatea_valor(QVariant(double(texto_a_single(texto(i))))));
            break;
        case Riesgo:
            // Read as the box shows it, or refused and put back before this.
            if (const std::optional<Currency> riesgo = importe_campo(Riesgo); riesgo && !texto(Riesgo).isEmpty())
                cambia_texto(Riesgo, formatea_valor(QVariant::fromValue(*riesgo)));
            break;
        case Entidad:
        case Sucursal:
        case DC:
        case Cuenta:
            // Customers: the bank from the entity, then the control digits
            // from the account box only; suppliers: on each of the four.
            if (m_clientes && i == Entidad) {
                // Only empty boxes are filled from the entity, so a BIC or bank name typed by hand
                // is kept.
                if (texto(BIC).isEmpty())
                    cambia_texto(BIC, dime_bic(texto(Entidad), true));
                if (texto(Banco).isEmpty())
                    cambia_texto(Banco, dime_nombre_banco(texto(Entidad)));
            }
            // A customer's account box comes last of the four, so the digits are worked out once;
            // a supplier's are worked out again whichever of the four is left.
            if (i == Cuenta || !m_clientes) {
                QString dc = texto(DC);
                // The padding serves the calculation only: entity "49" and branch "1" enter as
                // "00490001", while their boxes keep what was typed.
                comprueba_digito_control(dc, rellena_ceros(texto(Entidad), 4) + rellena_ceros(texto(Sucursal), 4),
                    rellena_ceros(texto(Cuenta), 10));
                cambia_texto(DC, dc);
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // An error in any case ends here, and the signal below is still sent, so the view shows
        // whatever had changed by then.
        muestra_error(e);
    }
    emit cambiado();
}

void LogicaTerceros::cmdCalculoIban_Click()
{
    const auto pais = services().inputBox(
        QStringLiteral("Codigo Del pais España = ES"), QStringLiteral("Calculo IBAN"), QStringLiteral("ES"));
    // The order is fixed: entity, branch, control digits and account, which makes 4 + 4 + 2 + 10 =
    // 20 characters when all the boxes are full.
    const QString cuenta = texto(Entidad) + texto(Sucursal) + texto(DC) + texto(Cuenta);
    cambia_texto(IBAN, calcula_iban(cuenta, pais.value_or(QString())));
}

void LogicaTerceros::btnAnotaciones_Click()
{
    try {
        QWidget* w = crea_formulario(QStringLiteral("frmAnotaciones"));
        // The inputs have to be in place before the window is shown. The table name goes with the
        // code because a customer and a supplier can have the same number.
        pon_entrada(w, EntradaVentana::fichero, descripcion().tabla);
        pon_entrada(w, EntradaVentana::Codigo, texto(Codigo));
        muestra_modal(w);
        delete w;
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void LogicaTerceros::abre_enlace(int i)
{
    // A stored text opens as a mail or web link, never as a program.
    if (i == EMail)
        abre_enlace_guardado(QStringLiteral("mailto:") + texto(EMail));
    else if (i == Web)
        abre_enlace_guardado(texto(Web));
}

void LogicaTerceros::sale_imagen()
{
    const QString ruta = texto(ArchivoImagen);
    // The preview is emptied first, so an unreadable file leaves no picture instead of the
    // previous one. An empty path ends here without an error, which is what btnBorrar_Click relies
    // on.
    m_vista = QImage();
    if (!ruta.isEmpty()) {
        const QImage leida(ruta_imagen(ruta));
        // QImage is null both for a file that does not exist and for one it cannot decode, so both
        // cases give the same message.
        if (leida.isNull())
            muestra_error(VqError(481, QStringLiteral("Imagen no válida")));
        else
            m_vista = leida;
    }
    emit cambiado();
}

void LogicaTerceros::btnAbrir_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Abrir imagen");
    r.filter = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    r.fileName = texto(ArchivoImagen);
    const auto elegido = services().openFile(r, false);
    // Comes before the test for Cancel because a file dialog can move the current folder even when
    // nothing is chosen.
    vuelve_carpeta_trabajo();
    if (!elegido || elegido->files.isEmpty())
        return;
    cambia_texto(ArchivoImagen, elegido->files.first());
    if (existe_ruta(elegido->files.first()))
        m_vista = QImage(elegido->files.first());
    pide_foco_campo(ArchivoImagen);
    emit cambiado();
}

void LogicaTerceros::btnEditar_Click()
{
    const QString ruta = texto(ArchivoImagen);
    if (ruta.isEmpty()) {
        msgBox(QStringLiteral("No Hay Ninguna Imagen Que Mostrar"), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    abre_enlace_guardado(ruta_imagen(ruta));
    vuelve_carpeta_trabajo();
}

void LogicaTerceros::btnBorrar_Click()
{
    // The text goes first, since sale_imagen reads the box and clears the preview only if it finds
    // no readable picture there.
    cambia_texto(ArchivoImagen, QString());
    sale_imagen();
}

bool LogicaTerceros::plantilla_disponible() const { return hay_formulario(QStringLiteral("frm_Documentos")); }

void LogicaTerceros::PlantillaDocumento()
{
    if (!plantilla_disponible())
        return;
    try {
        QWidget* w = crea_formulario(QStringLiteral("frm_Documentos"));
        pon_entrada(w, EntradaVentana::tabla, descripcion().tabla);
        pon_entrada(w, EntradaVentana::Codigo, texto(Codigo));
        muestra_modal(w);
        delete w;
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void LogicaTerceros::imprime_ficha(ObjetoImpresora& p)
{
    if (!hay_impresoras_instaladas()) {
        avisa_sin_impresoras();
        return;
    }
    const auto& c = descripcion().campos;
    const auto linea = [&](int i) { return c[size_t(i)].etiqueta + u' ' + texto(i); };
    try {
        GuardaFuenteImpresora fuente(p);
        const QString titulo = m_clientes ? QStringLiteral("Ficha de Cliente") : QStringLiteral("Ficha de Proveedor");
        p.FontName = QStringLiteral("Arial");
        p.FontSize = 14;
        p.FontBold = true;
        p.FontUnderline = false;
        p.CurrentX = 0;
        p.imprime(QString());
        // Centres the title with the font set above, so the size and weight must be chosen before
        // measuring: a width of 11000 and a title of 3000 start it at 4000.
        p.CurrentX = std::floor((p.ScaleWidth() - p.ancho_texto(titulo)) / 2);
        p.imprime(titulo);
        p.CurrentX = 0;
        p.imprime(QString());
        p.FontSize = 10;
        // The numbers are box indexes in printing order. The -4 is a marker, not a box: it prints
        // the postal code and the town (box 5) on one line. Boxes 0 and 1 come out in bold, which
        // is switched off on reaching box 2, so that entry must stay right after them.
        for (const int i : { 0, 1, 2, 3, -4, 6, 8, 9, 10, 13 }) {
            if (i == 2)
                p.FontBold = false;
            p.CurrentX = 0;
            if (i == -4)
                p.imprime(linea(CodigoPostal) + QStringLiteral("    ") + linea(5));
            else
                p.imprime(linea(i));
        }
        p.fin_documento();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::maestros
