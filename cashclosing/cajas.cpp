/*
 * Runs the tills' record form and decides when the figures of its other tabs are out of date. The
 * form's base class handles the record, driven by the description built here, and calls back into
 * the overrides for the opening balance and its counterpart in the other currency. Filter changes
 * go to m_filtros, which names the tab concerned: the statistics are held and emptied here, while
 * the monthly totals and documents are emptied by the window on a signal.
 */
#include "cashclosing/cajas.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/currency.h"
#include "platform/windowservices.h"

namespace vq::caja {

namespace {
    DescripcionFicha descripcion_cajas()
    {
        DescripcionFicha d
            = DescripcionFicha::de_lugares(QStringLiteral("frmcajas"), QStringLiteral("Cajas"), QStringLiteral("caja "));
        // The balance goes in after the fields that de_lugares supplies, and SaldoInicial in the
        // header is its index. A field put in before it would shift that index.
        d.campos.push_back({ QStringLiteral("Saldo Inicial"), QStringLiteral("Saldo Inicial:"), TipoCampo::Numero, 14,
            false, FiltroTecla::Importe });
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2100 } };
        d.derecho_añadir = QStringLiteral("C92");
        d.derecho_cambiar = QStringLiteral("C93");
        d.derecho_eliminar = QStringLiteral("C94");
        d.duplicado = EstiloDuplicado::CajaEntrada;
        d.propone_codigo_duplicado = true;
        d.ancho_duplicado = 6;
        d.duplicado_numerico = true;
        return d;
    }

    // Each row holds the list entry, the count column and the amount column. The two notes series
    // must stay last, because series_acumulados leaves them out by taking only the first seven
    // rows.
    const char* const kSeriesCaja[][3] = {
        { "Tickets", "Nº Tickets", "Importe Tickets" },
        { "Recibos", "Nº Recibos", "Importe Recibos" },
        { "Ingresos", "Nº Ingresos", "Importe Ingresos" },
        { "Pagos a Proveedores", "Nº Pagos Proveedores", "Importe Pagos Proveedores" },
        { "Pagos a Representantes", "Nº Pagos Representantes", "Importe Pagos Representantes" },
        { "Pagos a Camareros", "Nº Pagos Camareros", "Importe Pagos Camareros" },
        { "Gastos", "Nº Gastos", "Importe Gastos" },
        { "Cobros Notas de Venta", "Nº Cobros Notas Venta", "Importe Cobros Notas Venta" },
        { "Pagos Notas de Compra", "Nº Pagos Notas Compra", "Importe Pagos Notas Compra" },
    };
} // namespace

QStringList LogicaCajas::tipos_documentos(bool modo_b)
{
    QStringList t { QStringLiteral("[Todos]"), QStringLiteral("Tickets de Venta"), QStringLiteral("Recibos de Clientes"),
        QStringLiteral("Ingresos"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pagos a Representantes"),
        QStringLiteral("Pagos a Camareros"), QStringLiteral("Gastos") };
    if (modo_b)
        t << QStringLiteral("Cobros de Notas de Venta") << QStringLiteral("Pagos de Notas de Compra");
    return t;
}

QVector<LogicaCajas::SerieAcumulados> LogicaCajas::series_acumulados(bool modo_b)
{
    QVector<SerieAcumulados> s;
    const int n = modo_b ? 9 : 7;
    for (int k = 0; k < n; ++k)
        s.push_back({ QString::fromUtf8(kSeriesCaja[k][0]), QString::fromUtf8(kSeriesCaja[k][1]),
            QString::fromUtf8(kSeriesCaja[k][2]) });
    return s;
}

QStringList LogicaCajas::columnas_acumulados(bool modo_b)
{
    // One month column and two for each series: 15 columns normally, 19 in notes mode.
    QStringList c { QStringLiteral("Mes y Año") };
    for (const SerieAcumulados& s : series_acumulados(modo_b))
        c << s.cuenta << s.importe;
    return c;
}

QStringList LogicaCajas::tipos_grafico()
{
    return { QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"), QStringLiteral("Paso") };
}

LogicaCajas::LogicaCajas(QObject* parent)
    : FichaRegistro(descripcion_cajas(), parent)
{
}

// The balance in the other currency: from pesetas to euros, or from euros by
// the ratio; exact, with the decimals of that currency.
QString LogicaCajas::euro_de(const QString& saldo) const
{
    // A text that is no figure is converted as zero, and a conversion that throws gives an empty
    // text instead of an error in the form.
    try {
        return importe_otra_moneda(lee_importe(saldo).value_or(Currency()), estado().MonedaPrincipal);
    } catch (const std::exception&) {
        return {};
    }
}

void LogicaCajas::reacciona_cambio(int i)
{
    // A text being typed that is no figure yet leaves the other currency's
    // figure as it was.
    if (i == SaldoInicial)
        if (const std::optional<Currency> saldo = importe_campo(i))
            m_euro = importe_otra_moneda(*saldo, estado().MonedaPrincipal);
}

void LogicaCajas::limpia_extras() { m_euro = euro_de(QString()); }

void LogicaCajas::muestra_extras(db::Recordset&) { reacciona_cambio(SaldoInicial); }

QVariant LogicaCajas::valor_campo(int i) const
{
    // The balance leaves the form as an exact Currency and not as its text; a text that is no
    // figure counts as zero.
    if (i == SaldoInicial)
        return QVariant::fromValue(importe_campo(i).value_or(Currency()));
    return FichaRegistro::valor_campo(i);
}

void LogicaCajas::sale_saldo() { reescribe_importe(SaldoInicial); }

void LogicaCajas::limpia_otras_pestañas()
{
    limpia_estadisticas();
    emit pide_limpiar_acumulados();
    emit pide_limpiar_documentos();
}

void LogicaCajas::limpia_estadisticas()
{
    // With no rows to drop, neither the version nor the signal moves, so further typing in a date
    // filter causes no refresh.
    if (m_estadisticas.isEmpty())
        return;
    m_estadisticas.clear();
    ++m_versionEstadisticas;
    emit cambiado();
}

void LogicaCajas::limpia_pestaña(PestañaCifras p)
{
    if (p == PestañaCifras::Estadisticas)
        limpia_estadisticas();
    else if (p == PestañaCifras::Acumulados)
        emit pide_limpiar_acumulados();
    else if (p == PestañaCifras::Documentos)
        emit pide_limpiar_documentos();
}

void LogicaCajas::chkFecha_Click(int indice, bool marcado)
{
    // limpia_estadisticas signals only when it had rows to drop, so the tick itself is announced
    // here.
    limpia_pestaña(m_filtros.marca_fecha(indice, marcado));
    emit cambiado();
}

void LogicaCajas::chkIncluir_Click(int indice, bool marcado) { limpia_pestaña(m_filtros.marca_incluir(indice, marcado)); }

void LogicaCajas::texFecha_Change(int indice, const QString& texto) { limpia_pestaña(m_filtros.cambia_fecha(indice, texto)); }

void LogicaCajas::calcula_estadisticas()
{
    services().setBusy(true);
    const ResultadoEstadisticasCaja r
        = calcula_estadisticas_caja(
        { texto(Codigo), m_filtros.chkFecha[1], m_filtros.texFecha[2], m_filtros.texFecha[3], m_filtros.chkIncluir[0] });
    services().setBusy(false);
    // The rows are taken over and announced before the error is looked at, so the list matches the
    // last run even when that run failed. The busy state is already off when the box opens, and
    // only a run without error emits estadisticas_calculadas.
    m_estadisticas = r.filas;
    ++m_versionEstadisticas;
    emit cambiado();
    if (!r.error.isEmpty()) {
        msgBox(r.error, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    emit estadisticas_calculadas();
}

QString LogicaCajas::titulo_estadisticas() const { return titulo_registro(QStringLiteral("Estadísticas")); }

QString LogicaCajas::subtitulo_estadisticas() const
{
    // Without the date filter the texts may still hold dates, but they did not limit the figures,
    // so none are printed.
    if (!m_filtros.chkFecha[1])
        return {};
    return subtitulo_fechas(m_filtros.texFecha[2], m_filtros.texFecha[3]);
}

QString LogicaCajas::titulo_acumulados() const { return titulo_registro(QStringLiteral("Acumulados")); }

} // namespace vq::caja
