#include "editors/cabeceradocumento.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/cifrarechazada.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/utilidades.h"
#include "core/validaciones.h"
#include "documents/camposcalculados.h"
#include "documents/clientefactura.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QVariantMap>

namespace vq::editores {

namespace slotc = slot_cabecera;

int filtra_tecla_cabecera(int slot, int tecla, const QString& texto, int moneda)
{
    switch (slot) {
    case slotc::Numero:
    case slotc::Cliente:
    case slotc::Representante:
    case slotc::FormaPago:
        return filtra_tecla_numerica(tecla);
    case slotc::Comision:
    case slotc::DescuentoPP:
        return filtra_tecla_decimal(tecla, true, texto);
    case slotc::Gastos:
    case slotc::Portes:
        return filtra_tecla_importe(tecla, true, texto, moneda == 1 ? 1 : 2);
    default:
        return tecla;
    }
}

namespace {

    // The row of a master table with that code; a missing column reads as Null.
    std::optional<QVariantMap> fila_maestro_cabecera(const QString& tabla, int32_t codigo)
    {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(tabla), { codigo });
        if (c->eof())
            return std::nullopt;
        QVariantMap fila;
        for (int i = 0; i < c->fieldCount(); ++i)
            fila.insert(c->fieldName(i), c->value(i));
        return fila;
    }

    // A column as the header shows it (formatea_valor without a kind: Null
    // and a missing column give "").
    QString texto_columna_cabecera(const QVariantMap& fila, const char* columna)
    {
        return formatea_valor(fila.value(QString::fromUtf8(columna)));
    }

    // The percentage as the field shows it: with the discount decimals.
    QString texto_porcentaje_cabecera(double valor) { return formatea_valor(QVariant(valor), tipo_valor::Descuento); }

    // The code a code field holds: "" is 0.
    int32_t codigo_campo_cabecera(const QString& texto) { return texto_a_long(texto); }

    void rellena_representante_cabecera(SalidaCampo& r, const QString& codigo)
    {
        const std::optional<QVariantMap> agente
            = fila_maestro_cabecera(QStringLiteral("Representantes"), codigo_campo_cabecera(codigo));
        r.campos.append({ slotc::Comision,
            texto_porcentaje_cabecera(agente ? documentos::numero_de(agente->value(QStringLiteral("Comision"))) : 0) });
        r.aplicar_comision = agente ? texto_columna_cabecera(*agente, "Aplicar Comision") : QString();
    }

    // The name label of a code field: the name column of its row, kNoExiste
    // for a code with no row, "" for an empty field.
    QString nombre_codigo_cabecera(const QString& tabla, const QString& codigo, const char* columna = "Nombre")
    {
        if (codigo.isEmpty())
            return {};
        const std::optional<QVariantMap> f = fila_maestro_cabecera(tabla, codigo_campo_cabecera(codigo));
        return f ? texto_columna_cabecera(*f, columna) : kNoExiste;
    }

    // The party's balance above his credit limit (strictly; no limit is 0).
    void aviso_riesgo_cabecera(
        SalidaCampo& r, const QVariantMap& f, int32_t codigo, const QString& titulo, const ContextoCabecera& ctx)
    {
        const Currency saldo = Currency::fromDouble(
            texto_a_single(documentos::dime_campo_calculado(ctx.tabla_parte, codigo, QStringLiteral("Saldo Actual"))));
        const Currency riesgo = documentos::importe_de(f.value(QStringLiteral("Riesgo")));
        if (saldo <= riesgo)
            return;
        const int moneda = estado().MonedaPrincipal;
        // "cliente" or "proveedor": the party's own word.
        const QString parte = ctx.titulo_parte.toLower();
        r.avisos.append({ QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del ") + parte + QStringLiteral(": ")
                + formatea_valor(QVariant::fromValue(riesgo), moneda) + QStringLiteral("\nSaldo actual del ") + parte
                + QStringLiteral(": ") + formatea_valor(QVariant::fromValue(saldo), moneda),
            titulo });
    }

    void sale_cliente_cabecera(SalidaCampo& r, const QString& texto, const ContextoCabecera& ctx)
    {
        const std::optional<QVariantMap> fila
            = texto.isEmpty() ? std::nullopt : fila_maestro_cabecera(ctx.tabla_parte, codigo_campo_cabecera(texto));
        r.nombre = fila ? texto_columna_cabecera(*fila, "Razon Social") : (texto.isEmpty() ? QString() : kNoExiste);
        r.recalculo = SalidaCampo::Totales;

        if (!fila) {
            // No party: its data go, the lines price as for nobody.
            for (int i = slotc::RazonSocial; i <= slotc::Telefono; ++i)
                r.campos.append({ i, QString() });
            r.aplicar_comision = kAplicarTotal;
            r.tipo_portes = kPortesDebidos;
            r.cliente = ClienteLineas {};
            r.campos.append({ slotc::DescuentoPP, formatea_valor(QVariant(0)) });
            r.campos.append({ slotc::Representante, QString() });
            r.nombre_representante = QString();
            r.campos.append({ slotc::Comision, QString() });
            r.campos.append({ slotc::FormaPago, QString() });
            r.nombre_forma_pago = QString();
            return;
        }
        const QVariantMap& f = *fila;

        const QString titulo = ctx.titulo_parte + u' ' + texto + QStringLiteral(". ") + *r.nombre;
        const QString aviso = texto_columna_cabecera(f, "Aviso");
        if (!aviso.isEmpty())
            r.avisos.append({ QStringLiteral("AVISO: ") + aviso, titulo });
        if (estado().AvisarRiesgo) {
            try {
                aviso_riesgo_cabecera(r, f, codigo_campo_cabecera(texto), titulo, ctx);
            } catch (const std::exception&) {
                // With errors trapped the warning is passed over and the
                // party's data are filled all the same.
                if (!estado().CapturaErrores)
                    throw;
            }
        }

        // The party's data as every document of that party carries them.
        const documentos::DatosClienteCabecera d = documentos::datos_cliente_de_fila(f);
        r.campos.append({ slotc::RazonSocial, d.razon_social });
        r.campos.append({ slotc::Domicilio, d.domicilio });
        r.campos.append({ slotc::CodigoPostal, d.codigo_postal });
        r.campos.append({ slotc::Poblacion, d.poblacion });
        r.campos.append({ slotc::Provincia, d.provincia });
        r.campos.append({ slotc::Pais, d.pais });
        r.campos.append({ slotc::Telefono, d.telefono });
        r.tipo_portes = d.portes_pagados ? kPortesPagados : kPortesDebidos;

        ClienteLineas c;
        c.tabla_descuento = documentos::entero_de(f.value(QStringLiteral("Tabla Descuento")));
        c.impuestos = texto_columna_cabecera(f, "Impuestos");
        if (c.impuestos.isEmpty())
            c.impuestos = QStringLiteral("I");
        c.tarifa = documentos::entero_de(f.value(QStringLiteral("Tarifa")));
        if (c.tarifa == 0)
            c.tarifa = 1;
        r.cliente = c;
        r.campos.append({ slotc::DescuentoPP,
            texto_porcentaje_cabecera(documentos::numero_de(f.value(QStringLiteral("Descuento PP")))) });

        // The agent: a party without one leaves the commission as it was.
        const QString agente = texto_columna_cabecera(f, "Representante");
        r.campos.append({ slotc::Representante, agente });
        r.nombre_representante
            = nombre_codigo_cabecera(QStringLiteral("Representantes"), agente.isEmpty() ? QStringLiteral("0") : agente);
        if (!agente.isEmpty())
            rellena_representante_cabecera(r, agente);

        const QString forma = d.forma_pago;
        r.campos.append({ slotc::FormaPago, forma });
        r.nombre_forma_pago
            = nombre_codigo_cabecera(QStringLiteral("Formas de Pago"), forma.isEmpty() ? QStringLiteral("0") : forma);
    }

    // A date as typed: "ddmmyyyy" gets its dashes; a date is written back
    // "dd-mm-yyyy"; a text that is still no date is refused.
    void sale_fecha_cabecera(SalidaCampo& r, const QString& texto, const ContextoCabecera& ctx)
    {
        QString t = texto;
        if (!vb::isDate(t) && t.size() > 5)
            t = t.left(2) + u'-' + t.mid(2, 2) + u'-' + t.mid(4);
        if (!vb::isDate(t)) {
            if (!texto.isEmpty()) {
                r.avisos.append({ kFechaIncorrecta, ctx.titulo_ventana });
                r.vuelve_foco = true;
            }
            return;
        }
        r.fecha = vb::cdate(t).date();
        if (!texto.isEmpty())
            r.texto = formatea_valor(QVariant(r.fecha));
    }

    // A percentage or an amount (of currency moneda): the figure the field
    // shows, rewritten with the kind's decimals. A text that is no figure, or
    // a fraction of a currency without decimals, is refused in words and the
    // field goes back to what it held when it took the focus.
    void sale_numero_cabecera(
        SalidaCampo& r, const QString& texto, int tipo, const ContextoCabecera& ctx, std::optional<int> moneda = {})
    {
        if (texto.isEmpty())
            return;
        const std::optional<Currency> cifra = moneda ? lee_importe_tecleado(texto, *moneda) : lee_importe(texto);
        if (!cifra) {
            const QString rechazo = moneda ? texto_importe_rechazado(texto, *moneda)
                                           : texto_cifra_rechazada(texto, CifraRechazada::NoNumerica);
            r.texto = ctx.texto_al_entrar;
            r.avisos.append({ rechazo + QStringLiteral(" La casilla vuelve a «%1».").arg(ctx.texto_al_entrar),
                ctx.titulo_ventana });
            r.vuelve_foco = true;
            if (const std::optional<Currency> antes = lee_importe(ctx.texto_al_entrar))
                r.numero = antes->toDouble();
            return;
        }
        r.numero = cifra->toDouble();
        r.texto = formatea_valor(QVariant(r.numero), tipo);
    }

} // namespace

SalidaCampo sale_campo_cabecera(int slot, const QString& texto, const ContextoCabecera& contexto)
{
    SalidaCampo r;
    r.texto = texto;
    switch (slot) {
    case slotc::Numero:
        r.muestra_documento = !texto.isEmpty() && existe_registro(contexto.tabla_cabecera, texto);
        break;
    case slotc::Fecha:
        sale_fecha_cabecera(r, texto, contexto);
        r.recalculo = SalidaCampo::Vencimientos;
        break;
    case slotc::FechaCaducidad:
        sale_fecha_cabecera(r, texto, contexto);
        break;
    case slotc::Cliente:
        sale_cliente_cabecera(r, texto, contexto);
        break;
    case slotc::Representante:
        r.nombre = nombre_codigo_cabecera(QStringLiteral("Representantes"), texto);
        if (!texto.isEmpty())
            rellena_representante_cabecera(r, texto);
        break;
    case slotc::Comision:
        sale_numero_cabecera(r, texto, tipo_valor::Descuento, contexto);
        r.recalculo = SalidaCampo::Comision;
        break;
    case slotc::FormaPago:
        r.nombre = nombre_codigo_cabecera(QStringLiteral("Formas de Pago"), texto);
        r.recalculo = SalidaCampo::Vencimientos;
        break;
    case slotc::CodigoPostal:
        if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia")) == u"Si") {
            QString provincia;
            asigna_provincia_cp(texto, provincia);
            if (!provincia.isEmpty())
                r.campos.append({ slotc::Provincia, provincia });
        }
        break;
    case slotc::DescuentoPP:
        sale_numero_cabecera(r, texto, tipo_valor::Descuento, contexto);
        r.recalculo = SalidaCampo::Totales;
        break;
    case slotc::Gastos:
    case slotc::Portes:
        // The amount keeps the decimals of the document's own currency.
        sale_numero_cabecera(r, texto, contexto.moneda == 1 ? tipo_valor::Pesetas : tipo_valor::Euros, contexto,
            contexto.moneda == 1 ? 1 : 2);
        r.recalculo = SalidaCampo::Totales;
        break;
    default:
        break;
    }
    return r;
}

} // namespace vq::editores
