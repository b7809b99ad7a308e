#include "treasury/bic.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"

namespace vq::tesoreria {

DescripcionFicha LogicaBic::descripcion_bic()
{
    DescripcionFicha d;
    d.formulario = QStringLiteral("frmBic");
    d.titulo = QStringLiteral("Bic");
    d.tabla = QStringLiteral("BIC");
    d.clave_numerica = false;
    d.ancho_codigo = 4;
    d.rellena_lista = false;
    const QString entidad = QStringLiteral("Codigos BIC ");
    d.textos = DescripcionFicha::palabras_femeninas(d.tabla, entidad, QStringLiteral("NRBE"));
    d.pregunta_guardar = QStringLiteral("La ") + entidad
        + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    CampoFicha codigo { QStringLiteral("NRBE"), QStringLiteral("NRBE:"), TipoCampo::Codigo, 4, true,
        FiltroTecla::Numerico };
    CampoFicha bic { QStringLiteral("Bic"), QStringLiteral("BIC:"), TipoCampo::Texto, 11, true };
    // The column takes no empty name: asked for as a required field.
    CampoFicha nombre { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true };
    d.campos = { codigo, bic, nombre };
    d.campo_nombre = Bic;
    d.campos_lista = { Nombre };
    d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2000 } };
    d.derecho_añadir = QStringLiteral("C52");
    d.derecho_cambiar = QStringLiteral("C53");
    d.derecho_eliminar = QStringLiteral("C54");
    return d;
}

LogicaBic::LogicaBic(QObject* parent)
    : FichaRegistro(descripcion_bic(), parent)
{
}

bool LogicaBic::lee_filas_lista(QVector<FilaLista>& filas)
{
    auto rs
        = estado().BaseDatosEmpresa->openCursor(QStringLiteral("SELECT [NRBE], [Nombre] FROM [BIC] ORDER BY [NRBE]"));
    while (!rs->eof()) {
        filas.push_back({ formatea_valor(rs->value(0)), formatea_valor(rs->value(1)), {} });
        rs->moveNext();
    }
    return true;
}

void LogicaBic::completa_fila_lista(FilaLista& fila) const
{
    fila.nombre = texto(Nombre);
    fila.resto.clear();
}

} // namespace vq::tesoreria
