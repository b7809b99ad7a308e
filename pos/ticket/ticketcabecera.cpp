// The ticket's header values set on the screen: the ticket number box, the
// ticket discount and the tip (each as a percentage and as an amount kept in
// step), the on-account box, the diners, the notes and the table's alias for
// this service.

#include "pos/ticket/ticketpantalla.h"

#include "core/errores.h"
#include "core/consultas.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QVariant>
#include <cmath>

namespace vq::pos {

namespace {

// A total label or a box read as money ("" and non-numbers: 0).
Currency importe_cabecera(const QString& texto)
{
    return Currency::fromDouble(TicketPantalla::valor_texto(texto));
}

} // namespace

void TicketPantalla::bdCampo_Change(int indice)
{
    if (!TicketModificado && !TicketNuevo)
        marca_ticket_modificado();
    if (indice == 0)
        PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
}

void TicketPantalla::pon_bdCampo(int indice, const QString& texto)
{
    bdCampo[size_t(indice)] = texto;
    bdCampo_Change(indice);
}

int TicketPantalla::tipo_importe_cabecera() const
{
    // Currency 2 has the decimals of kind 2.
    return moneda_ticket() == 2 ? tipo_valor::Euros : tipo_valor::Pesetas;
}

void TicketPantalla::bdCampo_LostFocus(int indice)
{
    // A discount or tip typed over a kept payment gives the box back the
    // figure the payment was taken with.
    if (indice >= 20 && indice <= 23 && Estado == EstadoTicket::Cobrando
        && valor_texto(bdCampo[size_t(indice)]) != valor_texto(CifrasCabeceraCalculadas[size_t(indice - 20)])) {
        pon_bdCampo(indice, CifrasCabeceraCalculadas[size_t(indice - 20)]);
        refusa_cambio_de_importe();
        return;
    }
    try {
        switch (indice) {
        case 0: {
            // The ticket a payment kept on screen was taken for stays, under
            // its own number, whatever was typed and before the file is
            // asked (which may not answer).
            if (Estado == EstadoTicket::Cobrando) {
                if (bdCampo[0].trimmed() != NumeroCobroPendiente.trimmed() && pago_retenido_en_pantalla())
                    pon_bdCampo(0, NumeroCobroPendiente);
                return;
            }
            bool ok = false;
            const int32_t numero = bdCampo[0].trimmed().toInt(&ok);
            if (!ok || !existe_registro(QStringLiteral("Cabecera ") + NombreDocumento, numero))
                return;
            // The ticket typed takes the screen as a move gives it: what the
            // screen holds is stored first (the lines rung on a new ticket
            // parked under a number of its own, what was changed on a stored
            // ticket on that ticket, whose number the box shows again); a
            // save that fails or is refused keeps the screen as it was.
            if (!TicketNuevo && NumeroHuella != 0) {
                bdCampo[0] = formatea_valor(QVariant(qlonglong(NumeroHuella)), tipo_valor::Codigo);
                PanelTicket[1] = QStringLiteral("Tickets: ") + bdCampo[0];
            }
            if (!guarda_antes_de_otro())
                return;
            TicketNuevo = false;
            carga_ticket_numero(numero);
            break;
        }
        case 20:
        case 21:
        case 22:
        case 23: {
            // What the box shows is taken, in the form the box writes it;
            // a text refused gives back the figures of before its edit.
            std::array<QString, 4> antes = CifrasCabeceraCalculadas;
            QString tecleado = bdCampo[size_t(indice)];
            if (editando_cabecera(indice)) {
                antes = EdicionCabeceraEnCurso->alEntrar;
                tecleado = EdicionCabeceraEnCurso->tecleado;
                EdicionCabeceraEnCurso.reset();
            }
            const auto deja_como_estaba = [&] {
                for (int i = 0; i < 4; ++i)
                    pon_bdCampo(20 + i, antes[size_t(i)]);
                calcula_totales();
            };
            QString regla;
            const std::optional<QString> cifra = cifra_de_casilla(true, indice, tecleado, regla);
            if (!cifra) {
                deja_como_estaba();
                dice_cifra_rechazada(tecleado, regla);
                break;
            }
            if (!toma_cifra_cabecera(indice, *cifra, regla)) {
                deja_como_estaba();
                dice_cifra_rechazada(tecleado, regla);
            }
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

bool TicketPantalla::toma_cifra_cabecera(int indice, const QString& cifra, QString& regla)
{
    std::array<QString, 4> antes;
    for (int i = 0; i < 4; ++i)
        antes[size_t(i)] = bdCampo[size_t(20 + i)];
    const auto deshaz = [&] {
        for (int i = 0; i < 4; ++i)
            bdCampo[size_t(20 + i)] = antes[size_t(i)];
    };
    try {
        pon_bdCampo(indice, cifra);
        if (indice == 21 || indice == 23) {
            // The amount gives its percentage of the base it is taken from.
            Currency base;
            bool conBase = true;
            if (indice == 21) {
                base = importe_cabecera(etiImportes[1]) - importe_cabecera(etiImportes[2]);
            } else {
                conBase = vb::isNumeric(QVariant(etiImportes[5])) && vb::isNumeric(QVariant(etiImportes[6]));
                base = importe_cabecera(etiImportes[5]) + importe_cabecera(etiImportes[6])
                    + importe_cabecera(etiImportes[7]);
            }
            if (conBase && base != Currency()) {
                const Currency porcentaje = importe_cabecera(cifra) * int64_t(100) / base;
                pon_bdCampo(indice - 1, formatea_valor(QVariant::fromValue(porcentaje), tipo_valor::Descuento));
            }
        }
        // A percentage is a part of the ticket, never less than none nor
        // more than all of it (its box holds "100,00" at most).
        const double porcentaje = valor_texto(bdCampo[size_t(indice == 21 || indice == 23 ? indice - 1 : indice)]);
        if (porcentaje < 0 || porcentaje > 100) {
            regla = indice <= 21 ? QStringLiteral("el descuento del ticket va de 0 a 100 %")
                                 : QStringLiteral("la propina del ticket va de 0 a 100 %");
            deshaz();
            return false;
        }
        if (!cifras_caben_sin_decir()) {
            deshaz();
            return false;
        }
    } catch (const std::exception& e) {
        const auto* v = dynamic_cast<const VqError*>(&e);
        if (!v || v->numero() != err::Overflow)
            throw;
        // An amount whose percentage passes what the ticket holds.
        deshaz();
        return false;
    }
    calcula_totales();
    return true;
}

void TicketPantalla::bdCampo_Edit(int indice, const QString& texto)
{
    if (indice < 20 || indice > 23) {
        bdCampo[size_t(indice)] = texto;
        bdCampo_Change(indice);
        return;
    }
    if (!editando_cabecera(indice)) {
        EdicionCabecera e;
        e.indice = indice;
        e.ticket = bdCampo[0];
        for (int i = 0; i < 4; ++i)
            e.alEntrar[size_t(i)] = bdCampo[size_t(20 + i)];
        EdicionCabeceraEnCurso = e;
    }
    EdicionCabeceraEnCurso->tecleado = texto;
    // A stored ticket that takes no change keeps its figures (the refusal
    // shows it again as stored).
    if (!toma_ticket_para_cambio()) {
        EdicionCabeceraEnCurso.reset();
        return;
    }
    bdCampo_Change(indice);
    try {
        // Taken as the box shows it: every command from here (Aplazar, a
        // charge, another ticket) finds the totals of this figure.
        QString regla;
        if (const std::optional<QString> cifra = cifra_de_casilla(true, indice, texto, regla))
            toma_cifra_cabecera(indice, *cifra, regla);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QChar TicketPantalla::caracter_cabecera(int indice, QChar tecleado) const
{
    if (tecleado != u'.' || indice < 20 || indice > 23)
        return tecleado;
    const bool importe = indice == 21 || indice == 23;
    return importe && decimales_importe(tipo_importe_cabecera()) == 0 ? tecleado : QChar(u',');
}

void TicketPantalla::bdCampo_Click(int indice)
{
    IndiceCampoSeleccionado = int16_t(indice);
    btnDestacado_Click();
}

void TicketPantalla::btnDestacado_Click()
{
    const int i = IndiceCampoSeleccionado;
    if (i == 99) {
        msgBox(QStringLiteral("Debe seleccionar casilla escribible"));
        return;
    }
    if (i < 20 || i > 23 || !dialogos || refusa_cambio_de_importe() || !toma_ticket_para_cambio())
        return;
    const std::optional<QString> r = dialogos->pide_numero(i, bdCampo[size_t(i)]);
    if (!r)
        return;
    pon_bdCampo(i, *r);
    bdCampo_LostFocus(i);
}

void TicketPantalla::chkCuenta_Click()
{
    // The payment kept on the screen was taken with the box as it was.
    if (Estado == EstadoTicket::Cobrando) {
        chkCuenta = !chkCuenta;
        refusa_cambio_de_importe();
        return;
    }
    marca_ticket_modificado();
}

void TicketPantalla::btnPersonas_Click()
{
    // The diners are stored as a whole number of 32 bits: a count past it
    // could never be saved.
    const double personas = valor_texto(etiNumero);
    if (!etiNumero.isEmpty() && std::fabs(personas) > 2147483647.0) {
        dice_cifra_rechazada(etiNumero);
        etiNumero.clear();
        return;
    }
    if (!etiNumero.isEmpty() && personas < 0) {
        dice_cifra_rechazada(etiNumero, QStringLiteral("las personas de un ticket no pueden ser menos de 0"));
        etiNumero.clear();
        return;
    }
    // The keypad's point gives a fraction no count of diners holds.
    if (!etiNumero.isEmpty() && personas != std::floor(personas)) {
        dice_cifra_rechazada(etiNumero, QStringLiteral("las personas de un ticket se cuentan sin decimales"));
        etiNumero.clear();
        return;
    }
    if (!etiNumero.isEmpty() && toma_ticket_para_cambio()) {
        const QString texto
            = QStringLiteral("Personas: ") + formatea_valor(QVariant(qlonglong(std::llround(personas))));
        PanelTicket[5] = texto;
        etiImportes[20] = texto;
    }
    etiNumero.clear();
}

void TicketPantalla::etiImportes_Click(int indice)
{
    if (indice != 20)
        return;
    const std::optional<QString> alias = dialogos ? dialogos->pide_texto(QString(), false) : std::nullopt;
    // A cancelled keyboard leaves the alias as it was; accepting an empty
    // text gives the table its own name back.
    const QString codigo = QString::number(extrae_codigo_texto(comMesa));
    try {
        if (alias)
            guarda_alias_mesa(codigo, *alias);
    } catch (const std::exception& e) {
        // The alias was not stored: told even after a loss told already.
        muestra_error_guardado(e);
        return;
    }
    try {
        etiImportes[20] = dime_nombre_mesa(codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::pos
