/*
 * Moves stock with UPDATE statements that add a signed quantity to the stored value. The
 * actualiza_ routines turn the operation word into a sign, take the open company database and show
 * failures in the error box. They hand the work to the mueve_ routines, which catch nothing, so a
 * caller with a transaction of its own sees the exception and can roll back.
 */
#include "core/stock.h"

#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "core/errores.h"
#include "core/estado.h"

namespace vq {

namespace {

    // +1 for "mas", -1 for "menos", 0 for any other word.
    int signo(const QString& operacion)
    {
        if (operacion == QLatin1String("mas"))
            return 1;
        if (operacion == QLatin1String("menos"))
            return -1;
        // Zero makes the callers return before they touch a row.
        return 0;
    }

    QString texto_clave(const QVariant& v) { return db::toText(v); }

} // namespace

void actualiza_stock_talla_color(
    const QVariant& articulo, double cantidad, const QString& talla, const QString& color, const QString& operacion)
{
    try {
        db::Database& bd = base_empresa_abierta();
        const int s = signo(operacion);
        if (s == 0)
            return;
        // The sign goes into the quantity here: "menos" with 3 passes -3, and "menos" with -3 adds
        // 3.
        mueve_stock_talla_color(bd, texto_clave(articulo), talla, color, s * cantidad);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void actualiza_stock_compuesto(const QVariant& articulo, double cantidad, const QString& operacion)
{
    try {
        const int s = signo(operacion);
        if (s == 0)
            return;
        mueve_stock_compuesto(base_empresa_abierta(), texto_clave(articulo), s * cantidad);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void mueve_stock_compuesto(db::Database& bd, const QString& art, double cantidad)
{
    auto cab = bd.openRecordset(QStringLiteral("SELECT Compuesto FROM Articulos WHERE Referencia = ?"),
        db::RecordsetType::Snapshot, db::Params { art });
    // An article that is not on file and one that is not compound end alike, with nothing moved
    // and no error.
    if (cab->eof() || !db::toBool(cab->value(0)))
        return;
    cab->close();
    // One statement per component row, in Linea order, all in one
    // transaction: a component that is not on file matches no row.
    db::Transaction t(bd);
    auto lineas = bd.openRecordset(
        QStringLiteral("SELECT Referencia, Cantidad FROM [Articulos Compuestos] WHERE Articulo = ? ORDER BY Linea"),
        db::RecordsetType::Snapshot, db::Params { art });
    while (!lineas->eof()) {
        // A component with 2 per unit moves by -6 when the compound's quantity is -3.
        const double mueve = db::toDouble(lineas->value(1)) * cantidad;
        // Only the component's own Stock changes; a component that is itself compound is not
        // broken down further.
        bd.execute(QStringLiteral("UPDATE Articulos SET Stock = Stock + ? WHERE Referencia = ?"),
            db::Params { QVariant(mueve), db::toText(lineas->value(0)) });
        lineas->moveNext();
    }
    lineas->close();
    t.commit();
}

void actualiza_stock_articulo(const QVariant& articulo, double cantidad, const QString& operacion)
{
    try {
        const int s = signo(operacion);
        if (s == 0)
            return;
        mueve_stock_articulo(base_empresa_abierta(), texto_clave(articulo), s * cantidad);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void mueve_stock_talla_color(
    db::Database& bd, const QString& art, const QString& talla, const QString& color, double cantidad)
{
    // Min(Linea) confines the change to one row when the same size and colour is repeated: with
    // Linea 3 and 7, only 3 moves. When there is no such row, Min gives NULL, the comparison is
    // never true and nothing changes. Article, size and colour are passed twice because the
    // markers are filled by position, first for the outer WHERE and then for the inner one.
    bd.execute(QStringLiteral("UPDATE [Articulos por Tallas] SET Cantidad = Cantidad + ? "
                              "WHERE Articulo = ? AND Talla = ? AND Color = ? AND Linea = "
                              "(SELECT Min(Linea) FROM [Articulos por Tallas] "
                              "WHERE Articulo = ? AND Talla = ? AND Color = ?)"),
        db::Params { QVariant(cantidad), art, talla, color, art, talla, color });
}

void mueve_stock_articulo(db::Database& bd, const QString& articulo, double cantidad)
{
    // A Stock of 5 and a quantity of -2 leave 3. No transaction is opened here, so the statement
    // belongs to whichever one the caller holds on this connection.
    bd.execute(QStringLiteral("UPDATE Articulos SET Stock = Stock + ? WHERE Referencia = ?"),
        db::Params { QVariant(cantidad), articulo });
}

} // namespace vq
