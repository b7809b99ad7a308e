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
// of another terminal's run leaves it alone. Each delivery is known by the
// machine that holds it (puesto_propio: a mark made once in its program
// folder, kept in its held files' end and in its rows): only that machine
// settles it, whatever another machine finds at the same paths.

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

// This machine's mark, made once in its program folder (two programs
// starting at once keep the first), in a file named after the host, so that
// a program folder copied to another machine makes that machine a mark of
// its own; empty when the folder cannot keep one, and then its deliveries
// are told by their paths alone.
QString puesto_propio();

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
        NoEncontrada, // this machine's, marked, its folders there, but one of its files is in sight neither
                      // held nor under its name: placed and taken away since, or a folder that is not the one
                      // it was held in (a disk or a share not mounted on its mount point) cannot be told apart;
                      // left as it is, none placed, its rows standing (carpetas: those of the files not in
                      // sight), until they are in sight again or a person says it was handed (da_por_entregada)
        SinCarpeta, // this machine's, marked, but a folder it was held in is not there now (carpetas): left as
                    // it is, none of its files placed, until that folder is back
        Descartada, // its marks were not stored: its held files are gone
        Queda, // not settled yet: held still (motivo says why, when not told already)
        FueraDeVista, // another machine's, marked (or, for a delivery held without the machine's mark,
                      // neither its held files nor its named ones are seen here): left as it is, for the
                      // machine that holds it (carpetas); vista tells what this machine has at those paths
    };
    enum class Vista {
        NoLaVe, // no folder of that path here
        MismaRuta, // a folder of this machine's at that path, which is not the one it was held in
        Compartida, // the very folder, seen from here too (its held file is in sight)
    };
    Desenlace desenlace = Desenlace::Queda;
    QStringList rutas; // the names its files take
    QString motivo;
    QString detalle; // as the delivery was held with, when one of its held files told it
    QStringList carpetas; // the folders its files are in
    Vista vista = Vista::NoLaVe; // FueraDeVista
    QString clave; // NoEncontrada: the delivery, for da_por_entregada
    // Colocada of one given up as handed: the folders of its files still out
    // of sight, whose rows stay until each is placed.
    QStringList esperan;
};

// Settles the deliveries of the route tipo of the open company held in the
// folders given (or whose rows stand): each held file of another company or
// route, or that a run of another terminal is handling now, is left alone.
// A delivery is settled only by the machine that holds it: another
// machine's keeps its rows and its files and is told as FueraDeVista (one
// held without the machine's mark, by an earlier version, is settled by a
// machine that sees its held files or its named ones). For a commit of this program left unknown, the
// server is asked (desenlace_guardado_incierto with que(rutas) and
// despues(rutas), then avisa_guardado_incierto); otherwise its rows tell. A database that
// cannot be read leaves everything held, said in motivo.
std::vector<EntregaLiquidada> liquida_retenidos(db::Database& base, const QString& tipo, const QStringList& carpetas,
    const std::function<QString(const QStringList& rutas)>& que,
    const std::function<QString(const QStringList& rutas)>& despues);

// A delivery of this machine told NoEncontrada that a person says was
// handed (its files placed and taken away): it is not looked for again. Its
// rows stay, set apart, so that a held file of it found later is still
// placed, never discarded: each row goes once its own held file is placed
// (a file under its name may be a later delivery's, and clears none).
// Throws what the database throws.
void da_por_entregada(db::Database& base, const QString& tipo, const QString& clave);

} // namespace vq
