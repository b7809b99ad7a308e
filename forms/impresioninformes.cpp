/*
 * Keeps the installed printing routines and passes each print request to its own one. The routines
 * sit in one struct held by the context, so installing, asking and printing all work on the same
 * slots. A print call with an empty slot shows a notice and returns; otherwise it hands the widget
 * and its settings to the routine.
 */
#include "forms/impresioninformes.h"

#include "platform/context.h"
#include "platform/windowservices.h"

#include <utility>

namespace vq {

namespace {
    // The slots are independent: installing rejillas serves PrinterFlex but leaves imprime_rejilla
    // without a routine, as that one uses rejilla_simple. Each starts empty, which the hay_
    // functions report as false.
    struct ImpresionInformes {
        ImpresoraListas listas;
        ImpresoraRejillas rejillas;
        ImpresoraRejillaSimple rejilla_simple;
    };
    ImpresionInformes& impresion_informes() { return context().part<ImpresionInformes>(); }

    void avisa_sin_impresion_informes()
    {
        msgBox(QStringLiteral("La impresión de listados no está disponible en esta instalación."),
            MsgIcon::Exclamation);
    }
}

void instala_impresion_listas(ImpresoraListas impresora) { impresion_informes().listas = std::move(impresora); }
void instala_impresion_rejillas(ImpresoraRejillas impresora) { impresion_informes().rejillas = std::move(impresora); }
bool hay_impresion_listas() { return static_cast<bool>(impresion_informes().listas); }
bool hay_impresion_rejillas() { return static_cast<bool>(impresion_informes().rejillas); }

void imprime_lista(QTreeWidget& lista, const QString& titulo, bool solo_seleccionadas, const QString& subtitulo1,
    const QString& subtitulo2, const QString& cierre1, const QString& cierre2, bool fin_documento, bool con_cabecera,
    bool con_datos_empresa)
{
    const auto& impresora = impresion_informes().listas;
    if (!impresora) {
        avisa_sin_impresion_informes();
        return;
    }
    // The request is filled by position, so the arguments must follow the field order of
    // PeticionLista; two swapped strings or flags would still compile.
    impresora(lista,
        PeticionLista { titulo, solo_seleccionadas, subtitulo1, subtitulo2, cierre1, cierre2, fin_documento,
            con_cabecera, con_datos_empresa });
}

void instala_impresion_rejilla_simple(ImpresoraRejillaSimple impresora)
{
    impresion_informes().rejilla_simple = std::move(impresora);
}
bool hay_impresion_rejilla_simple() { return static_cast<bool>(impresion_informes().rejilla_simple); }

void imprime_rejilla(QTableWidget& rejilla, const QString& titulo, const QString& linea1, const QString& linea2,
    const QString& cierre1, const QString& cierre2, bool fin_documento, bool con_cabecera)
{
    const auto& impresora = impresion_informes().rejilla_simple;
    if (!impresora) {
        avisa_sin_impresion_informes();
        return;
    }
    impresora(rejilla, PeticionRejilla { titulo, linea1, linea2, cierre1, cierre2, fin_documento, con_cabecera });
}

void PrinterFlex::ImprimirFlexGrid(QTableWidget& rejilla)
{
    const auto& impresora = impresion_informes().rejillas;
    if (!impresora) {
        avisa_sin_impresion_informes();
        return;
    }
    // The object passes itself as its AjustesPrinterFlex base, so the routine reads the properties
    // as the caller left them and cannot change them through that const reference.
    impresora(rejilla, *this);
}

} // namespace vq
