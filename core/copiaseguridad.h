#pragma once
// Automatic ZIP backups of the company file and the two text logs, with the
// pruning of the oldest archive of the company, and the file-time class the
// pruning rests on.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace vq {

// File times of one file, as day/month/year hour:minute:second texts without
// leading zeros (3/7/2025 9:5:0).
class cFileTime {
public:
    bool HoraLocal = true; // local time; false: universal time
    QString FechaCreacion;
    QString FechaUltimoAcceso;
    QString FechaUltimaEscritura;

    // Reads the three times; false when the file cannot be read.
    bool LeerFechaHora(const QString& fichero);
    // Sets the chosen times to the date and time given (local time when
    // HoraLocal). False when the file is missing or a time cannot be set
    // (this system keeps no settable creation time).
    bool AsignarFechaHora(const QString& fichero, const QDate& fecha, const QTime& hora, bool creacion,
        bool ultimo_acceso, bool ultima_escritura);

private:
    QDateTime m_creacion;
    QDateTime m_acceso;
    QDateTime m_escritura;
};

// The archive's path: folder, "/" when it does not end with a separator, the
// company file name less its last four characters, "_", ddmmyyyy, "_", hhnn,
// ".ZIP" (COPIAS/01_03072025_2105.ZIP).
QString nombre_copia_seguridad(const QString& carpeta, const QString& fichero_empresa, const QDateTime& momento);

// Creates the backup folder under the program folder when it is missing (a
// folder given with an absolute path is left alone); failures are ignored.
void crea_carpeta_copias(const QString& carpeta);
// Deletes the oldest archive of the company (by last write) when there are
// already NumCopiasAutomaticas or more.
void poda_copias_antiguas(const QString& carpeta, const QString& fichero_empresa);

// Packs the company file (a consistent copy of it, taken while other
// terminals may write) and the logs "LOG" and "LOGELI" of the working folder
// into a new archive in CarpetaCopias, and then deletes "LOG", "LOGELI",
// "historico1.TXT" and "historico2.TXT" in that order, stopping at the first
// that cannot be deleted. The archive is written under a temporary name,
// checked and then given its name (a second backup in the same minute gets
// "_2", "_3"... in front of ".ZIP"); when anything fails the logs stay.
// Nothing is shown. Returns the archive written ("" when none).
QString crea_copia_seguridad(const QString& fichero_empresa, const QDateTime& momento = QDateTime::currentDateTime());

// The snapshots of a backup are made in the temporary folder under this
// prefix, the process number and six characters.
inline const QString kPrefijoInstantanea = QStringLiteral("venquor-copia-");
// Removes what a backup killed half-way left: half-written archives in the
// backup folder and snapshots in the temporary folder, of processes that no
// longer run (a backup running in another terminal is left alone); nothing
// that does not match the backup's own temporary names. Returns how many
// went.
int borra_restos_de_copias(const QString& carpeta_copias);

} // namespace vq
