/*
 * Works out the receipts of a document from its payment method, date, party and total, adds them
 * up against that total, and opens or prints one of them. The proposal path reads the payment
 * method's instalments, the first receipt number and the party's payment days and bank data, then
 * turns each instalment into a receipt held in memory. The rounding of the proposal and of the
 * sums goes through one helper, so both follow the company's rules. No state is kept between
 * calls: what a function needs comes in its arguments, the company database or the program's
 * global state.
 */
#include "editors/recibosdocumento.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/plazos.h"
#include "documents/totales.h"
#include "documents/valores.h"
#include "editors/dialogoimpresion.h"
#include "forms/formularios.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <algorithm>

namespace vq::editores {

namespace {

    // The decimals of the main currency, with which the receipts are shown.
    // The decimals of a document's currency; 0: the main one.
    int decimales_moneda(int moneda)
    {
        // A value other than 1 or 2 falls back to the main currency, so 0 and an unexpected code
        // are treated alike. The clamp keeps the result between 0 and 4 whatever the rules say.
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        return std::clamp(reglas.decimales(moneda == 1 || moneda == 2 ? moneda : reglas.moneda_principal), 0, 4);
    }

    // What a receipt takes from its customer.
    struct ClienteRecibos {
        documentos::DiasPago dias;
        QString banco;
        QString domicilio_banco;
        QString entidad;
        QString sucursal;
        QString dc;
        QString cuenta;
        QString iban;
    };

    // Two failures are kept apart: a table that does not exist throws, while a code without a row
    // gives an empty result that the caller accepts. The table name becomes part of the SQL text
    // and only the code is bound as a parameter.
    std::optional<ClienteRecibos> lee_cliente_recibos(const QString& tabla, int32_t codigo)
    {
        db::Database& bd = base_empresa_abierta();
        if (!bd.tableExists(tabla))
            throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla %1").arg(tabla));
        auto c = bd.openCursor(QStringLiteral("SELECT [Dia Pago 1], [Dia Pago 2], [Banco], [Domicilio Banco], "
                                              "[Entidad], [Sucursal], [DC], [Cuenta], [IBAN] FROM [%1] "
                                              "WHERE [Codigo]=?")
                                   .arg(tabla),
            { codigo });
        if (c->eof())
            return std::nullopt;
        ClienteRecibos r;
        // Values are read by position, so the order of the columns in the SELECT must match these
        // indexes.
        r.dias = { documentos::entero_de(c->value(0)), documentos::entero_de(c->value(1)) };
        r.banco = formatea_valor(c->value(2));
        r.domicilio_banco = formatea_valor(c->value(3));
        r.entidad = formatea_valor(c->value(4));
        r.sucursal = formatea_valor(c->value(5));
        r.dc = formatea_valor(c->value(6));
        r.cuenta = formatea_valor(c->value(7));
        r.iban = formatea_valor(c->value(8));
        return r;
    }

} // namespace

std::vector<ReciboPropuesto> calcula_vencimientos(const DatosVencimientos& datos)
{
    std::vector<ReciboPropuesto> recibos;
    if (!datos.forma_pago)
        return recibos;
    const auto tramos = documentos::lee_tramos_forma_pago(*datos.forma_pago);
    if (!tramos || tramos->empty())
        return recibos;
    // Asked for once and then counted up in memory, since the loop stores no receipt: with 120 as
    // the next code, three instalments get 120, 121 and 122.
    const int32_t primero = texto_a_long(siguiente_codigo(datos.tabla_recibos));
    const std::optional<ClienteRecibos> cliente = lee_cliente_recibos(datos.tabla_cliente, datos.cliente);
    const auto plazos = documentos::reparte_plazos(*tramos, datos.fecha,
        cliente ? cliente->dias : documentos::DiasPago {}, datos.total, decimales_moneda(datos.moneda));
    int32_t numero = primero;
    for (const documentos::Plazo& p : plazos) {
        ReciboPropuesto r;
        r.numero = numero++;
        r.vencimiento = p.vencimiento;
        r.importe = p.importe;
        if (cliente) {
            r.estado = estado().EstadoEmpresa;
            r.banco = cliente->banco;
            r.domicilio_banco = cliente->domicilio_banco;
            r.entidad = cliente->entidad;
            r.sucursal = cliente->sucursal;
            r.dc = cliente->dc;
            r.cuenta = cliente->cuenta;
            r.iban = cliente->iban;
        }
        recibos.push_back(std::move(r));
    }
    return recibos;
}

// Each amount is rounded before it is added, so the sum matches the figures listed. With two
// decimals, two receipts of 10.005 add up to 20.02; against a total of 20.01 the pending amount is
// -0.01. It goes negative whenever the receipts exceed the total.
SumasRecibos calcula_total_recibos(const std::vector<Currency>& importes, Currency total, int moneda)
{
    const int decimales = decimales_moneda(moneda);
    SumasRecibos s;
    for (const Currency& i : importes)
        s.suma += i.roundHalfUp(decimales);
    s.pendiente = total.roundHalfUp(decimales) - s.suma;
    return s;
}

SumasRecibos calcula_total_recibos(const std::vector<ReciboPropuesto>& recibos, Currency total)
{
    std::vector<Currency> importes;
    importes.reserve(recibos.size());
    for (const ReciboPropuesto& r : recibos)
        importes.push_back(r.importe);
    // No currency is passed, so the default 0 applies the main currency's decimals.
    return calcula_total_recibos(importes, total);
}

void abre_recibo(const QString& tabla_recibos, const QString& numero, const QString& titulo)
{
    if (numero.isEmpty())
        return;
    if (!hay_formulario(QStringLiteral("frmRecibosPagos"))) {
        msgBox(
            QStringLiteral("El fichero de recibos no está disponible."), MsgIcon::Information, MsgButtons::Ok, titulo);
        return;
    }
    abre_ficha_registro(QStringLiteral("frmRecibosPagos"), numero, tabla_recibos);
}

std::optional<FormatoImpresion> primer_formato_impresion(const QString& tabla)
{
    auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT [Codigo], [Descripcion] FROM "
                                                              "[Formatos Impresion Documentos] WHERE [Fichero]=? "
                                                              "ORDER BY [Codigo]"),
        { tabla });
    if (c->eof())
        return std::nullopt;
    FormatoImpresion f;
    f.codigo = documentos::entero_de(c->value(0));
    f.texto = formatea_valor(c->value(0)) + QStringLiteral(" - ") + formatea_valor(c->value(1));
    return f;
}

// The checks run from the cheapest for the user on: a missing format ends it silently, an unsaved
// new document gets a notice, and only then may the save question appear.
ResultadoImpresionRecibo imprime_vencimiento_seleccionado(const ImpresionRecibo& peticion)
{
    const std::optional<FormatoImpresion> formato = primer_formato_impresion(peticion.tabla_recibos);
    if (!formato)
        return ResultadoImpresionRecibo::SinFormato;
    if (peticion.creando_documento) {
        msgBox(QStringLiteral("No existe ninguna ") + peticion.nombre_singular
                + QStringLiteral(" activa.\nDebe guardar la ") + peticion.nombre_singular
                + QStringLiteral(" que se está creando."),
            MsgIcon::Information, MsgButtons::Ok, peticion.titulo);
        return ResultadoImpresionRecibo::DocumentoNuevo;
    }
    // An unset callback must be tested first, because calling an empty std::function throws;
    // without one, printing goes ahead unasked.
    if (peticion.pregunta_guardar && peticion.pregunta_guardar())
        return ResultadoImpresionRecibo::Cancelado;
    if (!abre_impresion_documentos(
            peticion.tabla_recibos, formato->codigo, formato->texto, peticion.numero, true, peticion.titulo))
        return ResultadoImpresionRecibo::NoDisponible;
    return ResultadoImpresionRecibo::Impreso;
}

} // namespace vq::editores
