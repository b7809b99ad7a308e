/*
 * Fills a grid line from a typed family or article code and works out the composition amounts; a
 * false result tells the caller that no record was loaded.
 */
#include "masterfiles/subtablasarticulo.h"

#include "core/consultas.h"
#include "platform/windowservices.h"

namespace vq::maestros {

bool carga_familia_en_linea(LineaFamilia& linea, const QString& codigo)
{
    // An empty code clears the line without a beep, unlike an unknown one.
    if (codigo.trimmed().isEmpty()) {
        linea = LineaFamilia {};
        return false;
    }
    bool ok = false;
    // Only the first four characters count: "12345" is looked up as family 1234.
    const int32_t familia = codigo.trimmed().left(4).toInt(&ok);
    if (!ok || !existe_registro(QStringLiteral("Familias"), familia)) {
        // An unknown family leaves an empty line, which is not stored.
        linea = LineaFamilia {};
        services().beep();
        return false;
    }
    linea.familia = familia;
    linea.nombre = dime_campo_tabla(QStringLiteral("Familias"), familia, QStringLiteral("Nombre"), false, false);
    linea.vacia = false;
    return true;
}

bool carga_componente_en_linea(LineaComponente& linea, const QString& codigo)
{
    // Here an empty code leaves the line untouched.
    if (codigo.isEmpty())
        return false;
    linea.referencia = codigo;
    if (!existe_registro(QStringLiteral("Articulos"), codigo)) {
        services().beep();
        return false;
    }
    const QString tabla = QStringLiteral("Articulos");
    linea.descripcion = dime_campo_tabla(tabla, codigo, QStringLiteral("Descripcion"), false, false);
    // A quantity already typed survives a change of article.
    if (linea.cantidad == 0)
        linea.cantidad = 1;
    linea.precio = lee_importe(dime_campo_tabla_formateado(tabla, codigo, QStringLiteral("PVP 1"), false, false));
    return true;
}

Currency importe_componente(const LineaComponente& linea)
{
    // The quantity becomes Currency before multiplying: 2.5 at 3.20 gives 8.00.
    return Currency::fromDouble(linea.cantidad) * linea.precio;
}

TotalesComposicion calcula_totales_composicion(const std::vector<LineaComponente>& lineas)
{
    TotalesComposicion t;
    for (const LineaComponente& l : lineas) {
        t.cantidades += Currency::fromDouble(l.cantidad);
        t.importes += importe_componente(l);
    }
    return t;
}

} // namespace vq::maestros
