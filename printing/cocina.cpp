/*
 * Keeps count of what each ticket line has sent to the kitchen, and keeps a record of each send
 * while its outcome is open. A send is first noted in the database; after a good print the marks
 * are written and the note is cleared in one transaction, and after a failed one the note is taken
 * back by its keys. What could not be written is held in a ComandasImpresas kept in the context,
 * and the toma_ functions hand it over and empty it, so each item is delivered once.
 */
#include "printing/cocina.h"

#include "core/envioscocina.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QDateTime>
#include <QUuid>
#include <exception>
#include <memory>
#include <utility>

namespace vq::impresion {

namespace {
    // Quantities are kept with a few decimals; the printed one is stored in a
    // single-precision field, so a difference smaller than this is none.
    constexpr double kMargenCantidad = 0.00005;

    // The printouts that went out, until the caller takes them.
    struct ComandasImpresas {
        QList<ComandaImpresa> lista;
        QString terminal;
        // Set by a failed anota_envio_cocina and emptied only by toma_envio_sin_anotar: a later
        // send that goes well does not clear it, and a later failure replaces it.
        std::optional<VqError> sin_anotar;
        QList<NotaEnvio> por_retirar;
    };

    // The rows of the record of those lines, found by the key each line
    // carries, inside the caller's transaction.
    void borra_envio(db::Database& base, int32_t NumTicket, const QList<LineaComandaImpresa>& lineas)
    {
        // The key is read from the line itself, so this has to run before EnvioCocina is given a
        // new value; afterwards the old rows could no longer be found.
        for (const auto& l : lineas)
            base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] IN (SELECT [EnvioCocina] FROM "
                                        "[Lineas Tickets de Venta] WHERE [Numero] = ? AND [Linea] = ?)"),
                db::Params { NumTicket, l.linea });
    }

    // Uses the company database already open, or else opens its file. The shared pointer keeps the
    // connection alive while the caller's cursors and transactions use it.
    std::shared_ptr<db::Database> base_cocina()
    {
        auto& e = estado();
        if (e.BaseDatosEmpresa && e.BaseDatosEmpresa->isOpen())
            return e.BaseDatosEmpresa;
        return abrir_base_datos(e.FicheroEmpresa);
    }
} // namespace

bool hay_lineas_sin_imprimir(int32_t NumTicket, int CodigoImpresora, bool SoloCombinados)
{
    const auto base = base_cocina();
    std::unique_ptr<db::Cursor> c;
    if (SoloCombinados) {
        // CodigoImpresora plays no part here, and without the join a line counts even when its
        // article is not in Articulos.
        c = base->openCursor(QStringLiteral("SELECT [Lineas Tickets de Venta].Cantidad, "
                                            "[Lineas Tickets de Venta].CantidadImpresa2 "
                                            "FROM [Lineas Tickets de Venta] "
                                            "WHERE [Lineas Tickets de Venta].Numero = ? "
                                            "AND [Lineas Tickets de Venta].Articulo LIKE '*+*'"),
            db::Params { NumTicket });
    } else {
        c = base->openCursor(QStringLiteral("SELECT [Lineas Tickets de Venta].Cantidad, "
                                            "[Lineas Tickets de Venta].CantidadImpresa2 "
                                            "FROM [Lineas Tickets de Venta] INNER JOIN Articulos "
                                            "ON [Lineas Tickets de Venta].Articulo = Articulos.Referencia "
                                            "WHERE [Lineas Tickets de Venta].Numero = ? AND Articulos.impresora = ?"),
            db::Params { NumTicket, CodigoImpresora });
    }
    for (; !c->eof(); c->moveNext()) {
        // The first pending line settles it. With 3 ordered and 2 sent the difference is 1, so the
        // answer is true; with 2 ordered and 3 sent it is -1 and the search goes on.
        if (c->number(0) - c->number(1) > kMargenCantidad)
            return true;
    }
    return false;
}

void escribe_marcas_cocina(int32_t NumTicket, const QList<LineaComandaImpresa>& lineas)
{
    if (lineas.isEmpty())
        return;
    const auto base = base_cocina();
    db::Transaction t(*base);
    for (const auto& l : lineas) {
        // A deleted line has no row left to mark, so only its record goes, found by the key kept
        // in the entry; without a key there is nothing to do.
        if (l.linea == 0) {
            if (!l.clave.isEmpty())
                base->execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] = ?"), db::Params { l.clave });
            continue;
        }
        // Stores the total sent and does not add to it, so writing the same marks twice leaves the
        // same result. After a mark of 3 on a line of 3, hay_lineas_sin_imprimir sees 3 - 3 = 0.
        base->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Impreso2 = ?, CantidadImpresa2 = ? "
                                     "WHERE Numero = ? AND Linea = ? AND Articulo = ?"),
            db::Params { true, l.cantidad, NumTicket, l.linea, l.articulo });
    }
    if (base->tableExists(kTablaEnviosCocina))
        borra_envio(*base, NumTicket, lineas);
    t.commit();
}

void pon_terminal_envios(const QString& terminal) { context().part<ComandasImpresas>().terminal = terminal; }

NotaEnvio anota_envio_cocina(int32_t NumTicket, int impresora, const QList<LineaComandaImpresa>& lineas)
{
    auto& parte = context().part<ComandasImpresas>();
    NotaEnvio nota { NumTicket, {} };
    try {
        const auto base = base_cocina();
        // The note returned here has no keys, which retira_nota_envio takes as nothing to undo.
        if (lineas.isEmpty() || !base->tableExists(kTablaEnviosCocina))
            return nota;
        const QDateTime ahora = QDateTime::currentDateTime();
        // The keys are made before the transaction starts, so that if any statement or the commit
        // fails the note already names every row that might be on file.
        for (qsizetype i = 0; i < lineas.size(); ++i)
            nota.claves << QUuid::createUuid().toString(QUuid::WithoutBraces);
        db::Transaction t(*base);
        // Clears what an earlier send left for these lines while they still carry its keys; the
        // UPDATE below overwrites them.
        borra_envio(*base, NumTicket, lineas);
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            const LineaComandaImpresa& l = lineas[i];
            base->execute(QStringLiteral("INSERT INTO [Envios Cocina] ([Clave], [Numero], [Linea], [Articulo], "
                                         "[Cantidad], [Impresora], [Terminal], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                db::Params { nota.claves[i], NumTicket, l.linea, l.articulo, l.cantidad, impresora, parte.terminal,
                    ahora });
            base->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [EnvioCocina] = ? "
                                         "WHERE [Numero] = ? AND [Linea] = ? AND [Articulo] = ?"),
                db::Params { nota.claves[i], NumTicket, l.linea, l.articulo });
        }
        t.commit();
    } catch (const VqError& e) {
        parte.sin_anotar = e;
        // A commit of unknown end may have stored the rows, so the note keeps its identifier along
        // with the keys.
        nota.commit = db::unknownCommitOf(e);
        // No keys means the failure came before any row could be written, and there is nothing to
        // take back.
        if (!nota.claves.isEmpty())
            parte.por_retirar << nota;
        throw;
    } catch (const std::exception& e) {
        parte.sin_anotar = VqError(err::Generic, QString::fromUtf8(e.what()));
        if (!nota.claves.isEmpty())
            parte.por_retirar << nota;
        // Throws the converted error, so callers see a VqError whichever kind of exception came
        // up.
        throw *parte.sin_anotar;
    }
    return nota;
}

void retira_nota_envio(const NotaEnvio& nota)
{
    if (nota.claves.isEmpty())
        return;
    const auto base = base_cocina();
    if (!base->tableExists(kTablaEnviosCocina))
        return;
    db::Transaction t(*base);
    // Only the records go; a line may keep the old key in EnvioCocina, which then matches no row.
    for (const QString& clave : nota.claves)
        base->execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] = ?"), db::Params { clave });
    t.commit();
}

void olvida_envio_cocina(const NotaEnvio& nota)
{
    try {
        retira_nota_envio(nota);
    } catch (const std::exception&) {
        context().part<ComandasImpresas>().por_retirar << nota;
    }
}

QList<NotaEnvio> toma_notas_por_retirar() { return std::exchange(context().part<ComandasImpresas>().por_retirar, {}); }

void olvida_envios_ticket(int32_t NumTicket, const QStringList& salvo)
{
    borra_envios_ticket(*base_cocina(), NumTicket, salvo);
}

std::optional<VqError> toma_envio_sin_anotar() { return std::exchange(context().part<ComandasImpresas>().sin_anotar, {}); }

void marca_lineas_impresas(int32_t NumTicket, int impresora, const QList<LineaComandaImpresa>& lineas)
{
    if (lineas.isEmpty())
        return;
    // Starts without a fault; the handlers below fill it in, and the printout joins the list
    // whether or not its marks were stored.
    ComandaImpresa c { NumTicket, impresora, lineas, std::nullopt };
    try {
        escribe_marcas_cocina(NumTicket, lineas);
    } catch (const VqError& e) {
        c.fallo = e;
        c.commit = db::unknownCommitOf(e);
    } catch (const std::exception& e) {
        c.fallo = VqError(err::Generic, QString::fromUtf8(e.what()));
    }
    context().part<ComandasImpresas>().lista << std::move(c);
}

bool marcas_en_fichero(int32_t NumTicket, const QList<LineaComandaImpresa>& lineas)
{
    const auto base = base_cocina();
    for (const auto& l : lineas) {
        auto c = base->openCursor(QStringLiteral("SELECT CantidadImpresa2 FROM [Lineas Tickets de Venta] "
                                                 "WHERE Numero = ? AND Linea = ? AND Articulo = ?"),
            db::Params { NumTicket, l.linea, l.articulo });
        // A line that is not found counts as marked, and so does one with more sent than asked.
        // With 2 printed and 1 on file the difference of 1 exceeds the margin and the answer is
        // false; an empty list gives true.
        if (!c->eof() && l.cantidad - c->number(0) > kMargenCantidad)
            return false;
    }
    return true;
}

QList<ComandaImpresa> toma_comandas_impresas() { return std::exchange(context().part<ComandasImpresas>().lista, {}); }

} // namespace vq::impresion
