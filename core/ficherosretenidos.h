#pragma once
// Files handed to someone outside the program (a bank, an accountant) that
// take their names only once the marks that say they were handed are
// stored. Each file is written whole once, held beside its name as the name
// and ".retenida" (no importer takes it for its file), with a few bytes at
// its end naming the company, the delivery and its route; the marks' write
// adds one row per file to [Ficheros Retenidos], so the row stands exactly
// when the marks do. Once committed, each held file loses those bytes and
// takes its name, and the rows go. A delivery whose commit was left unknown,
// or whose program ended first, stays held: the next run of its route, in
// this program or a later one, settles it first (liquida_retenidos). While a
// run handles a held file it keeps it open and locked, so that the settling
// of another terminal's run leaves it alone.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace vq {

inline const QString kTablaFicherosRetenidos = QStringLiteral("Ficheros Retenidos");
inline const QString kSufijoRetenido = QStringLiteral(".retenida");

// Where the file that takes the name ruta is held.
inline QString ruta_retenida(const QString& ruta) { return ruta + kSufijoRetenido; }

// One delivery of one route (tipo: "Remesa", "ContaPlus"...) of the open
// company: its files held, then placed or withdrawn together.
class EntregaRetenida {
public:
    // detalle: what the delivery carries in the route's own terms (a range,
    // say), kept with its held files for the settling to tell.
    explicit EntregaRetenida(const QString& tipo, const QString& detalle = {});
    // A delivery neither placed nor left to settle withdraws its held files.
    ~EntregaRetenida();
    EntregaRetenida(const EntregaRetenida&) = delete;
    EntregaRetenida& operator=(const EntregaRetenida&) = delete;

    // The bytes of the file that is to take the name ruta, written whole
    // once, held. VqError(err::FileIo) in the person's words when they
    // cannot be.
    void retiene(const QString& ruta, const QByteArray& bytes);
    // A file written whole at ruta_retenida(ruta) by other means, held as
    // the others.
    void adopta(const QString& ruta);
    // Inside the caller's write of the marks: the rows of its files.
    void registra(db::Database& base) const;
    // That write's commit was left unknown: the files stay held, and the
    // next settling asks the server about that commit.
    void deja_incierta(db::UnknownCommit commit);
    // After the marks' commit: every file takes its name and the rows go.
    // Empty when all did; else the words of the one that could not, which
    // stays held (its marks stand) for the next settling to place.
    QString coloca(db::Database& base);
    // A known failure: the held files go, nothing took a name.
    void retira();

    const QStringList& rutas() const { return m_rutas; }

private:
    // The held file of ruta open and locked for as long as this run handles
    // it: another run's settling leaves it alone meanwhile.
    QFile& toma(const QString& ruta);

    QString m_tipo;
    QString m_detalle;
    QString m_clave;
    QStringList m_rutas;
    std::vector<std::unique_ptr<QFile>> m_ficheros; // by m_rutas
    bool m_terminada = false;
};

// What the settling did with one delivery held earlier.
struct EntregaLiquidada {
    enum class Desenlace {
        Colocada, // its marks were stored: its files now stand under their names
        YaColocada, // its files had already taken their names (the program ended before it said so)
        Descartada, // its marks were not stored: its held files are gone
        Queda, // not settled yet: held still (motivo says why, when not told already)
        FueraDeVista, // marked, but neither its held files nor its named ones are seen from this machine:
                      // left as it is, for the machine whose folders hold them (carpetas)
    };
    Desenlace desenlace = Desenlace::Queda;
    QStringList rutas; // the names its files take
    QString motivo;
    QString detalle; // as the delivery was held with, when one of its held files told it
    QStringList carpetas; // the folders its files are in
};

// Settles the deliveries of the route tipo of the open company held in the
// folders given (or whose rows stand): each held file of another company or
// route, or that a run of another terminal is handling now, is left alone.
// A delivery is settled only by a machine that sees its held files or its
// named ones: one whose files are out of this machine's sight (another
// machine's folder) keeps its rows and is told as FueraDeVista. For a commit of this program left unknown, the
// server is asked (desenlace_guardado_incierto with que(rutas) and
// despues(rutas), then avisa_guardado_incierto); otherwise its rows tell. A database that
// cannot be read leaves everything held, said in motivo.
std::vector<EntregaLiquidada> liquida_retenidos(db::Database& base, const QString& tipo, const QStringList& carpetas,
    const std::function<QString(const QStringList& rutas)>& que,
    const std::function<QString(const QStringList& rutas)>& despues);

} // namespace vq
