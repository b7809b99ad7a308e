#include "masterfiles/detalles.h"

#include "masterfiles/fichamaestra.h"

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_detalles()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmDetalles");
        d.titulo = QStringLiteral("Detalles");
        d.tabla = QStringLiteral("Detalles");
        d.ancho_codigo = 4;
        d.textos
            = palabras_masculinas(QStringLiteral("Detalles"), QStringLiteral("detalle "), QStringLiteral("Codigo"));
        d.pregunta_guardar = QStringLiteral("El detalle actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 4, true, FiltroTecla::Numerico },
            { QStringLiteral("Detalle"), QStringLiteral("Detalle:"), TipoCampo::Texto, 25, true },
        };
        // The code column is practically hidden: 8 twips, not 800.
        d.columnas = { { QStringLiteral("Cod."), 8 }, { QStringLiteral("Detalle"), 4100 } };
        ficha_maestra_con_duplicado(d, 4);
        // No box is the last field: Enter always moves on.
        d.teclas_completas = false;
        return d;
    }
} // namespace

LogicaDetalles::LogicaDetalles(QObject* parent)
    : FichaRegistro(descripcion_detalles(), parent)
{
}

} // namespace vq::maestros
