/*
 * Keeps the command bar's arrangement in memory and writes it back to [Comandos TPV]. Loading
 * gives each of the eighteen buttons the command stored at its number. Dragging then fills a
 * separate array of cells, and storing turns that array into a map from cell to command. Saving
 * and restoring defaults share one transactional writer, which moves the old rows aside, writes
 * the new cells and checks that no row is left outside the grid. Hidden flags take another path:
 * they go straight to the settings, outside that transaction.
 */
#include "pos/pantalla/menutpv.h"

#include "core/errores.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QSet>
#include <QStringList>

namespace vq::pos {

namespace {
    const QString kConsultaComandosTpv
        = QStringLiteral("SELECT * From [Comandos TPV] ORDER BY [Comandos TPV].Fila, [Comandos TPV].Columna");
    // The values are bound in this order: row, column, command. The number of rows changed tells
    // the writer whether the table has the command.
    const QString kActualizaCeldaComando
        = QStringLiteral("update [Comandos TPV] set [Fila] = ?, [Columna] = ? where [Comando] = ?");

    QString texto_disposicion_danada(const QStringList& causas)
    {
        return QStringLiteral("La disposición guardada de los botones del TPV no es válida (%1). Pulse "
                              "\"Restablecer Botones\" para volver a la disposición inicial.")
            .arg(causas.join(QStringLiteral("; ")));
    }
} // namespace

const std::array<ComandoTpv, 18>& catalogo_comandos_tpv()
{
    // The cells given here must stay distinct and cover the whole grid, since restoring defaults
    // keys a map by them: two commands with one cell would leave one of them unwritten. The names
    // must match the Comando column exactly, as they are used both to look rows up and to build
    // the settings keys.
    static const std::array<ComandoTpv, 18> catalogo { {
        { "Terminar", 1, 1, 25, 25, 163, 51, "dialog-ok-apply" },
        { "Imprimir", 1, 2, 16, 162, 100, 15, "document-print" },
        { "Mesa", 2, 1, 17, 229, 116, 98, "table" },
        { "Personas", 2, 2, 20, 238, 135, 14, "system-users" },
        { "Camarero", 3, 1, 27, 218, 86, 48, "im-user" },
        { "Cajon", 3, 2, 10, 180, 57, 147, "wallet-open" },
        { "Comprobante", 4, 1, 13, 161, 100, 17, "document-print-preview" },
        { "Nuevo Ticket", 4, 2, 19, 223, 5, 55, "document-new" },
        { "Impresora 2", 5, 1, 15, 161, 100, 17, "printer" },
        { "Reservas", 5, 2, 1, 241, 163, 3, "view-calendar" },
        { "Facturar Ticket", 6, 1, 14, 50, 109, 41, "document-edit-sign" },
        { "Cambiar Cliente", 6, 2, 12, 117, 152, 34, "user-properties" },
        { "Calculadora", 7, 1, 11, 1, 137, 223, "accessories-calculator" },
        { "Aplazar Ticket", 7, 2, 9, 64, 122, 186, "chronometer-pause" },
        { "Notas", 8, 1, 18, 188, 183, 29, "view-pim-notes" },
        { "Mesas Ocupadas", 8, 2, 6, 229, 116, 98, "view-list-details" },
        { "Otros Datos", 9, 1, 24, 204, 42, 143, "document-properties" },
        { "Salir", 9, 2, 7, 224, 20, 23, "application-exit" },
    } };
    return catalogo;
}

// The comparison is case-sensitive. The pointer leads into the static catalogue, so it stays valid
// after the call and the caller must not delete it; a command outside the catalogue gives null.
const ComandoTpv* busca_comando_tpv(const QString& comando)
{
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        if (comando == QLatin1String(c.comando))
            return &c;
    return nullptr;
}

const std::array<int, 18>& celdas_rejilla()
{
    static const std::array<int, 18> celdas = [] {
        std::array<int, 18> a {};
        // Two cells per row: i = 0 gives 11, i = 1 gives 12, i = 5 gives 32 and i = 17 gives 92.
        for (int i = 0; i < 18; ++i)
            a[size_t(i)] = numero_celda(i / 2 + 1, i % 2 + 1);
        return a;
    }();
    return celdas;
}

QString clave_comando_oculto(const QString& comando)
{
    return estado().NombreEmpresa + QStringLiteral("Tpv") + comando;
}

bool comando_tpv_oculto(const QString& comando)
{
    // Decided before the settings are read, so a stored "1" for this command has no effect.
    if (comando == kComandoSalir)
        return false;
    return settings().get(kSeccionOpcionesTpv, clave_comando_oculto(comando)).trimmed() == QLatin1String("1");
}

QString texto_confirmacion_restablecer()
{
    return QString(13, QLatin1Char(' ')) + QStringLiteral("¿Desea Restablecer los Botones? ") + QStringLiteral("\r\n")
        + QStringLiteral("Una vez Restablecido, no se puede deshacer");
}

bool OrganizadorMenuTpv::InicializarTodo()
{
    // All eighteen entries are created before anything is read, because boton() uses at() and
    // would throw for a missing number. They stay usable, with no command, even when the load
    // fails at once.
    m_botones.clear();
    for (int n : celdas_rejilla())
        m_botones[n] = Boton {};
    m_ComandosCeldas.fill(QString());

    QStringList causas;
    try {
        if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->isOpen())
            throw VqError(err::Generic, QStringLiteral("no hay ninguna empresa abierta"));
        auto c = estado().BaseDatosEmpresa->openCursor(kConsultaComandosTpv);
        const int iComando = c->fieldIndex(QStringLiteral("Comando"));
        const int iFila = c->fieldIndex(QStringLiteral("Fila"));
        const int iColumna = c->fieldIndex(QStringLiteral("Columna"));
        int filas = 0;
        for (; !c->eof(); c->moveNext()) {
            ++filas;
            const QString comando = c->text(iComando);
            const int fila = int(c->number(iFila));
            const int columna = int(c->number(iColumna));
            // This picks the button that will carry the command, not a place in the grid: its
            // celda stays 0, so the button starts parked.
            const int n = numero_celda(fila, columna);
            // Row and column are tested separately because the combined number can mislead: row 2,
            // column 11 also gives 31, the number of row 3, column 1.
            if (fila < 1 || fila > 9 || columna < 1 || columna > 2) {
                causas << QStringLiteral("\"%1\" está fuera de la rejilla").arg(comando);
                continue;
            }
            Boton& b = m_botones[n];
            // The row read first keeps the button; a later one for the same cell is reported and
            // skipped.
            if (!b.comando.isEmpty()) {
                causas << QStringLiteral("\"%1\" y \"%2\" ocupan la misma celda").arg(b.comando, comando);
                continue;
            }
            const QString clave = clave_comando_oculto(comando);
            const QString valor = settings().get(kSeccionOpcionesTpv, clave).trimmed();
            int marca = 0;
            if (valor.isEmpty()) {
                settings().save(kSeccionOpcionesTpv, clave, QStringLiteral("0"));
            } else {
                bool ok = false;
                marca = valor.toInt(&ok);
                if (!ok) {
                    causas << QStringLiteral("la marca de ocultar \"%1\" no es un número").arg(comando);
                    marca = 0;
                }
            }
            b.comando = comando;
            b.en_catalogo = busca_comando_tpv(comando) != nullptr;
            // Just the value 1 hides a button. Any other number shows it without being reported as
            // damage.
            b.oculto = marca == 1 && comando != kComandoSalir;
        }
        if (filas == 0)
            causas << QStringLiteral("la tabla Comandos TPV está vacía");
    } catch (const std::exception& e) {
        // Buttons filled before the failure keep their commands; the error text joins the other
        // causes in a single message.
        causas << QString::fromStdString(e.what());
    }
    if (causas.isEmpty())
        return true;
    msgBox(texto_disposicion_danada(causas), MsgIcon::Exclamation);
    return false;
}

void OrganizadorMenuTpv::prepararComandosTpv()
{
    // Row 3, column 2 becomes row 311, column 211. Without this step a command written to a cell
    // could share it for a while with the row still stored there. Rows already outside are left
    // alone, so running it twice does not move them further.
    base_empresa_abierta().execute(
        QStringLiteral("UPDATE [Comandos TPV] SET [Fila] = [Fila] * 100 + 11, [Columna] = [Columna] * 100 + 11 "
                       "WHERE [Fila] BETWEEN 1 AND 9 AND [Columna] BETWEEN 1 AND 2"));
}

std::optional<bool> OrganizadorMenuTpv::selecciona(int n)
{
    // An unknown number leaves the previous selection in place.
    if (!m_botones.count(n))
        return false;
    m_seleccionado = n;
    const Boton& b = m_botones.at(n);
    if (b.comando == kComandoSalir)
        return std::nullopt;
    return b.oculto;
}

void OrganizadorMenuTpv::marca_oculto(bool oculto)
{
    // The selection starts at 0, which is no button, so a toggle before the first selection ends
    // here.
    if (!m_botones.count(m_seleccionado))
        return;
    Boton& b = m_botones[m_seleccionado];
    if (b.comando == kComandoSalir || b.comando.isEmpty())
        return;
    settings().save(
        kSeccionOpcionesTpv, clave_comando_oculto(b.comando), oculto ? QStringLiteral("1") : QStringLiteral("0"));
    b.oculto = oculto;
}

void OrganizadorMenuTpv::arrastra_sobre_celda(int celda)
{
    if (!es_celda_rejilla(celda) || !m_botones.count(m_seleccionado))
        return;
    // The search includes the dragged button itself, so repeated moves within its own cell end
    // here too.
    for (const auto& [n, b] : m_botones)
        if (b.celda == celda)
            return; // a button lies there and covers the cell
    Boton& arrastrado = m_botones[m_seleccionado];
    arrastrado.celda = celda;
    // The cell left behind is not cleared. Dragging "Mesa" from 11 to 12 leaves it named in both
    // until another button takes 11, and guarda_posiciones refuses the grid meanwhile.
    m_ComandosCeldas[size_t(celda)] = arrastrado.comando;
}

void OrganizadorMenuTpv::restablece_posicion()
{
    // As the cells are kept, a complete grid can still be stored after the buttons are parked.
    for (auto& [n, b] : m_botones)
        b.celda = 0;
}

bool OrganizadorMenuTpv::escribe_celdas(const std::map<int, QString>& celdas)
{
    try {
        db::Database& base = base_empresa_abierta();
        db::Transaction t(base);
        // Must come before the updates below: it also makes the final check work, since a row that
        // gets no new cell stays at values such as 311 and is found there.
        prepararComandosTpv();
        if (tras_apartar)
            tras_apartar();
        QStringList faltan;
        // Cell 32 is split into row 3 and column 2. An update that changes no row means the table
        // lacks that command, which does not stop the others.
        for (const auto& [celda, comando] : celdas)
            if (base.execute(kActualizaCeldaComando, { celda / 10, celda % 10, comando }) == 0)
                faltan << comando;
        auto fuera = base.openCursor(QStringLiteral("SELECT [Comando] FROM [Comandos TPV] WHERE [Fila] < 1 OR "
                                                    "[Fila] > 9 OR [Columna] < 1 OR [Columna] > 2"));
        // A row still outside belongs to a command the map does not name, or was outside already.
        // One such row undoes the whole store, and the message names the first found.
        if (!fuera->eof()) {
            const QString comando = fuera->text(0);
            // The cursor is released before the transaction ends, here and on the path that
            // commits.
            fuera.reset();
            t.rollback();
            msgBox(texto_disposicion_danada({ QStringLiteral("\"%1\" quedaría fuera de la rejilla").arg(comando) }),
                MsgIcon::Exclamation);
            return false;
        }
        fuera.reset();
        t.commit();
        // Commands the table lacks cannot be placed: the others are, and the
        // user is told which are missing.
        if (!faltan.isEmpty())
            msgBox(texto_disposicion_danada(
                       { QStringLiteral("faltan en la tabla: %1").arg(faltan.join(QStringLiteral(", "))) }),
                MsgIcon::Exclamation);
        return true;
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
        return false;
    }
}

bool OrganizadorMenuTpv::guarda_posiciones()
{
    std::map<int, QString> celdas;
    // The map counts filled cells and the set counts different commands. Eighteen filled cells
    // with "Mesa" in two of them give 18 and 17, so the grid is refused.
    QSet<QString> comandos;
    for (int n : celdas_rejilla()) {
        const QString& comando = m_ComandosCeldas[size_t(n)];
        if (comando.isEmpty())
            continue;
        celdas[n] = comando;
        comandos.insert(comando);
    }
    // Every cell filled and every command in exactly one of them.
    if (celdas.size() < 18 || comandos.size() < 18) {
        msgBox(kMensajeCompleteMenu, MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    if (!escribe_celdas(celdas))
        return false;
    msgBox(kMensajeProcesoCompletado, MsgIcon::None, MsgButtons::Ok);
    return true;
}

bool OrganizadorMenuTpv::restablece_botones()
{
    if (msgBox(texto_confirmacion_restablecer(), MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
        return false;
    std::map<int, QString> celdas;
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        celdas[numero_celda(c.fila, c.columna)] = QLatin1String(c.comando);
    if (!escribe_celdas(celdas))
        return false;
    // The flags are reset after the cells are committed, so a cancelled or failed restore leaves
    // them as they were.
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        settings().save(kSeccionOpcionesTpv, clave_comando_oculto(QLatin1String(c.comando)), QStringLiteral("0"));
    InicializarTodo();
    restablece_posicion();
    return true;
}

} // namespace vq::pos
