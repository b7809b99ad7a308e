/*
 * Collects the customer receipts due in a period, lets a person mark them, and turns the marked
 * ones into a direct-debit file for the bank. Control runs from lee_ajustes() and llena() through
 * the marking methods to procesa(), which first settles files held from an earlier run, then
 * builds the file, holds it, marks the receipts in a transaction and lets the file take its name.
 * The rows in m_filas and the flags in m_marcas are parallel and share one index, which cargos(),
 * marcados() and both file builders use. The builders check their data before they write a byte,
 * and they can run a second time inside the transaction when receipts have to be left out.
 */
#include "treasury/remesa.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/ficherosretenidos.h"
#include "core/formato.h"
#include "core/iban.h"
#include "documents/documentos.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "treasury/normabanco.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

namespace vq::tesoreria {

namespace {

    const QString kTablaRecibos = QStringLiteral("Recibos de Clientes");
    const QString kSeccionOpciones = QStringLiteral("Opciones");
    const QString kSeccionEmpresa = QStringLiteral("Empresa");

    // A setting of the open company: its name followed by the key word.
    QString clave_empresa(const QString& palabra) { return estado().NombreEmpresa + palabra; }
    // An empty stored value counts as unset, so a setting that was cleared reads back as its
    // default. CodigoComercialAcreedor saved empty, for example, comes back from lee_ajustes() as
    // 000.
    QString ajuste(const QString& seccion, const QString& palabra, const QString& vacio)
    {
        const QString v = settings().get(seccion, clave_empresa(palabra));
        return v.isEmpty() ? vacio : v;
    }

    // The held files of the remittances are of this route.
    const QString kEntregaRemesa = QStringLiteral("Remesa");
    // The one state in which a receipt is still owed and the bank may
    // charge it.
    const QString kEstadoPendiente = QStringLiteral("Pendiente");

    // For the paths shown in messages. The path that procesa() hands to the held file stays as
    // QDir built it.
    QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

    // Amounts written without a decimal separator, in euro cents as the bank
    // takes them (a receipt in pesetas converted), halves away from zero.
    int64_t importe_fichero(const FilaRecibo& f) { return f.importe_euros().roundHalfUp(2).raw() / 100; }

    // One line of a bank file built field by field in Windows-1252 bytes, so
    // cutting and padding count what the bank counts.
    class LineaBanco {
    public:
        // 602 bytes are one 600-byte record and its CR LF, so a fixed-length line grows without a
        // second allocation.
        LineaBanco() { m_b.reserve(602); }
        // Left-aligned, padded with blanks and cut at the width.
        LineaBanco& texto(const QString& t, int ancho)
        {
            // The cut happens inside añade(), so n is at most ancho and the number of blanks
            // cannot be negative.
            const qsizetype n = añade(t, ancho);
            m_b.append(ancho - n, ' ');
            return *this;
        }
        // Padded with blanks up to the width, never cut.
        LineaBanco& texto_minimo(const QString& t, int ancho)
        {
            const qsizetype n = añade(t, -1);
            if (n < ancho)
                m_b.append(ancho - n, ' ');
            return *this;
        }
        LineaBanco& tal_cual(const QString& t)
        {
            añade(t, -1);
            return *this;
        }
        LineaBanco& blancos(int n)
        {
            m_b.append(n, ' ');
            return *this;
        }
        // Right-aligned with zeros; the callers check that it fits.
        LineaBanco& numero(int64_t n, int ancho)
        {
            // Zeros are added on the left but digits are not dropped: 1235 in a width of 11 gives
            // 00000001235, while a number with too many digits would push the later fields along.
            // That is why the file builders compare the amounts with their largest value first.
            m_b += QByteArray::number(n).rightJustified(ancho, '0');
            return *this;
        }
        // The line ended with CR LF; a fixed length fills the free positions.
        void fin(QByteArray& salida, int longitud = 0)
        {
            // This fills and does not cut. With the default length of 0 the record ends where its
            // last field ends, which is how the CSB 19 lines are written; the SEPA lines ask for
            // 600.
            if (m_b.size() < longitud)
                m_b.append(longitud - m_b.size(), ' ');
            m_b += "\r\n";
            salida += m_b;
        }

    private:
        // The text's bytes, at most tope of them (all when tope < 0); how
        // many were added. Plain ASCII goes straight in, anything else
        // through the code page (one byte per character).
        qsizetype añade(const QString& t, qsizetype tope)
        {
            // From 0x80 up a character cannot be taken over as it is: the euro sign is the single
            // byte 0x80 in Windows-1252 and has no place in Latin-1. One such character sends the
            // whole text through the code page.
            bool ascii = true;
            for (const QChar c : t)
                if (c.unicode() >= 0x80) {
                    ascii = false;
                    break;
                }
            QByteArray b = ascii ? t.toLatin1() : toWindows1252(t);
            // A control character (a line break or a tab kept in a name)
            // would split or stretch the record: it is a blank in the file.
            for (char& c : b)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    c = ' ';
            // The cut comes after the conversion, so tope counts bytes of the file. The size
            // returned is the one after the cut, which the callers need to work out their padding.
            if (tope >= 0 && b.size() > tope)
                b.truncate(tope);
            m_b += b;
            return b.size();
        }

        QByteArray m_b;
    };

    QString texto_columna(db::Cursor& c, int i) { return c.text(i); }
    // Null stays apart from 0, so a receipt without a customer is not taken for one of customer 0.
    // Callers that need a number for the file choose their own substitute.
    std::optional<int32_t> entero_columna(db::Cursor& c, int i)
    {
        const QVariant v = c.value(i);
        if (v.isNull())
            return std::nullopt;
        return int32_t(v.toLongLong());
    }

    // The order here is the column number that llena() reads by: Numero Recibo is 0, Importe 5,
    // Moneda 11, and the computed day added after them is 12. A field inserted or moved shifts
    // those indexes, which have to be changed with it.
    const char* const kCamposFila[] = { "Numero Recibo", "Entidad", "Sucursal", "DC", "Cuenta", "Importe", "Cliente",
        "Factura", "Vencimiento", "Estado", "IBAN", "Moneda" };

} // namespace

// Swaps the decimal point for a comma, so 12.5 shows as 12,5. This is text for people; the files
// take their cents from importe_fichero().
QString FilaRecibo::texto_importe() const
{
    // The general number form: as many decimals as the amount has.
    return Importe.toString().replace(u'.', u',');
}

// A receipt without a date gives an empty text, which linea_lista() then pads to the width of its
// column.
QString FilaRecibo::texto_vencimiento() const
{
    return Vencimiento.isValid() ? Vencimiento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Currency FilaRecibo::importe_euros() const { return documentos::importe_en_euros(Importe, Moneda); }

// One filled field out of the five is enough. This test separates the receipts that cargos() sends
// to the bank from those that marcados_sin_datos_bancarios() reports as left out, so both must go
// on using it.
bool FilaRecibo::tiene_datos_bancarios() const
{
    return !Iban.isEmpty() || !Entidad.isEmpty() || !Sucursal.isEmpty() || !DC.isEmpty() || !Cuenta.isEmpty();
}

QString texto_remesa_completa(const QString& ruta)
{
    return QStringLiteral("La remesa «%1» está completa: sus recibos están marcados y su fichero está en la carpeta "
                          "con su nombre. Es el único fichero de estos recibos para el banco.")
        .arg(ruta);
}

QString texto_remesa_ya_colocada(const QString& ruta)
{
    return QStringLiteral("La remesa «%1» ya estaba completa: sus recibos están marcados y su fichero tomó su nombre "
                          "en la carpeta cuando se hizo, así que puede que ya esté en el banco. No se ha vuelto a dejar "
                          "en la carpeta: antes de enviarlo compruebe si el banco ya lo recibió.")
        .arg(ruta);
}

// Both values go into one arg() call on purpose: Qt replaces them in a single pass, so a path that
// itself contains %2 is not filled in again with the folder.
QString texto_remesa_en_otro_puesto(const QString& ruta, const QString& carpeta)
{
    return QStringLiteral("Los recibos de la remesa «%1» están marcados, pero su fichero se retuvo en la carpeta «%2», "
                          "que este puesto no ve: es la carpeta del banco de otro puesto. No se ha tocado: lo dejará "
                          "con su nombre en esa carpeta el puesto que la ve, cuando allí se pulse Procesar, y será el "
                          "único fichero de esos recibos para el banco. Este puesto sigue con su propia remesa.")
        .arg(ruta, carpeta);
}

// This overload is for a folder that this terminal can reach by that path. compartida tells
// whether it is the same shared folder or another one that merely has the same path;
// liquida_retenidas() picks between the overloads from e.vista.
QString texto_remesa_en_otro_puesto(const QString& ruta, const QString& carpeta, bool compartida)
{
    return QStringLiteral("Los recibos de la remesa «%1» están marcados, pero su fichero lo retuvo otro puesto en su "
                          "carpeta del banco «%2»%3. No se ha tocado: lo dejará con su nombre el puesto que lo retuvo, "
                          "cuando allí se pulse Procesar, y será el único fichero de esos recibos para el banco. Este "
                          "puesto sigue con su propia remesa.")
        .arg(ruta, carpeta,
            compartida ? QStringLiteral(", que este puesto también ve")
                       : QStringLiteral(": la carpeta de este puesto con esa ruta es otra, y lo que haya en ella no es "
                                        "de esa remesa"));
}

// Claims neither that the file reached the bank nor that it did not, because a missing file fits
// both cases. liquida_retenidas() shows it alone to ordinary users and joins
// pregunta_remesa_entregada() to it for a manager.
QString texto_remesa_no_encontrada(const QString& ruta, const QString& carpeta)
{
    return QStringLiteral("Los recibos de la remesa «%1» están marcados, pero su fichero no está en la carpeta «%2», "
                          "donde lo retuvo este puesto: ni retenido ni con su nombre. Desde aquí no se sabe si tomó su "
                          "nombre y se llevó después a otro sitio (puede que al banco), o si esa carpeta no es ahora "
                          "la de entonces (un disco o una unidad de red sin conectar). No se ha tocado nada ni se ha "
                          "hecho otra remesa: si es un disco o una unidad de red, conéctelo y pulse de nuevo Procesar "
                          "para dejar el fichero con su nombre. Si sabe que el fichero ya se llevó al banco, un "
                          "encargado puede darla por entregada al pulsar Procesar.")
        .arg(ruta, carpeta);
}

QString pregunta_remesa_entregada(const QString& ruta)
{
    return QStringLiteral("¿Da por entregada la remesa «%1»? Hágalo solo si sabe que su fichero ya se llevó al banco.\n"
                          "Sí: no se vuelve a buscar, y Procesar sigue con la remesa pedida; si su fichero retenido "
                          "aparece más tarde, se deja con su nombre.\nNo: sigue retenida y no se hace nada más.")
        .arg(ruta);
}

QString texto_remesa_sin_carpeta(const QString& ruta, const QString& carpeta)
{
    return QStringLiteral("Los recibos de la remesa «%1» están marcados, pero su fichero lo retuvo este puesto en la "
                          "carpeta «%2», que ahora no está. No se ha tocado: vuelva a poner esa carpeta y pulse "
                          "Procesar para dejarlo con su nombre; hasta entonces no hay ningún fichero de esos recibos "
                          "para el banco. Este puesto sigue con la remesa pedida.")
        .arg(ruta, carpeta);
}

QString texto_remesa_lista(const QString& ruta)
{
    return QStringLiteral("El fichero de la remesa está listo: tomará su nombre «%1» en la carpeta en cuanto se "
                          "marquen sus recibos.")
        .arg(ruta);
}

// Shown when procesa() stops after completing an earlier remittance although receipts are marked
// for a new one. The marks stay, so a second press carries on with them.
QString texto_remesa_no_hecha()
{
    return QStringLiteral("No se ha hecho la remesa de los recibos marcados: Procesar ha terminado antes la remesa que "
                          "había quedado a medias. Los recibos que marcó siguen marcados en la lista: compruebe la "
                          "remesa terminada y pulse de nuevo Procesar para hacer la suya.");
}

QString texto_remesa_descartada(const QString& ruta)
{
    return QStringLiteral("Los recibos de la remesa «%1» no se marcaron: su fichero retenido se ha descartado y no hay "
                          "ningún fichero de ellos para el banco. La remesa se hace de nuevo.")
        .arg(ruta);
}

// The name is joined to the bank folder, so it must not be able to lead out of it: separators, a
// colon and two dots in a row are refused. The dots are looked for anywhere, so enero..2 is
// refused as well.
bool nombre_remesa_valido(const QString& nombre)
{
    if (nombre.trimmed().isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\')
        || nombre.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : nombre)
        if (c.unicode() < 0x20 || c == u':')
            return false;
    return true;
}

// The clock can be passed in, so that dates and times in the files can be fixed from outside; an
// empty one falls back to the system clock. The due date of the remittance starts as the clock's
// current day.
Remesa::Remesa(Reloj reloj)
    : m_reloj(reloj ? std::move(reloj) : Reloj([] { return QDateTime::currentDateTime(); }))
{
    FechaVencimiento = m_reloj().date();
}

// ---- The list ----

bool Remesa::llena(const QDate& inicio, const QDate& fin, const QString& estado_filtro)
{
    // Everything from the previous fill is dropped before the query runs, so a query that throws
    // leaves an empty list and not old rows under new dates. The dates and the state filter are
    // kept because motivo_sin_cargos() quotes them when nothing was found.
    m_filas.clear();
    m_marcas.clear();
    m_numeroMarcados = 0;
    m_importeMarcados = Currency();
    m_filasSinMarcar = false;
    m_llenada = true;
    m_inicio = inicio;
    m_fin = fin;
    m_estadoFiltro = estado_filtro;

    QString sql = QStringLiteral("SELECT ");
    for (const char* campo : kCamposFila)
        sql += QStringLiteral("[%1], ").arg(QString::fromUtf8(campo));
    // The due date as its day number: read as a number it needs no date
    // conversion per row.
    sql += QStringLiteral("IIf(IsNull([Vencimiento]), 0, CDbl([Vencimiento])) AS [DiaVencimiento]");
    sql += QStringLiteral(" FROM [Recibos de Clientes] WHERE [Vencimiento] BETWEEN ? AND ?");
    db::Params p { QVariant(inicio), QVariant(fin) };
    // The state goes in as a third bound value, after the two dates, in the order of the question
    // marks. For kEstadoTodos there is no condition at all.
    if (estado_filtro != kEstadoTodos) {
        sql += QStringLiteral(" AND [Estado] = ?");
        p.positional << estado_filtro;
    }
    auto c = estado().BaseDatosEmpresa->openCursor(sql, p);
    for (; !c->eof(); c->moveNext()) {
        FilaRecibo f;
        f.NumeroRecibo = int32_t(c->number(0));
        f.Entidad = texto_columna(*c, 1);
        f.Sucursal = texto_columna(*c, 2);
        f.DC = texto_columna(*c, 3);
        f.Cuenta = texto_columna(*c, 4);
        // Uses the same conversion as marca_recibos() and motivo_ninguno_pendiente(), which later
        // compare raw() values with this one. Another way of reading it here could make an
        // unchanged receipt look changed.
        f.Importe = Currency::fromDouble(c->number(5));
        f.Cliente = entero_columna(*c, 6);
        f.Factura = entero_columna(*c, 7);
        // The stored day number: Null and the zero date are no date.
        const double dia = std::floor(c->number(12));
        // Day numbers count from 30 December 1899: 45292 is 1 January 2024. The floor above has
        // already removed any time of day, so 45292.75 gives the same date. For day 0 the date
        // stays invalid.
        if (dia != 0)
            f.Vencimiento = QDate(1899, 12, 30).addDays(qint64(dia));
        f.Estado = texto_columna(*c, 9);
        f.Iban = texto_columna(*c, 10);
        f.Moneda = c->value(11).isNull() ? 0 : c->value(11).toInt();
        // Receipts with some bank data start out marked. The others start unmarked, and
        // m_filasSinMarcar records that there was at least one.
        const bool marcada = f.tiene_datos_bancarios();
        if (!marcada)
            m_filasSinMarcar = true;
        // Row and flag are added together to keep both vectors the same length. The flag was
        // worked out before the move, after which f must not be read.
        m_filas.push_back(std::move(f));
        m_marcas.push_back(marcada);
    }
    recalcula_marcados();
    return !m_filas.isEmpty();
}

// Replaces the current marks instead of adding to them. Here the Cuenta field itself must be
// filled, a narrower test than the one llena() starts with.
void Remesa::marca_por_estado(const QString& estado_filtro)
{
    for (qsizetype k = 0; k < m_filas.size(); ++k) {
        const FilaRecibo& f = m_filas[k];
        m_marcas[k] = (estado_filtro == kEstadoTodos || f.Estado == estado_filtro) && !f.Cuenta.isEmpty();
    }
    recalcula_marcados();
}

// k is a position in the list, not a receipt number. A position outside the list is ignored, so a
// click on no row does no harm to the marks or the totals.
void Remesa::marca(qsizetype k, bool marcada)
{
    if (k < 0 || k >= m_marcas.size())
        return;
    m_marcas[k] = marcada;
    recalcula_marcados();
}

// Gives the choice as receipt numbers, because positions lose their meaning when llena() reads the
// list again. marca_eleccion() is the way back.
QSet<int32_t> Remesa::eleccion() const
{
    QSet<int32_t> r;
    for (const qsizetype k : marcados())
        r.insert(m_filas[k].NumeroRecibo);
    return r;
}

// Sets each flag from the set, so rows that llena() marked by itself are unmarked when their
// number is not in it. Numbers that are no longer in the list have no effect.
void Remesa::marca_eleccion(const QSet<int32_t>& numeros)
{
    for (qsizetype k = 0; k < m_filas.size(); ++k)
        m_marcas[k] = numeros.contains(m_filas[k].NumeroRecibo);
    recalcula_marcados();
}

// Counts again from zero, so it gives the right totals whatever changed before. It has to run
// after each change to m_marcas; the totals are stored and not worked out when they are read.
void Remesa::recalcula_marcados()
{
    m_numeroMarcados = 0;
    m_importeMarcados = Currency();
    // In the main currency: the receipts of the other one added as they
    // show, their sum converted once.
    Currency otra;
    for (qsizetype k = 0; k < m_filas.size(); ++k) {
        if (m_marcas[k]) {
            ++m_numeroMarcados;
            const FilaRecibo& f = m_filas[k];
            (documentos::es_otra_moneda(f.Moneda) ? otra : m_importeMarcados) += f.Importe;
        }
    }
    // The currencies are numbered 1 and 2, so the other one is 2 when the main one is 1, and 1
    // otherwise. A single conversion of the sum rounds once, where converting each receipt would
    // add up many small roundings.
    if (otra != Currency())
        m_importeMarcados += documentos::importe_a_moneda_principal(otra, estado().MonedaPrincipal == 1 ? 2 : 1);
}

QString Remesa::texto_importe_marcados() const { return m_importeMarcados.toString().replace(u'.', u','); }

// The positions come in list order, and the listing and the receipts in the file follow that
// order.
QVector<qsizetype> Remesa::marcados() const
{
    QVector<qsizetype> r;
    for (qsizetype k = 0; k < m_marcas.size(); ++k)
        if (m_marcas[k])
            r.push_back(k);
    return r;
}

// These are the receipts that go into the file and get marked in the database. The result is
// worked out on each call, so after procesa() unmarks a receipt the next call leaves it out.
QVector<qsizetype> Remesa::cargos() const
{
    QVector<qsizetype> r;
    for (qsizetype k = 0; k < m_marcas.size(); ++k)
        if (m_marcas[k] && m_filas[k].tiene_datos_bancarios())
            r.push_back(k);
    return r;
}

// The complement of cargos() within the marked rows: together the two make up marcados().
// procesa() names these receipts to the person before the marking goes ahead.
QVector<qsizetype> Remesa::marcados_sin_datos_bancarios() const
{
    QVector<qsizetype> r;
    for (qsizetype k = 0; k < m_marcas.size(); ++k)
        if (m_marcas[k] && !m_filas[k].tiene_datos_bancarios())
            r.push_back(k);
    return r;
}

QString Remesa::cabecera_lista()
{
    // The blanks set the titles over the columns of linea_lista(): Importe ends at position 32,
    // Cliente at 42, Vencimiento at 55 and Factura at 65 in both. A width changed in one has to be
    // changed in the other, and the lines need a fixed-width font to line up.
    const auto b = [](int n) { return QString(n, u' '); };
    return QStringLiteral("N. Recibo") + b(2) + QStringLiteral("Estado") + b(8) + QStringLiteral("Importe") + b(3)
        + QStringLiteral("Cliente") + b(2) + QStringLiteral("Vencimiento") + b(3) + QStringLiteral("Factura") + b(10)
        + QStringLiteral("Número de cuenta");
}

QString Remesa::linea_lista(const FilaRecibo& f)
{
    // A value longer than its width is written whole.
    const QString dos(2, u' ');
    return f.texto_numero().rightJustified(9) + dos + f.Estado.leftJustified(9) + f.texto_importe().rightJustified(12)
        + dos + f.texto_cliente().rightJustified(8) + dos + f.texto_vencimiento().rightJustified(11) + dos
        + f.texto_factura().rightJustified(8) + QString(6, u' ') + f.Iban + f.cuenta_domestica();
}

// ---- The creditor ----

void Remesa::lee_ajustes()
{
    // The order matters: the IBAN and the commercial code must be loaded before the identifier,
    // since identificador_calculado() builds it from them and would otherwise use the values of an
    // earlier load.
    DatosAcreedor& a = acreedor;
    a.IdentificadorPersonalizado
        = vb::val(ajuste(kSeccionOpciones, QStringLiteral("chkIdentificadorAcreedor"), QStringLiteral("0"))) == 1;
    a.Carpeta = ajuste(kSeccionEmpresa, QStringLiteral("CarpetaBanco"), programFolder());
    a.Iban = ajuste(kSeccionOpciones, QStringLiteral("ibanRemesaRecibos"), {});
    a.Entidad = ajuste(kSeccionOpciones, QStringLiteral("EntidadRemesaRecibos"), {});
    a.Sucursal = ajuste(kSeccionOpciones, QStringLiteral("SucursalRemesaRecibos"), {});
    a.DC = ajuste(kSeccionOpciones, QStringLiteral("DCRemesaRecibos"), {});
    a.Cuenta = ajuste(kSeccionOpciones, QStringLiteral("CuentaRemesaRecibos"), {});
    a.CodigoComercialAcreedor
        = ajuste(kSeccionOpciones, QStringLiteral("CodigoComercialAcreedor"), QStringLiteral("000"));
    if (a.IdentificadorPersonalizado) {
        // With an identifier typed by the person, the commercial code is taken out of it and
        // replaces the stored one, so that the two agree. If the identifier is too short to hold a
        // code, the stored one stays.
        a.IdentificadorAcreedor = ajuste(kSeccionOpciones, QStringLiteral("IdentificadorAcreedor"), {});
        if (const auto codigo = codigo_de_identificador(a.IdentificadorAcreedor))
            a.CodigoComercialAcreedor = *codigo;
    } else {
        // The calculated form with separators is for reading; identificador_fichero() asks for the
        // one without them.
        a.IdentificadorAcreedor = identificador_calculado(true);
    }
    a.NombreAcreedor = normaliza_texto_banco(estado().RazonSocialEmpresa.left(70), 0, {}, QStringLiteral("ÑNñnÇCçc"));
}

// Writes under the same sections and keys that lee_ajustes() reads, so a key changed here must be
// changed there. NombreAcreedor is not saved because it is derived from the company's name on each
// load.
void Remesa::guarda_ajustes() const
{
    const DatosAcreedor& a = acreedor;
    SettingsStore& s = settings();
    // A calculated identifier is not stored. An identifier the person typed earlier therefore
    // survives a spell with the option switched off.
    if (a.IdentificadorPersonalizado)
        s.save(kSeccionOpciones, clave_empresa(QStringLiteral("IdentificadorAcreedor")), a.IdentificadorAcreedor);
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("chkIdentificadorAcreedor")),
        a.IdentificadorPersonalizado ? QStringLiteral("1") : QStringLiteral("0"));
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("ibanRemesaRecibos")), a.Iban);
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("EntidadRemesaRecibos")), a.Entidad);
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("SucursalRemesaRecibos")), a.Sucursal);
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("DCRemesaRecibos")), a.DC);
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("CuentaRemesaRecibos")), a.Cuenta);
    s.save(kSeccionEmpresa, clave_empresa(QStringLiteral("CarpetaBanco")), a.Carpeta);
    s.save(kSeccionOpciones, clave_empresa(QStringLiteral("CodigoComercialAcreedor")), a.CodigoComercialAcreedor);
}

// acreedor.Iban holds just the first four characters of the IBAN, and its first two are the
// country, which is part of the identifier.
QString Remesa::identificador_calculado(bool separadores) const
{
    return calcula_identificador_acreedor(
        estado().NifEmpresa, acreedor.CodigoComercialAcreedor, acreedor.Iban.left(2), separadores);
}

// The form for the bank. A typed identifier may contain blanks, hyphens or slashes and is
// normalised here; a calculated one is asked for without separators from the start.
QString Remesa::identificador_fichero() const
{
    if (acreedor.IdentificadorPersonalizado)
        return normaliza_texto_banco(acreedor.IdentificadorAcreedor, 3, QStringLiteral(" -/"), {});
    return identificador_calculado(false);
}

// The identifier begins with two letters of country and two check digits, and the three characters
// after them are the commercial code: a cleaned ES12001B12345678 gives 001. The length test makes
// sure that the three characters are there; shorter texts give no value.
std::optional<QString> Remesa::codigo_de_identificador(const QString& identificador)
{
    const QString limpio = normaliza_texto_banco(identificador, 3, QStringLiteral(" -/"), {});
    if (limpio.size() > 6)
        return limpio.mid(4, 3);
    return std::nullopt;
}

// ---- The files ----

Remesa::Empresa Remesa::lee_empresa() const
{
    // Reads the first record of the company's data, in the order of the SELECT list. No record
    // stops the file with an exception, because its header records are made from these fields.
    // Both builders call this on each run, so a correction is picked up at once.
    Empresa e;
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT [NIF], [Nombre], [Domicilio], [Codigo Postal], [Poblacion], [Provincia] FROM "
                       "[Datos Empresa]"));
    if (c->eof())
        throw VqError(err::NoCurrentRecord, QStringLiteral("La empresa no tiene sus datos en [Datos Empresa]."));
    e.Nif = texto_columna(*c, 0);
    e.Nombre = texto_columna(*c, 1);
    e.Domicilio = texto_columna(*c, 2);
    e.CodigoPostal = formatea_valor(c->value(3), tipo_valor::Codigo);
    e.Poblacion = texto_columna(*c, 4);
    e.Provincia = texto_columna(*c, 5);
    return e;
}

// Looks a customer up once and keeps the answer in m_clientes. A customer that does not exist is
// kept too, as an empty value, so the query is not repeated for each of its receipts. The pointer
// returned leads into m_clientes and must not be used after that is cleared.
const Remesa::Cliente* Remesa::busca_cliente(const std::optional<int32_t>& codigo)
{
    if (!codigo)
        return nullptr;
    auto it = m_clientes.find(*codigo);
    if (it == m_clientes.end()) {
        auto& b = *estado().BaseDatosEmpresa;
        auto c = b.openCursor(QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"), { *codigo });
        std::optional<Cliente> r;
        if (!c->eof()) {
            // Columns are found by name in a SELECT *, and a missing one reads as an empty value.
            // A company database without, say, the BIC column still gives a usable customer.
            const auto columna = [&](const char* nombre) {
                const int i = c->fieldIndex(QString::fromUtf8(nombre));
                return i < 0 ? QVariant() : c->value(i);
            };
            Cliente cl;
            cl.RazonSocial = columna("Razon Social").toString();
            cl.Domicilio = columna("Domicilio").toString();
            cl.CodigoPostal = formatea_valor(columna("Codigo Postal"), tipo_valor::Codigo);
            cl.Poblacion = columna("Poblacion").toString();
            cl.Provincia = columna("Provincia").toString();
            cl.Bic = columna("BIC").toString();
            const QVariant firma = columna("FechaFirma");
            // Null and the zero date leave FechaFirma empty, and fichero_sepa() then writes the
            // current day as the date of signature.
            if (!firma.isNull() && !vb::isZeroDate(firma.toDateTime()))
                cl.FechaFirma = firma.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
            r = cl;
        }
        it = m_clientes.insert(*codigo, r);
    }
    return it->has_value() ? &**it : nullptr;
}

// Adds its findings to the list instead of throwing, so that the person sees them together with
// those of the receipts. The CSB 19 file passes sepa as false, since it carries neither the
// identifier nor the IBAN.
void Remesa::comprueba_acreedor(QStringList& problemas, bool sepa) const
{
    // Without these the bank cannot tell whose the charges are nor where
    // to pay them: records with blanks in their place are no remittance.
    const DatosAcreedor& a = acreedor;
    if (sepa) {
        const QString id = identificador_fichero();
        if (id.isEmpty())
            problemas << (a.IdentificadorPersonalizado
                    ? QStringLiteral("Falta el Identificador del Acreedor (pestaña Configuración).")
                    : QStringLiteral("Falta el Identificador del Acreedor: se calcula con el NIF de la empresa (Datos "
                                     "Empresa), que está vacío, o escríbalo marcando «Identificador Personalizado»."));
        else if (id == u"ZZZZ")
            problemas << QStringLiteral("El Identificador del Acreedor no se puede calcular con el NIF de la empresa y "
                                        "el país del IBAN: revíselos o escríbalo marcando «Identificador "
                                        "Personalizado».");
        if (a.NombreAcreedor.trimmed().isEmpty())
            problemas << QStringLiteral("Falta el Nombre Acreedor: es la razón social de la empresa (Datos Empresa).");
        // Just the country and the check digits are kept here, four characters. The remaining
        // twenty digits come from Entidad, Sucursal, DC and Cuenta, which fichero_sepa() joins on:
        // 4 + 4 + 4 + 2 + 10 = 24.
        if (a.Iban.trimmed().size() != 4)
            problemas << QStringLiteral("Falta el IBAN del acreedor (pestaña Configuración, «Calcular IBAN»).");
    }
    if (a.Entidad.trimmed().isEmpty() || a.Sucursal.trimmed().isEmpty() || a.DC.trimmed().isEmpty()
        || a.Cuenta.trimmed().isEmpty())
        problemas << QStringLiteral("Falta la cuenta del acreedor (pestaña Configuración: Entidad, Sucursal, DC y "
                                    "Cuenta).");
}

// Opens most messages about a receipt and copes with gaps: no customer gives «sin cliente», and a
// customer that was deleted or has no name gives its code alone. The lookup can fill the cache,
// which is why this is not const.
QString Remesa::recibo_y_deudor(const FilaRecibo& f)
{
    QString deudor = QStringLiteral("sin cliente");
    if (f.Cliente) {
        deudor = QStringLiteral("cliente ") + f.texto_cliente();
        const Cliente* c = busca_cliente(f.Cliente);
        if (c && !c->RazonSocial.trimmed().isEmpty())
            deudor += QStringLiteral(", ") + c->RazonSocial.trimmed();
    }
    return QStringLiteral("El recibo %1 (%2)").arg(f.NumeroRecibo).arg(deudor);
}

// Keeps a message box readable: 20 receipts give 15 lines and a last one saying that 5 more
// follow.
QString Remesa::lista_recibos(const QVector<qsizetype>& filas)
{
    QStringList lineas;
    for (qsizetype i = 0; i < filas.size() && i < 15; ++i)
        lineas << recibo_y_deudor(m_filas[filas[i]]);
    if (filas.size() > 15)
        lineas << QStringLiteral("… y %1 más.").arg(filas.size() - 15);
    return lineas.join(u'\n');
}

// An empty answer means that there is something to charge. Otherwise the cases go from general to
// particular: list never filled, filled without results, marked receipts without bank data, no
// receipt with bank data in the list, and finally nothing marked.
QString Remesa::motivo_sin_cargos()
{
    const QString no = QStringLiteral("No se ha generado el fichero de la remesa: ");
    // m_llenada tells two empty lists apart: one that was not asked for yet, and one whose dates
    // and state matched nothing. The advice to the person differs.
    if (m_filas.isEmpty()) {
        if (!m_llenada)
            return no
                + QStringLiteral("la lista de recibos está vacía. Elija las fechas y pulse «Mostrar en pantalla».");
        const auto dia = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        const QString cuales = m_estadoFiltro == kEstadoTodos
            ? QStringLiteral("ningún recibo")
            : QStringLiteral("ningún recibo en estado «%1»").arg(m_estadoFiltro);
        return no
            + QStringLiteral("no hay %1 con vencimiento entre el %2 y el %3.").arg(cuales, dia(m_inicio), dia(m_fin));
    }
    if (!cargos().isEmpty())
        return {};
    const QString sin_cuenta = QStringLiteral(" tiene datos bancarios, y sin una cuenta el banco no puede cobrarlos:\n");
    const QString consejo = QStringLiteral("\nPonga la cuenta de un recibo con un doble clic en su fila.");
    if (const QVector<qsizetype> sin = marcados_sin_datos_bancarios(); !sin.isEmpty())
        return no + QStringLiteral("ninguno de los recibos marcados") + sin_cuenta + lista_recibos(sin) + consejo;
    // Here nothing is marked at all. If no row of the list has bank data, the advice to mark some
    // would not help, so the message asks for accounts instead.
    QVector<qsizetype> todos;
    for (qsizetype k = 0; k < m_filas.size(); ++k)
        if (!m_filas[k].tiene_datos_bancarios())
            todos.push_back(k);
    if (todos.size() == m_filas.size())
        return no + QStringLiteral("ninguno de los recibos de la lista") + sin_cuenta + lista_recibos(todos) + consejo;
    return no + QStringLiteral("no hay ningún recibo marcado en la lista. Marque los recibos que el banco debe cobrar.");
}

namespace {
    // How many receipt numbers one read binds.
    constexpr qsizetype kGrupo = 200;
    // The receipts of the rows given, read in groups of bound numbers: each
    // one found goes to fila with the columns asked for, its number first.
    template <class Fila>
    void lee_recibos_en_grupos(db::Database& b, const QString& columnas, const QVector<int32_t>& numeros, Fila&& fila)
    {
        // 450 numbers are read as 200, 200 and 50, and an empty list runs no query. A receipt that
        // no longer exists simply does not reach fila, and the order of arrival is not that of the
        // list, so the callers match by number. The columns asked for start at index 1.
        for (qsizetype desde = 0; desde < numeros.size(); desde += kGrupo) {
            const qsizetype n = std::min(kGrupo, numeros.size() - desde);
            QString sql = QStringLiteral("SELECT [Numero Recibo]") + columnas
                + QStringLiteral(" FROM [Recibos de Clientes] WHERE [Numero Recibo] IN (");
            db::Params p;
            for (qsizetype i = 0; i < n; ++i) {
                sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
                p.positional << numeros[desde + i];
            }
            sql += u')';
            for (auto c = b.openCursor(sql, p); !c->eof(); c->moveNext())
                fila(*c);
        }
    }
} // namespace

QVector<int32_t> Remesa::numeros_de(const QVector<qsizetype>& lista) const
{
    QVector<int32_t> r;
    r.reserve(lista.size());
    for (const qsizetype k : lista)
        r.push_back(m_filas[k].NumeroRecibo);
    return r;
}

void Remesa::comprueba_recibos(QStringList& problemas)
{
    auto& b = *estado().BaseDatosEmpresa;
    const QVector<qsizetype> lista = cargos();
    // The receipts that still exist.
    QSet<int32_t> existen;
    lee_recibos_en_grupos(
        b, QString(), numeros_de(lista), [&existen](db::Cursor& c) { existen.insert(int32_t(c.number(0))); });
    // Goes through the same receipts that will be written, and notes both a negative amount and a
    // deletion when a receipt has both. This look writes nothing; marca_recibos() checks again
    // under the transaction.
    for (const qsizetype k : lista) {
        const FilaRecibo& f = m_filas[k];
        if (f.Importe < Currency())
            problemas << QStringLiteral("%1 tiene un importe negativo (%2); un cargo no puede ser negativo.")
                             .arg(recibo_y_deudor(f), f.texto_importe());
        if (!existen.contains(f.NumeroRecibo))
            problemas << QStringLiteral("%1 ya no existe: se ha borrado después de mostrar la lista.")
                             .arg(recibo_y_deudor(f));
    }
}

// Says «ya no» if the list showed the receipt as pending and it has changed since, and plain «no»
// if it was already in another state when the list was filled.
QString Remesa::texto_ya_no_pendiente(const FilaRecibo& f, const QString& estado_ahora)
{
    return QStringLiteral("%1 %2 está pendiente: %3.")
        .arg(recibo_y_deudor(f), f.Estado == kEstadoPendiente ? QStringLiteral("ya no") : QStringLiteral("no"),
            estado_ahora.isEmpty() ? QStringLiteral("no tiene estado") : QStringLiteral("está «%1»").arg(estado_ahora));
}

QString Remesa::texto_importe_cambiado(const FilaRecibo& f, Currency importe_ahora)
{
    return QStringLiteral("%1 ha cambiado desde que se mostró la lista: su importe es ahora %2.")
        .arg(recibo_y_deudor(f), importe_ahora.toString().replace(u'.', u','));
}

namespace {
    // The first fifteen lines, and how many more.
    QString lineas_de(const QStringList& textos)
    {
        QStringList lineas = textos.mid(0, 15);
        if (textos.size() > 15)
            lineas << QStringLiteral("… y %1 más.").arg(textos.size() - 15);
        return lineas.join(u'\n');
    }
    // The receipts left out of the remittance of ruta and why, after a line
    // break; nothing when none was.
    QString dicho_fuera_de(const QString& ruta, const QStringList& fuera)
    {
        // The text starts with a line break so that it can be joined to another message. procesa()
        // removes that break when it shows the text by itself.
        if (fuera.isEmpty())
            return {};
        return QStringLiteral("\nHan quedado fuera de la remesa «%1», y no se han marcado, los recibos que no seguían "
                              "pendientes al marcarla, o que habían cambiado desde que se mostró la lista:\n")
                   .arg(nativa(ruta))
            + lineas_de(fuera);
    }
    [[noreturn]] void lanza_problemas(const QStringList& problemas)
    {
        throw VqError(err::Generic, QStringLiteral("No se ha generado el fichero de la remesa:\n") + lineas_de(problemas));
    }
} // namespace

// Works in two passes. The first collects the problems and throws them together; the second writes
// the records and relies on what the first one proved. Nothing is written to disk or to the
// database here, so a failure leaves nothing to undo.
QByteArray Remesa::fichero_sepa(const QString& version)
{
    if (const QString motivo = motivo_sin_cargos(); !motivo.isEmpty())
        throw VqError(err::Generic, motivo);
    QStringList problemas;
    comprueba_recibos(problemas);
    const Empresa empresa = lee_empresa();
    // The caches last for one build. procesa() may build the file again inside its transaction,
    // and customers and BIC codes are then read afresh.
    m_clientes.clear();
    m_bics.clear();
    comprueba_acreedor(problemas, true);
    const QVector<qsizetype> lista = cargos();
    for (const qsizetype k : lista) {
        const FilaRecibo& f = m_filas[k];
        // Also fills the cache for the writing pass. A receipt without a customer is a problem in
        // this format, while the CSB 19 file accepts it.
        if (!busca_cliente(f.Cliente))
            problemas << QStringLiteral("El cliente %1 del recibo %2 ya no existe.")
                             .arg(f.texto_cliente().isEmpty() ? QStringLiteral("(ninguno)") : f.texto_cliente())
                             .arg(f.NumeroRecibo);
        // Eleven digits of cents are the width of the amount field, so the limit is 999999999.99
        // euros.
        if (importe_fichero(f) > 99'999'999'999LL)
            problemas << QStringLiteral("%1: su importe no cabe en el fichero.").arg(recibo_y_deudor(f));
    }
    if (!problemas.isEmpty())
        lanza_problemas(problemas);

    // One reading of the clock serves the date and the time of the header. Two readings around
    // midnight could join the old day with the new hour.
    const QDateTime ahora = m_reloj();
    const QDate hoy = ahora.date();
    const auto ymd = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    const DatosAcreedor& a = acreedor;
    const QString identificador = identificador_fichero();
    const QString nif = normaliza_texto_banco(empresa.Nif, 0, kBorrarNifBanco, {});
    const QString texto_hoy = ymd(hoy);
    // The parts fill the field of 35 exactly: 3 for PRE, 8 of date, 6 of time, 5 zeros and 13 for
    // the commercial code with the NIF, padded on the left.
    const QString identificacion = QStringLiteral("PRE") + ymd(hoy) + ahora.time().toString(QStringLiteral("HHmmss"))
        + QStringLiteral("00000") + rellena_izquierda(a.CodigoComercialAcreedor + nif, 13, QStringLiteral(" "));

    QByteArray salida;
    // Room for the receipts and a little over the five fixed records, at 602 bytes each. With 10
    // receipts it reserves 9632 bytes and writes 9030. It saves copies and does not limit the
    // size.
    salida.reserve((lista.size() + 6) * 602);
    LineaBanco()
        .texto(QStringLiteral("01"), 2)
        .texto(version, 5)
        .texto(QStringLiteral("001"), 3)
        .texto(identificador, 35)
        .texto(a.NombreAcreedor, 70)
        .texto(ymd(hoy), 8)
        .texto(identificacion, 35)
        .texto(a.Entidad, 4)
        .texto(a.Sucursal, 4)
        .fin(salida, 600);
    // The creditor's full account is put together here from the four-character IBAN and the four
    // account fields. The fields add up to 299 bytes and fin() fills the rest of the 600.
    LineaBanco()
        .texto(QStringLiteral("02"), 2)
        .texto(version, 5)
        .texto(QStringLiteral("002"), 3)
        .texto(identificador, 35)
        .texto(ymd(FechaVencimiento), 8)
        .texto(a.NombreAcreedor, 70)
        .texto(empresa.Domicilio, 50)
        .texto(empresa.CodigoPostal + empresa.Poblacion, 50)
        .texto(empresa.Provincia, 40)
        .texto(a.Iban.left(2).toUpper(), 2)
        .texto(a.Iban + a.Entidad + a.Sucursal + a.DC + a.Cuenta, 34)
        .fin(salida, 600);

    int64_t suma = 0;
    // From here on cargos is this counter and hides the method of the same name, which is why the
    // list was taken into lista beforehand.
    int32_t cargos = 0;
    QDateTime instante;
    QString momento;
    int avance = -1;
    for (qsizetype n = 0; n < lista.size(); ++n) {
        const FilaRecibo& f = m_filas[lista[n]];
        // Progress follows the position in the whole list: the fifth of 10 rows gives 50, whatever
        // is marked before it. The callback runs when the percentage changes, not for each
        // receipt.
        const int por_ciento = int(100 * (lista[n] + 1) / m_filas.size());
        if (progreso && por_ciento != avance)
            progreso(avance = por_ciento);
        ++cargos;
        // Can be dereferenced because the first pass refused receipts whose customer was not
        // found, and m_clientes has not been cleared since. Without that check this would follow a
        // null pointer.
        const Cliente& cl = *busca_cliente(f.Cliente);
        // The clock when the record is built, written once per second.
        if (const QDateTime t = m_reloj(); t != instante || momento.isEmpty()) {
            instante = t;
            momento = t.toString(QStringLiteral("yyyyMMddHHmmss"));
        }
        const int64_t importe = importe_fichero(f);
        QString bic = cl.Bic;
        if (bic.isEmpty()) {
            // The customer's own BIC comes first; this is the fallback from the first four
            // characters of the receipt's bank. The answer is kept per bank, an empty one too, so
            // a hundred receipts of one bank cost one lookup.
            const QString entidad = f.Entidad.left(4);
            auto it = m_bics.find(entidad);
            if (it == m_bics.end())
                it = m_bics.insert(entidad, dime_bic(entidad, a.RellenarBic));
            bic = *it;
        }
        // The declared fields add up to 581 bytes, and fin() adds the last 19 blanks. A field
        // added or widened has to come out of that margin or of another field.
        LineaBanco()
            .texto(QStringLiteral("03"), 2)
            .texto(version, 5)
            .texto(QStringLiteral("003"), 3)
            .texto(momento + QString::number(cargos).rightJustified(5, u'0'), 35)
            .texto(QStringLiteral("Referencia Mandato") + momento + QString::number(cargos).rightJustified(3, u'0'), 35)
            .texto(QStringLiteral("RCUR"), 4)
            .blancos(4)
            .numero(importe, 11)
            .texto(cl.FechaFirma.isEmpty() ? texto_hoy : cl.FechaFirma, 8)
            .texto(bic, 11)
            .texto(cl.RazonSocial, 70)
            .texto(cl.Domicilio, 50)
            .texto(cl.CodigoPostal + cl.Poblacion, 50)
            .texto(cl.Provincia, 40)
            .texto(f.Iban.left(2), 2)
            .blancos(1 + 36 + 35)
            .texto(QStringLiteral("A"), 1)
            .texto(f.Iban.left(4) + f.Entidad.left(4) + f.Sucursal.left(4) + f.DC.left(2) + f.Cuenta.left(10), 34)
            .blancos(4)
            .texto(QStringLiteral("FACTURA N. ") + QString::number(f.Factura.value_or(0)), 140)
            .fin(salida, 600);
        // Adds the rounded cents that were just written, so the totals match the sum of the
        // records exactly. Adding the exact amounts and rounding at the end could differ by some
        // cents.
        suma += importe;
    }
    // The record counts of the three closing lines are nested. With 3 receipts this one says 5
    // (the 02, three 03 and itself), the 05 line says 6 by adding itself, and the 99 line says 8
    // with the 01 and itself.
    LineaBanco()
        .texto(QStringLiteral("04"), 2)
        .texto(identificador, 35)
        .texto(ymd(FechaVencimiento), 8)
        .numero(suma, 17)
        .numero(cargos, 8)
        .numero(cargos + 2, 10)
        .fin(salida, 600);
    LineaBanco()
        .texto(QStringLiteral("05"), 2)
        .texto(identificador, 35)
        .numero(suma, 17)
        .numero(cargos, 8)
        .numero(cargos + 3, 10)
        .fin(salida, 600);
    LineaBanco()
        .texto(QStringLiteral("99"), 2)
        .numero(suma, 17)
        .numero(cargos, 8)
        .numero(cargos + 5, 10)
        .fin(salida, 600);
    // A value of -1 tells the window that the work is over. An exception skips this line, so
    // procesa() sends it from its handlers.
    if (progreso)
        progreso(-1);
    return salida;
}

// Follows the two passes of fichero_sepa() with other limits and records. Its lines have no fixed
// length and carry the account as separate national fields, without the IBAN.
QByteArray Remesa::fichero_csb19()
{
    if (const QString motivo = motivo_sin_cargos(); !motivo.isEmpty())
        throw VqError(err::Generic, motivo);
    QStringList problemas;
    comprueba_recibos(problemas);
    const Empresa empresa = lee_empresa();
    comprueba_acreedor(problemas, false);
    if (empresa.Nif.trimmed().isEmpty())
        problemas << QStringLiteral("Falta el NIF de la empresa (Datos Empresa): el fichero lo lleva como presentador.");
    m_clientes.clear();
    const QVector<qsizetype> lista = cargos();
    int64_t total = 0;
    for (const qsizetype k : lista) {
        const int64_t importe = importe_fichero(m_filas[k]);
        // The amount field has ten digits here, one fewer than in the SEPA record, so the limit is
        // 99999999.99 euros.
        if (importe > 9'999'999'999LL)
            problemas << QStringLiteral("%1: su importe no cabe en el fichero.").arg(recibo_y_deudor(m_filas[k]));
        total += importe;
    }
    // The total has ten digits as well, so it needs a test of its own: two receipts of 60000000.00
    // euros fit one by one, but their 12000000000 cents take eleven digits.
    if (total > 9'999'999'999LL)
        problemas << QStringLiteral("La suma de los recibos marcados no cabe en el fichero CSB 19.");
    if (!problemas.isEmpty())
        lanza_problemas(problemas);

    const auto dmy = [](const QDate& d) { return d.toString(QStringLiteral("ddMMyy")); };
    const DatosAcreedor& a = acreedor;
    // The NIF and a suffix of 000 make the twelve positions that open each record: B12345678
    // becomes B12345678000. A shorter NIF is completed with blanks after the suffix.
    const QString presentador = (empresa.Nif.left(9) + QStringLiteral("000")).leftJustified(12);
    QByteArray salida;
    LineaBanco()
        .tal_cual(QStringLiteral("5180"))
        .texto_minimo(presentador, 12)
        .tal_cual(dmy(m_reloj().date()))
        .blancos(6)
        .texto_minimo(empresa.Nombre, 40)
        .blancos(20)
        .tal_cual(a.Entidad)
        .tal_cual(a.Sucursal)
        .fin(salida);
    LineaBanco()
        .tal_cual(QStringLiteral("5380"))
        .texto_minimo(presentador, 12)
        .tal_cual(dmy(m_reloj().date()))
        .tal_cual(dmy(FechaVencimiento))
        .texto_minimo(empresa.Nombre, 40)
        .tal_cual(a.Entidad + a.Sucursal + a.DC + a.Cuenta)
        .blancos(8)
        .tal_cual(QStringLiteral("02"))
        .fin(salida);
    int64_t suma = 0;
    int32_t cargos = 0;
    int avance = -1;
    for (const qsizetype k : lista) {
        const FilaRecibo& f = m_filas[k];
        const int por_ciento = int(100 * (k + 1) / m_filas.size());
        if (progreso && por_ciento != avance)
            progreso(avance = por_ciento);
        // May be null, since this format does not insist on the customer. The record then carries
        // a blank name and the code the receipt has, or zeros when it has none.
        const Cliente* cl = busca_cliente(f.Cliente);
        const int64_t importe = importe_fichero(f);
        LineaBanco()
            .tal_cual(QStringLiteral("5680"))
            .texto_minimo(presentador, 12)
            .tal_cual(QStringLiteral("000000") + QString::number(f.Cliente.value_or(0)).rightJustified(6, u'0'))
            .texto_minimo(cl ? cl->RazonSocial : QString(), 40)
            .texto_minimo(f.Entidad.left(4), 4)
            .texto_minimo(f.Sucursal.left(4), 4)
            .texto_minimo(f.DC.left(2), 2)
            .texto_minimo(f.Cuenta.left(10), 10)
            .numero(importe, 10)
            .blancos(16)
            .tal_cual(QStringLiteral("FACTURA N. ") + QString::number(f.Factura.value_or(0)))
            .fin(salida);
        suma += importe;
        ++cargos;
    }
    // Counts the 5380, the receipts and itself: 5 for 3 receipts. The closing 5980 adds the 5180
    // and itself and says 7. The blanks put the total 88 bytes into the line in both records, 72
    // here and 52 + 4 + 16 there.
    LineaBanco()
        .tal_cual(QStringLiteral("5880"))
        .texto_minimo(presentador, 12)
        .blancos(72)
        .numero(suma, 10)
        .blancos(6)
        .numero(cargos, 10)
        .numero(cargos + 2, 10)
        .fin(salida);
    LineaBanco()
        .tal_cual(QStringLiteral("5980"))
        .texto_minimo(presentador, 12)
        .blancos(52)
        .tal_cual(QStringLiteral("0001"))
        .blancos(16)
        .numero(suma, 10)
        .blancos(6)
        .numero(cargos, 10)
        .numero(cargos + 4, 10)
        .fin(salida);
    if (progreso)
        progreso(-1);
    return salida;
}

// Marks the receipts of cargos() and returns the positions of those that could not be marked, with
// the reasons added to fuera. It does not touch m_marcas; that is left to the caller. It has to
// run inside the caller's transaction, because an exception halfway leaves receipts already
// changed.
QVector<qsizetype> Remesa::marca_recibos(const QString& estado_nuevo, const QString& nota, QStringList& fuera)
{
    auto& b = *estado().BaseDatosEmpresa;
    const QVector<qsizetype> lista = cargos();
    // The bank collects them: they leave the till they were kept on, whose
    // closing would count them as money in its drawer. Only a receipt still
    // pending as the file holds it now, under the write lock: one that
    // another terminal remitted or the counter collected since the list was
    // filled is not the bank's to charge.
    const std::unique_ptr<db::PreparedWrite> marca = b.prepareWrite(nota.isNull()
            ? QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ?, [Caja] = 0 WHERE [Numero Recibo] = ? "
                             "AND [Estado] = ?")
            : QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ?, [Caja] = 0, [Observaciones] = "
                             "[Observaciones] & ? WHERE [Numero Recibo] = ? AND [Estado] = ?"));
    // What each one is to be charged as it stands now: one whose amount or
    // currency changed since the list was filled is not charged the list's.
    QHash<int32_t, std::pair<Currency, int>> ahora;
    lee_recibos_en_grupos(b, QStringLiteral(", [Importe], [Moneda]"), numeros_de(lista), [&ahora](db::Cursor& c) {
        ahora.insert(int32_t(c.number(0)),
            { Currency::fromDouble(c.number(1)), c.value(2).isNull() ? 0 : c.value(2).toInt() });
    });
    QVector<qsizetype> quedan_fuera;
    int avance = -1;
    for (qsizetype n = 0; n < lista.size(); ++n) {
        const FilaRecibo& f = m_filas[lista[n]];
        // Compares the raw amounts, so a difference in the last decimal counts, and the currency
        // along with them. A receipt missing from ahora passes on to the update, which then finds
        // nothing and leads to the check for a deleted one.
        if (const auto a = ahora.constFind(f.NumeroRecibo);
            a != ahora.constEnd() && (a->first.raw() != f.Importe.raw() || a->second != f.Moneda)) {
            fuera << texto_importe_cambiado(f, a->first);
            quedan_fuera.push_back(lista[n]);
            continue;
        }
        // The values must follow the question marks of the statement chosen above, which has one
        // more when there is a note. The choice depends on a null text and not on an empty one:
        // procesa() passes QString() for CSB 19 to leave the remarks alone.
        const int64_t cambiados = nota.isNull() ? marca->run({ estado_nuevo, f.NumeroRecibo, kEstadoPendiente })
                                                : marca->run({ estado_nuevo, nota, f.NumeroRecibo, kEstadoPendiente });
        // No row changed means that the receipt is gone or not pending. The query tells which:
        // another state leaves just this receipt out, while a deleted one throws and stops the
        // whole remittance.
        if (cambiados != 1) {
            auto c = b.openCursor(
                QStringLiteral("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"), { f.NumeroRecibo });
            if (c->eof())
                throw VqError(err::NoCurrentRecord,
                    QStringLiteral("%1 ya no existe: otro puesto lo ha borrado mientras se generaba la remesa.")
                        .arg(recibo_y_deudor(f)));
            fuera << texto_ya_no_pendiente(f, texto_columna(*c, 0));
            quedan_fuera.push_back(lista[n]);
        }
        const int por_ciento = int(100 * (n + 1) / lista.size());
        if (progreso && por_ciento != avance)
            progreso(avance = por_ciento);
    }
    if (progreso)
        progreso(-1);
    return quedan_fuera;
}

QString Remesa::texto_ninguno_pendiente(const QStringList& fuera)
{
    return QStringLiteral("No se ha generado el fichero de la remesa ni se ha marcado ningún recibo: ninguno de los "
                          "recibos marcados sigue pendiente como se mostró en la lista.\n")
        + lineas_de(fuera);
}

// A look ahead that writes nothing. An empty answer means that at least one receipt can still go,
// or that one was deleted and marca_recibos() will report it. It is meant for a list with charges,
// which procesa() has checked before calling it.
QString Remesa::motivo_ninguno_pendiente()
{
    const QVector<qsizetype> lista = cargos();
    const QVector<int32_t> numeros = numeros_de(lista);
    QStringList fuera;
    // A group at a time: the first receipt that can go ends the look.
    for (qsizetype desde = 0; desde < lista.size(); desde += kGrupo) {
        QHash<int32_t, std::tuple<QString, Currency, int>> ahora;
        lee_recibos_en_grupos(*estado().BaseDatosEmpresa, QStringLiteral(", [Estado], [Importe], [Moneda]"),
            numeros.mid(desde, kGrupo), [&ahora](db::Cursor& c) {
                ahora.insert(int32_t(c.number(0)),
                    { texto_columna(c, 1), Currency::fromDouble(c.number(2)),
                        c.value(3).isNull() ? 0 : c.value(3).toInt() });
            });
        // Goes by list position and not by the rows read, so the reasons come out in list order
        // and a receipt that was not found is noticed.
        for (qsizetype i = desde; i < std::min(lista.size(), desde + kGrupo); ++i) {
            const FilaRecibo& f = m_filas[lista[i]];
            const auto a = ahora.constFind(f.NumeroRecibo);
            if (a == ahora.constEnd())
                return {}; // deleted meanwhile: the marking says so
            const auto& [estado_ahora, importe, moneda] = *a;
            if (estado_ahora != kEstadoPendiente)
                fuera << texto_ya_no_pendiente(f, estado_ahora);
            else if (importe.raw() != f.Importe.raw() || moneda != f.Moneda)
                fuera << texto_importe_cambiado(f, importe);
            else
                return {};
        }
    }
    return texto_ninguno_pendiente(fuera);
}

// Settles what earlier runs left held and reduces it to one answer for procesa(): Quedan stops the
// press, Colocadas ends it after a completed remittance, and Ninguna lets the new one go ahead.
Remesa::Retenidas Remesa::liquida_retenidas()
{
    // The words of a remittance still held, after any of its boxes.
    const auto sigue = [](const QStringList& rutas) {
        return rutas.isEmpty() ? QString()
                               : QStringLiteral(" Su fichero sigue retenido como «%1»: no hay ningún fichero de estos "
                                                "recibos para el banco.")
                                     .arg(nativa(ruta_retenida(rutas.first())));
    };
    const std::vector<EntregaLiquidada> liquidadas = liquida_retenidos(*estado().BaseDatosEmpresa, kEntregaRemesa,
        { acreedor.Carpeta },
        [](const QStringList& rutas) {
            return QStringLiteral("marcaron los recibos de la remesa «%1»").arg(nativa(rutas.value(0)));
        },
        sigue);
    Retenidas r = Retenidas::Ninguna;
    for (const EntregaLiquidada& e : liquidadas) {
        // value(0) gives an empty text for an empty list where an index would fail, so an entry
        // without paths still gets its message.
        const QString ruta = nativa(e.rutas.value(0));
        switch (e.desenlace) {
        case EntregaLiquidada::Desenlace::Colocada:
            msgBox(texto_remesa_completa(ruta), MsgIcon::Information);
            break;
        case EntregaLiquidada::Desenlace::YaColocada:
            msgBox(texto_remesa_ya_colocada(ruta), MsgIcon::Exclamation);
            break;
        case EntregaLiquidada::Desenlace::NoEncontrada: {
            // Nothing of it is settled by itself: only a manager who knows
            // it reached the bank gives it up, and the press goes on.
            const QString dicho = texto_remesa_no_encontrada(ruta, e.carpetas.value(0));
            // Without a manager nothing can be decided about a lost file, so the press ends here
            // with Quedan. A manager who answers no, or whose yes cannot be saved, ends in the
            // same way.
            if (!es_encargado()) {
                msgBox(dicho, MsgIcon::Exclamation);
                r = Retenidas::Quedan;
                continue;
            }
            if (msgBox(dicho + QStringLiteral("\n\n") + pregunta_remesa_entregada(ruta), MsgIcon::Question,
                    MsgButtons::YesNo, {}, 2)
                != MsgResult::Yes) {
                r = Retenidas::Quedan;
                continue;
            }
            try {
                da_por_entregada(*estado().BaseDatosEmpresa, kEntregaRemesa, e.clave);
            } catch (const std::exception& x) {
                muestra_error(x);
                r = Retenidas::Quedan;
            }
            continue;
        }
        // This case and the two after it leave r as it was. None of them stands in the way of a
        // new remittance, so if there is nothing else procesa() goes on.
        case EntregaLiquidada::Desenlace::SinCarpeta:
            msgBox(texto_remesa_sin_carpeta(ruta, e.carpetas.value(0)), MsgIcon::Exclamation);
            continue;
        case EntregaLiquidada::Desenlace::Descartada:
            msgBox(texto_remesa_descartada(ruta), MsgIcon::Information);
            continue;
        case EntregaLiquidada::Desenlace::FueraDeVista:
            // Another machine's: this one makes its own remittance.
            msgBox(e.vista == EntregaLiquidada::Vista::NoLaVe
                    ? texto_remesa_en_otro_puesto(ruta, e.carpetas.value(0))
                    : texto_remesa_en_otro_puesto(
                          ruta, e.carpetas.value(0), e.vista == EntregaLiquidada::Vista::Compartida),
                MsgIcon::Exclamation);
            continue;
        case EntregaLiquidada::Desenlace::Queda:
            if (!e.motivo.isEmpty())
                msgBox(e.motivo + QStringLiteral(" Pulse de nuevo Procesar cuando esté resuelto.") + sigue(e.rutas),
                    MsgIcon::Exclamation);
            r = Retenidas::Quedan;
            continue;
        }
        // Changes r only from Ninguna, so one entry that is still held outweighs any number of
        // completed ones, in whatever order they come. Only the first two cases reach this point.
        if (r == Retenidas::Ninguna)
            r = Retenidas::Colocadas;
    }
    return r;
}

// A return of true does not mean that a remittance was made: it is also the answer after a failed
// marking that was rolled back. The receipts really sent are in m_enviados, which is emptied here
// and filled after the commit. The steps before the file is held return false when they stop.
bool Remesa::procesa(const QString& formato)
{
    m_enviados.clear();
    // This comes before anything else because a held file may belong to receipts that are marked
    // in the list now. Making a new file first could give the bank two files for the same
    // receipts.
    switch (liquida_retenidas()) {
    case Retenidas::Quedan:
        return false;
    case Retenidas::Colocadas:
        // The remittance settled may be what the person meant to send, or
        // be at the bank already: the receipts marked wait for a press of
        // their own, after its file has been seen to.
        if (!cargos().isEmpty())
            msgBox(texto_remesa_no_hecha(), MsgIcon::Exclamation);
        return true;
    case Retenidas::Ninguna:
        break;
    }
    // A file without a debit gives the bank nothing to charge: it is neither
    // written nor told as done.
    if (const QString motivo = motivo_sin_cargos(); !motivo.isEmpty()) {
        msgBox(motivo, MsgIcon::Exclamation);
        return false;
    }
    // None of them can go as the file holds them now: said before a name or
    // a question is asked. Those that can are checked again as they are
    // marked, under the write lock.
    try {
        if (const QString motivo = motivo_ninguno_pendiente(); !motivo.isEmpty()) {
            msgBox(motivo, MsgIcon::Exclamation);
            return false;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    const bool csb = formato == kFormatoCsb19;
    QString nombre = kFicheroCsb19;
    QString version;
    // CSB 19 has a fixed file name and no version, so it asks nothing. For the SEPA formats a
    // cancelled box and an empty name end in the same quiet return.
    if (!csb) {
        const QString clave = clave_empresa(QStringLiteral("NombreRemesa"));
        const QString propuesto = settings().get(kSeccionOpciones, clave);
        nombre = services()
                     .inputBox(QStringLiteral("Nombre de la Remesa"), QStringLiteral("Nombre Remesa"),
                         propuesto.isEmpty() ? QStringLiteral("Remesa") : propuesto)
                     .value_or(QString());
        if (nombre.isEmpty())
            return false;
        if (!nombre_remesa_valido(nombre)) {
            msgBox(QStringLiteral("El nombre de la remesa «%1» no vale como nombre de fichero: escriba solo el "
                                  "nombre, sin carpetas, sin \"..\" y sin los caracteres \\ / :")
                       .arg(nombre),
                MsgIcon::Exclamation);
            return false;
        }
        // Saved once it is known to be valid, and offered as the proposal the next time.
        settings().save(kSeccionOpciones, clave, nombre);
        if (formato == kFormato1914)
            version = QStringLiteral("19143");
        else if (formato == kFormato1914Reducido)
            version = QStringLiteral("19154");
        else {
            msgBox(QStringLiteral("Seleccione un formato"), MsgIcon::None, MsgButtons::Ok);
            return false;
        }
    }

    // The folder is tested before the file is built, so a long run is not lost at the end for want
    // of a place to write.
    const QString carpeta = acreedor.Carpeta;
    const QFileInfo info(carpeta);
    if (carpeta.isEmpty() || !info.isDir() || !info.isWritable()) {
        msgBox(QStringLiteral("No se puede escribir en la carpeta «%1». Elija otra carpeta para el fichero del banco.")
                   .arg(carpeta),
            MsgIcon::Exclamation);
        return false;
    }
    const QString ruta = QDir(carpeta).filePath(nombre);

    QByteArray contenido;
    // Nothing has been changed up to here, neither on disk nor in the database, so a failure needs
    // only its message and the end of the progress display.
    try {
        contenido = csb ? fichero_csb19() : fichero_sepa(version);
    } catch (const std::exception& e) {
        if (progreso)
            progreso(-1);
        muestra_error(e);
        return false;
    }

    // Written whole once, held beside its name while the marks are written:
    // whatever ends the program from here on (a lost commit, a crash, the
    // power), the next run finds it and settles it.
    auto& b = *estado().BaseDatosEmpresa;
    EntregaRetenida entrega(kEntregaRemesa);
    try {
        entrega.retiene(ruta, contenido);
    } catch (const VqError& e) {
        msgBox(e.descripcion(), MsgIcon::Critical);
        return false;
    }
    // The file is ready; it takes its name only once its receipts are
    // marked, so the folder never holds a file of receipts that are not
    // marked for it, and none whose marks are unknown.
    QString listo = texto_remesa_lista(nativa(ruta)) + u'\n';
    if (const QVector<qsizetype> fuera = marcados_sin_datos_bancarios(); !fuera.isEmpty())
        listo += QStringLiteral("Quedan fuera del fichero, y no se marcan, los recibos sin datos bancarios:\n")
            + lista_recibos(fuera) + u'\n';
    // The answer chooses the state and not whether to mark: yes leaves the receipts as Pagado, and
    // no, or anything else, as Remesa. In both cases they stop being pending and the file goes
    // ahead.
    const MsgResult r = msgBox(listo + QStringLiteral("¿Desea marcar todos los registros como pagados?"),
        MsgIcon::None, MsgButtons::YesNo, QStringLiteral("Proceso finalizado"));
    const QString estado_nuevo = r == MsgResult::Yes ? QStringLiteral("Pagado") : QStringLiteral("Remesa");
    const QString nota = csb
        ? QString()
        : QStringLiteral("Inlcuido en la remesa del día: ") + FechaVencimiento.toString(QStringLiteral("dd-MM-yyyy"))
            + QStringLiteral(" Con el nombre de fichero: '") + nombre + u'\'';

    // The receipts no longer pending when they are marked stay out of the
    // file: it is made again of the others, held as the first one was.
    QStringList fuera;
    bool ninguno = false;
    std::optional<EntregaRetenida> rehecha;
    // Points to the file in force, the first one or the one made again. The handlers below work
    // through it, so they retain, withdraw or place the right one. rehecha is declared outside the
    // try because it has to outlive it.
    EntregaRetenida* retenida = &entrega;
    try {
        // Marks and record of the file are confirmed together by the commit below. Leaving the
        // block without it, by an exception or because no receipt could be marked, undoes them.
        db::Transaction t(b);
        if (const QVector<qsizetype> sin_marcar = marca_recibos(estado_nuevo, nota, fuera); !sin_marcar.isEmpty()) {
            // The marks must be removed before the file is built again, since the builders take
            // their receipts from cargos(). The totals shown to the person follow.
            for (const qsizetype k : sin_marcar)
                m_marcas[k] = false;
            recalcula_marcados();
            ninguno = cargos().isEmpty();
            if (!ninguno) {
                // The new content is ready before the first file is withdrawn, so if building it
                // throws, retenida still points to a held file that the handler can withdraw. The
                // withdrawal comes before the second hold because both use the same path.
                const QByteArray otro = csb ? fichero_csb19() : fichero_sepa(version);
                entrega.retira();
                retenida = &rehecha.emplace(kEntregaRemesa);
                retenida->retiene(ruta, otro);
            }
        }
        if (!ninguno) {
            // Registered before the commit and in the same transaction, so the database cannot end
            // up with marked receipts and no trace of their file.
            retenida->registra(b);
            t.commit();
        }
    } catch (const std::exception& e) {
        const QString dicho_fuera = dicho_fuera_de(ruta, fuera);
        if (progreso)
            progreso(-1);
        const auto* vq = dynamic_cast<const VqError*>(&e);
        // The one failure in which the file must not be withdrawn: the server may have confirmed
        // the marks, and the receipts would then be marked without a file. It stays held, and
        // liquida_retenidas() settles it on the next press.
        if (vq && vq->numero() == db::dberr::CommitUnknown) {
            // Maybe marked: the file stays held until the server tells.
            retenida->deja_incierta(db::unknownCommitOf(e));
            muestra_error(VqError(db::dberr::CommitUnknown,
                QStringLiteral("No se sabe si se marcaron los recibos de la remesa «%1»: se perdió la conexión con el "
                               "servidor mientras se confirmaba. Su fichero no se ha dejado en la carpeta: se retiene "
                               "como «%2», que no es un fichero para el banco: no envíe al banco ningún fichero de "
                               "estos recibos. Cuando vuelva la conexión pulse de nuevo Procesar, aunque sea tras "
                               "cerrar el programa: comprobará si se marcaron; marcados, su fichero queda en la "
                               "carpeta con su nombre; sin marcar, se descarta y la remesa se hace de nuevo")
                        .arg(nativa(ruta), nativa(ruta_retenida(ruta)))
                    + dicho_fuera));
            return true;
        }
        // No receipt is marked, and the file does not appear, so the run
        // can be repeated as it was.
        retenida->retira();
        msgBox(QStringLiteral("No se han marcado los recibos y se ha retirado el fichero «%1»: %2")
                   .arg(nativa(ruta), vq ? vq->descripcion() : QString::fromLocal8Bit(e.what())),
            MsgIcon::Critical);
        return true;
    }
    // The transaction ended with its block and was not committed. The file made at the start still
    // holds receipts that cannot go, so it is withdrawn; no second one was made in this case.
    if (ninguno) {
        // Rolled back: nothing of it is for the bank.
        entrega.retira();
        msgBox(texto_ninguno_pendiente(fuera), MsgIcon::Exclamation);
        return true;
    }
    // Taken after the commit, when cargos() no longer includes the receipts left out.
    for (const int32_t n : numeros_de(cargos()))
        m_enviados.insert(n);
    const QString dicho_fuera = dicho_fuera_de(ruta, fuera);
    // A text returned here means that the file could not take its name. The marks are already
    // confirmed, so withdrawing it would leave those receipts without a file; it stays held for
    // the next press.
    if (const QString motivo = retenida->coloca(b); !motivo.isEmpty()) {
        // Marked, and held still: the next run places it.
        msgBox(motivo
                + QStringLiteral("\nLos recibos de la remesa ya están marcados como «%1»; su fichero se retiene como "
                                 "«%2», que no es un fichero para el banco: pulse de nuevo Procesar para dejarlo en la "
                                 "carpeta con su nombre.")
                      .arg(estado_nuevo, nativa(ruta_retenida(ruta)))
                + dicho_fuera,
            MsgIcon::Critical);
        return true;
    }
    // Drops the line break that dicho_fuera_de() puts first, which is there for joining the text
    // to another message.
    if (!dicho_fuera.isEmpty())
        msgBox(dicho_fuera.mid(1), MsgIcon::Exclamation);
    msgBox(QStringLiteral("Proceso finalizado"), MsgIcon::None, MsgButtons::Ok);
    return true;
}

// ---- The listing ----

QStringList Remesa::cabecera_listado()
{
    return { QStringLiteral("N. recibo"), QStringLiteral("Estado"), QStringLiteral("Importe"),
        QStringLiteral("Cliente"), QStringLiteral("Vencimiento"), QStringLiteral("Factura"),
        QStringLiteral("Número de cuenta") };
}

// Lists the marked rows, including those without bank data that are not in the file, so the total
// agrees with the screen and may exceed that of the bank file. The closing row also has seven
// cells, like cabecera_listado(), with the count in the first and the amount in the third.
QVector<QStringList> Remesa::filas_listado() const
{
    QVector<QStringList> r;
    for (const qsizetype k : marcados()) {
        const FilaRecibo& f = m_filas[k];
        r.push_back({ f.texto_numero(), f.Estado, f.texto_importe(), f.texto_cliente(), f.texto_vencimiento(),
            f.texto_factura(), f.cuenta_domestica() });
    }
    r.push_back({ QStringLiteral("Total Recibos: ") + QString::number(m_numeroMarcados), QString(),
        QStringLiteral("Total Importe: ") + texto_importe_marcados(), QString(), QString(), QString(), QString() });
    return r;
}

// Two different dates go into the listing: the heading shows the due date of the remittance, and
// the foot the day it is printed, taken from the same clock as the files.
AjustesPrinterFlex Remesa::ajustes_listado() const
{
    AjustesPrinterFlex p;
    p.TextEncabezado1 = QStringLiteral("EMISIÓN DE RECIBOS SEGÚN NORMA 19 CORRESPONDIENTE AL ")
        + FechaVencimiento.toString(QStringLiteral("dd/MM/yyyy"));
    p.SizeEncabezado1 = 14;
    p.ColorEncabezado1 = 0;
    p.TextEncabezado2.clear();
    p.SizeEncabezado2 = 12;
    p.ColorEncabezado2 = 0;
    p.CentrarEncabezado2 = true;
    p.TextPiePagina = QStringLiteral("         Fecha: ") + m_reloj().date().toString(QStringLiteral("dd/MM/yy"));
    p.SizePiePagina = 10;
    p.ColorPiePagina = 0;
    p.Orientacion = 2;
    p.AjustarColumnas = true;
    p.FinDocumento = true;
    return p;
}

} // namespace vq::tesoreria
