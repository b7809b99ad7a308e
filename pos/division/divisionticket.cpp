#include "pos/division/divisionticket.h"

#include "core/codigos.h"
#include "core/envioscocina.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/salidatickets.h"
#include "devices/segundaimpresora.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "documents/totalesticket.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/ticket/ticketregistro.h"
#include "printing/documentospapel.h"
#include "printing/ticketformato.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vq::pos {

namespace {

    const QString kCabeceraDivision = QStringLiteral("Cabecera Tickets de Venta");
    const QString kLineasDivision = QStringLiteral("Lineas Tickets de Venta");
    constexpr double kCeroDivision = 1e-9;

    // The decimals of a ticket's prices: those of its own currency, the
    // main currency's for a ticket that names none.
    int decimales_moneda_division(int moneda)
    {
        const EstadoGlobal& e = estado();
        if (moneda != 1 && moneda != 2)
            moneda = e.MonedaPrincipal;
        return moneda == 1 ? e.DecimalesPesetas : e.DecimalesEuros;
    }

    // raw / divisor rounded to whole units of 10^-decimales, halves away
    // from zero, without passing through a double.
    Currency divide_redondeando(Currency importe, int64_t divisor, int decimales)
    {
        int64_t unidad = 1;
        for (int i = std::clamp(decimales, 0, 4); i < 4; ++i)
            unidad *= 10;
        const int64_t raw = importe.raw();
        const int64_t den = divisor * unidad;
        const int64_t q = (2 * std::llabs(raw) + den) / (2 * den);
        return Currency::fromRaw((raw < 0 ? -q : q) * unidad);
    }

    bool es_cero(double v) { return std::abs(v) < kCeroDivision; }

    // What rows come to less the ticket's discount, by the ticket's own
    // reckoning.
    Currency neto_division(const std::vector<std::pair<int, LineaDivision>>& filas, double descuento, int moneda)
    {
        std::vector<documentos::LineaTicketPantalla> lineas;
        lineas.reserve(filas.size());
        for (const auto& f : filas)
            lineas.push_back({ f.second.Cantidad, f.second.Precio, f.second.Descuento, f.second.IVA });
        return documentos::calcula_cifras_ticket(lineas, descuento, decimales_moneda_division(moneda)).neto;
    }

    // The ticket screen's figures of rows (net, tip, total) in the ticket's
    // currency.
    documentos::TotalesTicketPantalla totales_division(
        const std::vector<std::pair<int, LineaDivision>>& filas, double descuento, double propina, int moneda)
    {
        std::vector<documentos::LineaTicketPantalla> lineas;
        lineas.reserve(filas.size());
        for (const auto& f : filas)
            lineas.push_back({ f.second.Cantidad, f.second.Precio, f.second.Descuento, f.second.IVA });
        const EstadoGlobal& e = estado();
        documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        // The decimals decimales_moneda_division gives.
        const int m = moneda == 1 || moneda == 2 ? moneda : e.MonedaPrincipal;
        reglas.moneda_principal = m == 1 ? 1 : 2;
        return documentos::calcula_totales_ticket(lineas, descuento, propina, {}, reglas, e.DecimalesTotal);
    }

    // The unit price, to the ten-thousandth, whose line amount is importe;
    // nothing for a line whose amount does not follow its price.
    std::optional<Currency> precio_para_importe(const LineaDivision& l, Currency importe)
    {
        using Ancho = __int128;
        const int64_t cantidad = std::llround(l.Cantidad * 1e6);
        const int64_t queda = 1000000 - std::llround(l.Descuento * 1e4);
        if (cantidad == 0 || queda == 0)
            return std::nullopt;
        Ancho n = Ancho(importe.raw()) * 1000000 * 1000000;
        Ancho d = Ancho(cantidad) * queda;
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const Ancho a = n < 0 ? -n : n;
        const Ancho q = (2 * a + d) / (2 * d);
        const Ancho precio = n < 0 ? -q : q;
        if (precio > Ancho(INT64_MAX / 2) || precio < -Ancho(INT64_MAX / 2))
            return std::nullopt;
        return Currency::fromRaw(int64_t(precio));
    }

    struct CierraMovimiento {
        bool& ocupado;
        ~CierraMovimiento() { ocupado = false; }
    };

} // namespace

Currency importe_linea_division(double cantidad, Currency precio, double descuento, int moneda)
{
    const documentos::CifrasTicket c
        = documentos::calcula_cifras_ticket({ { cantidad, precio, descuento, 0 } }, 0, decimales_moneda_division(moneda));
    return c.importes.front();
}

Currency parte_precio_division(Currency precio, int partes, int moneda)
{
    return divide_redondeando(precio, std::max(1, partes), decimales_moneda_division(moneda));
}

// ---------------------------------------------------------------- grids

bool RejillaDivision::sin_lineas() const
{
    for (const LineaDivision& l : filas)
        if (!l.vacia())
            return false;
    return true;
}

void RejillaDivision::vacia()
{
    filas.assign(1, LineaDivision {});
    seleccionada = 0;
}

QStringList DivisionTicket::formas_pago_division()
{
    QStringList r { QStringLiteral("Efectivo"), QStringLiteral("Tarjeta") };
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Codigo],[Nombre] FROM [Formas de Pago] WHERE [Mostrar en TPV] = ? ORDER BY [Codigo]"),
        { true });
    for (; !c->eof(); c->moveNext())
        r << formatea_valor(c->value(1));
    return r;
}

bool DivisionTicket::carga(int32_t numero)
{
    limpia();
    m_numero = 0;
    m_mesa.clear();
    m_descuento = 0;
    m_propina = 0;
    m_cargadas.clear();
    db::Database& base = base_empresa_abierta();
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Mesa], [Moneda], [Descuento PP], [Porcentaje Propina] FROM "
                                                "[Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            { numero });
        if (c->eof())
            return false;
        m_mesa = formatea_valor(c->value(0));
        m_moneda = int16_t(db::toLong(c->value(1)));
        m_descuento = c->number(2);
        m_propina = c->number(3);
    }
    m_numero = numero;
    auto c = base.openCursor(
        QStringLiteral("SELECT * FROM [Lineas Tickets de Venta] WHERE [Numero] = ? ORDER BY [Linea]"), { numero });
    auto texto = [&](const char* campo) {
        const int i = c->fieldIndex(QLatin1String(campo));
        return i < 0 ? QString() : db::toText(c->value(i));
    };
    auto numero_de = [&](const char* campo) {
        const int i = c->fieldIndex(QLatin1String(campo));
        return i < 0 ? 0.0 : c->number(i);
    };
    std::vector<LineaDivision> filas;
    for (; !c->eof(); c->moveNext()) {
        LineaDivision l;
        l.Articulo = texto("Articulo");
        l.Descripcion = texto("Descripcion");
        l.Coste = Currency::fromDouble(numero_de("Coste"));
        l.Talla = texto("Talla");
        l.Color = texto("Color");
        l.Cantidad = numero_de("Cantidad");
        l.Precio = Currency::fromDouble(numero_de("Precio"));
        l.Descuento = numero_de("Descuento");
        l.IVA = numero_de("IVA");
        l.Enviada = numero_de("CantidadImpresa2");
        l.Importe = importe_linea_division(l.Cantidad, l.Precio, l.Descuento, m_moneda);
        filas.push_back(l);
    }
    m_cargadas = filas;
    if (!filas.empty())
        origen.filas = std::move(filas);
    origen.seleccionada = 0;
    return true;
}

void DivisionTicket::limpia()
{
    origen.vacia();
    for (RejillaDivision& p : parte)
        p.vacia();
    m_cantidad.clear();
}

void DivisionTicket::recarga()
{
    const int32_t n = m_numero;
    limpia();
    if (n != 0)
        carga(n);
}

void DivisionTicket::pon_partes(int n) { m_partes = std::clamp(n, 2, kPartesDivision); }

void DivisionTicket::pulsa_digito(int digito)
{
    if (digito >= 0 && digito <= 9)
        m_cantidad += QString::number(digito);
}

void DivisionTicket::sube_linea()
{
    if (origen.seleccionada > 0)
        --origen.seleccionada;
}

void DivisionTicket::baja_linea()
{
    if (origen.seleccionada + 1 < int(origen.filas.size()))
        ++origen.seleccionada;
}

void DivisionTicket::nueva_linea_ticket(int n)
{
    RejillaDivision& g = parte[size_t(n)];
    if (g.actual().Descripcion.isEmpty())
        return;
    g.filas.insert(g.filas.begin() + g.seleccionada + 1, LineaDivision {});
    ++g.seleccionada;
}

void DivisionTicket::eliminar_articulo(int fila)
{
    if (fila > 0 && fila <= int(origen.filas.size()))
        origen.seleccionada = fila - 1;
    if (origen.filas.size() == 1)
        origen.filas[0] = LineaDivision {};
    else
        origen.filas.erase(origen.filas.begin() + origen.seleccionada);
    origen.seleccionada = 0;
}

bool DivisionTicket::mueve_linea(int n, bool avisa)
{
    LineaDivision& fuente = origen.actual();
    if (fuente.vacia())
        return false;
    nueva_linea_ticket(n);
    const bool entera = m_cantidad.isEmpty();
    const double tecleada = entera ? 0 : m_cantidad.toDouble();
    if (tecleada > fuente.Cantidad) {
        if (avisa)
            msgBox(QStringLiteral("Cantidad introducida mayor a la disponible"));
        return false;
    }
    LineaDivision& destino = parte[size_t(n)].actual();
    LineaDivision pieza = fuente;
    if (entera) {
        pieza.Cantidad = fuente.Cantidad;
        fuente.Cantidad = 0;
    } else {
        fuente.Cantidad -= tecleada;
        pieza.Cantidad = destino.Cantidad + tecleada;
    }
    // The sent units go with the first pieces moved.
    const double enviadas = entera ? fuente.Enviada : std::clamp(fuente.Enviada, 0.0, std::max(0.0, tecleada));
    pieza.Enviada = destino.Enviada + enviadas;
    fuente.Enviada -= enviadas;
    pieza.Importe = importe_linea_division(pieza.Cantidad, pieza.Precio, pieza.Descuento, m_moneda);
    destino = pieza;
    if (es_cero(fuente.Cantidad))
        eliminar_articulo(0);
    return true;
}

bool DivisionTicket::mueve_a_parte(int n)
{
    if (n < 1 || n > kPartesDivision)
        return false;
    const bool hecho = mueve_linea(n, true);
    m_cantidad.clear();
    return hecho;
}

void DivisionTicket::mueve_todo_a_parte1()
{
    m_cantidad.clear();
    // Each pass moves one line whole or stops: it ends within the lines held.
    for (size_t vueltas = origen.filas.size(); vueltas > 0 && !origen.actual().vacia(); --vueltas)
        if (!mueve_linea(1, true))
            break;
    m_cantidad.clear();
}

void DivisionTicket::division_automatica()
{
    if (origen.sin_lineas())
        return;
    const int n = m_partes;
    for (const LineaDivision& fuente : origen.filas) {
        if (fuente.vacia())
            continue;
        Currency repartido;
        for (int i = 1; i <= n; ++i) {
            nueva_linea_ticket(i);
            LineaDivision pieza = fuente;
            if (i < n) {
                pieza.Precio = parte_precio_division(fuente.Precio, n, m_moneda);
                repartido += pieza.Precio;
            } else {
                pieza.Precio = fuente.Precio - repartido;
            }
            pieza.Enviada = i == 1 ? fuente.Enviada : fuente.Cantidad;
            pieza.Importe = importe_linea_division(pieza.Cantidad, pieza.Precio, pieza.Descuento, m_moneda);
            parte[size_t(i)].actual() = pieza;
        }
    }
    origen.vacia();
}

Currency DivisionTicket::total_ticket() const
{
    std::vector<std::pair<int, LineaDivision>> filas;
    for (const LineaDivision& l : m_cargadas)
        filas.emplace_back(0, l);
    return neto_division(filas, m_descuento, m_moneda);
}

Currency DivisionTicket::total_parte(int n) const
{
    if (n < 1 || n > kPartesDivision)
        return Currency();
    std::vector<std::pair<int, LineaDivision>> filas = filas_parte(n);
    aplica(filas, n);
    return neto_division(filas, m_descuento, m_moneda);
}

Currency DivisionTicket::propina_de(const std::vector<std::pair<int, LineaDivision>>& filas) const
{
    return totales_division(filas, m_descuento, m_propina, m_moneda).propina;
}

Currency DivisionTicket::propina_ticket() const
{
    std::vector<std::pair<int, LineaDivision>> filas;
    for (const LineaDivision& l : m_cargadas)
        filas.emplace_back(0, l);
    return propina_de(filas);
}

Currency DivisionTicket::propina_parte(int n) const
{
    return n >= 1 && n <= m_partes ? propinas_partes()[size_t(n)] : Currency();
}

std::array<Currency, kPartesDivision + 1> DivisionTicket::propinas_partes() const
{
    std::array<Currency, kPartesDivision + 1> r {};
    Currency suma;
    for (int p = 1; p <= m_partes; ++p) {
        r[size_t(p)] = propina_de(p == 1 ? lineas_aparcadas() : lineas_parte(p));
        suma += r[size_t(p)];
    }
    const Currency falta = propina_ticket() - suma;
    if (m_numero == 0 || falta.raw() == 0)
        return r;
    // What stays on the table is reckoned again whenever it is charged: the
    // cents go to the last new ticket with rows whose tip can take them
    // without turning against the percentage.
    for (int p = m_partes; p >= 2; --p) {
        if (filas_parte(p).empty())
            continue;
        const Currency con = r[size_t(p)] + falta;
        if ((m_propina > 0 && con.raw() < 0) || (m_propina < 0 && con.raw() > 0))
            continue;
        r[size_t(p)] = con;
        break;
    }
    return r;
}

Currency DivisionTicket::cobro_parte(int n) const
{
    if (n < 1 || n > kPartesDivision)
        return Currency();
    std::vector<std::pair<int, LineaDivision>> filas = filas_parte(n);
    aplica(filas, n);
    const int decimales = std::clamp(int(estado().DecimalesTotal), 0, 4);
    const Currency neto = neto_division(filas, m_descuento, m_moneda).roundHalfUp(decimales);
    // Part 1 is shown by its own rows; what stays on the table is its tip
    // when the split is written.
    const Currency propina = n >= 2 && n <= m_partes ? propina_parte(n) : propina_de(filas);
    return (neto + propina).roundHalfUp(decimales);
}

RejillaDivision DivisionTicket::parte_mostrada(int n) const
{
    RejillaDivision r = parte[size_t(n)];
    if (const std::optional<AjusteResto> a = ajuste_resto(); a && a->parte == n && a->fila < r.filas.size()) {
        auto [fila, aparte] = ajusta_fila(r.filas[a->fila], *a);
        r.filas[a->fila] = fila;
        // Shown last, where it is written.
        if (aparte)
            r.filas.push_back(*aparte);
    }
    return r;
}

std::pair<LineaDivision, std::optional<LineaDivision>> DivisionTicket::ajusta_fila(
    const LineaDivision& l, const AjusteResto& a) const
{
    LineaDivision fila = l;
    if (!a.separa) {
        fila.Precio = a.precio;
        fila.Importe = importe_linea_division(fila.Cantidad, fila.Precio, fila.Descuento, m_moneda);
        return { fila, std::nullopt };
    }
    LineaDivision unidad = l;
    fila.Cantidad -= 1;
    // The units sent to the kitchen stay with the row first.
    fila.Enviada = std::clamp(l.Enviada, 0.0, fila.Cantidad);
    unidad.Cantidad = 1;
    unidad.Enviada = l.Enviada - fila.Enviada;
    unidad.Precio = a.precio;
    fila.Importe = importe_linea_division(fila.Cantidad, fila.Precio, fila.Descuento, m_moneda);
    unidad.Importe = importe_linea_division(unidad.Cantidad, unidad.Precio, unidad.Descuento, m_moneda);
    return { fila, unidad };
}

std::optional<DivisionTicket::AjusteResto> DivisionTicket::ajuste_resto() const
{
    if (m_numero == 0)
        return std::nullopt;
    // Part 1 holds what stays on the table; the last shown part with rows
    // (part 1 when no other has any) takes the remainder.
    const int n = m_partes;
    std::array<std::vector<std::pair<int, LineaDivision>>, kPartesDivision + 1> filas;
    filas[1] = filas_aparcadas();
    int ultima = 1;
    for (int p = 2; p <= n; ++p) {
        filas[size_t(p)] = filas_parte(p);
        if (!filas[size_t(p)].empty())
            ultima = p;
    }
    std::vector<std::pair<int, LineaDivision>>& suya = filas[size_t(ultima)];
    if (suya.empty())
        return std::nullopt;
    Currency otras;
    for (int p = 1; p <= n; ++p)
        if (p != ultima)
            otras += neto_division(filas[size_t(p)], m_descuento, m_moneda);
    const Currency resto = total_ticket() - otras;
    const Currency tiene = neto_division(suya, m_descuento, m_moneda);
    if (tiene == resto)
        return std::nullopt;

    // One of its rows shown in its grid (the last that can) changes its
    // price by what the line amount must gain, the ticket's discount taken
    // into account; the cents round about that are tried too.
    const int decimales = decimales_moneda_division(m_moneda);
    int64_t unidad = 1;
    for (int i = std::clamp(decimales, 0, 4); i < 4; ++i)
        unidad *= 10;
    const double queda = 1.0 - m_descuento / 100.0;
    if (std::abs(queda) < kCeroDivision)
        return std::nullopt;
    const int64_t falta = std::llround(double((resto - tiene).raw() / unidad) / queda);
    // A price in whole cents (the receipt's quantity × price then reads as
    // its amount) on a whole row is looked for first, then on one unit of a
    // row set apart (a unit in whole cents reaches every cent), and only
    // then a price to the ten-thousandth.
    const std::vector<std::pair<int, LineaDivision>> enGrid = filas_parte(ultima);
    const RejillaDivision& g = parte[size_t(ultima)];
    enum class Modo { Entera, Unidad, Diezmilesimas };
    for (const Modo modo : { Modo::Entera, Modo::Unidad, Modo::Diezmilesimas })
        for (size_t i = enGrid.size(); i-- > 0;) {
            const size_t fila = size_t(enGrid[i].first - 1);
            const LineaDivision& original = enGrid[i].second;
            if (fila >= g.filas.size())
                continue;
            const bool separa = modo == Modo::Unidad;
            if (separa && (original.Cantidad < 2 || !es_cero(original.Cantidad - std::round(original.Cantidad))))
                continue;
            LineaDivision base = original;
            // What is still missing once the unit is apart at its own price
            // (the two rows round on their own).
            int64_t le_falta = falta;
            if (separa) {
                base.Cantidad = 1;
                std::vector<std::pair<int, LineaDivision>> aparte = suya;
                auto [resto_fila, suelta] = ajusta_fila(original, { ultima, fila, original.Precio, true });
                aparte[i].second = resto_fila;
                aparte.emplace_back(0, *suelta);
                le_falta = std::llround(
                    double((resto - neto_division(aparte, m_descuento, m_moneda)).raw() / unidad) / queda);
            }
            const Currency importe = importe_linea_division(base.Cantidad, base.Precio, base.Descuento, m_moneda);
            for (const int64_t desvio : { 0, -1, 1, -2, 2, -3, 3 }) {
                std::optional<Currency> precio
                    = precio_para_importe(base, importe + Currency::fromRaw((le_falta + desvio) * unidad));
                if (!precio)
                    break;
                if (modo != Modo::Diezmilesimas)
                    precio = precio->roundHalfUp(decimales);
                if (!separa && *precio == original.Precio)
                    continue;
                const AjusteResto a { ultima, fila, *precio, separa };
                std::vector<std::pair<int, LineaDivision>> prueba = suya;
                auto [nueva, aparte] = ajusta_fila(original, a);
                prueba[i].second = nueva;
                if (aparte)
                    prueba.emplace_back(0, *aparte);
                if (neto_division(prueba, m_descuento, m_moneda) == resto)
                    return a;
            }
        }
    return std::nullopt;
}

void DivisionTicket::aplica(std::vector<std::pair<int, LineaDivision>>& lineas, int n) const
{
    const std::optional<AjusteResto> a = ajuste_resto();
    if (!a || a->parte != n)
        return;
    int ultima = 0;
    for (const auto& l : lineas)
        ultima = std::max(ultima, l.first);
    for (auto& [linea, l] : lineas)
        if (size_t(linea - 1) == a->fila) {
            auto [fila, aparte] = ajusta_fila(l, *a);
            l = fila;
            // The unit set apart takes the next free line number.
            if (aparte)
                lineas.emplace_back(ultima + 1, *aparte);
            return;
        }
}

std::vector<std::pair<int, LineaDivision>> DivisionTicket::lineas_parte(int n) const
{
    std::vector<std::pair<int, LineaDivision>> r = filas_parte(n);
    aplica(r, n);
    return r;
}

std::vector<std::pair<int, LineaDivision>> DivisionTicket::lineas_aparcadas() const
{
    std::vector<std::pair<int, LineaDivision>> r = filas_aparcadas();
    aplica(r, 1);
    return r;
}

std::vector<std::pair<int, LineaDivision>> DivisionTicket::filas_parte(int n) const
{
    std::vector<std::pair<int, LineaDivision>> r;
    const auto& filas = parte[size_t(n)].filas;
    for (size_t i = 0; i < filas.size(); ++i)
        if (!filas[i].vacia())
            r.emplace_back(int(i) + 1, filas[i]);
    return r;
}

std::vector<std::pair<int, LineaDivision>> DivisionTicket::filas_aparcadas() const
{
    std::vector<std::pair<int, LineaDivision>> r = filas_parte(1);
    int siguiente = r.empty() ? 0 : r.back().first;
    auto anade = [&](const RejillaDivision& g) {
        for (const LineaDivision& l : g.filas)
            if (!l.vacia())
                r.emplace_back(++siguiente, l);
    };
    anade(origen);
    for (int p = m_partes + 1; p <= kPartesDivision; ++p)
        anade(parte[size_t(p)]);
    return r;
}

// ---------------------------------------------------------------- the lock

BloqueoDivision toma_ticket_division(int32_t numero, const QString& terminal)
{
    db::Database& base = base_empresa_abierta();
    BloqueoDivision r;
    const QString antes = marca_terminal_ticket(base, numero, terminal, false);
    const bool eraMio = vb::val(terminal) != 0 && antes == terminal;
    const QString ahora = marca_terminal_ticket(base, numero, terminal, true);
    r.concedido = ahora == terminal || vb::val(ahora) == 0;
    r.tomado = r.concedido && !eraMio && vb::val(ahora) != 0;
    if (!r.concedido)
        r.otro = ahora;
    return r;
}

namespace {
    // Lets go of the tickets this terminal holds (tried even while the server
    // is known lost: it may be back already). What the server does not take
    // is the program's to let go when it answers again, however soon that is;
    // the failure still comes back.
    void suelta_o_deja_al_programa(const std::vector<int32_t>& numeros, const QString& terminal)
    {
        try {
            suelta_marca_terminal(base_empresa_abierta(), numeros, terminal);
        } catch (const std::exception&) {
            pasa_sueltas_al_programa(terminal, numeros, false);
            throw;
        }
    }
} // namespace

void libera_ticket_division(int32_t numero, const QString& terminal) { suelta_o_deja_al_programa({ numero }, terminal); }

void suelta_partes_division(const std::vector<int32_t>& numeros, const QString& terminal) noexcept
{
    try {
        suelta_o_deja_al_programa(numeros, terminal);
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("suelta_partes_division"), e);
    }
}

// ---------------------------------------------------------------- finishing

std::optional<Currency> importe_texto_cobro(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return Currency();
    return lee_importe(texto);
}

namespace {

    // The header row of a new ticket, from the parked one's: each part keeps
    // the ticket's discount and its tip percentage.
    struct CabeceraAparcada {
        QVariantMap valores;
        int16_t personas = 0;
        int32_t caja = 0;
    };

    std::optional<CabeceraAparcada> lee_cabecera_aparcada(db::Database& base, int32_t numero)
    {
        auto c
            = base.openCursor(QStringLiteral("SELECT [Fecha], [Hora], [Cliente], [Caja], [Camarero], [Mesa], [Cuenta], "
                                             "[Notas], [Descuento PP], [Porcentaje Propina], [Personas] FROM "
                                             "[Cabecera Tickets de Venta] WHERE [Numero] = ?"),
                { numero });
        if (c->eof())
            return std::nullopt;
        CabeceraAparcada r;
        for (int i = 0; i < 10; ++i)
            r.valores.insert(c->fieldName(i), c->value(i));
        const double personas = c->number(10);
        r.personas = int16_t(std::clamp(personas, -32768.0, 32767.0));
        r.caja = int32_t(db::toLong(r.valores.value(QStringLiteral("Caja"))));
        return r;
    }

    // A split refused while the ticket has lines whose send (or slip) is not
    // settled: what the person is told.
    struct EnviosSinMarcasDivision {
        QString texto;
    };

    // The line insert of this file's lines table (with Color and
    // id_invitacion when it has them).
    struct InsercionLineas {
        bool conColor = false;
        bool conInvitacion = false;
        QString sql;

        explicit InsercionLineas(db::Database& base)
            : conColor(base.fieldExists(kLineasDivision, QStringLiteral("Color")))
            , conInvitacion(base.fieldExists(kLineasDivision, QStringLiteral("id_invitacion")))
        {
            sql = QStringLiteral("INSERT INTO [Lineas Tickets de Venta] ([Numero], [Linea], [Articulo], "
                                 "[Descripcion], [Coste], [Talla], [Cantidad], [Precio], [Descuento], [IVA], "
                                 "[RE], [Impreso2], [CantidadImpresa2]%1%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?%3%4)")
                      .arg(conColor ? QStringLiteral(", [Color]") : QString(),
                          conInvitacion ? QStringLiteral(", [id_invitacion]") : QString(),
                          conColor ? QStringLiteral(", ?") : QString(),
                          conInvitacion ? QStringLiteral(", ?") : QString());
        }
    };

    void escribe_lineas_division(db::Database& base, const InsercionLineas& ins, int32_t numero,
        const std::vector<std::pair<int, LineaDivision>>& lineas, const ServiciosDivision& servicios)
    {
        for (const auto& [linea, l] : lineas) {
            QVariantList v { numero, linea, l.Articulo, l.Descripcion, QVariant::fromValue(l.Coste), l.Talla,
                l.Cantidad, QVariant::fromValue(l.Precio), l.Descuento, l.IVA, 0, !es_cero(l.Enviada), l.Enviada };
            if (ins.conColor)
                v << l.Color;
            if (ins.conInvitacion)
                v << 0;
            base.execute(ins.sql, v);
            if (servicios.tras_linea_escrita)
                servicios.tras_linea_escrita(numero, linea);
        }
    }

    // Part 1 over the parked ticket and the new tickets, in one transaction.
    // Throws on any failure: nothing is then written.
    std::vector<int32_t> escribe_division(
        DivisionTicket& d, const QString& terminal, const ServiciosDivision& servicios)
    {
        db::Database& base = base_empresa_abierta();
        db::Transaction t(base);
        const int32_t aparcado = d.numero();
        // Under the write lock: its lines are written anew, or it goes when
        // every line leaves: a ticket whose sale is an invoice (charged and
        // invoiced elsewhere meanwhile included) stays whole with that
        // invoice. And it is still parked (not charged or closed meanwhile)
        // and no other terminal holds it.
        documentos::exige_ticket_sin_factura(base, aparcado);
        exige_ticket_guardado(base, aparcado, terminal, true);
        // A line that may be in the kitchen without its marks is asked about
        // at the ticket's next Cocina; split, its record would name a part
        // of a line and not the whole that went.
        if (QString cocina = rechazo_division_cocina(base, aparcado); !cocina.isEmpty())
            throw EnviosSinMarcasDivision { std::move(cocina) };
        const std::optional<CabeceraAparcada> cab = lee_cabecera_aparcada(base, aparcado);
        if (!cab)
            throw VqError(err::NoCurrentRecord, QStringLiteral("El ticket %1 ya no existe").arg(aparcado));

        base.execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero] = ?"), { aparcado });
        const InsercionLineas ins(base);
        const std::vector<std::pair<int, LineaDivision>> quedan = d.lineas_aparcadas();
        const int n = d.partes();
        // Each ticket keeps the tip it is charged, as the ticket screen
        // stores it beside its percentage.
        const std::array<Currency, kPartesDivision + 1> propinas = d.propinas_partes();
        if (!quedan.empty()) {
            escribe_lineas_division(base, ins, aparcado, quedan, servicios);
            const int16_t personas = cab->personas > n ? int16_t(cab->personas - n) : int16_t(1);
            base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = ?, [Personas] = ?, "
                                        "[Importe Propina] = ? WHERE [Numero] = ?"),
                { true, personas, propinas[1].toDouble(), aparcado });
        }

        const int moneda_partes = d.moneda() == 1 || d.moneda() == 2 ? int(d.moneda()) : int(estado().MonedaPrincipal);
        std::vector<int32_t> nuevos;
        for (int p = 2; p <= n; ++p) {
            const int32_t numero = alta_ticket_con_siguiente_numero(QString::number(cab->caja), [&](db::Recordset& rs) {
                rs.setValue(QStringLiteral("Personas"), 1);
                for (auto it = cab->valores.cbegin(); it != cab->valores.cend(); ++it)
                    rs.setValue(it.key(), it.value());
                // The parts carry the split ticket's prices: its currency too.
                rs.setValue(QStringLiteral("Moneda"), moneda_partes);
                rs.setValue(QStringLiteral("Forma de Pago"), QString());
                rs.setValue(QStringLiteral("Entrega"), 0);
                rs.setValue(QStringLiteral("Observaciones"), QString());
                rs.setValue(QStringLiteral("Importe Propina"), propinas[size_t(p)].toDouble());
                rs.setValue(QStringLiteral("Aplazado"), true);
            });
            escribe_lineas_division(base, ins, numero, d.lineas_parte(p), servicios);
            // Held by this terminal from its first moment until its payment
            // window is done with it, as a screen holds a ticket it charges.
            if (servicios.cobrar)
                marca_terminal_ticket(base, numero, terminal, true);
            nuevos.push_back(numero);
        }
        // Every line went to the other parts: the whole ticket moved, and no
        // ticket without lines stays parked on its table. Taken away once the
        // new tickets have their numbers, which follow it.
        if (quedan.empty())
            base.execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { aparcado });
        try {
            t.commit();
        } catch (const VqError& e) {
            // Whether it was stored is asked at the next finish.
            if (e.numero() == db::dberr::CommitUnknown)
                d.incierta = DivisionTicket::EscrituraIncierta { nuevos, d.imagen_escrita(), db::unknownCommitOf(e) };
            throw;
        }
        return nuevos;
    }

    // What a part's payment window charges: the stored ticket's total and
    // the tip stored with it, in the currency of the part's prices, as the
    // ticket screen charges a ticket, so that what is handed is stored beside
    // prices of the same currency.
    struct CobroParte {
        QString total;
        double propina = 0;
    };
    CobroParte total_cobro_parte(int32_t numero, int moneda)
    {
        documentos::TotalesDocumento t = documentos::calcula_documento(numero, documentos::kTickets);
        documentos::publica_desglose(t.desglose);
        CobroParte r;
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Importe Propina] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
        const EstadoGlobal& e = estado();
        const int decimales = decimales_moneda_division(moneda);
        const Currency propina = Currency::fromDouble(c->eof() ? 0.0 : c->number(0)).roundHalfUp(decimales);
        r.propina = propina.toDouble();
        if ((moneda != 1 && moneda != 2) || (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
            || moneda == e.MonedaPrincipal) {
            const int dt = std::clamp(int(e.DecimalesTotal), 0, 4);
            if (propina.raw() != 0)
                t.imp_total = (t.imp_total.roundHalfUp(dt) + propina).roundHalfUp(dt);
            r.total = documentos::texto_total(t, QStringLiteral("Total"));
            return r;
        }
        r.total = formatea_valor(QVariant((t.imp_total + propina).roundHalfUp(decimales).toDouble()), moneda);
        return r;
    }

    // A charge of a new ticket that was not stored, in words that say so: the
    // ticket stays parked on its table, to be charged from there.
    VqError error_cobro_division(int32_t numero, const std::exception& e)
    {
        const auto* v = dynamic_cast<const VqError*>(&e);
        const int n = v ? v->numero() : err::Generic;
        const QString detalle = v ? v->detalle() : QString::fromUtf8(e.what());
        const QString queda = QStringLiteral("El ticket %1 no se ha cobrado y sigue aplazado en la mesa: cóbrelo desde "
                                             "su mesa")
                                  .arg(numero);
        if (n == db::dberr::NetworkError)
            return VqError(n,
                QStringLiteral("No se pudo guardar el cobro: se perdió la conexión con el servidor. %1 cuando vuelva la "
                               "conexión")
                    .arg(queda),
                detalle);
        if (n == db::dberr::CommitUnknown)
            return VqError(n,
                QStringLiteral("No se sabe si se guardó el cobro del ticket %1: se perdió la conexión con el servidor "
                               "mientras se confirmaba. Cuando vuelva la conexión ábralo desde su mesa: si sigue "
                               "aplazado, no se ha cobrado")
                    .arg(numero),
                detalle);
        return VqError(n, QStringLiteral("No se pudo guardar el cobro (%1). %2").arg(v ? v->descripcion() : detalle, queda),
            detalle);
    }

    // A part is charged only while it is on no invoice, still parked and
    // held by no other terminal (the manager may have let this terminal's
    // hold go): throws documentos::TicketEnFactura or TicketRechazado. A part
    // another terminal charged and invoiced is refused as the invoice's.
    void exige_parte_por_cobrar(db::Database& base, int32_t numero, const QString& terminal)
    {
        documentos::exige_ticket_sin_factura(base, numero);
        exige_ticket_guardado(base, numero, terminal, true);
    }

    // Runs a step of a part's charge: a refusal of the part comes back in
    // the words the ticket screen's charge uses (any other failure goes on
    // to the caller); empty when the step went through.
    template <typename F> QString rechazo_cobro_parte(F&& paso)
    {
        try {
            paso();
        } catch (const TicketRechazado& r) {
            return texto_rechazo_ticket(r.estado);
        } catch (const documentos::TicketEnFactura& f) {
            return documentos::texto_ticket_en_factura(f.ticket, f.facturas, documentos::UsoTicketFacturado::Cambiar);
        }
        return {};
    }
    void avisa_parte_rechazada(const QString& rechazo)
    {
        msgBox(rechazo, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Dividir Ticket"));
    }

    // Lets a part go when its turn ends without a charge stored (the charge
    // itself frees it).
    struct SueltaParteDivision {
        int32_t numero = 0;
        const QString& terminal;
        bool cobrada = false;
        ~SueltaParteDivision()
        {
            if (!cobrada)
                suelta_partes_division({ numero }, terminal);
        }
    };

    // Stores an accepted payment as the ticket screen's charge does, with
    // the tip its window charged, and lets the ticket go.
    // The charge of a new ticket of total (in the currency moneda), with the
    // loyalty credit of its customer in the same write.
    // Stores the charge of a split part; a part at the invoice limit becomes
    // a sales invoice in the same write, whose number comes back (0: none).
    int32_t guarda_cobro_division(
        int32_t numero, const QString& terminal, const ResultadoCobro& c, double propina, Currency total, int moneda)
    {
        auto importe
            = [](const QString& t) { return QVariant::fromValue(importe_texto_cobro(t).value_or(Currency())); };
        QString sql = QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago] = ?, [Entrega] = ?");
        const QString forma = c.FormaPago.isEmpty() ? c.NombreFP[0] : c.FormaPago;
        QVariantList v { forma.left(10), importe(c.ImporteEntrega.isEmpty() ? c.ImporteFP[0] : c.ImporteEntrega) };
        for (int i = 0; i < 3; ++i) {
            sql += QStringLiteral(", [FormaPago%1] = ?, [Entrega%1] = ?").arg(i + 1);
            v << c.NombreFP[size_t(i)].left(10) << importe(c.ImporteFP[size_t(i)]);
        }
        const int32_t cliente = c.Resultado1.trimmed().isEmpty() ? 0 : int32_t(vb::val(c.Resultado1));
        if (cliente > 0) {
            sql += QStringLiteral(", [Cliente] = ?");
            v << cliente;
        }
        db::Database& base = base_empresa_abierta();
        sql += QStringLiteral(", [Importe Propina] = ?, [Aplazado] = ?, [flag] = '0'");
        if (base.fieldExists(kCabeceraDivision, QStringLiteral("FechaFlag")))
            sql += QStringLiteral(", [FechaFlag] = Null");
        sql += QStringLiteral(" WHERE [Numero] = ?");
        v << propina << false << numero;
        db::Transaction t(base);
        // Under the write lock: not charged or invoiced elsewhere meanwhile.
        exige_parte_por_cobrar(base, numero, terminal);
        base.execute(sql, v);
        int32_t abonado = cliente;
        if (abonado <= 0) {
            auto h = base.openCursor(
                QStringLiteral("SELECT [Cliente] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero });
            abonado = h->eof() ? 0 : int32_t(h->number(0));
        }
        if (abonado > 0)
            anota_fidelizacion_ticket(
                base, numero, abona_fidelizacion(base, abonado, total, moneda, porcentaje_fidelizacion(abonado)));
        const int32_t factura = venta_en_limite_factura(total, moneda) ? factura_venta_en_limite(base, numero) : 0;
        t.commit();
        return factura;
    }

} // namespace

QStringList DivisionTicket::imagen_escrita() const
{
    QStringList r;
    const auto pon = [&r](int parte, const std::vector<std::pair<int, LineaDivision>>& lineas) {
        for (const auto& [linea, l] : lineas)
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(parte)
                     .arg(linea)
                     .arg(l.Articulo, l.Descripcion)
                     .arg(l.Cantidad)
                     .arg(l.Precio.toString())
                     .arg(l.Descuento)
                     .arg(l.Enviada);
    };
    pon(1, lineas_aparcadas());
    for (int p = 2; p <= partes(); ++p)
        pon(p, lineas_parte(p));
    return r;
}

QString rechazo_division_cocina(db::Database& base, int32_t numero)
{
    const CocinaSinMarcas cocina = cocina_sin_marcas(base, numero);
    if (cocina == CocinaSinMarcas::Ninguna)
        return {};
    const bool envio = cocina == CocinaSinMarcas::Envio;
    return QStringLiteral("El ticket %1 no se ha dividido: tiene líneas de las que no consta si %2 (%3 que no se "
                          "terminó de guardar). Pulse Cocina en su mesa, responda qué hacer con ellas y vuelva a "
                          "dividirlo.")
        .arg(numero)
        .arg(envio ? QStringLiteral("llegaron a cocina") : QStringLiteral("llegó a cocina su anulación"),
            envio ? QStringLiteral("un envío") : QStringLiteral("una anulación"));
}

void avisa_division_cocina(const QString& texto)
{
    msgBox(texto, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Dividir Ticket"));
}

QString texto_rechazo_division(const EstadoTicketGuardado& estado)
{
    if (estado.rechazo == RechazoTicket::Cobrado)
        return QStringLiteral("Solo se pueden dividir tickets aplazados.");
    return texto_rechazo_ticket(estado);
}

ServiciosDivision ServiciosDivision::por_defecto()
{
    ServiciosDivision s;
    s.imprime_ticket1 = [](int32_t formato, int32_t numero) {
        return impresion::imprime_ticket_formato(formato, numero, false, false, false, false, false, 1, true, false);
    };
    s.imprime_impresora2 = [](int32_t formato, const std::vector<int32_t>& numeros) {
        guarda_impresora_actual();
        selecciona_impresora2();
        bool impresos = true;
        try {
            for (int32_t n : numeros)
                impresos = impresion::imprime_documento_formato(formato, n, 0, -1, 0, 0) && impresos;
        } catch (...) {
            restaura_impresora();
            throw;
        }
        restaura_impresora();
        return impresos;
    };
    return s;
}

namespace {
    void guarda_impresora_division(const QString& clave, const QString& valor)
    {
        if (settings().get(QStringLiteral("OpcionesTPV"), clave) != valor)
            settings().save(QStringLiteral("OpcionesTPV"), clave, valor);
    }
} // namespace

FinDivision termina_division(
    DivisionTicket& d, const QString& terminal, const ServiciosDivision& servicios, std::vector<int32_t>* numeros)
{
    // Parts 2 on are charged: refused, before anything is asked or written,
    // while the shift this screen serves is closed (another terminal's cash
    // closing), as the ticket screen's own charge refuses them.
    try {
        if (const QString cerrado = servicios.cobrar ? turno_cerrado_cobro() : QString(); !cerrado.isEmpty()) {
            msgBox(cerrado, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Dividir Ticket"));
            return FinDivision::Fallido;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
        return FinDivision::Fallido;
    }
    if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("NoPreguntarFinalizarTickets")) != u"Si"
        && msgBox(QStringLiteral("¿Finalizar el ticket?"), MsgIcon::Question, MsgButtons::YesNo,
               QStringLiteral("Dividir Ticket"))
            != MsgResult::Yes)
        return FinDivision::NoConfirmado;

    std::vector<int32_t> nuevos;
    try {
        // The last finish could not learn whether it was stored: asked
        // first, so that a split stored already is never made twice.
        std::optional<bool> guardada;
        if (d.incierta) {
            guardada = desenlace_guardado_incierto(base_empresa_abierta(), d.incierta->commit,
                QStringLiteral("guardó la división del ticket"), QStringLiteral("Dividir Ticket"));
            if (!guardada)
                return FinDivision::Fallido;
            const DivisionTicket::EscrituraIncierta e = *std::exchange(d.incierta, std::nullopt);
            avisa_guardado_incierto(e.commit, *guardada);
            if (*guardada) {
                // Stored as it was then: its tickets go on to be charged; a
                // move made since is said, never written as a second split.
                nuevos = e.nuevos;
                if (d.imagen_escrita() != e.escrito)
                    msgBox(QStringLiteral("La división se guardó tal como estaba al pulsar Finalizar: lo cambiado "
                                          "después no se ha guardado."),
                        MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Dividir Ticket"));
            }
        }
        if (!guardada || !*guardada)
            nuevos = escribe_division(d, terminal, servicios);
    } catch (const TicketRechazado& e) {
        msgBox(texto_rechazo_division(e.estado));
        return FinDivision::Fallido;
    } catch (const documentos::TicketEnFactura& e) {
        msgBox(documentos::texto_ticket_en_factura(e.ticket, e.facturas, documentos::UsoTicketFacturado::Dividir));
        return FinDivision::Fallido;
    } catch (const EnviosSinMarcasDivision& e) {
        avisa_division_cocina(e.texto);
        return FinDivision::Fallido;
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
        return FinDivision::Fallido;
    }
    if (numeros)
        *numeros = nuevos;
    if (!servicios.cobrar)
        return FinDivision::Hecho;

    // A failure with one ticket is told and the next one is still charged:
    // what was written stays written. A ticket whose charge was not stored
    // is told by its number, however the failure came (the loss of the
    // server told before included): it stays parked on the table.
    bool sin_cobrar = false;
    const auto no_cobrado = [&sin_cobrar](int32_t numero, const std::exception& e) {
        sin_cobrar = true;
        muestra_error_guardado(error_cobro_division(numero, e));
    };
    int32_t formato1 = 0;
    std::optional<ResultadoCobro> ultimo;
    std::vector<int32_t> facturados; // parts that became invoices
    for (size_t i = 0; i < nuevos.size(); ++i) {
        const int32_t numero = nuevos[i];
        // The new tickets are parts 2 on, in order.
        const QString forma = i + 2 < d.FormaPago.size() ? d.FormaPago[i + 2] : QString();
        ultimo.reset();
        SueltaParteDivision suelta { numero, terminal };
        CobroParte cobro;
        try {
            // Charged or invoiced elsewhere since the split was written: no
            // payment is asked for it.
            const QString rechazo
                = rechazo_cobro_parte([&] { exige_parte_por_cobrar(base_empresa_abierta(), numero, terminal); });
            if (!rechazo.isEmpty()) {
                avisa_parte_rechazada(rechazo);
                continue;
            }
            estado().CobroEnCurso = true;
            cobro = total_cobro_parte(numero, d.moneda());
        } catch (const std::exception& e) {
            no_cobrado(numero, e);
            continue;
        }
        try {
            ultimo = servicios.cobra ? servicios.cobra(numero, cobro.total, forma) : std::nullopt;
        } catch (const std::exception& e) {
            no_cobrado(numero, e);
            continue;
        }
        if (!ultimo || !ultimo->Eleccion)
            continue;
        if (formato1 == 0) {
            // The printer the first window chose prints every receipt of
            // the split, as a charge's does: its system printer, or the
            // port for a receipt printer model.
            // A list left as it opened is no choice of the person's:
            // the settings already say where it prints.
            try {
                if (ultimo->CambiaModelo1) {
                    guarda_impresora_division(QStringLiteral("TicketModelo"), ultimo->ImprimirModelo1);
                    guarda_impresora_division(
                        QStringLiteral("ConexionTicket1"), conexion_de_modelo(ultimo->ImprimirModelo1));
                }
            } catch (const std::exception& e) {
                muestra_error(e);
            }
            formato1 = extrae_codigo_texto(ultimo->ImprimirFormato1);
        }
        int32_t factura = 0;
        try {
            const QString rechazo = rechazo_cobro_parte([&] {
                factura = guarda_cobro_division(numero, terminal, *ultimo, cobro.propina,
                    importe_texto_cobro(cobro.total).value_or(Currency()), d.moneda());
            });
            if (!rechazo.isEmpty()) {
                // The payment the window took is not stored: said as the
                // screen's charge says it.
                sin_cobrar = true;
                avisa_parte_rechazada(rechazo);
                continue;
            }
            suelta.cobrada = true;
        } catch (const std::exception& e) {
            no_cobrado(numero, e);
            continue;
        }
        if (factura != 0) {
            // The part is the invoice: no ticket of it is printed.
            facturados.push_back(numero);
            msgBox(texto_venta_facturada(factura));
            continue;
        }
        // A receipt that did not go out is said, as at the till.
        try {
            olvida_fallo_impresora();
            if (ultimo->ImprimirTicket1 && servicios.imprime_ticket1 && !servicios.imprime_ticket1(formato1, numero))
                msgBox(texto_no_impreso(1), MsgIcon::Exclamation);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    try {
        if (ultimo && ultimo->ImprimirTicket2 && !nuevos.empty()) {
            if (ultimo->CambiaModelo2) {
                guarda_impresora_division(QStringLiteral("Impresora2Modelo"), ultimo->ImprimirModelo2);
                guarda_impresora_division(
                    QStringLiteral("ConexionTicket2"), conexion_de_modelo(ultimo->ImprimirModelo2));
            }
            const int32_t formato2 = extrae_codigo_texto(ultimo->ImprimirFormato2);
            std::vector<int32_t> tickets = nuevos;
            std::erase_if(tickets, [&](int32_t n) { return std::find(facturados.begin(), facturados.end(), n) != facturados.end(); });
            olvida_fallo_impresora();
            if (servicios.imprime_impresora2 && !tickets.empty() && !servicios.imprime_impresora2(formato2, tickets))
                msgBox(texto_no_impreso(2), MsgIcon::Exclamation);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    estado().CobroEnCurso = false;
    return sin_cobrar ? FinDivision::SinCobrar : FinDivision::Hecho;
}

} // namespace vq::pos
