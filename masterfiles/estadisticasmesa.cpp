#include "masterfiles/estadisticasmesa.h"

#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include <QHash>
#include <functional>
#include <memory>

namespace vq::maestros {

namespace {

    const QString kTicketsMesa = QStringLiteral("Tickets de Venta");

    struct TicketMesa {
        int32_t numero = 0;
        QDate fecha;
        Currency importe;
    };

    struct RangoMesa {
        bool activo = false;
        QDateTime desde, hasta;
    };

    // Only dates reach the query: a box that is no date fails the refresh.
    RangoMesa lee_rango_mesa(bool con_fechas, const QString& desde, const QString& hasta)
    {
        RangoMesa r;
        if (!con_fechas)
            return r;
        r.desde = texto_a_fecha(desde);
        r.hasta = texto_a_fecha(hasta);
        if (desde.trimmed().isEmpty() || hasta.trimmed().isEmpty() || !r.desde.isValid() || !r.hasta.isValid())
            throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        r.activo = true;
        return r;
    }

    // The tickets of the table in one company file, each with its amount as
    // the totals engine gives it ("Total", in the main currency).
    std::vector<TicketMesa> tickets_mesa(
        db::Database& base, int32_t mesa, const RangoMesa& rango, bool descendente, const QString& tipo)
    {
        const QString cabecera = QStringLiteral("Cabecera ") + tipo;
        const QString desde = QStringLiteral("FROM [") + cabecera + QStringLiteral("] AS M ");
        QString donde = QStringLiteral("M.[Mesa]=?");
        db::Params valores { mesa };
        if (rango.activo) {
            donde += QStringLiteral(" AND M.[Fecha] BETWEEN ? AND ?");
            valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
        }
        QHash<int32_t, Currency> totales;
        for (const documentos::TotalesDocumento& t :
            documentos::calcula_documentos(tipo, documentos::FiltroDocumentos { desde, donde, valores }, base))
            totales.insert(t.numero, Currency::fromDouble(documentos::valor_total(t)));
        std::vector<TicketMesa> r;
        auto rs = base.openCursor(QStringLiteral("SELECT M.[Numero], M.[Fecha] ") + desde + QStringLiteral("WHERE ")
                + donde + QStringLiteral(" ORDER BY M.[Numero]") + (descendente ? QStringLiteral(" DESC") : QString()),
            valores);
        for (; !rs->eof(); rs->moveNext()) {
            TicketMesa t;
            t.numero = int32_t(rs->value(0).toLongLong());
            t.fecha = rs->value(1).toDateTime().date();
            t.importe = totales.value(t.numero);
            r.push_back(t);
        }
        return r;
    }

    QString importe_texto(const Currency& c) { return documentos::formatea_importe_dos_monedas(QVariant::fromValue(c)); }

    // A count as the monthly list writes it: grouped, no decimals; a
    // fractional average in the general number form.
    QString cuenta_texto(double n) { return formatea_valor(QVariant(n)); }

} // namespace

QVector<FilaEstadisticaMesa> conceptos_estadisticas_mesa()
{
    return { { QStringLiteral("Nº Total Tickets"), {} }, { QStringLiteral("Importe Total Tickets"), {} } };
}

QVector<FilaEstadisticaMesa> calcula_estadisticas_mesa(const PeticionMesa& p)
{
    const RangoMesa rango = lee_rango_mesa(p.con_fechas, p.desde, p.hasta);
    const int32_t mesa = texto_a_long(p.mesa);
    qint64 cuenta = 0;
    Currency importe;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
        for (const TicketMesa& t : tickets_mesa(base, mesa, rango, false, kTicketsMesa)) {
            ++cuenta;
            importe += t.importe;
        }
    });
    QVector<FilaEstadisticaMesa> filas = conceptos_estadisticas_mesa();
    filas[0].valor = formatea_valor(QVariant(cuenta));
    filas[1].valor = importe_texto(importe);
    return filas;
}

AcumuladosMesa calcula_acumulados_mesa(const QString& texto_mesa, bool otras_empresas, const QDate& hoy)
{
    const int32_t mesa = texto_a_long(texto_mesa);
    // One read per company file; the tickets fall into their months here.
    std::vector<TicketMesa> tickets;
    recorre_empresas(otras_empresas, [&](db::Database& base, const QString&) {
        std::vector<TicketMesa> t = tickets_mesa(base, mesa, {}, false, kTicketsMesa);
        tickets.insert(tickets.end(), t.begin(), t.end());
    });
    QDate inicio(hoy.year(), hoy.month(), 1);
    for (const TicketMesa& t : tickets)
        if (t.fecha.isValid() && t.fecha < inicio)
            inicio = QDate(t.fecha.year(), t.fecha.month(), 1);
    const int meses = (hoy.year() - inicio.year()) * 12 + hoy.month() - inicio.month() + 1;
    std::vector<qint64> cuentas(size_t(meses), 0);
    std::vector<Currency> importes(static_cast<size_t>(meses));
    for (const TicketMesa& t : tickets) {
        if (!t.fecha.isValid())
            continue;
        const int k = (t.fecha.year() - inicio.year()) * 12 + t.fecha.month() - inicio.month();
        if (k < 0 || k >= meses)
            continue; // dated after the current month
        ++cuentas[size_t(k)];
        importes[size_t(k)] += t.importe;
    }
    AcumuladosMesa r;
    qint64 cuenta = 0;
    Currency importe;
    for (int k = 0; k < meses; ++k) {
        const QDate mes = inicio.addMonths(k);
        r.filas.push_back({ vb::format(QVariant(mes), QStringLiteral("mmmm yyyy")), cuenta_texto(double(cuentas[size_t(k)])),
            importe_texto(importes[size_t(k)]), importes[size_t(k)] });
        cuenta += cuentas[size_t(k)];
        importe += importes[size_t(k)];
    }
    r.filas.push_back({ QStringLiteral("Suma"), cuenta_texto(double(cuenta)), importe_texto(importe), importe });
    const Currency media = Currency::fromDouble(importe.toDouble() / meses);
    r.filas.push_back(
        { QStringLiteral("Media Mensual"), cuenta_texto(double(cuenta) / meses), importe_texto(media), media });
    return r;
}

DocumentosMesa carga_documentos_mesa(const PeticionMesa& p, const QStringList& tipos)
{
    const RangoMesa rango = lee_rango_mesa(p.con_fechas, p.desde, p.hasta);
    const int32_t mesa = texto_a_long(p.mesa);
    DocumentosMesa r;
    r.con_empresa = p.otras_empresas;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString& fichero) {
        const QString empresa = p.otras_empresas ? datos_empresa_abierta(base, fichero) : QString();
        for (const QString& tipo : tipos) {
            for (const TicketMesa& t : tickets_mesa(base, mesa, rango, true, tipo)) {
                r.filas.push_back({ tipo, QString::number(t.numero), formatea_valor(QVariant(t.fecha)),
                    importe_texto(t.importe), empresa, fichero, t.importe });
                r.suma += t.importe;
            }
        }
    });
    return r;
}

} // namespace vq::maestros
