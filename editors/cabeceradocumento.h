#pragma once
// The header fields of a document editor: which keys each field takes, and
// what leaving a field checks, looks up and fills in: the document number,
// the dates, the party (its name, the party data copied into the header, its
// note and credit-risk warning, its price level, discount category and tax
// regime for the lines, its agent and payment method), the agent with his
// commission, the payment method, the postal code's province, the
// percentages and amounts.
//
// Window-less: the window hands in the field's text and gets back the text
// the field keeps, its name label, the other fields and combos to fill, the
// notices to show and what to recompute. Reading only; keys travel as bound
// values. A code with no row gets the name kNoExiste; offering to add it is
// the window's (valida_codigo_tabla of forms/ does both). A database failure
// reaches the caller as VqError.

#include "editors/articulolinea.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vq::editores {

// The header slots this logic knows by number.
namespace slot_cabecera {
    constexpr int Numero = 0;
    constexpr int Fecha = 1;
    constexpr int Cliente = 4;
    constexpr int Observaciones = 5;
    constexpr int Representante = 6;
    constexpr int Comision = 7;
    constexpr int FormaPago = 8;
    constexpr int FechaCaducidad = 9;
    constexpr int RazonSocial = 11; // 11 to 17: the party data copied into the header
    constexpr int Domicilio = 12;
    constexpr int CodigoPostal = 13;
    constexpr int Poblacion = 14;
    constexpr int Provincia = 15;
    constexpr int Pais = 16;
    constexpr int Telefono = 17;
    constexpr int DescuentoPP = 20;
    constexpr int Gastos = 21;
    constexpr int Portes = 22;
} // namespace slot_cabecera

// The items of the two combos, in order.
inline const QString kAplicarTotal = QStringLiteral("Total");
inline const QString kAplicarBase = QStringLiteral("Base Imponible");
inline const QString kPortesDebidos = QStringLiteral("Debidos");
inline const QString kPortesPagados = QStringLiteral("Pagados");
inline const QString kFechaIncorrecta = QStringLiteral("Fecha incorrecta.");

// The key typed into a header field, or 0 to drop it: digits and control keys
// in the number and the three codes; digits, control keys, "-" and one comma
// ("." becomes ",") in the commission and the prompt-payment discount; the two
// amounts as an amount box of the document's currency takes them
// (filtra_tecla_importe: under a currency without decimals the point stays
// the thousands mark); any key elsewhere. texto: the field's text before the
// key.
int filtra_tecla_cabecera(int slot, int tecla, const QString& texto, int moneda = 2);

struct ContextoCabecera {
    QString titulo_ventana; // the editor's caption: title of "Fecha incorrecta."
    QString tabla_cabecera; // the kind's header table, where a typed number is sought
    QString tabla_parte = QStringLiteral("Clientes"); // the party's table
    QString titulo_parte = QStringLiteral("Cliente"); // its word in the notices' title
    int moneda = 2; // the document's currency: 1 with the peseta decimals, any other the euro ones
    QString texto_al_entrar; // the field's text when it took the focus: what a refused text gives way to
};

// What leaving a header field asks of the window and of the editor.
struct SalidaCampo {
    enum Recalculo {
        Nada,
        Vencimientos, // the receipt schedule, while the document is new or modified
        Comision, // the commission amount
        Totales, // the totals, the commission and the receipt schedule
    };

    QString texto; // the text the field keeps
    std::optional<QString> nombre; // its name label (party, agent, payment method)
    QList<std::pair<int, QString>> campos; // other header slots and their new texts, in order
    std::optional<QString> aplicar_comision; // the text the commission-base combo takes
    std::optional<QString> tipo_portes; // kPortesDebidos or kPortesPagados
    std::optional<QString> nombre_representante; // the agent's name label
    std::optional<QString> nombre_forma_pago; // the payment method's name label
    std::optional<ClienteLineas> cliente; // the party's values for the lines entered from now on
    QList<Aviso> avisos; // in order
    bool vuelve_foco = false; // the field takes the focus back (a date that is no date)
    bool muestra_documento = false; // the number of a stored document: show it
    Recalculo recalculo = Nada;

    // The value read: the date of a date field (null when empty or wrong),
    // the number of the percentage and amount fields.
    QDate fecha;
    double numero = 0;
};

// Leaving the header field of that slot with that text. The window shows the
// notices, puts texto into the field, the name into its label, each of campos
// into its slot (each raising that field's change handler), the combo texts,
// hands cliente to the editor, gives the focus back when asked, shows the
// stored document when asked, and has the editor recompute what recalculo
// names. A party's fill always names Totales, whatever the flags.
SalidaCampo sale_campo_cabecera(int slot, const QString& texto, const ContextoCabecera& contexto);

} // namespace vq::editores
