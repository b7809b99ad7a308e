/*
 * Reads, edits and rewrites the note lines that belong to one record of another table, keyed by
 * the pair fichero and Codigo. carga sets the labels and calls muestra, which fills the grid from
 * lee_notas; the edits then change the grid in memory and go through marca, which raises the
 * modified flag and signals the window. guarda hands the whole grid to guarda_notas and reads it
 * back, while cancela drops the edits by reading again. Both key texts must be set before carga,
 * since the reads and writes of the notes depend on them.
 */
#include "masterfiles/anotaciones.h"

#include "core/consultas.h"
#include <algorithm>
#include "core/errores.h"
#include "core/estado.h"
#include "platform/db/values.h"
#include "platform/windowservices.h"

namespace vq::maestros {

namespace {
    // nombre is the column read from the owner table to name the record; clave only supplies the
    // text of the key label.
    struct DuenoNotas {
        const char* fichero;
        const char* clave;
        const char* nombre;
    };
    constexpr DuenoNotas kDuenosNotas[] = {
        { "Clientes", "Codigo", "Razon Social" },
        { "Proveedores", "Codigo", "Razon Social" },
        { "Camareros", "Codigo", "Nombre" },
    };
}

QStringList parte_descripcion(const QString& texto, int ancho)
{
    // With ancho 10, "Mesa junto ventana" gives "Mesa ", "junto " and "ventana": the blank stays
    // at the end of its line, so joining the lines gives the text back.
    QStringList lineas;
    QString resto = texto;
    while (resto.size() > ancho) {
        // After the last blank within the width; a word longer than the
        // width is cut at it, so every line fits the column.
        const int blanco = resto.left(ancho).lastIndexOf(u' ');
        // For a positive ancho the cut is at least 1, even when the blank is the first character,
        // so resto shrinks on each pass and the loop ends.
        const int corte = blanco >= 0 ? blanco + 1 : ancho;
        lineas << resto.left(corte);
        resto = resto.mid(corte);
    }
    // The rest is added even when it is empty, so the list has at least one entry;
    // confirma_descripcion relies on that when it takes partes.first().
    lineas << resto;
    return lineas;
}

void RejillaNotas::inserta_linea()
{
    if (lineas.empty()) {
        lineas.assign(1, {});
        actual = 0;
        return;
    }
    // The clamp brings a stale actual back into the grid before moving one down. With three lines
    // and actual 2 the result is 3, which is still a valid insert position: the end.
    actual = std::clamp(actual, 0, int(lineas.size()) - 1) + 1;
    lineas.insert(lineas.begin() + actual, LineaNota {});
}

void RejillaNotas::elimina_linea()
{
    if (lineas.size() <= 1) {
        lineas.assign(1, {});
        actual = 0;
        return;
    }
    const int antes = std::clamp(actual, 0, int(lineas.size()) - 1);
    lineas.erase(lineas.begin() + antes);
    actual = std::min(antes, int(lineas.size()) - 1);
}

void RejillaNotas::confirma_descripcion(const QString& texto)
{
    if (lineas.empty())
        lineas.assign(1, {});
    actual = std::clamp(actual, 0, int(lineas.size()) - 1);
    const QStringList partes = parte_descripcion(texto);
    lineas[size_t(actual)].descripcion = partes.first();
    for (int k = 1; k < partes.size(); ++k) {
        // inserta_linea moves actual to the new line, so each further piece lands below the one
        // before and the text keeps its order.
        inserta_linea();
        lineas[size_t(actual)].descripcion = partes[k];
    }
    actual = int(lineas.size()) - 1;
}

std::vector<LineaNota> lee_notas(db::Database& base, const QString& fichero, const QString& codigo)
{
    std::vector<LineaNota> notas;
    auto rs = base.openRecordset(QStringLiteral("SELECT [Fecha], [Descripcion] FROM [Anotaciones] WHERE [Fichero] = ? "
                                                "AND [Codigo] = ? ORDER BY [Linea]"),
        db::RecordsetType::Snapshot, { fichero, codigo });
    // Rows numbered otherwise than 1 to n are shown in their order.
    for (; !rs->eof(); rs->moveNext())
        notas.push_back({ db::toText(rs->value(0)), db::toText(rs->value(1)) });
    return notas;
}

void guarda_notas(db::Database& base, const QString& fichero, const QString& codigo, const std::vector<LineaNota>& lineas)
{
    db::Transaction t(base);
    // The old lines go first, so a grid that has become shorter leaves no higher-numbered rows
    // behind.
    base.execute(QStringLiteral("DELETE FROM [Anotaciones] WHERE [Fichero] = ? AND [Codigo] = ?"), { fichero, codigo });
    int linea = 0;
    for (const LineaNota& l : lineas)
        base.execute(QStringLiteral("INSERT INTO [Anotaciones] ([Fichero], [Codigo], [Linea], [Fecha], [Descripcion]) "
                                    "VALUES (?, ?, ?, ?, ?)"),
            { fichero, codigo, ++linea, l.fecha.left(kAnchoFechaNota), l.descripcion.left(kAnchoDescripcionNota) });
    t.commit();
}

LogicaAnotaciones::LogicaAnotaciones(QObject* parent)
    : QObject(parent)
{
}

QString LogicaAnotaciones::pregunta_guardar() const
{
    return QStringLiteral("La anotación actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

bool LogicaAnotaciones::carga()
{
    m_cargada = false;
    m_etiquetaClave.clear();
    m_campoNombre.clear();
    // A fichero that matches no entry leaves m_campoNombre empty, and muestra then shows the bare
    // code instead of looking up a name.
    for (const DuenoNotas& d : kDuenosNotas)
        if (fichero == QLatin1String(d.fichero)) {
            m_etiquetaClave = QLatin1String(d.clave) + u':';
            m_campoNombre = QLatin1String(d.nombre);
        }
    m_etiquetaNombre = m_campoNombre.isEmpty() ? QString() : m_campoNombre + u':';
    try {
        auto& base = *estado().BaseDatosEmpresa;
        auto rs = base.openRecordset(QStringLiteral("SELECT COUNT(*) FROM [Anotaciones]"), db::RecordsetType::Snapshot);
        m_hayRegistros = !rs->eof() && db::toLong(rs->value(0)) > 0;
        // Set before muestra because muestra emits cambiado, and a listener should already see the
        // notes as loaded; the catch takes it back if the reading fails.
        m_cargada = true;
        muestra();
    } catch (const std::exception& e) {
        muestra_error(e);
        m_cargada = false;
    }
    return m_cargada;
}

void LogicaAnotaciones::muestra()
{
    m_valorClave = u' ' + Codigo;
    // Only the known owner files are looked up: the table name is never taken
    // from outside into the statement.
    if (!m_campoNombre.isEmpty()) {
        m_valorNombre = u' ' + dime_campo_tabla(fichero, Codigo, m_campoNombre, false, true);
        m_titulo = QStringLiteral("Anotaciones de ") + fichero + QStringLiteral(": ")
            + dime_campo_tabla(fichero, Codigo, m_campoNombre, true, true);
    } else {
        m_valorNombre = QStringLiteral(" ");
        m_titulo = QStringLiteral("Anotaciones de ") + fichero + QStringLiteral(": ") + Codigo;
    }
    rejilla.lineas = lee_notas(*estado().BaseDatosEmpresa, fichero, Codigo);
    if (rejilla.lineas.empty())
        rejilla.lineas.assign(1, {});
    rejilla.actual = int(rejilla.lineas.size()) - 1;
    // Cleared after the grid is filled and before the signal, so listeners find the save and
    // cancel buttons disabled.
    m_modificado = false;
    emit cambiado();
}

bool LogicaAnotaciones::boton_habilitado(const QString& clave) const
{
    if (clave == QLatin1String("ayuda") || clave == QLatin1String("salir"))
        return true;
    if (clave == QLatin1String("guardar") || clave == QLatin1String("cancelar"))
        return m_modificado;
    // The print button follows whether the table held notes when the window
    // opened.
    return m_hayRegistros;
}

void LogicaAnotaciones::marca()
{
    // The signal goes out only on the change from unmodified to modified, so typing further text
    // does not refresh the window each time.
    if (m_modificado)
        return;
    m_modificado = true;
    emit cambiado();
}

void LogicaAnotaciones::cambia_celda(int linea, int columna, const QString& texto)
{
    if (linea < 0 || linea >= int(rejilla.lineas.size()))
        return;
    LineaNota& l = rejilla.lineas[size_t(linea)];
    // Text from the on-screen keyboard is held to the stored widths as typed
    // text is.
    if (columna == 0)
        l.fecha = texto.left(kAnchoFechaNota);
    else
        l.descripcion = texto.left(kAnchoDescripcionNota);
    marca();
}

void LogicaAnotaciones::inserta_linea()
{
    rejilla.inserta_linea();
    marca();
    // marca stays silent once the notes are modified, but the number of lines has changed, so the
    // signal is sent here as well.
    emit cambiado();
}

void LogicaAnotaciones::elimina_linea()
{
    rejilla.elimina_linea();
    marca();
    emit cambiado();
}

bool LogicaAnotaciones::guarda()
{
    if (!m_modificado)
        return true;
    try {
        guarda_notas(*estado().BaseDatosEmpresa, fichero, Codigo, rejilla.lineas);
    } catch (const std::exception& e) {
        // The stored notes stay as they were; the grid keeps the edits.
        muestra_error_guardado(e);
        return false;
    }
    m_modificado = false;
    // Reading back shows the texts as they were stored, cut to their widths.
    muestra();
    return true;
}

void LogicaAnotaciones::cancela()
{
    if (!m_modificado)
        return;
    m_modificado = false;
    muestra();
}

bool LogicaAnotaciones::puede_cerrar(const QString& titulo_ventana)
{
    if (!m_cargada || !m_modificado)
        return true;
    switch (msgBox(pregunta_guardar(), MsgIcon::Question, MsgButtons::YesNoCancel, titulo_ventana)) {
    case MsgResult::Yes:
        // A failed save returns false, so the window stays open with the edits still in the grid.
        return guarda();
    case MsgResult::No:
        m_modificado = false;
        return true;
    default:
        return false;
    }
}

} // namespace vq::maestros
