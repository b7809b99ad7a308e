#include "cashclosing/cajas.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/currency.h"
#include "platform/windowservices.h"

namespace vq::caja {

namespace {
    DescripcionFicha descripcion_cajas()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmcajas");
        d.titulo = QStringLiteral("Cajas");
        d.tabla = QStringLiteral("Cajas");
        d.ancho_codigo = 6;
        d.textos = { QStringLiteral("Cajas"), QStringLiteral("caja "), QStringLiteral("de la "), QStringLiteral("una "),
            QStringLiteral("la "), QStringLiteral("mostrada "), QStringLiteral("primera "), QStringLiteral("ultima "),
            QStringLiteral("nueva "), QStringLiteral("Codigo") };
        d.pregunta_guardar
            = QStringLiteral("La caja actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 6, true, FiltroTecla::Numerico },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true },
            { QStringLiteral("Ubicacion"), QStringLiteral("Ubicación:"), TipoCampo::Texto, 40 },
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones:"), TipoCampo::Texto, 0, false,
                FiltroTecla::Ninguno, true },
            { QStringLiteral("Saldo Inicial"), QStringLiteral("Saldo Inicial:"), TipoCampo::Numero, 14, false,
                FiltroTecla::Decimal },
        };
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2100 } };
        d.derecho_añadir = QStringLiteral("C92");
        d.derecho_cambiar = QStringLiteral("C93");
        d.derecho_eliminar = QStringLiteral("C94");
        d.protegidos = { 0 };
        d.duplicado = EstiloDuplicado::CajaEntrada;
        d.propone_codigo_duplicado = true;
        d.ancho_duplicado = 6;
        d.duplicado_numerico = true;
        d.teclas_completas = true;
        return d;
    }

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
    const EstadoGlobal& g = estado();
    try {
        const Currency importe = Currency::fromDouble(texto_a_single(saldo));
        const Currency relacion = Currency::fromDouble(g.RelacionMonedas);
        if (g.MonedaPrincipal == 1)
            return relacion == Currency() ? QString() : formatea_valor(QVariant::fromValue(importe / relacion), 2);
        return formatea_valor(QVariant::fromValue(importe * relacion), 1);
    } catch (const std::exception&) {
        return {};
    }
}

void LogicaCajas::reacciona_cambio(int i)
{
    if (i == SaldoInicial)
        m_euro = euro_de(texto(i));
}

void LogicaCajas::limpia_extras() { m_euro = euro_de(QString()); }

void LogicaCajas::muestra_extras(db::Recordset&) { m_euro = euro_de(texto(SaldoInicial)); }

QVariant LogicaCajas::valor_campo(int i) const
{
    if (i == SaldoInicial)
        return QVariant::fromValue(Currency::fromDouble(texto_a_single(texto(i))));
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
    if (m_estadisticas.isEmpty())
        return;
    m_estadisticas.clear();
    ++m_versionEstadisticas;
    emit cambiado();
}

void LogicaCajas::chkFecha_Click(int indice, bool marcado)
{
    if (indice == 1) {
        m_chkFecha1 = marcado;
        limpia_estadisticas();
    } else if (indice == 0) {
        emit pide_limpiar_documentos();
    }
    emit cambiado();
}

void LogicaCajas::chkIncluir_Click(int indice, bool marcado)
{
    if (indice < 0 || indice > 2)
        return;
    m_chkIncluir[size_t(indice)] = marcado;
    if (indice == 0)
        limpia_estadisticas();
    else if (indice == 1)
        emit pide_limpiar_acumulados();
    else
        emit pide_limpiar_documentos();
}

void LogicaCajas::texFecha_Change(int indice, const QString& texto)
{
    if (indice < 0 || indice > 3)
        return;
    m_texFecha[size_t(indice)] = texto;
    if (indice >= 2)
        limpia_estadisticas();
    else
        emit pide_limpiar_documentos();
}

void LogicaCajas::calcula_estadisticas()
{
    services().setBusy(true);
    const ResultadoEstadisticasCaja r
        = calcula_estadisticas_caja({ texto(Codigo), m_chkFecha1, m_texFecha[2], m_texFecha[3], m_chkIncluir[0] });
    services().setBusy(false);
    m_estadisticas = r.filas;
    ++m_versionEstadisticas;
    emit cambiado();
    if (!r.error.isEmpty()) {
        msgBox(r.error, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    emit estadisticas_calculadas();
}

QString LogicaCajas::titulo_estadisticas() const
{
    return QStringLiteral("Estadísticas ") + descripcion().palabra(3) + descripcion().palabra(2) + QStringLiteral(": ")
        + texto(Codigo) + QStringLiteral(" - ") + texto(Nombre);
}

QString LogicaCajas::subtitulo_estadisticas() const
{
    if (!m_chkFecha1)
        return {};
    return QStringLiteral("Desde ") + m_texFecha[2] + QStringLiteral(" Hasta ") + m_texFecha[3];
}

QString LogicaCajas::titulo_acumulados() const
{
    return QStringLiteral("Acumulados ") + descripcion().palabra(3) + descripcion().palabra(2) + QStringLiteral(": ")
        + texto(Codigo) + QStringLiteral(" - ") + texto(Nombre);
}

} // namespace vq::caja
