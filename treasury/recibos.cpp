/*
 * Keeps the state of one collection or payment entry on top of the FichaRegistro base and fills in
 * that base's hooks for loading, editing, listing and storing. A TipoRecibo found from the kind's
 * name supplies the table, column and label names, so the same code builds its boxes and SQL for
 * whichever kind is open. m_moneda decides how the amount is written, and is set before the amount
 * when a record is shown. Changes made for the user go into the boxes through cambia_texto, and
 * cambiado() announces state that has changed. A pasted IBAN is checked completely before it is
 * spread over the account boxes.
 */
#include "treasury/recibos.h"
#include "core/monedas.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/iban.h"
#include "core/mdlglobal.h"
#include "core/validaciones.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace vq::tesoreria {

namespace {
    // The bank columns a party passes to its receipts, in the order copied,
    // with the box each goes to.
    struct ColumnaBanco {
        const char* columna;
        int campo;
    };
    // The IBAN box is not in this table: cmdCalculoIban_Click fills it from the four account
    // boxes, and reparte_iban works the other way round.
    constexpr ColumnaBanco kColumnasBanco[] = {
        { "Banco", LogicaRecibos::Banco },
        { "Domicilio Banco", LogicaRecibos::DomicilioBanco },
        { "Codigo Postal Banco", LogicaRecibos::CodigoPostalBanco },
        { "Poblacion Banco", LogicaRecibos::PoblacionBanco },
        { "Provincia Banco", LogicaRecibos::ProvinciaBanco },
        { "Pais Banco", LogicaRecibos::PaisBanco },
        { "Entidad", LogicaRecibos::Entidad },
        { "Sucursal", LogicaRecibos::Sucursal },
        { "DC", LogicaRecibos::DC },
        { "Cuenta", LogicaRecibos::Cuenta },
    };

    bool opcion_tesoreria(const char* clave)
    {
        // Only the exact text "Si" turns an option on; another spelling counts as off.
        return settings().get(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == u"Si";
    }
} // namespace

QString importe_lista(Currency importe, int decimales)
{
    // Currency holds four decimals, so a count outside 0 to 4 has no divisor here and goes to the
    // general formatter.
    if (decimales < 0 || decimales > 4)
        return formatea_valor(QVariant::fromValue(importe), std::nullopt);
    int64_t divisor = 1;
    // The divisor drops the decimals not wanted: 100 for two decimals, 1 for four, 10000 for none.
    for (int k = decimales; k < 4; ++k)
        divisor *= 10;
    const bool negativo = importe.raw() < 0;
    const uint64_t a = uint64_t(negativo ? -importe.raw() : importe.raw());
    // Half the divisor is added to the magnitude, with the sign put back later, so halves move
    // away from zero on both sides. 1234.5675 has the raw value 12345675; with two decimals
    // (12345675 + 50) / 100 gives 123457, written "1.234,57".
    const uint64_t redondeado = (a + uint64_t(divisor) / 2) / uint64_t(divisor);
    uint64_t potencia = 1;
    for (int k = 0; k < decimales; ++k)
        potencia *= 10;
    const QString entero = QString::number(redondeado / potencia);
    QString r;
    r.reserve(entero.size() + entero.size() / 3 + decimales + 2);
    if (negativo)
        r += u'-';
    for (qsizetype k = 0; k < entero.size(); ++k) {
        // A point goes in where a multiple of three digits is still to come: in "1234" that is
        // before the 2. The test on k keeps "123" from starting with a point.
        if (k > 0 && (entero.size() - k) % 3 == 0)
            r += u'.';
        r += entero[k];
    }
    // The remainder loses its leading zeros as a number, so they are put back: 5 with two decimals
    // is written "05".
    if (decimales > 0)
        r += u',' + QString::number(redondeado % potencia).rightJustified(decimales, u'0');
    return r;
}

// Static, because the constructor calls it to make the base's argument, when no member of the
// object exists yet.
DescripcionFicha LogicaRecibos::descripcion_recibos(const TipoRecibo& t)
{
    DescripcionFicha d;
    d.formulario = QStringLiteral("frmRecibosPagos");
    d.titulo = t.tabla();
    d.tabla = t.tabla();
    d.ancho_codigo = 6;
    for (int k = 0; k < 10; ++k)
        d.textos[size_t(k)] = t.textos[size_t(k)];
    d.pregunta_guardar = t.PreguntaCambios;
    using TC = TipoCampo;
    using FT = FiltroTecla;
    const auto campo = [](const QString& columna, const QString& etiqueta, TC tipo, int longitud,
                           FT filtro = FT::Ninguno, bool obligatorio = false) {
        CampoFicha c;
        c.columna = columna;
        c.etiqueta = etiqueta;
        c.tipo = tipo;
        c.longitud = longitud;
        c.filtro = filtro;
        c.obligatorio = obligatorio;
        return c;
    };
    const auto texto = [&](const char* columna, const char* etiqueta, int longitud) {
        return campo(QString::fromUtf8(columna), QString::fromUtf8(etiqueta), TC::Texto, longitud);
    };
    // The order must be that of the enum Campo: the boxes are reached by those values, as in
    // d.campos[IBAN] below. A box added in one place needs its entry at the same position in the
    // other.
    d.campos = {
        campo(t.campo_numero(), t.campo_numero() + u':', TC::Codigo, 6, FT::Numerico, true),
        campo(QStringLiteral("Importe"), QStringLiteral("Importe:"), TC::Importe, 14, FT::Importe),
        campo(t.campo_parte(), t.campo_parte() + u':', TC::Numero, 6, FT::Numerico),
        campo(QStringLiteral("Caja"), QStringLiteral("Caja:"), TC::Numero, 6, FT::Numerico),
        campo(QStringLiteral("Fecha Libramiento"), QStringLiteral("Fecha Libramiento:"), TC::Fecha, 10),
        campo(QStringLiteral("Vencimiento"), QStringLiteral("Vencimiento:"), TC::Fecha, 10, FT::Ninguno, true),
        texto("Lugar Libramiento", "Lugar Libramiento:", 40),
        campo(t.campo_documento(), t.etiqueta_documento, TC::Numero, 6, FT::Numerico),
        campo(QStringLiteral("Orden"), QStringLiteral("Orden:"), TC::Numero, 2, FT::Numerico),
        texto("Descripcion", "Descripción:", 40),
        texto("Clausulas", "Cláusulas:", 40),
        texto("Banco", "Banco:", 40),
        texto("Domicilio Banco", "Domicilio:", 40),
        campo(QStringLiteral("Codigo Postal Banco"), QStringLiteral("C.P.:"), TC::Numero, 5, FT::Numerico),
        texto("Poblacion Banco", "Población:", 40),
        texto("Provincia Banco", "Provincia:", 25),
        texto("Pais Banco", "País:", 25),
        texto("Entidad", "Entidad:", 4),
        texto("Sucursal", "Sucursal:", 4),
        texto("DC", "DC:", 2),
        texto("Cuenta", "Cuenta:", 10),
        texto("Observaciones", "Observaciones:", 0),
        texto("IBAN", "IBAN:", 4),
    };
    // The column keeps the start of the IBAN; the box takes a whole one
    // pasted there (34 characters, in groups of four), which leaving it
    // spreads over the account's boxes.
    d.campos[IBAN].longitud_caja = 34 + 8;
    d.campos[Observaciones].ultimo = true;
    // The amount takes the list's name column, which is why lee_filas_lista puts it in nombre. The
    // two fields of campos_lista follow as resto, in the same order as the last two headings.
    d.campo_nombre = Importe;
    d.campos_lista = { Parte, Vencimiento };
    d.columnas = { { QStringLiteral("Nº"), 800 }, { QStringLiteral("Importe"), 950 }, { t.campo_parte(), 1800 },
        { QStringLiteral("Vencimiento"), 1000 } };
    d.derecho_añadir = QStringLiteral("C92");
    d.derecho_cambiar = QStringLiteral("C93");
    d.derecho_eliminar = QStringLiteral("C94");
    d.teclas_completas = true;
    d.busca_por_nombre = false;
    d.busca_al_abrir = false;
    return d;
}

// The kind is worked out twice because the base is built before m_tipo, so the base's description
// cannot read that member.
LogicaRecibos::LogicaRecibos(const QString& NombreDocumento, QObject* parent)
    : FichaRegistro(descripcion_recibos(establece_tipo_recibo(NombreDocumento)), parent)
    , m_tipo(establece_tipo_recibo(NombreDocumento))
{
    TextoMonedaPrincipal = texto_moneda_principal();
    TextoMonedaSecundaria = texto_moneda_secundaria();
}

std::shared_ptr<db::Database> LogicaRecibos::abre_base()
{
    // m_db has to be set before carga_formatos, which reads through it.
    m_db = FichaRegistro::abre_base();
    carga_formatos();
    return m_db;
}

void LogicaRecibos::carga_formatos()
{
    // Emptied first, so that opening the database again does not list the formats twice.
    m_formatos.clear();
    auto rs = m_db->openRecordset(QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                                                 "WHERE [Fichero] = ? ORDER BY [Codigo]"),
        db::RecordsetType::Snapshot, { m_tipo.tabla() });
    while (!rs->eof()) {
        m_formatos << formatea_valor(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
        rs->moveNext();
    }
}

QString LogicaRecibos::texto_moneda() const
{
    // Without an entry there is no label, although m_moneda still holds a code.
    if (!m_hayMoneda)
        return {};
    return m_moneda == 1 ? TextoMonedaPrincipal : TextoMonedaSecundaria;
}

QStringList LogicaRecibos::estados() const
{
    QStringList r { QStringLiteral("Pagado"), QStringLiteral("Pendiente") };
    // A stored state outside the two usual ones is added, so the list can show it, and only while
    // the entry has it.
    if (!m_estado.isEmpty() && !r.contains(m_estado))
        r << m_estado;
    return r;
}

QString LogicaRecibos::hint_boton(const QString& clave) const
{
    if (clave == u"imprimir")
        return QStringLiteral("Imprime el ") + m_tipo.palabra()
            + QStringLiteral("según el formato de impresión elegido.");
    if (clave == u"banco")
        return QStringLiteral("Emisión de disco para Bancos según norma 19.");
    return hint(clave);
}

void LogicaRecibos::limpia_extras()
{
    m_estado = QStringLiteral("Pagado");
    // m_moneda keeps its last value; this flag is what takes the currency label away.
    m_hayMoneda = false;
    m_otra.clear();
    m_nombreParte.clear();
    m_nombreCaja.clear();
}

void LogicaRecibos::muestra_extras(db::Recordset& rs)
{
    const QVariant moneda = rs.value(QStringLiteral("Moneda"));
    // The currency comes first because tipo_importe() below reads m_moneda. A null becomes 0,
    // which, like any code but 1, is written as the secondary currency.
    m_moneda = db::isNull(moneda) ? 0 : int(db::toLong(moneda));
    m_hayMoneda = true;
    // The amount with the decimals of the entry's own currency.
    const QVariant importe = rs.value(QStringLiteral("Importe"));
    const Currency c = db::isNull(importe) ? Currency() : db::toCurrency(importe);
    pon_texto(Importe, db::isNull(importe) ? QString() : formatea_valor(QVariant::fromValue(c), tipo_importe()));
    m_otra = importe_otra_moneda(c, m_moneda);
    const QVariant estado_fila = rs.value(QStringLiteral("Estado"));
    m_estado = db::isNull(estado_fila) ? QString() : db::toText(estado_fila);
    QVariant parte = rs.value(m_tipo.campo_parte());
    QVariant caja = rs.value(QStringLiteral("Caja"));
    // A null code becomes 0, so that the comparisons and the name lookups below have a number to
    // work with.
    parte = db::isNull(parte) ? QVariant(0) : parte;
    caja = db::isNull(caja) ? QVariant(0) : caja;
    // tras_guardar sets the flag, and reading it here clears it, so the names are reused for one
    // showing only. Even then a code that differs from the last one shown is looked up again.
    const bool vigentes = std::exchange(m_nombresVigentes, false);
    if (!vigentes || db::toLong(parte) != db::toLong(m_parteMostrada))
        m_nombreParte = dime_campo_tabla(m_tipo.tabla_parte(), parte, m_tipo.campo_nombre_parte(), false, true);
    if (!vigentes || db::toLong(caja) != db::toLong(m_cajaMostrada))
        m_nombreCaja = dime_campo_tabla(QStringLiteral("Cajas"), caja, QStringLiteral("Nombre"), false, true);
    m_parteMostrada = parte;
    m_cajaMostrada = caja;
}

void LogicaRecibos::escribe_extras(db::Recordset& rs, bool nuevo)
{
    // A new entry is in the main currency; a stored one keeps its own, as
    // its amount is not converted.
    if (nuevo)
        rs.setValue(QStringLiteral("Moneda"), int(estado().MonedaPrincipal));
    // The state is stored for new and changed entries alike, since no box of the form carries it.
    rs.setValue(QStringLiteral("Estado"), m_estado);
}

void LogicaRecibos::valores_nuevo()
{
    // The same currency escribe_extras stores for a new entry, so the amount is shown in the
    // currency it will be saved in.
    m_moneda = estado().MonedaPrincipal;
    m_hayMoneda = true;
    const QString hoy = formatea_valor(QDateTime(QDate::currentDate(), QTime()));
    pon_texto(FechaLibramiento, hoy);
    pon_texto(Vencimiento, hoy);
    // The state set in the program's global state comes first; "Pagado" is used when there is
    // none.
    m_estado = estado().EstadoEmpresa.isEmpty() ? QStringLiteral("Pagado") : estado().EstadoEmpresa;
}

void LogicaRecibos::reacciona_cambio(int i)
{
    if (i != Importe)
        return;
    try {
        const std::optional<Currency> importe = importe_campo(Importe);
        if (!importe)
            return; // a text being typed that is no figure yet
        m_otra = importe_otra_moneda(*importe, m_moneda);
    } catch (const std::exception&) {
        // A failed conversion clears the other amount so that no stale figure stays beside the new
        // one; an unfinished figure, by contrast, leaves the last amount in place.
        m_otra.clear();
    }
}

QVariant LogicaRecibos::valor_campo(int i) const
{
    // These boxes hold codes and counts, so they are stored as whole numbers converted from their
    // text, Orden as an int and the others as 64-bit values. The remaining boxes keep the base's
    // conversion.
    switch (i) {
    case Parte:
    case Caja:
    case Documento:
    case CodigoPostalBanco:
        return QVariant(qlonglong(texto_a_long(texto(i))));
    case Orden:
        return QVariant(int(texto_a_entero(texto(i))));
    default:
        return FichaRegistro::valor_campo(i);
    }
}

QString LogicaRecibos::muestra_valor(int i, const QVariant& valor) const
{
    // The postal code is kept as a number, so it needs the code format to be shown; a null gives
    // an empty box and not a zero.
    if (i == CodigoPostalBanco)
        return db::isNull(valor) ? QString() : formatea_valor(valor, tipo_valor::Codigo);
    return FichaRegistro::muestra_valor(i, valor);
}

bool LogicaRecibos::lee_filas_lista(QVector<FilaLista>& filas)
{
    // One read, the party's name by a join, the values taken as stored (the
    // due date as its day number): the list of a year's receipts opens
    // without a lookup or a conversion per row.
    const QString sql = QStringLiteral("SELECT r.[%1], r.[Importe], r.[Moneda], r.[%2], p.[%3], CDbl(r.[Vencimiento]), "
                                       "p.[Codigo] FROM [%4] AS r LEFT JOIN [%5] AS p ON r.[%2] = p.[Codigo] "
                                       "ORDER BY r.[%1]")
                            .arg(m_tipo.campo_numero(), m_tipo.campo_parte(), m_tipo.campo_nombre_parte(),
                                m_tipo.tabla(), m_tipo.tabla_parte());
    // The columns are read by position below: 0 number, 1 amount, 2 currency, 3 party code, 4
    // party name, 5 due date, 6 the code found in the party's table. A change to the SELECT has to
    // keep these positions.
    auto rs = m_db->openCursor(sql);
    // Day 0 of the stored day numbers: 45292 days later is 01-01-2024.
    const QDate origen(1899, 12, 30);
    const int decimales1 = estado().DecimalesPesetas;
    const int decimales2 = estado().DecimalesEuros;
    // Dates, parties and amounts repeat: each text is made once and shared.
    QHash<qint64, QString> fechas;
    QHash<qint64, QString> partes;
    // One table per currency, because the same raw amount can need a different number of decimals
    // in each.
    QHash<qint64, QString> importes[2];
    char codigo[24];
    while (!rs->eof()) {
        FilaLista f;
        // Padded with zeros to six digits, the ancho_codigo of the description: 42 becomes
        // "000042".
        std::snprintf(codigo, sizeof codigo, "%06lld", static_cast<long long>(rs->number(0)));
        f.codigo = QString::fromLatin1(codigo);
        const bool uno = rs->number(2) == 1;
        const Currency importe = Currency::fromDouble(rs->number(1));
        // A key not seen before gets a null text, which the test below takes as "not made yet".
        QString& texto_importe = importes[uno ? 0 : 1][importe.raw()];
        if (texto_importe.isNull())
            texto_importe = importe_lista(importe, uno ? decimales1 : decimales2);
        f.nombre = texto_importe;
        const qint64 parte = qint64(rs->number(3));
        QString& texto_parte = partes[parte];
        // Column 6 is empty when the join found no party, so kNoExiste stands in for the name. A
        // party that exists with an empty name keeps its empty name.
        if (texto_parte.isNull())
            texto_parte
                = QString::number(parte) + QStringLiteral(". ") + (rs->text(6).isEmpty() ? kNoExiste : rs->text(4));
        // The fraction of a day number is the time; without it, entries of the same day share one
        // text.
        const qint64 dia = qint64(std::floor(rs->number(5)));
        QString& vence = fechas[dia];
        if (vence.isNull()) {
            // An empty text that is not null: it marks the day as done, so day 0 stays blank
            // without being worked out again for each row.
            vence = QStringLiteral("");
            if (dia != 0) {
                const QDate d = origen.addDays(dia);
                char b[16];
                std::snprintf(b, sizeof b, "%02d-%02d-%04d", d.day(), d.month(), d.year());
                vence = QString::fromLatin1(b);
            }
        }
        f.resto = QStringList { texto_parte, vence };
        filas.push_back(std::move(f));
        rs->moveNext();
    }
    return true;
}

void LogicaRecibos::completa_fila_lista(FilaLista& fila) const
{
    // The same two texts in the same order as the resto of lee_filas_lista, here taken from the
    // boxes and the party's name already known, without a query.
    fila.resto = QStringList { formatea_valor(QVariant(qlonglong(texto_a_long(texto(Parte))))) + QStringLiteral(". ")
            + m_nombreParte,
        texto(Vencimiento) };
}

void LogicaRecibos::comEstado_Click(const QString& estado)
{
    // Picking the state already shown must not mark the entry as changed.
    if (estado == m_estado)
        return;
    m_estado = estado;
    marca_cambio();
    emit cambiado();
}

void LogicaRecibos::comprueba_al_salir(int i)
{
    try {
        switch (i) {
        case Importe: {
            const QString t = texto(Importe);
            const std::optional<Currency> importe = importe_campo(Importe);
            // An empty or unreadable amount stays as typed.
            if (t.isEmpty() || !importe)
                return;
            // The decimals of the entry's own currency.
            const QString nuevo = formatea_valor(QVariant::fromValue(*importe), tipo_importe());
            if (nuevo == t)
                return;
            // An entry being edited takes the rewritten amount as one more change. An untouched
            // one gets it through pon_texto, the call that also loads the box, so cambiado() is
            // emitted here by hand.
            if (modificado() || añadiendo()) {
                cambia_texto(Importe, nuevo);
            } else {
                pon_texto(Importe, nuevo);
                emit cambiado();
            }
            break;
        }
        case Parte:
            copia_banco_parte();
            break;
        // The result is not needed here: reparte_iban itself tells the user and asks for the
        // focus. It counts in comprueba_extras.
        case IBAN:
            reparte_iban();
            break;
        case CodigoPostalBanco:
            if (opcion_tesoreria("ComprobarProvincia")) {
                // Starts as the province now in the box, so that text is what goes back if the
                // call leaves it alone.
                QString provincia = texto(ProvinciaBanco);
                asigna_provincia_cp(texto(CodigoPostalBanco), provincia);
                cambia_texto(ProvinciaBanco, provincia);
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // With CapturaErrores on, the error ends here without a message.
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
}

void LogicaRecibos::pon_nombre_parte(const QString& nombre)
{
    // Only the name shown changes; the code in the box stays as it is.
    m_nombreParte = nombre;
    emit cambiado();
}

void LogicaRecibos::pon_nombre_caja(const QString& nombre)
{
    m_nombreCaja = nombre;
    emit cambiado();
}

void LogicaRecibos::copia_banco_parte()
{
    if (!m_db)
        return;
    auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(m_tipo.tabla_parte()),
        db::RecordsetType::Snapshot, { qlonglong(texto_a_long(texto(Parte))) });
    // Without a row each column found below gives a null, so the bank data of the previous party
    // does not stay behind.
    const bool hay = !rs->eof();
    for (const ColumnaBanco& c : kColumnasBanco) {
        const QString columna = QString::fromUtf8(c.columna);
        // A column the party's table lacks leaves its box as it was.
        if (!rs->hasField(columna))
            continue;
        const QVariant v = hay ? rs->value(columna) : QVariant();
        QString t;
        if (c.campo == CodigoPostalBanco)
            t = formatea_valor(QVariant(qlonglong(db::isNull(v) ? 0 : db::toLong(v))), tipo_valor::Codigo);
        else
            t = db::isNull(v) ? QString() : formatea_valor(v);
        cambia_texto(c.campo, t);
    }
}

// Cleans the text, then checks its form, the country and length, the IBAN digits and the account's
// own control pair, in that order. Each failed check tells the user, asks for the focus and
// returns false before a box is changed. ES91 2100 0418 4502 0005 1332 ends as IBAN ES91, Entidad
// 2100, Sucursal 0418, DC 45 and Cuenta 0200051332.
bool LogicaRecibos::reparte_iban()
{
    const QString t = texto(IBAN);
    if (t.size() <= 4)
        return true;
    // Capitals first, since the pattern accepts only those; then spaces and hyphens between the
    // groups go.
    QString limpio = t.toUpper();
    limpio.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    static const QRegularExpression forma(QStringLiteral("^([A-Z]{2})([0-9]{2})([A-Z0-9]{1,30})$"));
    const QRegularExpressionMatch m = forma.match(limpio);
    if (!m.hasMatch()) {
        avisa(QStringLiteral("«%1» no es un IBAN. La casilla IBAN guarda el país y los dígitos de control (ES91); "
                             "pegue ahí el IBAN completo de una cuenta española para repartirlo en Entidad, "
                             "Sucursal, DC y Cuenta.")
                  .arg(t));
        emit pide_foco(IBAN);
        return false;
    }
    const QString pais = m.captured(1);
    const QString cuenta = m.captured(3);
    static const QRegularExpression veinte(QStringLiteral("^[0-9]{20}$"));
    // The four boxes hold 4 + 4 + 2 + 10 digits, so only a Spanish account of exactly twenty
    // digits can be spread.
    if (pais != u"ES" || !veinte.match(cuenta).hasMatch()) {
        avisa(QStringLiteral("El IBAN «%1» no es de una cuenta española: la ficha guarda la cuenta como Entidad, "
                             "Sucursal, DC y Cuenta, y del IBAN solo el país y los dígitos de control.")
                  .arg(t));
        emit pide_foco(IBAN);
        return false;
    }
    // The country and check digits are worked out again from the account and compared with the
    // four characters typed.
    if (calcula_iban(cuenta, pais) != limpio.left(4)) {
        avisa(QStringLiteral("El IBAN «%1» no es válido: sus dígitos de control no corresponden a la cuenta.").arg(t));
        emit pide_foco(IBAN);
        return false;
    }
    // IBAN digits made for an account whose own check pair is wrong are
    // right digits of a wrong account.
    if (calcula_digitos_control(cuenta.left(8), cuenta.mid(10, 10)) != cuenta.mid(8, 2)) {
        avisa(QStringLiteral("El IBAN «%1» no es válido: el DC %2 no corresponde a la Entidad, Sucursal y Cuenta.")
                  .arg(t, cuenta.mid(8, 2)));
        emit pide_foco(IBAN);
        return false;
    }
    // Shortened to four characters, the box passes the size test at the top, so a later call
    // returns true and does not spread it again.
    cambia_texto(IBAN, limpio.left(4));
    cambia_texto(Entidad, cuenta.mid(0, 4));
    cambia_texto(Sucursal, cuenta.mid(4, 4));
    cambia_texto(DC, cuenta.mid(8, 2));
    cambia_texto(Cuenta, cuenta.mid(10, 10));
    emit cambiado();
    return true;
}

// Catches a long text still in the IBAN box: it is spread now, or the false result goes back to
// the base.
bool LogicaRecibos::comprueba_extras() { return reparte_iban(); }

void LogicaRecibos::cmdCalculoIban_Click()
{
    const QString pais = pregunta_pais_iban();
    // The parts must be joined in the order in which reparte_iban cuts them: bank, branch, control
    // digits, account.
    const QString cuenta = texto(Entidad) + texto(Sucursal) + texto(DC) + texto(Cuenta);
    cambia_texto(IBAN, calcula_iban(cuenta, pais));
}

void LogicaRecibos::imprime_con_formato(const QString& entrada)
{
    if (entrada.isEmpty())
        return;
    // The print window is given the entry's number, not its contents, and a new entry has no
    // stored row yet for that number to find.
    if (añadiendo()) {
        msgBox(QStringLiteral("No existe ningún ") + m_tipo.palabra() + QStringLiteral("activo.\nDebe de guardar el ")
                + m_tipo.palabra() + QStringLiteral("que se está creando."),
            MsgIcon::Information, MsgButtons::Ok, m_tipo.tabla());
        return;
    }
    // A true answer ends the printing. Otherwise it goes on, with the question about pending
    // changes already settled.
    if (pregunta_guardar_cambios())
        return;
    try {
        const QString nombre = QStringLiteral("frmImprimirDocumentos");
        if (!hay_formulario(nombre)) {
            msgBox(QStringLiteral("La impresión de documentos no está disponible."), MsgIcon::Information,
                MsgButtons::Ok, m_tipo.tabla());
            return;
        }
        // The pointer owns the window, so it is deleted after the modal run and also when
        // something throws. Its inputs have to be set before it is shown.
        std::unique_ptr<QWidget> dialogo(crea_formulario(nombre));
        pon_entrada(dialogo.get(), EntradaVentana::tabla, m_tipo.tabla());
        // The entry is one of the "code - description" texts made by carga_formatos; the window
        // needs only the code.
        pon_entrada(dialogo.get(), EntradaVentana::CodigoFormato, extrae_codigo_texto(entrada));
        pon_entrada(dialogo.get(), EntradaVentana::CodigoRegistro, texto(Numero));
        // The label is optional: a window without one of this name still opens.
        if (auto* etiqueta = dialogo->findChild<QObject*>(QStringLiteral("etiFormato2")))
            etiqueta->setProperty("text", entrada);
        muestra_modal(dialogo.get());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

bool LogicaRecibos::hay_emision_recibos() { return hay_formulario(QStringLiteral("frmEmisionRecibos")); }

void LogicaRecibos::abre_emision_recibos()
{
    // Tested again here, so a call made without asking hay_emision_recibos() first does nothing.
    // It comes before the check of the right, so no message about rights appears for a window that
    // cannot open.
    if (!hay_emision_recibos())
        return;
    if (!comprueba_acceso_o_avisa(QStringLiteral("C141")))
        return;
    try {
        QWidget* w = crea_formulario(QStringLiteral("frmEmisionRecibos"));
        // The window is not modal and no pointer to it is kept, so it has to delete itself on
        // closing.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    } catch (const std::exception& e) {
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
}

} // namespace vq::tesoreria
