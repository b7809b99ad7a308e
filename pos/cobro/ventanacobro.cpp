#include "pos/cobro/ventanacobro.h"

#include "core/estado.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

#include <QWidget>
#include <memory>

namespace vq::pos {

std::optional<ResultadoCobro> abre_ventana_cobro(const EntradaCobro& entrada)
{
    const QString nombre = QStringLiteral("frmTerminarTicketso");
    if (!hay_formulario(nombre))
        return std::nullopt;
    std::unique_ptr<QWidget> w = crea_formulario_propio(nombre);
    if (!w)
        return std::nullopt;
    w->setProperty("NumeroTicket", entrada.NumeroTicket);
    w->setProperty("TotalTicket", entrada.TotalTicket);
    w->setProperty("ClienteTicket", entrada.ClienteTicket);
    w->setProperty("EntregaCuenta", entrada.EntregaCuenta);
    w->setProperty("FormaPagoInicial", entrada.FormaPagoInicial);
    w->setProperty("MonedaTicket", entrada.MonedaTicket);
    muestra_modal(w.get());
    auto txt = [&](const char* n) { return w->property(n).toString(); };
    auto si = [&](const char* n) { return w->property(n).toBool(); };
    ResultadoCobro r;
    r.Eleccion = si("Eleccion");
    if (!r.Eleccion)
        return r;
    r.Resultado1 = txt("Resultado1");
    r.FormaPago = txt("FormaPago");
    r.ImporteEntrega = txt("ImporteEntrega");
    r.Cambio = txt("Cambio");
    for (int i = 0; i < 3; ++i) {
        r.NombreFP[size_t(i)] = w->property(QStringLiteral("NombreFP%1").arg(i + 1).toLatin1().constData()).toString();
        r.ImporteFP[size_t(i)] = w->property(QStringLiteral("ImporteFP%1").arg(i + 1).toLatin1().constData()).toString();
    }
    r.ImprimirTicket1 = si("ImprimirTicket1");
    r.ImprimirModelo1 = txt("ImprimirModelo1");
    r.ImprimirFormato1 = txt("ImprimirFormato1");
    r.ImprimirTicket2 = si("ImprimirTicket2");
    r.ImprimirModelo2 = txt("ImprimirModelo2");
    r.ImprimirFormato2 = txt("ImprimirFormato2");
    r.CambiaModelo1 = si("CambiaModelo1");
    r.CambiaModelo2 = si("CambiaModelo2");
    return r;
}

std::optional<ResultadoCobro> cobra_ticket_ventana(int32_t numero, const QString& total, const QString& forma)
{
    if (!hay_formulario(QStringLiteral("frmTerminarTicketso")))
        return std::nullopt;
    estado().CobroEnCurso = true;
    EntradaCobro e;
    e.NumeroTicket = QString::number(numero);
    e.TotalTicket = total;
    e.FormaPagoInicial = forma;
    // The ticket is stored: it is charged in the currency it is kept in,
    // for the customer it is kept with (the default ticket customer when it
    // has none). Read and let go before the window opens: a read left open
    // would keep the file as it was for as long as the window is up.
    {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Moneda], [Cliente] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
        if (!c->eof()) {
            e.MonedaTicket = int(db::toLong(c->value(0)));
            e.ClienteTicket = db::isNull(c->value(1)) ? 0 : int32_t(db::toLong(c->value(1)));
        }
    }
    if (e.ClienteTicket == 0)
        e.ClienteTicket = estado().ClienteTickets;
    return abre_ventana_cobro(e);
}

} // namespace vq::pos
