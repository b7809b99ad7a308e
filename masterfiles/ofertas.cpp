/*
 * Keeps the kind, validity and weekday of an offer in step with its boxes and its record. No
 * column stores the kind: muestra_extras works it out from the amounts that are not 0, and
 * escribe_extras writes 0 for the kinds not chosen so that this works again on the next reading.
 * Between the two, typing in a box or clicking an option moves m_tipo. The validity flag governs
 * both date boxes, and comprueba_extras demands both dates while it is on.
 */
#include "masterfiles/ofertas.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/currency.h"
#include "platform/db/values.h"
#include "platform/windowservices.h"

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_ofertas()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmOfertas");
        d.titulo = QStringLiteral("Ofertas");
        d.tabla = QStringLiteral("Ofertas");
        d.ancho_codigo = 2;
        d.textos = { QStringLiteral("Ofertas"), QStringLiteral("oferta "), QStringLiteral("de la "),
            QStringLiteral("una "), QStringLiteral("la "), QStringLiteral("mostrada "), QStringLiteral("primera "),
            QStringLiteral("ultima "), QStringLiteral("nueva "), QString() };
        d.pregunta_guardar
            = QStringLiteral("La oferta actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // The order is that of Caja. Boxes with an empty column name are filled and saved by
        // muestra_extras and escribe_extras, because what they store depends on the kind or on the
        // validity.
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 2, true, FiltroTecla::Numerico },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true },
            { {}, QStringLiteral("Importe:"), TipoCampo::Importe, 14, false, FiltroTecla::Importe },
            { {}, QStringLiteral("% Dto:"), TipoCampo::Numero, 6, false, FiltroTecla::Decimal },
            { {}, QStringLiteral("Por cantidades:"), TipoCampo::Numero, 10, false, FiltroTecla::Decimal },
            { {}, QString(), TipoCampo::Numero, 10, false, FiltroTecla::Decimal },
            { {}, QStringLiteral("Validez desde"), TipoCampo::Fecha, 10 },
            { {}, QStringLiteral("hasta"), TipoCampo::Fecha, 10 },
        };
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2100 } };
        d.derecho_añadir = QStringLiteral("C52");
        d.derecho_cambiar = QStringLiteral("C53");
        d.derecho_eliminar = QStringLiteral("C54");
        return d;
    }

    const QString kImporte = QStringLiteral("Importe");
    const QString kDescuento = QStringLiteral("Descuento");
    const QString kCantidad1 = QStringLiteral("Cantidad 1");
    const QString kCantidad2 = QStringLiteral("Cantidad 2");
    const QString kValidez = QStringLiteral("Validez");
    const QString kDesde = QStringLiteral("Desde");
    const QString kHasta = QStringLiteral("Hasta");
    const QString kDiaSemana = QStringLiteral("Dia Semana");
} // namespace

// The position is the value of m_dia, 0 for "Lunes"; the record holds the position plus one.
const QStringList& LogicaOfertas::dias_semana()
{
    static const QStringList dias { QStringLiteral("Lunes"), QStringLiteral("Martes"), QStringLiteral("Miercoles"),
        QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sabado"), QStringLiteral("Domingo") };
    return dias;
}

LogicaOfertas::LogicaOfertas(QObject* parent)
    : FichaRegistro(descripcion_ofertas(), parent)
{
}

void LogicaOfertas::limpia_extras()
{
    // The validity and weekday choices stay as the offer shown before.
    m_euro.clear();
    // An emptied form starts as a fixed price offer, unlike a stored offer without amounts, which
    // shows as Ninguno.
    m_tipo = Importe;
}

// The tests run in the order price, discount, quantity, and a later one overrides the kind. A
// record with both [Descuento] 10 and [Cantidad 1] 3 shows both figures but counts as Cantidades,
// and saving it sets the discount to 0.
void LogicaOfertas::muestra_extras(db::Recordset& rs)
{
    const double importe = db::toDouble(rs.value(kImporte));
    const double descuento = db::toDouble(rs.value(kDescuento));
    const double cantidad1 = db::toDouble(rs.value(kCantidad1));
    m_tipo = Ninguno;
    if (importe != 0) {
        m_tipo = Importe;
        pon_texto(CajaImporte, muestra_valor(CajaImporte, rs.value(kImporte)));
        // Called for its side effect of working out the price in the second currency.
        reacciona_cambio(CajaImporte);
    } else {
        pon_texto(CajaImporte, QString());
        m_euro.clear();
    }
    if (descuento != 0) {
        m_tipo = Descuento;
        pon_texto(CajaDescuento, formatea_valor(rs.value(kDescuento)));
    } else {
        pon_texto(CajaDescuento, QString());
    }
    // The first quantity alone decides: if it is 0, the second box is blanked whatever the record
    // holds.
    if (cantidad1 != 0) {
        m_tipo = Cantidades;
        pon_texto(CajaCantidad1, formatea_valor(rs.value(kCantidad1)));
        pon_texto(CajaCantidad2, formatea_valor(rs.value(kCantidad2)));
    } else {
        pon_texto(CajaCantidad1, QString());
        pon_texto(CajaCantidad2, QString());
    }
    // The stored dates mean something only while the flag is on; otherwise the boxes are emptied
    // and disabled.
    m_validez = db::toBool(rs.value(kValidez));
    if (m_validez) {
        pon_texto(Desde, formatea_valor(rs.value(kDesde)));
        pon_texto(Hasta, formatea_valor(rs.value(kHasta)));
    } else {
        pon_texto(Desde, QString());
        pon_texto(Hasta, QString());
    }
    habilita_campo(Desde, m_validez);
    habilita_campo(Hasta, m_validez);
    const qint64 dia = db::toLong(rs.value(kDiaSemana));
    // Stored days run from 1 to 7, so 3 becomes m_dia 2, "Miercoles". A 0 or any number outside
    // the range means no weekday limit.
    m_diaActivo = dia >= 1 && dia <= 7;
    m_dia = m_diaActivo ? int(dia - 1) : 0;
}

void LogicaOfertas::escribe_extras(db::Recordset& rs, bool)
{
    // Exactly one kind is stored; the others are 0.
    rs.setValue(kImporte, m_tipo == Importe ? valor_campo(CajaImporte) : QVariant(0));
    // A figure left in the box of a kind not chosen is not saved.
    rs.setValue(kDescuento, m_tipo == Descuento ? valor_campo(CajaDescuento) : QVariant(0));
    rs.setValue(kCantidad1, m_tipo == Cantidades ? valor_campo(CajaCantidad1) : QVariant(0));
    rs.setValue(kCantidad2, m_tipo == Cantidades ? valor_campo(CajaCantidad2) : QVariant(0));
    rs.setValue(kValidez, m_validez);
    // Without validity both columns get the date of an empty text, so no earlier range remains in
    // the record.
    rs.setValue(kDesde, m_validez ? valor_campo(Desde) : texto_a_fecha(QString()));
    rs.setValue(kHasta, m_validez ? valor_campo(Hasta) : texto_a_fecha(QString()));
    // The reverse of the reading: "Domingo", 6 in the list, is stored as 7, and 0 says that no day
    // is set.
    rs.setValue(kDiaSemana, m_diaActivo ? m_dia + 1 : 0);
}

bool LogicaOfertas::comprueba_extras()
{
    // A ticked validity needs both dates: an empty one would store date 0.
    if (!m_validez)
        return true;
    // Stops at the first empty date, so the user gets one message and the focus lands on the box
    // it names.
    for (int i : { int(Desde), int(Hasta) }) {
        if (!texto(i).isEmpty())
            continue;
        avisa(descripcion().campos[size_t(i)].etiqueta + QStringLiteral(". Campo a rellenar obligatorio."));
        pide_foco_campo(i);
        return false;
    }
    return true;
}

void LogicaOfertas::reacciona_cambio(int i)
{
    // Emptying a box changes neither the kind nor the figure in the second currency.
    if (texto(i).isEmpty())
        return;
    switch (i) {
    case CajaImporte: {
        // While a record is being filled in, the kind comes from muestra_extras; only a change by
        // the user picks it here.
        if (!rellenando())
            m_tipo = Importe;
        const EstadoGlobal& g = estado();
        // Without an exchange rate there is nothing to convert.
        if (g.RelacionMonedas == 0)
            break;
        // A text being typed that is no figure yet leaves the other
        // currency's figure as it was.
        const std::optional<Currency> leido = importe_campo(i);
        if (!leido)
            break;
        // With main currency 1 the price is converted to currency 2 and rounded to its decimals;
        // otherwise it goes to currency 1 with the decimals of that one.
        const Currency precio = *leido;
        // Converted once and rounded once, to the decimals the text shows.
        if (g.MonedaPrincipal == 1)
            m_euro = formatea_valor(QVariant::fromValue(convierte_moneda(precio, true, decimales_importe(2))), 2);
        else
            m_euro = formatea_valor(QVariant::fromValue(convierte_moneda(precio, false, decimales_importe(1))), 1);
        break;
    }
    case CajaDescuento:
        m_tipo = Descuento;
        break;
    case CajaCantidad1:
    // Either quantity box selects the quantity offer.
    case CajaCantidad2:
        m_tipo = Cantidades;
        break;
    default:
        break;
    }
}

// The boxes of the other kinds keep their texts, so the user can switch back before saving without
// typing them again.
void LogicaOfertas::elige_tipo(int tipo)
{
    m_tipo = tipo;
    marca_cambio();
    emit cambiado();
}

// Unticking discards the dates at once. Ticking only enables the boxes, and comprueba_extras
// checks later that they were filled.
void LogicaOfertas::pon_validez(bool marcado)
{
    m_validez = marcado;
    if (!marcado) {
        pon_texto(Desde, QString());
        pon_texto(Hasta, QString());
    }
    habilita_campo(Desde, marcado);
    habilita_campo(Hasta, marcado);
}

void LogicaOfertas::chkValidez_Click(bool marcado)
{
    marca_cambio();
    pon_validez(marcado);
    emit cambiado();
}

void LogicaOfertas::chkDiaSemana_Click(bool marcado)
{
    marca_cambio();
    m_diaActivo = marcado;
    // The list returns to "Lunes", so ticking again starts from the first day.
    if (!marcado)
        m_dia = 0;
    emit cambiado();
}

void LogicaOfertas::comDiaSemana_Click(int dia)
{
    marca_cambio();
    // Saved only while m_diaActivo is on; the choice does not switch the limit on by itself.
    m_dia = dia;
    emit cambiado();
}

} // namespace vq::maestros
