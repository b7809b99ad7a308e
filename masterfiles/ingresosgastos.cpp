/*
 * Keeps cash income and expense entries on the general record form, with the table name choosing
 * the kind and with it the wording and the key field. The base handles the plain fields from the
 * description built here; the amount goes through the hooks, because its format depends on the
 * entry's own currency. That currency sits in m_moneda, set by valores_nuevo() for a new entry and
 * by muestra_extras() for a stored one, and the amount texts of the entry shown follow it. List
 * rows carry their own currency instead. Print formats are loaded as menu texts, and
 * imprime_documento() takes the code back out of the one chosen.
 */
#include "masterfiles/ingresosgastos.h"
#include "core/monedas.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "masterfiles/fichamaestra.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <memory>
#include <optional>

namespace vq::maestros {

namespace {
    // A free function of the name alone, since the base class needs the description before any
    // member of LogicaIngresosGastos exists.
    DescripcionFicha descripcion_ingresos_gastos(const QString& documento)
    {
        const PalabrasIngresosGastos p = palabras_ingresos_gastos(documento);
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmIngresosGastos");
        d.titulo = documento;
        d.tabla = documento;
        d.ancho_codigo = 6;
        d.textos = palabras_masculinas(documento, p.entidad, p.clave);
        // The entry word brings its own trailing space: "El " + "ingreso " + "actual ha
        // sufrido..." reads correctly only with it.
        d.pregunta_guardar = QStringLiteral("El ") + p.entidad
            + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        using L = LogicaIngresosGastos;
        // The position in this list is the box number used by the enum Caja: the empty third item
        // keeps the till at 3 and the date at 4. Moving or removing an item shifts every box after
        // it.
        d.campos = {
            { p.clave, p.clave + u':', TipoCampo::Codigo, 6, true, FiltroTecla::Numerico },
            // The amount is read and written with its currency by the hooks.
            { QString(), QStringLiteral("Importe:"), TipoCampo::Texto, 14, false, FiltroTecla::Importe },
            {}, // there is no box 2
            { QStringLiteral("Caja"), QStringLiteral("Caja:"), TipoCampo::Numero, 6, false, FiltroTecla::Numerico },
            { QStringLiteral("Fecha"), QStringLiteral("Fecha:"), TipoCampo::Fecha, 10, true },
            { QStringLiteral("Causante"), QStringLiteral("Causante:"), TipoCampo::Texto, 40 },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción:"), TipoCampo::Texto, 40 },
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones:"), TipoCampo::Texto, 0, false,
                FiltroTecla::Ninguno, true },
        };
        d.campo_nombre = L::Fecha; // the list: number, date, amount
        // One extra column, so lee_filas_lista() and completa_fila_lista() must each supply
        // exactly one text after the name.
        d.campos_lista = { L::Importe };
        d.campo_foco = L::Importe;
        d.campo_confirmacion = L::Importe;
        d.columnas = { { QStringLiteral("Num."), 1000 }, { QStringLiteral("Fecha"), 1100 },
            { QStringLiteral("Importe"), 1100 } };
        d.derecho_añadir = QStringLiteral("C92");
        d.derecho_cambiar = QStringLiteral("C93");
        d.derecho_eliminar = QStringLiteral("C94");
        d.pregunta_corta = true;
        d.teclas_completas = true;
        d.busca_al_abrir = false;
        d.busca_por_nombre = false;
        d.tab_tras_teclado = true;
        return d;
    }

} // namespace

PalabrasIngresosGastos palabras_ingresos_gastos(const QString& nombre_documento)
{
    if (nombre_documento == u"Ingresos")
        return { QStringLiteral("ingreso "), QStringLiteral("Numero Ingreso") };
    if (nombre_documento == u"Gastos")
        return { QStringLiteral("gasto "), QStringLiteral("Numero Gasto") };
    // Empty words give a description without a key field, so callers have to pass one of the two
    // names above.
    return {};
}

// The base is built before m_documento, so the description is made from the parameter and not from
// the member.
LogicaIngresosGastos::LogicaIngresosGastos(const QString& nombre_documento, QObject* parent)
    : FichaRegistro(descripcion_ingresos_gastos(nombre_documento), parent)
    , m_documento(nombre_documento)
{
    NombreMonedaSecundaria = texto_moneda_secundaria();
    NombreMonedaPrincipal = texto_moneda_principal();
    m_moneda = estado().MonedaPrincipal;
}

// Any currency other than 1 counts as 2, the same rule as in nombre_moneda() and texto_importe().
// The box number is ignored because only one box holds an amount.
int LogicaIngresosGastos::moneda_importe(int) const { return m_moneda == 1 ? 1 : 2; }

QString LogicaIngresosGastos::nombre_moneda() const
{
    // "TextoMonedaPrincipal" names currency 1 and "TextoMonedaSecundaria"
    // currency 2, as everywhere else amounts are named.
    return m_moneda == 1 ? NombreMonedaPrincipal : NombreMonedaSecundaria;
}

// The currency comes as an argument because list rows may differ from the entry shown in m_moneda.
QString LogicaIngresosGastos::texto_importe(Currency importe, int moneda) const
{
    return formatea_valor(QVariant::fromValue(importe), moneda == 1 ? 1 : 2);
}

QString LogicaIngresosGastos::importe_otra() const
{
    // With no entry at all the text stays blank. While adding, or when the table has records, an
    // empty box is converted as zero.
    if (texto(Importe).isEmpty() && !añadiendo() && !hay_registros())
        return {};
    const std::optional<Currency> v = importe_campo(Importe);
    return importe_otra_moneda(v.value_or(Currency()), m_moneda);
}

void LogicaIngresosGastos::pon_nombre_caja(const QString& nombre)
{
    m_nombreCaja = nombre;
    emit cambiado();
}

void LogicaIngresosGastos::sale_importe()
{
    // The entry's own currency: under pesetas "1.500" is fifteen hundred and
    // a fraction is refused in words, the box back to what it held.
    if (!comprueba_importe(Importe))
        return;
    const QString t = texto(Importe);
    if (t.isEmpty())
        return;
    // Taken without a test for a missing value: this relies on comprueba_importe() having accepted
    // the text and on the empty box having returned above.
    const std::optional<Currency> v = importe_campo(Importe);
    reescribe_cifra(Importe, texto_importe(*v, m_moneda));
}

// The currency is not reset here; it changes when an entry is started or shown.
void LogicaIngresosGastos::limpia_extras() { m_nombreCaja.clear(); }

void LogicaIngresosGastos::valores_nuevo()
{
    m_moneda = estado().MonedaPrincipal;
    pon_texto(Fecha, formatea_valor(QVariant(QDate::currentDate())));
}

// The currency must be read before the amount, which is formatted with it. A null currency counts
// as 1, as it does in the list. A null amount shows as an empty box, not as zero.
void LogicaIngresosGastos::muestra_extras(db::Recordset& rs)
{
    const QVariant moneda = rs.value(QStringLiteral("Moneda"));
    m_moneda = moneda.isNull() ? 1 : int(db::toLong(moneda));
    const QVariant importe = rs.value(QStringLiteral("Importe"));
    pon_texto(
        Importe, importe.isNull() ? QString() : texto_importe(Currency::fromDouble(db::toDouble(importe)), m_moneda));
    m_nombreCaja = dime_campo_tabla(
        QStringLiteral("Cajas"), rs.value(QStringLiteral("Caja")), QStringLiteral("Nombre"), false, true);
}

void LogicaIngresosGastos::escribe_extras(db::Recordset& rs, bool nuevo)
{
    // A new entry is in the main currency; a changed one keeps its own.
    if (nuevo)
        rs.setValue(QStringLiteral("Moneda"), int(estado().MonedaPrincipal));
    // An empty box is stored as zero, so an entry whose amount was null gets 0 once it is saved.
    rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(importe_campo(Importe).value_or(Currency())));
}

bool LogicaIngresosGastos::comprueba_extras()
{
    // The same check as on leaving the box, so an amount refused there is refused here too.
    return comprueba_importe(Importe);
}

bool LogicaIngresosGastos::lee_filas_lista(QVector<FilaLista>& filas)
{
    auto base = estado().BaseDatosEmpresa;
    const QString clave = descripcion().palabra(10);
    // The date read as its day number: a date value goes through the local
    // time zone, which costs more than the whole row.
    auto rs = base->openCursor(QStringLiteral("SELECT [%1], CDbl([Fecha]), [Importe], [Moneda] FROM [%2] ORDER BY [%1]")
                                   .arg(clave, descripcion().tabla));
    // Day 0 of the number that CDbl gives for a date. For example, 45292.75 is floored to 45292,
    // which drops the time of day, and adding that many days gives 1 January 2024.
    const QDate origen(1899, 12, 30);
    while (!rs->eof()) {
        // Each row is formatted in its own currency, so amounts in both can stand in the same
        // list.
        const int moneda = rs->value(3).isNull() ? 1 : int(rs->number(3));
        const QVariant dia = rs->value(1);
        filas.push_back({ formatea_valor(QVariant(qlonglong(rs->number(0))), std::nullopt, 6),
            dia.isNull() ? QString() : formatea_valor(QVariant(origen.addDays(qint64(std::floor(dia.toDouble()))))),
            { texto_importe(Currency::fromDouble(rs->number(2)), moneda) } });
        rs->moveNext();
    }
    return true;
}

// Builds the amount column from the box instead of reading the table again, in the same format as
// lee_filas_lista(). An empty box appears as zero, matching what escribe_extras() stores.
void LogicaIngresosGastos::completa_fila_lista(FilaLista& fila) const
{
    const std::optional<Currency> v = importe_campo(Importe);
    fila.resto = QStringList { texto_importe(v.value_or(Currency()), m_moneda) };
}

void LogicaIngresosGastos::carga_formatos()
{
    m_formatos.clear();
    try {
        auto rs = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] WHERE [Fichero] = ? "
                           "ORDER BY [Codigo]"),
            { m_documento });
        while (!rs->eof()) {
            // extrae_codigo_texto() later recovers the code from this text, so the code must stay
            // in front of the separator.
            m_formatos << formatea_valor(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
            rs->moveNext();
        }
    } catch (const std::exception& e) {
        // An error can come after some rows were added; the list is emptied so that no partial
        // menu is offered.
        m_formatos.clear();
        muestra_error(e);
    }
}

void LogicaIngresosGastos::imprime_documento(const QString& formato)
{
    if (formato.isEmpty())
        return;
    // An entry being added has no stored record to print yet.
    if (añadiendo()) {
        avisa(QStringLiteral("No existe ninguna ") + entidad() + QStringLiteral("activa.\nDebe de guardar la ")
            + entidad() + QStringLiteral("que se está creando."));
        return;
    }
    // The dialog receives the entry's number and not its contents, so pending changes are settled
    // first. A true result gives up the printing.
    if (pregunta_guardar_cambios())
        return;
    try {
        std::unique_ptr<QWidget> dialogo(crea_formulario(QStringLiteral("frmImprimirDocumentos")));
        pon_entrada(dialogo.get(), EntradaVentana::tabla, m_documento);
        pon_entrada(dialogo.get(), EntradaVentana::CodigoFormato, extrae_codigo_texto(formato));
        pon_entrada(dialogo.get(), EntradaVentana::CodigoRegistro, texto(Numero));
        // The label is optional: a dialog without it still opens, just without the format's text.
        if (auto* etiqueta = dialogo->findChild<QLabel*>(QStringLiteral("etiFormato2")))
            etiqueta->setText(formato);
        muestra_modal(dialogo.get());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QString LogicaIngresosGastos::pista(const QString& clave) const
{
    if (clave == u"imprimir")
        return QStringLiteral("Imprime el ") + entidad() + QStringLiteral("según el formato de impresión elegido.");
    return hint(clave);
}

} // namespace vq::maestros
