/*
 * Drives the article record form without its window: a table of numbered boxes ties most of them
 * to columns of [Articulos], and the class adds to FichaRegistro what a plain box cannot hold,
 * such as choice lists, flags, prices with tax, colours, the picture and three grids. Showing a
 * record runs muestra_extras, which loads the lists, derived prices and grids; storing one uses
 * escribe_extras for the row, guarda_subfilas for the grids and tras_guardar for the remembered
 * choices. Prices exist in pairs without and with tax, and both conversions read the rate of the
 * tax type chosen at that moment, so that choice must be set before prices are worked out. The
 * list of articles is kept apart in m_lista and follows saves and deletions once it has been
 * loaded.
 */
#include "masterfiles/articulos.h"
#include "printing/impresorastpv.h"

#include "core/codigos.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "platform/context.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <QWidget>

namespace vq::maestros {

namespace {
    const QString kTablaArticulos = QStringLiteral("Articulos");

    // How a box shows and writes its column.
    enum class FormaCaja { Ninguna, Texto, Simple, Cantidad, Moneda, Long, Entero, Fecha, Precio };

    // indice is the box number and also its position in the form's field vector. An empty columna
    // marks a box with no direct binding, which this class fills itself.
    struct DefCajaArticulo {
        int indice;
        const char* columna;
        const char* etiqueta;
        FormaCaja forma;
        int longitud;
    };
    // The boxes with a column of their own; the price boxes with tax (60 to
    // 70) are derived, box 8 (stock) and 25 (picture) are written by hooks.
    const DefCajaArticulo kCajasArticulo[] = {
        { 0, "Referencia", "Referencia:", FormaCaja::Texto, 13 },
        { 1, "Descripcion", "Descripción:", FormaCaja::Texto, 40 },
        { 2, "orden", "Orden:", FormaCaja::Long, 0 },
        { 7, "Ubicacion", "Ubicación:", FormaCaja::Texto, 40 },
        { 8, "", "Stock:", FormaCaja::Cantidad, 0 },
        { 9, "Stock Minimo", "Stock Mínimo:", FormaCaja::Cantidad, 0 },
        { 10, "Stock Maximo", "Stock Máximo:", FormaCaja::Cantidad, 0 },
        { 11, "Stock Optimo", "Stock Optimo:", FormaCaja::Cantidad, 0 },
        { 12, "Minimo Vender", "Mínimo a Vender:", FormaCaja::Cantidad, 0 },
        { 13, "Minimo Comprar", "Mínimo a Comprar:", FormaCaja::Cantidad, 0 },
        { 14, "Referencia Proveedor", "Ref. Proveedor 1:", FormaCaja::Texto, 13 },
        { 15, "PVP 1", "Precio Barra:", FormaCaja::Precio, 0 },
        { 16, "PVP 2", "Precio Mesa:", FormaCaja::Precio, 0 },
        { 17, "PVP 3", "Precio Terraza:", FormaCaja::Precio, 0 },
        { 18, "PVP 4", "Invitación:", FormaCaja::Precio, 0 },
        { 19, "PVP 5", "Precio Venta 5:", FormaCaja::Precio, 0 },
        { 20, "PVP 6", "Precio Venta 6:", FormaCaja::Precio, 0 },
        { 21, "PVP 7", "Precio Venta 7:", FormaCaja::Precio, 0 },
        { 22, "PVP 8", "Precio Venta 8:", FormaCaja::Precio, 0 },
        { 23, "PVP 9", "Precio Venta 9:", FormaCaja::Precio, 0 },
        { 24, "Observaciones", "Observaciones:", FormaCaja::Texto, 0 },
        { 25, "", "Archivo Imagen:", FormaCaja::Texto, 0 },
        { 27, "Medida", "Medida:", FormaCaja::Simple, 0 },
        { 28, "Unidad Medida", "U. Medida:", FormaCaja::Texto, 15 },
        { 29, "Peso", "Peso:", FormaCaja::Simple, 0 },
        { 30, "Ultimo Precio Compra", "Ultimo Pr. Compra:", FormaCaja::Precio, 0 },
        { 32, "Tabla Descuento", "Tabla Dto. (0-9):", FormaCaja::Entero, 0 },
        { 33, "Fecha Alta", "Fec. Alta:", FormaCaja::Fecha, 0 },
        { 34, "Fecha Caducidad", "Fec. Caducidad:", FormaCaja::Fecha, 0 },
        { 35, "Dias Garantia", "Dias Garantía:", FormaCaja::Long, 0 },
        { 36, "Unidades Bulto", "Uds. por Bulto:", FormaCaja::Long, 0 },
        { 37, "Precio Medio Compra", "Pr. Medio Compra:", FormaCaja::Precio, 0 },
        { 38, "Beneficio PVP 1", "% Beneficio PVP 1:", FormaCaja::Simple, 0 },
        { 39, "Beneficio PVP 2", "% Beneficio PVP 2:", FormaCaja::Simple, 0 },
        { 40, "Beneficio PVP 3", "% Beneficio PVP 3:", FormaCaja::Simple, 0 },
        { 41, "Beneficio PVP 4", "% Beneficio PVP 4:", FormaCaja::Simple, 0 },
        { 42, "Beneficio PVP 5", "% Beneficio PVP 5:", FormaCaja::Simple, 0 },
        { 43, "Beneficio PVP 6", "% Beneficio PVP 6:", FormaCaja::Simple, 0 },
        { 44, "Beneficio PVP 7", "% Beneficio PVP 7:", FormaCaja::Simple, 0 },
        { 45, "Beneficio PVP 8", "% Beneficio PVP 8:", FormaCaja::Simple, 0 },
        { 46, "Beneficio PVP 9", "% Beneficio PVP 9:", FormaCaja::Simple, 0 },
        { 47, "Descripcion Corta", "Descripción TPV:", FormaCaja::Texto, 25 },
        { 50, "Referencia Proveedor 2", "Ref. Proveedor 2:", FormaCaja::Texto, 13 },
        { 51, "Referencia Proveedor 3", "Ref. Proveedor 3:", FormaCaja::Texto, 13 },
        { 52, "Precio Compra Proveedor", "P. Compra Prov.1:", FormaCaja::Moneda, 0 },
        { 53, "Precio Compra Proveedor 2", "P. Compra Prov.2:", FormaCaja::Moneda, 0 },
        { 54, "Precio Compra Proveedor 3", "P. Compra Prov.3:", FormaCaja::Moneda, 0 },
        { 60, "", "Precio Barra:", FormaCaja::Moneda, 0 },
        { 61, "", "Precio Mesa:", FormaCaja::Moneda, 0 },
        { 62, "", "Precio Terraza:", FormaCaja::Moneda, 0 },
        { 63, "", "Invitación:", FormaCaja::Moneda, 0 },
        { 64, "", "Precio Venta 5:", FormaCaja::Moneda, 0 },
        { 65, "", "Precio Venta 6:", FormaCaja::Moneda, 0 },
        { 66, "", "Precio Venta 7:", FormaCaja::Moneda, 0 },
        { 67, "", "Precio Venta 8:", FormaCaja::Moneda, 0 },
        { 68, "", "Precio Venta 9:", FormaCaja::Moneda, 0 },
        { 69, "", "Ultimo Pr. Compra:", FormaCaja::Moneda, 0 },
        { 70, "", "Pr. Medio Compra:", FormaCaja::Moneda, 0 },
        { 71, "Tamaño", "Tamaño:", FormaCaja::Entero, 0 },
    };

    // Numbers without an entry, such as 3 to 6 or 26, give Ninguna, which muestra_valor and
    // valor_campo handle as plain text.
    FormaCaja forma_caja(int i)
    {
        for (const DefCajaArticulo& c : kCajasArticulo)
            if (c.indice == i)
                return c.forma;
        return FormaCaja::Ninguna;
    }

    // The check boxes and their columns; the allergens follow.
    const char* const kMarcasArticulo[] = { "No Actualizar Stock", "No Avisar Stock", "Descripcion Centrada",
        "No Segunda Impresora", "Articulo Bascula", "noImpFinal", "subidaweb", "Negrita", "Cursiva", "Subrayado",
        "Compuesto" };

    // The order must match columnas_listas, because one list index l picks the column, the list
    // and the setting. Swapping two names here would restore the supplier of one list into
    // another.
    const std::array<const char*, 6> kAjustesListas { "UltimaFamiliaArticulos", "UltimoTipoImpuestoArticulos",
        "UltimoProveedor1Articulos", "UltimoProveedor2Articulos", "UltimoProveedor3Articulos",
        "UltimaOfertaArticulos" };

    // Maps a price box without tax to its partner with tax: 15 gives 60, 23 gives 68, 30 gives 69
    // and 37 gives 70. Any other number also gives 70, so call it only for boxes that
    // es_precio_sin accepts.
    int con_iva_de(int sin)
    {
        if (sin >= 15 && sin <= 23)
            return sin + 45;
        return sin == 30 ? 69 : 70;
    }
    // The inverse of con_iva_de: 60 gives 15, 68 gives 23, 69 gives 30 and 70 gives 37. The last
    // case catches any other number, so es_precio_con has to hold first.
    int sin_iva_de(int con)
    {
        if (con >= 60 && con <= 68)
            return con - 45;
        return con == 69 ? 30 : 37;
    }
    bool es_precio_sin(int i) { return (i >= 15 && i <= 23) || i == 30 || i == 37; }
    bool es_precio_con(int i) { return i >= 60 && i <= 70; }

    Currency tasa_moneda(double tasa) { return Currency::fromDouble(tasa); }

    int decimales_moneda()
    {
        const EstadoGlobal& g = estado();
        return g.MonedaPrincipal == 1 ? g.DecimalesPesetas : g.DecimalesEuros;
    }

    // Builds the description handed to the FichaRegistro constructor: texts, rights, code handling
    // and one field for each box of kCajasArticulo.
    DescripcionFicha descripcion_articulos()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmArticulos");
        d.titulo = QStringLiteral("Artículos");
        d.tabla = kTablaArticulos;
        d.clave_numerica = false;
        d.ancho_codigo = 13;
        d.rellena_lista = false;
        d.textos = { QStringLiteral("Articulos"), QStringLiteral("articulo "), QStringLiteral("del "),
            QStringLiteral("un "), QStringLiteral("el "), QStringLiteral("mostrado "), QStringLiteral("primer "),
            QStringLiteral("ultimo "), QStringLiteral("nuevo "), QStringLiteral("Referencia") };
        d.pregunta_guardar = QStringLiteral("El artículo actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // Sized before the loop because the entries are placed by box number, not appended.
        // NumCajas must stay above the highest indice in the table, 71; numbers without an entry
        // keep a default field.
        d.campos.resize(LogicaArticulos::NumCajas);
        for (const DefCajaArticulo& c : kCajasArticulo) {
            CampoFicha& f = d.campos[size_t(c.indice)];
            f.columna = QString::fromUtf8(c.columna);
            f.etiqueta = QString::fromUtf8(c.etiqueta);
            f.longitud = c.longitud;
            f.tipo = c.forma == FormaCaja::Fecha ? TipoCampo::Fecha : TipoCampo::Texto;
            if (c.forma == FormaCaja::Long || c.forma == FormaCaja::Entero)
                f.filtro = FiltroTecla::Numerico;
            else if (c.forma == FormaCaja::Moneda || c.forma == FormaCaja::Precio)
                f.filtro = FiltroTecla::Importe;
            else if (c.forma == FormaCaja::Simple || c.forma == FormaCaja::Cantidad)
                f.filtro = FiltroTecla::Decimal;
        }
        // These settings must follow the loop, which has just given box 0 the type Texto; done
        // earlier, the code type would be overwritten.
        d.campos[0].tipo = TipoCampo::Codigo;
        d.campos[0].obligatorio = true;
        d.campos[1].obligatorio = true;
        d.campos[size_t(LogicaArticulos::DiasGarantia)].ultimo = true;
        d.columnas = { { QStringLiteral("Referencia"), 1550 }, { QStringLiteral("Descripcion"), 3150 } };
        d.derecho_añadir = QStringLiteral("C42");
        d.derecho_cambiar = QStringLiteral("C43");
        d.derecho_eliminar = QStringLiteral("C44");
        d.duplicado = EstiloDuplicado::CajaEntrada;
        d.pregunta_duplicado = QStringLiteral("Introduzca la referencia del nuevo articulo ");
        d.propone_codigo_duplicado = true;
        d.ancho_duplicado = 13;
        d.duplicado_numerico = false;
        d.teclas_completas = true;
        d.teclado_clic = TecladoClic::SegunAjuste;
        d.propone_codigo = false; // the article's own proposal, filled out to four digits
        d.cierra_tras_alta_rapida = false;
        return d;
    }

    QString texto_codigo_lista(const QVariant& v) { return formatea_valor(v); }
} // namespace

// ---------------------------------------------------------------- arithmetic

Currency aplica_iva(Currency precio, double tasa)
{
    // Adds the tax to a net price: 10.00 at a rate of 21 gives 10.00 + 10.00 * 21 / 100 = 12.10.
    // The rate is a percentage, not a fraction.
    return precio + precio * tasa_moneda(tasa) / Currency::fromInt(100);
}

Currency quita_iva(Currency con_iva, double tasa)
{
    // Takes the tax out of a gross price: 12.10 at 21 is 12.10 * 100 / 121 = 10.00. Only a rate of
    // -100 makes the divisor zero, and the price is then returned unchanged.
    const Currency divisor = Currency::fromInt(100) + tasa_moneda(tasa);
    if (divisor == Currency())
        return con_iva;
    return con_iva * Currency::fromInt(100) / divisor;
}

Currency precio_segun_beneficio(Currency coste, double beneficio)
{
    // The margin is a percentage on top of the cost, not a share of the sale price: a cost of 4.00
    // with 25 gives 5.00.
    return coste + coste * Currency::fromDouble(beneficio) / Currency::fromInt(100);
}

QString forma_moneda(Currency valor)
{
    // Rounds to the decimals of the main currency before formatting, so the text shows the rounded
    // amount; with two decimals 1.005 becomes 1.01.
    return formatea_valor(QVariant::fromValue(valor.roundHalfUp(decimales_moneda())), int(estado().MonedaPrincipal));
}

QString forma_cantidad(double valor) { return formatea_valor(valor, tipo_valor::Cantidades); }

// The trip through Currency limits the value to the digits that type holds before it is formatted.
// Unlike forma_moneda it does not round to the currency's decimals.
QString forma_simple(double valor) { return formatea_valor(Currency::fromDouble(valor).toDouble()); }

Currency lee_importe(const QString& texto) { return Currency::fromDouble(texto_a_single(texto)); }

int32_t codigo_de_lista(const QStringList& entradas, const QString& texto)
{
    // With no entries to choose from the stored code is 0, whatever text the list box holds.
    if (entradas.isEmpty())
        return 0;
    return extrae_codigo_texto(texto);
}

const std::array<Alergeno, 14>& alergenos()
{
    // The first text of each pair is the column name, used as the key in m_marcas; the second is
    // the caption. Changing a column name here changes which field is read and written.
    static const std::array<Alergeno, 14> a { { { "gluten", "Contiene Gluten" }, { "Crustaceos", "Crustáceos" },
        { "Huevos", "Huevos" }, { "Pescado", "Pescado" }, { "Cacahuetes", "Cacahuetes" }, { "Soja", "Soja" },
        { "Lacteos", "Lácteos" }, { "Frutos", "Frutos con Cascara" }, { "Apio", "Apio" }, { "Mostaza", "Mostaza" },
        { "Sesamo", "Granos de sésamo" }, { "Azufre", "Dióxido de Azufre y  Sulfatos" }, { "Moluscos", "Moluscos" },
        { "Altramuces", "Altramuces" } } };
    return a;
}

namespace {
    // elemento is both the entry offered in the list and the key that marca_alergeno searches for.
    // Both sides read this table, so a changed wording stays in step between them.
    struct IconoAlergeno {
        const char* elemento;
        const char* fichero;
        const char* titulo;
    };
    const IconoAlergeno kIconosAlergenos[] = { { "Contiene Gluten", "gluten.png", "Gluten" },
        { "Crustáceos", "crustaceos.png", "Crustáceos" }, { "Huevos", "huevos.png", "Huevos" },
        { "Pescado", "pescado.png", "Pescado" }, { "Cacahuetes", "cacahuetes.png", "Cacahuetes" },
        { "Soja", "soja.png", "Soja" }, { "Lácteos", "lacteos.png", "Lácteos" },
        { "Frutos con Cascara", "frutos_secos.png", "Frutos Secos" }, { "Apio", "apios.png", "Apios" },
        { "Mostaza", "mostaza.png", "Mostaza" }, { "Granos de sésamo", "sesamo.png", "Sesamo" },
        { "Dióxido de Azufre y  Sulfatos", "sulfitos.png", "Sulfitos" }, { "Moluscos", "moluscos.png", "Moluscos" },
        { "Altramuces", "altramuces.png", "Altramuces" } };
} // namespace

const QStringList& elementos_alergenos()
{
    // Built once, on the first call, with the separator line ahead of the icons in table order.
    static const QStringList l = [] {
        QStringList r { QStringLiteral("Linea Horizontal") };
        for (const IconoAlergeno& a : kIconosAlergenos)
            r << QString::fromUtf8(a.elemento);
        return r;
    }();
    return l;
}

QString marca_alergeno(const QString& elemento)
{
    if (elemento == u"Linea Horizontal")
        return QStringLiteral("<hr />");
    for (const IconoAlergeno& a : kIconosAlergenos) {
        if (elemento != QString::fromUtf8(a.elemento))
            continue;
        // Slashes at the end of the configured address are removed because the template adds its
        // own; a base ending in two slashes still leaves one before "alergenos".
        QString base = settings().get(QStringLiteral("Opciones"), QStringLiteral("ServidorAlergenos"));
        while (base.endsWith(u'/'))
            base.chop(1);
        const QString t = QString::fromUtf8(a.titulo);
        // The three values go into one arg call, which replaces the markers in a single pass, so a
        // percent sign followed by a digit in the configured address is not taken for a marker.
        // The title fills both title and alt.
        return QStringLiteral("<img src=\"%1/alergenos/%2\" title=\"%3\" alt=\"%3\" width=\"91\" height=\"128\" />")
            .arg(base, QString::fromUtf8(a.fichero), t);
    }
    // An unknown entry gives an empty text. cmbAlergenos_Click then appends nothing, and
    // cambia_web sees an unchanged text and does not mark the article modified.
    return {};
}

// Translates a key press into an action from the key, the modifiers and the tab number alone,
// without touching the form. The tests run from general to particular, and their order decides
// what a modifier blocks.
Tecla accion_tecla(int tecla, int mods, int pestaña)
{
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // Only Ctrl and Shift are kept. Other modifiers are ignored by the tests on m, so Alt with F5
    // acts like F5 alone.
    const int m = mods & (ctrl | shift);
    const bool rejilla = pestaña >= 2 && pestaña <= 4;
    const bool estadistica = pestaña >= 5 && pestaña <= 7;
    using A = AccionTecla;
    // F11 and F12 are tested before the modifier check, so they work on each tab and also with
    // Ctrl or Shift held.
    if (tecla == Qt::Key_F11)
        return { A::Ficha, false };
    if (tecla == Qt::Key_F12)
        return { A::Lista, false };
    if (m == ctrl && (tecla == Qt::Key_E || tecla == Qt::Key_N) && rejilla)
        return { tecla == Qt::Key_E ? A::EliminaLinea : A::InsertaLinea, true };
    // The keypad flag is read from mods because m no longer contains it; the plus key of the main
    // keyboard therefore stays free for typing in a cell.
    if (tecla == Qt::Key_Plus && (mods & Qt::KeypadModifier) && rejilla)
        return { A::InsertaLinea, true };
    // From here on the keys count only without Ctrl and Shift; Shift with F5, for instance, ends
    // here with no action.
    if (m != 0)
        return {};
    switch (tecla) {
    case Qt::Key_F2:
        return { pestaña == 6 ? A::AcumuladosLista : A::Ninguna, false };
    case Qt::Key_F3:
        return { pestaña == 6 ? A::AcumuladosGrafico : A::Ninguna, false };
    case Qt::Key_F5:
        // F5 has two meanings: it inserts a line on the grid tabs 2 to 4 and calculates on the
        // statistics tabs 5 to 7. On the other tabs it does nothing.
        if (rejilla)
            return { A::InsertaLinea, false };
        return { estadistica ? A::Calcula : A::Ninguna, false };
    case Qt::Key_F6:
        return pestaña == 7 ? Tecla { A::AbreDocumento, true } : Tecla {};
    case Qt::Key_F8:
        return { estadistica ? A::Imprime : A::Ninguna, false };
    case Qt::Key_F9:
        return { estadistica ? A::ImprimeSeleccion : A::Ninguna, false };
    default:
        return {};
    }
}

// ---------------------------------------------------------------- the form

const QStringList& LogicaArticulos::columnas_listas()
{
    // These names serve both to read the codes in muestra_extras and to write them in
    // escribe_extras, by list index; the order must agree with the list numbers of the class.
    static const QStringList c { QStringLiteral("Familia"), QStringLiteral("Tipo Impuesto"),
        QStringLiteral("Proveedor 1"), QStringLiteral("Proveedor 2"), QStringLiteral("Proveedor 3"),
        QStringLiteral("Oferta") };
    return c;
}

LogicaArticulos::LogicaArticulos(QObject* parent)
    : FichaRegistro(descripcion_articulos(), parent)
{
    // The loops that load, reset and store the flags walk the keys of m_marcas, so each column is
    // entered here with false before a record is shown.
    for (const char* c : kMarcasArticulo)
        m_marcas[QString::fromUtf8(c)] = false;
    for (const Alergeno& a : alergenos())
        m_marcas[QString::fromUtf8(a.columna)] = false;
}

bool LogicaArticulos::existeReferencia(const QString& referencia)
{
    auto rs = estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT [Referencia] FROM [Articulos] WHERE [Referencia] = ?"), db::RecordsetType::Snapshot,
        { referencia });
    return !rs->eof();
}

// Fills the choice lists from the company database and leaves a provisional choice in each.
void LogicaArticulos::carga_listas()
{
    auto& base = *estado().BaseDatosEmpresa;
    // Entries are built as "code - name", and the code is later taken back out of the text by
    // extrae_codigo_texto, so it has to stay in front. Table and column names are placed straight
    // into the statement, which is why the calls below pass fixed names.
    const auto llena = [&](const QString& tabla, const QString& nombre) {
        QStringList r;
        auto rs = base.openRecordset(
            QStringLiteral("SELECT [Codigo], [%1] FROM [%2] ORDER BY [Codigo]").arg(nombre, tabla),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            r << texto_codigo_lista(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
        return r;
    };
    m_listas[Familia] = llena(QStringLiteral("Familias"), QStringLiteral("Nombre"));
    m_filtro = QStringList { QStringLiteral("Todos") } + m_listas[Familia];
    m_impresoras = { QStringLiteral("Ninguna") };
    const auto nombres = impresion::dime_nombres_impresoras();
    // The first two printers change places: position 1 shows nombres[1] and position 2 shows
    // nombres[0], while 3 to 5 follow in order. With "Ninguna" at 0 this makes the six positions
    // that lstImpresora_Click accepts, and the position is what gets stored.
    for (const int n : { 2, 1, 3, 4, 5 })
        m_impresoras << nombres[size_t(n - 1)];
    m_listas[TipoImpuesto] = llena(QStringLiteral("Tipos de Impuestos"), QStringLiteral("Nombre"));
    const QStringList proveedores = llena(QStringLiteral("Proveedores"), QStringLiteral("Razon Social"));
    // The three supplier lists start with equal contents but are separate lists; elige_por_codigo
    // may later add entries to them.
    m_listas[Proveedor1] = m_listas[Proveedor2] = m_listas[Proveedor3] = proveedores;
    m_listas[Oferta] = llena(QStringLiteral("Ofertas"), QStringLiteral("Nombre"));
    // An empty list leaves an empty choice, because last() needs at least one entry.
    for (int l = 0; l < NumListas; ++l)
        m_textoLista[size_t(l)] = m_listas[size_t(l)].isEmpty() ? QString() : m_listas[size_t(l)].last();
}

std::shared_ptr<db::Database> LogicaArticulos::abre_base()
{
    // The base class call comes first, since carga_listas reads through the company database right
    // afterwards.
    auto base = FichaRegistro::abre_base();
    carga_listas();
    return base;
}

void LogicaArticulos::pon_fuentes(const QStringList& fuentes)
{
    m_fuentes = fuentes;
    // The first font is taken only while none is chosen, so a font already loaded from a record is
    // not replaced when the font list arrives.
    if (m_fuente.isEmpty() && !m_fuentes.isEmpty())
        m_fuente = m_fuentes.first();
}

// Turns a stored value into the text of box i according to its form in kCajasArticulo; valor_campo
// goes the other way.
QString LogicaArticulos::muestra_valor(int i, const QVariant& valor) const
{
    switch (forma_caja(i)) {
    case FormaCaja::Cantidad:
        return forma_cantidad(db::toDouble(valor));
    case FormaCaja::Moneda:
        return forma_moneda(Currency::fromDouble(db::toDouble(valor)));
    case FormaCaja::Precio:
    case FormaCaja::Simple:
        // A null stays an empty box here, while quantities and currency amounts are formatted
        // through a number. Prices without tax are not rounded to the currency's decimals, so the
        // digits they were stored with remain visible.
        return valor.isNull() ? QString() : forma_simple(db::toDouble(valor));
    default:
        return formatea_valor(valor);
    }
}

// A box with no amount counts as zero, so the price calculations can use it directly.
Currency LogicaArticulos::importe(int i) const { return importe_campo(i).value_or(Currency()); }

// Gives the typed value of box i from its text, by the same form table as muestra_valor. Both
// price forms pass through importe, so an empty price becomes 0 and not null.
QVariant LogicaArticulos::valor_campo(int i) const
{
    const QString t = texto(i);
    switch (forma_caja(i)) {
    case FormaCaja::Precio:
    case FormaCaja::Moneda:
        return importe(i).toDouble();
    case FormaCaja::Simple:
    case FormaCaja::Cantidad:
        return texto_a_single(t);
    case FormaCaja::Long:
        return texto_a_long(t);
    case FormaCaja::Entero:
        return int(texto_a_entero(t));
    case FormaCaja::Fecha:
        return texto_a_fecha(t);
    default:
        return t;
    }
}

void LogicaArticulos::limpia_extras()
{
    // A list without entries keeps its current text, because first() needs at least one entry.
    for (int l = 0; l < NumListas; ++l)
        if (!m_listas[size_t(l)].isEmpty())
            m_textoLista[size_t(l)] = m_listas[size_t(l)].first();
    if (!m_fuentes.isEmpty())
        m_fuente = m_fuentes.first();
    for (const char* c : { "No Actualizar Stock", "No Avisar Stock", "Descripcion Centrada", "No Segunda Impresora",
             "Compuesto" })
        m_marcas[QString::fromUtf8(c)] = false;
    m_nivelPvp = QStringLiteral("PVP 1");
    m_totalPvp.clear();
    m_totalCoste.clear();
    // One blank line is left in each grid so that there is something to type into.
    familias.assign(1, {});
    composicion.assign(1, {});
    anotaciones.assign(1, {});
}

// Selects in the given list the entry whose code equals valor. The first match wins; a code that
// is not listed gets an entry of its own.
void LogicaArticulos::elige_por_codigo(int lista, const QVariant& valor)
{
    QStringList& l = m_listas[size_t(lista)];
    // Both codes are compared as doubles, so the numeric type of the column does not matter: a
    // stored 3 finds the entry that starts with "3 - ".
    const double buscado = db::toDouble(valor);
    for (const QString& e : l)
        if (double(extrae_codigo_texto(e)) == buscado) {
            m_textoLista[size_t(lista)] = e;
            return;
        }
    // A code with no row keeps its value: an entry of its own, kept while the
    // form is open.
    const QString propia = formatea_valor(valor.isNull() ? QVariant(0) : valor) + QStringLiteral(" -   ");
    // A missing code 7 is entered as "7 -   ", so saving the article unchanged takes the same 7
    // back out of the text. A null value is entered as code 0.
    l << propia;
    // The suppliers share one set of codes, so an added supplier is offered in the other two lists
    // as well, unless it is already there.
    if (lista == Proveedor1 || lista == Proveedor2 || lista == Proveedor3)
        for (const int p : { Proveedor1, Proveedor2, Proveedor3 })
            if (p != lista && !m_listas[size_t(p)].contains(propia))
                m_listas[size_t(p)] << propia;
    m_textoLista[size_t(lista)] = propia;
}

double LogicaArticulos::dime_iva_tipo_elegido() const
{
    // The rate belongs to the entry chosen on screen, saved or not, and is looked up again at each
    // call; the price boxes therefore follow a change of tax type at once.
    const int32_t codigo = extrae_codigo_texto(m_textoLista[TipoImpuesto]);
    return texto_a_single(dime_campo_tabla(QStringLiteral("Tipos de Impuestos"), codigo, QStringLiteral("IVA"), false, false));
}

// Fills box con from box sin. The result is rounded to the currency's decimals, as it is the price
// a customer sees.
void LogicaArticulos::pon_con_iva(int sin, int con)
{
    pon_texto(con, forma_moneda(aplica_iva(importe(sin), dime_iva_tipo_elegido())));
}

void LogicaArticulos::pon_sin_iva(int con, int sin)
{
    // Not rounded to the currency's decimals, so the price with tax can be reached again. At 21,
    // 0.55 is about 0.4545 without tax; cut to 0.45 it would come back as 0.5445 and show 0.54.
    pon_texto(sin, forma_simple(quita_iva(importe(con), dime_iva_tipo_elegido()).toDouble()));
}

// Loads what the plain boxes do not cover. The steps depend on each other: the tax type comes
// before the prices, and the flags and grids come before the composition totals and the price
// lock.
void LogicaArticulos::muestra_extras(db::Recordset& rs)
{
    const QStringList& columnas = columnas_listas();
    for (int l = 0; l < NumListas; ++l)
        elige_por_codigo(l, rs.value(columnas[l]));
    // The text shown is remembered so that escribe_extras can tell by comparison whether somebody
    // typed a different stock.
    m_stockMostrado = forma_cantidad(db::toDouble(rs.value(QStringLiteral("Stock"))));
    pon_texto(Stock, m_stockMostrado);
    // Works from the texts of the boxes without tax, so those must already hold this record's
    // prices, and the tax type must have been selected by the loop above.
    for (int s : { 15, 16, 17, 18, 19, 20, 21, 22, 23, 30, 37 })
        pon_con_iva(s, con_iva_de(s));
    pon_texto(ArchivoImagen, formatea_valor(rs.value(QStringLiteral("Archivo Imagen"))));
    // A flag whose column the table lacks is set to false instead of being read, and
    // escribe_extras skips it in the same way.
    for (auto it = m_marcas.begin(); it != m_marcas.end(); ++it)
        it.value() = rs.hasField(it.key()) && db::toBool(rs.value(it.key()));
    const QVariant impresora = rs.value(QStringLiteral("impresora"));
    // A position the list has no entry for stays as stored until one is
    // chosen.
    m_impresora = int(db::toLong(impresora));
    // Colours are kept unsigned but stored as signed 32-bit numbers, so those from 0x80000000
    // upwards sit in the table as negatives; the cast restores the bits.
    m_colorFondo = uint32_t(db::toLong(rs.value(QStringLiteral("Color Fondo"))));
    m_colorTexto = uint32_t(db::toLong(rs.value(QStringLiteral("Color Texto"))));
    // The stored font as it is, even one this machine lacks: a box the
    // person does not change writes back what it was given.
    m_fuente = db::toText(rs.value(QStringLiteral("Fuente")));
    m_web[0] = db::toText(rs.value(QStringLiteral("descripcionWeb")));
    m_web[1] = db::toText(rs.value(QStringLiteral("descripcionCortaWeb")));
    const QString referencia = db::toText(rs.value(QStringLiteral("Referencia")));
    carga_subtablas(referencia);
    // Must follow both the flags and the grids: it reads the "Compuesto" flag and sums the
    // component lines just loaded.
    calcula_composicion(referencia);
    // Prices of an article left off the final ticket are locked.
    const bool bloqueados = m_marcas.value(QStringLiteral("noImpFinal"));
    bloquea_precios(bloqueados);
}

// Replaces the contents of the three grids by the rows stored for this reference, in line order.
void LogicaArticulos::carga_subtablas(const QString& referencia)
{
    auto& base = *estado().BaseDatosEmpresa;
    familias.clear();
    auto f = base.openRecordset(QStringLiteral("SELECT [Familia] FROM [Articulos por Familias] WHERE [Articulo] = ? "
                                               "ORDER BY [Linea]"),
        db::RecordsetType::Snapshot, { referencia });
    for (; !f->eof(); f->moveNext()) {
        LineaFamilia l;
        l.familia = db::toLong(f->value(0));
        l.nombre = dime_campo_tabla(QStringLiteral("Familias"), l.familia, QStringLiteral("Nombre"), false, false);
        // LineaFamilia needs this mark to tell a loaded family from the blank typing line, since
        // guarda_subfilas skips lines marked empty. Component lines need none: an empty reference
        // plays that part.
        l.vacia = false;
        familias.push_back(l);
    }
    composicion.clear();
    auto c = base.openRecordset(QStringLiteral("SELECT [Referencia], [Descripcion], [Cantidad], [Precio] FROM "
                                               "[Articulos Compuestos] WHERE [Articulo] = ? ORDER BY [Linea]"),
        db::RecordsetType::Snapshot, { referencia });
    for (; !c->eof(); c->moveNext())
        composicion.push_back({ db::toText(c->value(0)), db::toText(c->value(1)), db::toDouble(c->value(2)),
            Currency::fromDouble(db::toDouble(c->value(3))) });
    // The article's notes share the table of the notes window; the table name given as fichero
    // keeps them apart from those of customers or waiters.
    anotaciones = lee_notas(base, kTablaArticulos, referencia);
    // Each grid keeps one line to type into.
    if (familias.empty())
        familias.push_back({});
    if (composicion.empty())
        composicion.push_back({});
    if (anotaciones.empty())
        anotaciones.push_back({});
}

void LogicaArticulos::calcula_composicion(const QString& referencia)
{
    // Cleared before the flag is tested, so an article that is not compound shows no totals
    // instead of those of the article seen before.
    m_totalPvp.clear();
    m_totalCoste.clear();
    if (!m_marcas.value(QStringLiteral("Compuesto")))
        return;
    Currency venta, coste;
    for (const LineaComponente& l : composicion) {
        if (l.referencia.isEmpty())
            continue;
        // The sale total uses the price on the line, the cost total the component's last purchase
        // price in its own record. Two units at 1.50 with cost 0.60 and one at 3.00 with cost 1.10
        // give 6.00 and 2.30.
        const Currency q = Currency::fromDouble(l.cantidad);
        venta += q * l.precio;
        coste += q
            * lee_importe(dime_campo_tabla(kTablaArticulos, l.referencia, QStringLiteral("Ultimo Precio Compra"), false, false));
    }
    Q_UNUSED(referencia);
    m_totalPvp = forma_moneda(venta);
    m_totalCoste = forma_moneda(coste);
}

// Writes to the open row what the plain boxes do not cover; nuevo tells whether the row is being
// added.
void LogicaArticulos::escribe_extras(db::Recordset& rs, bool nuevo)
{
    const QStringList& columnas = columnas_listas();
    for (int l = 0; l < NumListas; ++l)
        rs.setValue(columnas[l], codigo_de_lista(m_listas[size_t(l)], m_textoLista[size_t(l)]));
    // The stock that sales of other terminals move is written back only when
    // it was typed here.
    if (nuevo || texto(Stock) != m_stockMostrado)
        rs.setValue(QStringLiteral("Stock"), texto_a_double(texto(Stock)));
    // An article left off the final ticket is stored with its nine sale prices at zero, whatever
    // the boxes hold at that moment.
    if (m_marcas.value(QStringLiteral("noImpFinal")))
        for (int n = 1; n <= 9; ++n)
            rs.setValue(QStringLiteral("PVP %1").arg(n), 0.0);
    for (auto it = m_marcas.begin(); it != m_marcas.end(); ++it)
        if (rs.hasField(it.key()))
            rs.setValue(it.key(), it.value());
    // Columns that a database may lack are tested with hasField before they are written, here and
    // in the flag loop above.
    if (rs.hasField(QStringLiteral("Preguntar Precio")))
        rs.setValue(QStringLiteral("Preguntar Precio"), false);
    if (rs.hasField(QStringLiteral("modificadoWeb")))
        rs.setValue(QStringLiteral("modificadoWeb"), true);
    rs.setValue(QStringLiteral("impresora"), m_impresora);
    rs.setValue(QStringLiteral("descripcionWeb"), m_web[0]);
    rs.setValue(QStringLiteral("descripcionCortaWeb"), m_web[1]);
    // Goes through int32_t to store the signed form that muestra_extras reads: 0x8000000F is
    // written as -2147483633. A direct widening would give a positive number beyond the signed
    // 32-bit range.
    rs.setValue(QStringLiteral("Color Fondo"), qint64(int32_t(m_colorFondo)));
    rs.setValue(QStringLiteral("Color Texto"), qint64(int32_t(m_colorTexto)));
    rs.setValue(QStringLiteral("Fuente"), m_fuente);
    // The picture, stored under a name made safe for a file name, so that it
    // always lands in the company's picture folder.
    QString origen = texto(ArchivoImagen);
    // A relative name is taken from the application folder, not from the current directory;
    // btnEditar_Click resolves it by the same rule.
    if (!origen.isEmpty() && QFileInfo(ruta_local(origen)).isRelative())
        origen = ruta_aplicacion() + u'/' + ruta_local(origen);
    const QString nombre = nombre_carpeta_seguro(texto(Referencia));
    QString guardado;
    // Three cases: an empty box clears the stored name, a file that cannot be found leaves the
    // box's text as it is, and an existing file is passed on for storing, with the returned name
    // going into the row.
    if (origen.isEmpty())
        guardado = QString();
    else if (!QFileInfo::exists(origen))
        guardado = texto(ArchivoImagen); // nothing to store (the default "nofoto.jpg" missing): the name stays
    else
        guardado = guarda_imagen_redimensionada(origen, nombre, nullptr, QStringLiteral("ARTICULOS"), 500, 500, false);
    rs.setValue(QStringLiteral("Archivo Imagen"), guardado);
}

// Rewrites the article's family, component and note rows from the grids. Deleting first means that
// lines removed from a grid do not survive in the tables.
void LogicaArticulos::guarda_subfilas(db::Database& base, const QVariant& codigo)
{
    const QString ref = codigo.toString();
    // Each grid rewrites the article's rows; a failing row fails the save.
    if (!familias.empty()) {
        base.execute(QStringLiteral("DELETE FROM [Articulos por Familias] WHERE [Articulo] = ?"), { ref });
        int linea = 0;
        for (const LineaFamilia& l : familias) {
            ++linea;
            if (l.vacia)
                continue;
            base.execute(QStringLiteral("INSERT INTO [Articulos por Familias] ([Articulo], [Linea], [Familia]) "
                                        "VALUES (?, ?, ?)"),
                { ref, linea, l.familia });
        }
    }
    if (!composicion.empty()) {
        base.execute(QStringLiteral("DELETE FROM [Articulos Compuestos] WHERE [Articulo] = ?"), { ref });
        int linea = 0;
        for (const LineaComponente& l : composicion) {
            ++linea;
            // A component line counts as blank when it has no reference, even if the other cells
            // hold something.
            if (l.referencia.isEmpty())
                continue;
            base.execute(QStringLiteral("INSERT INTO [Articulos Compuestos] ([Articulo], [Linea], [Referencia], "
                                        "[Descripcion], [Cantidad], [Precio]) VALUES (?, ?, ?, ?, ?, ?)"),
                { ref, linea, l.referencia, l.descripcion, l.cantidad, l.precio.toDouble() });
        }
    }
    if (!anotaciones.empty())
        guarda_notas(base, kTablaArticulos, ref, anotaciones);
    // Set at the very end, so an exception in one of the statements above does not raise it. It
    // tells tras_guardar that rows were written.
    m_ajustesPendientes = true;
}

// Does the work that follows a save: remembers the choices for the next new article and reloads
// the list.
void LogicaArticulos::tras_guardar()
{
    if (!m_ajustesPendientes)
        return;
    // Cleared at once so that a further call without a new save does not repeat the work.
    m_ajustesPendientes = false;
    SettingsStore& s = settings();
    for (int l = 0; l < NumListas; ++l)
        if (!m_listas[size_t(l)].isEmpty())
            s.save(QStringLiteral("Opciones"), QString::fromLatin1(kAjustesListas[size_t(l)]),
                QString::number(codigo_de_lista(m_listas[size_t(l)], m_textoLista[size_t(l)])));
    // The font is remembered only when it is on offer and is not the first of the list; otherwise
    // the setting keeps its earlier value.
    if (!m_fuentes.isEmpty() && m_fuente != m_fuentes.first() && m_fuentes.contains(m_fuente))
        s.save(QStringLiteral("Opciones"), QStringLiteral("UltimaFuenteArticulos"), m_fuente);
    // The list follows the stored rows.
    if (m_listaCargada)
        carga_lista_articulos();
}

// Prepares the form for a new article: fixed defaults first, then the choices remembered by
// tras_guardar, then the proposed reference.
void LogicaArticulos::valores_nuevo()
{
    // Clears the allergens too, since they share the map; the single flag that starts ticked has
    // to be set after this loop.
    for (auto it = m_marcas.begin(); it != m_marcas.end(); ++it)
        it.value() = false;
    m_marcas[QStringLiteral("No Avisar Stock")] = true;
    pon_texto(ArchivoImagen, QStringLiteral("nofoto.jpg"));
    pon_texto(TablaDescuento, QStringLiteral("0"));
    // A valid date with an empty time means midnight, so today's date is proposed without the
    // current hour.
    pon_texto(FechaAlta, formatea_valor(QDateTime(QDate::currentDate(), QTime())));
    pon_texto(CajaTamano, QStringLiteral("9"));
    m_colorFondo = 0x8000000F;
    m_colorTexto = 0;
    m_impresora = 0;
    m_totalPvp.clear();
    m_totalCoste.clear();
    m_stockMostrado.clear();
    // The choices of the last save.
    for (int l = 0; l < NumListas; ++l) {
        const QStringList& e = m_listas[size_t(l)];
        if (e.isEmpty())
            continue;
        // The first entry is the fallback and remains when nothing was remembered or when the
        // remembered code is no longer in the list.
        m_textoLista[size_t(l)] = e.first();
        const QString v = settings().get(QStringLiteral("Opciones"), QString::fromLatin1(kAjustesListas[size_t(l)]));
        if (v.isEmpty())
            continue;
        for (const QString& x : e)
            if (extrae_codigo_texto(x) == texto_a_long(v)) {
                m_textoLista[size_t(l)] = x;
                break;
            }
    }
    const QString fuente = settings().get(QStringLiteral("Opciones"), QStringLiteral("UltimaFuenteArticulos"));
    // The remembered font replaces this default only if it is among the fonts on offer.
    m_fuente = QStringLiteral("Tahoma");
    if (!fuente.isEmpty() && m_fuentes.contains(fuente))
        m_fuente = fuente;
    // The proposed code, filled out to four digits.
    QString codigo;
    // A failure to work out the next code must not stop a new article: codigo stays empty, fails
    // the number test below and leaves the reference box empty to be typed.
    try {
        codigo = siguiente_codigo(kTablaArticulos);
    } catch (const std::exception&) {
    }
    bool numero = false;
    const qlonglong n = codigo.toLongLong(&numero);
    // "7" becomes "0007", while "12345" stays as it is. A proposal that is not a number is not
    // shown at all.
    if (numero && codigo.size() < 4)
        codigo = QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
    pon_texto(Referencia, numero ? codigo : QString());
    familias.assign(1, {});
    composicion.assign(1, {});
    anotaciones.assign(1, {});
    // The record shown before may have had its prices locked.
    bloquea_precios(false);
}

void LogicaArticulos::reacciona_cambio(int i)
{
    // Each change of the description rewrites the short one, also when that had been typed
    // separately. The cut at 25 matches the length given to box 47 in kCajasArticulo.
    if (i == Descripcion)
        pon_texto(DescripcionCorta, texto(Descripcion).left(25));
}

// Runs when box i is left: rewrites its figure in the form of its kind and, for a price,
// recalculates the partner with or without tax.
void LogicaArticulos::sale_caja(int i)
{
    try {
        // An amount box was read as it shows (or refused and put back) by
        // the form before this; the figures that follow from it are the
        // form's own.
        if (es_precio_sin(i)) {
            if (!texto(i).isEmpty())
                reescribe_cifra(i, forma_moneda(importe(i)));
            // Runs for an empty box too: it counts as zero, so its partner shows zero tax and
            // price and not the figure of an earlier entry. The box itself is left empty.
            pon_importe_calculado(con_iva_de(i), forma_moneda(aplica_iva(importe(i), dime_iva_tipo_elegido())));
        } else if (es_precio_con(i)) {
            if (!texto(i).isEmpty())
                reescribe_cifra(i, forma_moneda(importe(i)));
            // The partner without tax gets the simple form, as in pon_sin_iva, so it keeps the
            // decimals needed to return to the typed price.
            pon_importe_calculado(
                sin_iva_de(i), forma_simple(quita_iva(importe(i), dime_iva_tipo_elegido()).toDouble()));
        } else if ((i >= 8 && i <= 13) && !texto(i).isEmpty()) {
            reescribe_cifra(i, forma_cantidad(texto_a_single(texto(i))));
        } else if (i >= 52 && i <= 54 && !texto(i).isEmpty()) {
            reescribe_cifra(i, forma_moneda(importe(i)));
        } else if ((i == 27 || i == 29 || (i >= 38 && i <= 46)) && !texto(i).isEmpty()) {
            reescribe_cifra(i, forma_simple(texto_a_single(texto(i))));
        } else if ((i == 33 || i == 34) && !texto(i).isEmpty()) {
            const QString t = texto(i);
            QDateTime f;
            try {
                f = texto_a_fecha(t);
            } catch (const std::exception&) {
            }
            // Covers both ways a date can fail: texto_a_fecha throwing, which leaves f as
            // constructed, and an invalid result. The text stays in the box and the focus is asked
            // back to correct it.
            if (!f.isValid()) {
                msgBox(QStringLiteral("Fecha incorrecta."), MsgIcon::None, MsgButtons::Ok, descripcion().titulo);
                pide_foco_campo(i);
                return;
            }
            cambia_texto(i, formatea_valor(f));
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void LogicaArticulos::bloquea_precios(bool bloqueados)
{
    // The nine sale prices, without and with tax.
    for (int i = 15; i <= 23; ++i) {
        // The pair is 45 apart, as in con_iva_de. The purchase prices 30 and 37 and their partners
        // 69 and 70 are not touched and stay as they were.
        habilita_campo(i, !bloqueados);
        habilita_campo(i + 45, !bloqueados);
    }
}

void LogicaArticulos::comTipoImpuesto_Click(const QString& texto_lista)
{
    // Must be set before the loop, because pon_sin_iva reads the rate from this choice. A price of
    // 12.10 has 10.00 without tax at 21; after choosing a rate of 10 it has 11.00.
    m_textoLista[TipoImpuesto] = texto_lista;
    marca_edicion();
    // The prices with tax stay; those without tax follow the new rate.
    for (int con : { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70 }) {
        pon_texto(con, forma_moneda(importe(con)));
        pon_sin_iva(con, sin_iva_de(con));
    }
    emit cambiado();
}

void LogicaArticulos::elige_lista(int lista, const QString& texto_lista)
{
    // The tax type has its own path because the prices without tax have to be worked out again.
    if (lista == TipoImpuesto) {
        comTipoImpuesto_Click(texto_lista);
        return;
    }
    m_textoLista[size_t(lista)] = texto_lista;
    marca_edicion();
    emit cambiado();
}

void LogicaArticulos::comFuente_Click(const QString& fuente)
{
    m_fuente = fuente;
    marca_edicion();
    emit cambiado();
}

void LogicaArticulos::lstImpresora_Click(int posicion)
{
    // A position outside the six entries is brought to the nearest end; -1, the usual sign of no
    // selection, becomes 0, "Ninguna".
    m_impresora = std::clamp(posicion, 0, 5);
    marca_edicion();
    emit cambiado();
}

bool LogicaArticulos::marcada(const QString& columna) const { return m_marcas.value(columna); }

void LogicaArticulos::marca(const QString& columna, bool marcada)
{
    // This flag also acts on the prices, so it may not be set in the map alone.
    if (columna == u"noImpFinal") {
        chknoImpFinal_Click(marcada);
        return;
    }
    m_marcas[columna] = marcada;
    marca_edicion();
    emit cambiado();
}

// Sets the flag that leaves the article off the final ticket, after a confirmation in some cases,
// and locks or frees the sale prices to match.
void LogicaArticulos::chknoImpFinal_Click(bool marcado)
{
    if (marcado && !modificado()) {
        const MsgResult r = msgBox(QStringLiteral("los articulos que no se impriman en el tickets final, no pueden tener precio"),
            MsgIcon::Question, MsgButtons::OkCancel, QStringLiteral("Confirmar Opcion"));
        if (r == MsgResult::Ok) {
            for (int i = 15; i <= 23; ++i)
                cambia_texto(i, QStringLiteral("0"));
        } else {
            // A refusal turns the tick into false and still runs the lines below, so the signal
            // lets the window put its check box back.
            marcado = false;
        }
    }
    m_marcas[QStringLiteral("noImpFinal")] = marcado;
    marca_edicion();
    bloquea_precios(marcado);
    emit cambiado();
}

// Shared by both colour buttons: the reference leads straight to the member, which changes only
// when the dialog returns a colour.
void LogicaArticulos::elige_color(uint32_t& color)
{
    // A cancelled dialog changes nothing.
    const auto c = services().chooseColor(color);
    if (!c)
        return;
    color = *c;
    marca_edicion();
    emit cambiado();
}

void LogicaArticulos::btnColorFondo_Click() { elige_color(m_colorFondo); }

void LogicaArticulos::btnColorTexto_Click() { elige_color(m_colorTexto); }

void LogicaArticulos::btnBorrar_Click()
{
    // Empties the name in the form; no picture file is removed here.
    cambia_texto(ArchivoImagen, QString());
    emit cambiado();
}

void LogicaArticulos::btnExaminar_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Abrir imagen");
    r.filter = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    // The dialog starts from the picture already named, or else from the configured picture folder
    // if there is one.
    if (!texto(ArchivoImagen).isEmpty())
        r.fileName = texto(ArchivoImagen);
    else if (!estado().CarpetaImagenes.isEmpty())
        r.folder = estado().CarpetaImagenes;
    const auto elegido = services().openFile(r, false);
    if (!elegido || elegido->files.isEmpty() || elegido->files.first().isEmpty())
        return;
    cambia_texto(ArchivoImagen, elegido->files.first());
    emit cambiado();
    envia_teclas(QStringLiteral("{TAB}"));
}

void LogicaArticulos::btnEditar_Click()
{
    const QString t = texto(ArchivoImagen);
    if (t.isEmpty()) {
        msgBox(QStringLiteral("No Hay Ninguna Imagen Que Mostrar"), MsgIcon::None, MsgButtons::Ok, kAppTitle);
        return;
    }
    const QString ruta = QFileInfo(ruta_local(t)).isRelative() ? ruta_aplicacion() + u'/' + ruta_local(t) : ruta_local(t);
    services().openDocument(ruta);
}

void LogicaArticulos::cambia_web(int cual, const QString& t)
{
    // Setting the same text again neither marks the article modified nor sends a signal.
    if (m_web[size_t(cual)] == t)
        return;
    m_web[size_t(cual)] = t;
    marca_edicion();
    emit cambiado();
}

void LogicaArticulos::cmbAlergenos_Click(int indice, const QString& elemento)
{
    const QString marca = marca_alergeno(elemento);
    // Index 0 belongs to the long web description, any other to the short one; the markup goes at
    // the end of the text, not at the cursor.
    cambia_web(indice == 0 ? 0 : 1, m_web[indice == 0 ? 0 : 1] + marca);
}

// Works out the sale price of the chosen level from the last purchase price and that level's
// margin.
void LogicaArticulos::btnAjustar_Click()
{
    for (int n = 1; n <= 9; ++n) {
        // The level number places the three boxes: for "PVP 3" the margin is box 40, the price
        // without tax box 17 and the one with tax box 62.
        if (m_nivelPvp != QStringLiteral("PVP %1").arg(n))
            continue;
        const Currency coste = importe(UltimoPrecio);
        const double beneficio = texto_a_single(texto(37 + n));
        pon_importe_calculado(14 + n, forma_moneda(precio_segun_beneficio(coste, beneficio)));
        // Comes second because it reads the box without tax that the line above has just filled.
        pon_con_iva(14 + n, 59 + n);
        emit cambiado();
        return;
    }
}

bool LogicaArticulos::confirma_eliminacion()
{
    auto& base = *estado().BaseDatosEmpresa;
    const QString ref = texto(Referencia);
    bool confirma = true;
    // Looks for the article as a component of others, by Referencia; the count further down looks
    // for it as a compound, by Articulo. When neither finds rows no question is asked here and the
    // answer is true.
    auto en = base.openRecordset(QStringLiteral("SELECT [Articulo] FROM [Articulos Compuestos] WHERE [Referencia] = ? "
                                                "ORDER BY [Articulo]"),
        db::RecordsetType::Snapshot, { ref });
    if (!en->eof()) {
        QString m = QStringLiteral("Este artículo forma parte en la composición de los siguientes artículos compuestos:")
            + u'\r';
        for (; !en->eof(); en->moveNext())
            m += dime_campo_tabla(kTablaArticulos, en->value(0), QStringLiteral("Descripcion"), true, true) + u'\r';
        m += u'\r' + QStringLiteral("¿Realmente confirma la eliminación de este artículo?") + u'\r';
        confirma = msgBox(m, MsgIcon::Question, MsgButtons::YesNo, descripcion().titulo) == MsgResult::Yes;
    }
    auto propios = base.openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE [Articulo] = ?"), db::RecordsetType::Snapshot,
        { ref });
    const int n = propios->eof() ? 0 : int(db::toLong(propios->value(0)));
    if (n > 0) {
        const QString m = QStringLiteral("Este artículo es compuesto y lo forman ") + QString::number(n)
            + QStringLiteral(" artículo(s) componente(s)") + u'\r'
            + QStringLiteral("¿Realmente confirma la eliminación de este artículo?") + u'\r';
        confirma = msgBox(m, MsgIcon::Question, MsgButtons::YesNo, descripcion().titulo) == MsgResult::Yes;
    }
    return confirma;
}

void LogicaArticulos::elimina_subfilas(db::Database& base, const QVariant& codigo)
{
    base.execute(QStringLiteral("DELETE FROM [Articulos Compuestos] WHERE [Articulo] = ?"), { codigo.toString() });
    if (m_listaCargada) {
        const QString ref = codigo.toString();
        // The loaded list drops the row in place instead of being read again. Letter case is
        // ignored, so a differently written code still finds its row.
        std::erase_if(m_lista, [&](const FilaArticulo& f) { return f.referencia.compare(ref, Qt::CaseInsensitive) == 0; });
        ++m_versionArticulos;
    }
}

bool LogicaArticulos::en_conjunto(db::Recordset& rs) const
{
    // Decides whether a record belongs to the set being browsed: with no filter each one does,
    // otherwise only those of the chosen family.
    return m_filtroActual <= 0 || db::toLong(rs.value(QStringLiteral("Familia"))) == m_familiaFiltro;
}

void LogicaArticulos::eleccion_busqueda()
{
    // The chosen article is shown among all articles.
    m_filtroActual = 0;
    m_familiaFiltro = 0;
    if (m_listaCargada)
        carga_lista_articulos();
}

void LogicaArticulos::comFamiliaLista_Click(int entrada)
{
    if (entrada < 0 || entrada >= m_filtro.size())
        return;
    m_filtroActual = entrada;
    // The family code is kept apart from the position, so the queries and en_conjunto need not
    // read it out of the entry text again.
    m_familiaFiltro = entrada == 0 ? 0 : extrae_codigo_texto(m_filtro[entrada]);
    carga_lista_articulos();
    emit cambiado();
}

void LogicaArticulos::carga_lista_articulos()
{
    // From the first load on, tras_guardar, elimina_subfilas and eleccion_busqueda keep the list
    // up to date; before that they leave it alone.
    m_listaCargada = true;
    ++m_versionArticulos;
    m_lista.clear();
    // Left joins keep articles whose family or tax type no longer exists. One statement brings the
    // names and rates along, so no lookup is needed for each row.
    QString sql = QStringLiteral(
        "SELECT a.[Referencia], a.[orden], a.[Descripcion], a.[Familia], f.[Nombre], a.[Stock], "
        "a.[Ultimo Precio Compra], a.[PVP 1], t.[IVA] FROM ([Articulos] AS a LEFT JOIN [Familias] AS f ON "
        "a.[Familia] = f.[Codigo]) LEFT JOIN [Tipos de Impuestos] AS t ON a.[Tipo Impuesto] = t.[Codigo]");
    QVariantList p;
    if (m_filtroActual > 0) {
        sql += QStringLiteral(" WHERE a.[Familia] = ?");
        p = { m_familiaFiltro };
    }
    sql += QStringLiteral(" ORDER BY a.[Referencia]");
    auto rs = estado().BaseDatosEmpresa->openRecordset(sql, db::RecordsetType::Snapshot, p);
    const int moneda = estado().MonedaPrincipal;
    // Families and rates repeat across the articles: each is made once.
    QHash<qint64, QString> familias_vistas;
    QHash<double, Currency> tasas;
    // Prices and stocks repeat too: each figure is formatted once.
    QHash<double, QString> stocks;
    QHash<int64_t, QString> importes;
    const auto importe = [&](Currency c) {
        // The raw value is the key, so equal amounts share one formatted text without comparing
        // floating-point numbers.
        auto it = importes.find(c.raw());
        if (it == importes.end())
            it = importes.insert(c.raw(), formatea_valor(QVariant::fromValue(c), moneda));
        return *it;
    };
    // The count is held at zero or more because a negative one would turn into a huge size once
    // converted to size_t.
    m_lista.reserve(size_t(std::max<int64_t>(0, rs->recordCount())));
    for (; !rs->eof(); rs->moveNext()) {
        FilaArticulo f;
        f.referencia = formatea_valor(rs->value(0));
        const QVariant orden = rs->value(1);
        // Filled with zeros to five digits, so 42 becomes "00042" and sorting the column as text
        // agrees with the numbers up to 99999. A null stays empty.
        f.orden = orden.isNull() ? QString() : QStringLiteral("%1").arg(db::toLong(orden), 5, 10, QChar(u'0'));
        f.descripcion = formatea_valor(rs->value(2));
        const qint64 familia = db::toLong(rs->value(3));
        auto fam = familias_vistas.find(familia);
        if (fam == familias_vistas.end()) {
            const QVariant nombre = rs->value(4);
            // A null name comes from the left join finding no family; the code is still shown,
            // followed by kNoExiste.
            fam = familias_vistas.insert(familia,
                QString::number(familia) + QStringLiteral(" - ") + (nombre.isNull() ? kNoExiste : formatea_valor(nombre)));
        }
        f.familia = *fam;
        const double stock = db::toDouble(rs->value(5));
        auto st = stocks.find(stock);
        if (st == stocks.end())
            st = stocks.insert(stock, formatea_valor(stock, tipo_valor::Cantidades));
        f.stock = *st;
        f.ultimo_precio = importe(Currency::fromDouble(db::toDouble(rs->value(6))));
        const double r = db::toDouble(rs->value(8));
        auto tasa = tasas.find(r);
        if (tasa == tasas.end())
            tasa = tasas.insert(r, Currency::fromDouble(r));
        const Currency pvp = Currency::fromDouble(db::toDouble(rs->value(7)));
        // The same sum as aplica_iva, written out to use the rate already converted: 10.00 at 21
        // gives 12.10.
        f.pvp_barra = importe(pvp + pvp * *tasa / Currency::fromInt(100));
        m_lista.push_back(std::move(f));
    }
    emit cambiado();
}

void LogicaArticulos::selecciona_articulo(const QString& referencia, const QString& orden)
{
    // A true answer stops the move, so the record with pending changes stays on screen.
    if (pregunta_guardar_cambios())
        return;
    if (!muestra_referencia(referencia))
        avisa(QStringLiteral("No se encontró ") + descripcion().palabra(5) + descripcion().palabra(2) + referencia
            + QStringLiteral(" - ") + orden);
}

bool LogicaArticulos::muestra_referencia(const QString& referencia)
{
    if (pregunta_guardar_cambios() || !hay_registros())
        return false;
    db::Recordset& rs = tabla();
    // A failed seek may lose the current position, so it is remembered and put back; the form then
    // still stands on the record it shows.
    const QByteArray antes = rs.bookmark();
    rs.seek(QStringLiteral("="), QVariantList { referencia });
    if (rs.noMatch()) {
        rs.setBookmark(antes);
        return false;
    }
    muestra_registro();
    return true;
}

// Numbers the articles of the current filter from 1 in order of reference, after a confirmation.
void LogicaArticulos::CmdReordenar_Click()
{
    const MsgResult r = msgBox(QStringLiteral("      ¿Desea Reordenar los Artículos? ") + QStringLiteral("\r\n")
            + QStringLiteral("Este Proceso no se puede deshacerse"),
        MsgIcon::Question, MsgButtons::OkCancel, QStringLiteral("Reordenar Artículos."));
    if (r != MsgResult::Ok)
        return;
    try {
        auto& base = *estado().BaseDatosEmpresa;
        QString sql = QStringLiteral("SELECT [Referencia] FROM [Articulos]");
        QVariantList p;
        if (m_filtroActual > 0) {
            sql += QStringLiteral(" WHERE [Familia] = ?");
            p = { m_familiaFiltro };
        }
        sql += QStringLiteral(" ORDER BY [Referencia]");
        // The references are gathered first and the recordset is released with the loop, so it is
        // not open over the table while the rows are updated.
        QStringList refs;
        for (auto rs = base.openRecordset(sql, db::RecordsetType::Snapshot, p); !rs->eof(); rs->moveNext())
            refs << db::toText(rs->value(0));
        // Every article of the set is numbered, or none.
        db::Transaction t(base);
        // Raised before use, so the first article gets 1. With a family filter that family is
        // numbered from 1 on its own, and the others keep their numbers.
        int32_t k = 0;
        for (const QString& ref : refs)
            base.execute(QStringLiteral("UPDATE [Articulos] SET [orden] = ? WHERE [Referencia] = ?"), { ++k, ref });
        t.commit();
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    // Loads the list again under the same filter, also after a failed attempt, so it shows what
    // the table holds.
    comFamiliaLista_Click(m_filtroActual);
}

int modelo_teclado(int campo)
{
    // The model chooses the on-screen keyboard: 2 for the price boxes, 1 for the group below, both
    // on frmCantidadPrecio, and 0 for the text keyboard.
    if ((campo >= 15 && campo <= 23) || campo == 30 || campo == 37 || (campo >= 60 && campo <= 70))
        return 2;
    if ((campo >= 8 && campo <= 14) || (campo >= 27 && campo <= 29) || (campo >= 32 && campo <= 36)
        || (campo >= 38 && campo <= 46) || (campo >= 50 && campo <= 54))
        return 1;
    return 0;
}

// A grid's cell or a cell editor: the text keyboard, its answer written
// back when accepted.
void LogicaArticulos::teclado_destino(const DestinoTeclado& destino)
{
    try {
        // The pointer owns the window, which is destroyed when this block ends, also if an
        // exception is thrown while it is open.
        std::unique_ptr<QWidget> teclado(crea_formulario(QStringLiteral("frmTeclado")));
        if (!teclado)
            return;
        pon_entrada(teclado.get(), EntradaVentana::modelo, 2);
        teclado->setProperty("TextoInicial", destino.lee ? destino.lee() : QString());
        muestra_modal(teclado.get());
        // The answer is read after the modal call has returned, while the window object still
        // exists. Either function of the destination may be unset, so both are tested before use.
        if (lee_salida(teclado.get(), SalidaVentana::Eleccion).toBool() && destino.escribe)
            destino.escribe(lee_salida(teclado.get(), SalidaVentana::Resultado1).toString());
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
}

void LogicaArticulos::btnTeclado_Click()
{
    const int i = campo_activo();
    // Registered destinations come first, because their numbers may lie outside the range of the
    // boxes and would be turned away by the test below.
    const auto destino = m_destinosTeclado.find(i);
    if (destino != m_destinosTeclado.end()) {
        teclado_destino(destino->second);
        return;
    }
    // 99: no entry yet.
    if (i < 0 || i >= NumCajas)
        return;
    // A disabled box (the code of a stored record, a locked price) is never written.
    if (!campo_habilitado(i) || !controles_habilitados())
        return;
    try {
        const int modelo = modelo_teclado(i);
        QWidget* teclado = crea_formulario(modelo ? QStringLiteral("frmCantidadPrecio") : QStringLiteral("frmTeclado"));
        if (modelo) {
            pon_entrada(teclado, EntradaVentana::modelo, modelo);
            teclado->setProperty("etiNumero", texto(i));
        } else {
            pon_entrada(teclado, EntradaVentana::modelo, 2);
            teclado->setProperty("TextoInicial", texto(i));
        }
        muestra_modal(teclado);
        // Both results are copied out before the window is deleted.
        const bool eleccion = lee_salida(teclado, SalidaVentana::Eleccion).toBool();
        const QString resultado = lee_salida(teclado, SalidaVentana::Resultado1).toString();
        delete teclado;
        if (!eleccion)
            return;
        cambia_texto(i, resultado);
        // The new text goes through the same steps as typed text: the base form checks the box
        // first, and only if it agrees does sale_caja rewrite it and update the paired price.
        if (FichaRegistro::sale_campo(i))
            sale_caja(i);
        // The modal window took the focus away; it has to be back on this box so that the Tab sent
        // next starts from here.
        pide_foco_campo(i);
        // The focus goes on to the next entry.
        envia_teclas(QStringLiteral("{TAB}"));
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
}

} // namespace vq::maestros
