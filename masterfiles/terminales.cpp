/*
 * Supplies the description that turns the shared record form into an editor for terminals, and
 * gives new records a number. The base class works from that description; the two methods below
 * only act on a new record whose code box holds "0".
 */
#include "masterfiles/terminales.h"

#include "core/codigos.h"
#include "core/formato.h"

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_terminales()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmTerminales");
        d.titulo = QStringLiteral("Terminales");
        d.tabla = QStringLiteral("Terminales");
        d.ancho_codigo = 4;
        d.textos = DescripcionFicha::palabras_masculinas(
            QStringLiteral("Terminales"), QStringLiteral("terminal "), QStringLiteral("idTerminales"));
        d.pregunta_guardar = QStringLiteral(
            "El terminal actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // The order must follow the Caja enum of the class: position 0 is Codigo, position 1 is
        // Descripcion.
        d.campos = {
            { QStringLiteral("idTerminales"), QStringLiteral("Codigo:"), TipoCampo::Codigo, 4, true,
                FiltroTecla::Numerico },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripcion:"), TipoCampo::Texto, 40, true },
        };
        d.columnas = { { QStringLiteral("ID."), 800 }, { QStringLiteral("Descripcion"), 2000 } };
        d.derecho_añadir = QStringLiteral("C52");
        d.derecho_cambiar = QStringLiteral("C53");
        d.derecho_eliminar = QStringLiteral("C54");
        d.pregunta_corta = true; // Yes only saves: the list is not rebuilt
        d.busca_por_nombre = true;
        return d;
    }
} // namespace

LogicaTerminales::LogicaTerminales(QObject* parent)
    : FichaRegistro(descripcion_terminales(), parent)
{
}

void LogicaTerminales::sale_codigo()
{
    sale_campo(Codigo);
    // Tested after sale_campo, on the text that it leaves in the box. The match is exact, so "00"
    // is not renumbered here.
    if (añadiendo() && texto(Codigo) == u"0")
        pon_texto(Codigo, siguiente_codigo(QStringLiteral("Terminales")));
    emit cambiado();
}

bool LogicaTerminales::comprueba_extras()
{
    // Repeated here for a save that comes without the code box having been left. It only renumbers
    // and never refuses the save.
    if (añadiendo() && texto(Codigo) == u"0")
        pon_texto(Codigo, siguiente_codigo(QStringLiteral("Terminales")));
    return true;
}

} // namespace vq::maestros
