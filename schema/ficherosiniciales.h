#pragma once
// The files that come with the program: the first company file 01.MDB, the
// users file USUARIOS.MDB and the address book AGENDA.MDB, made at start when
// the program folder lacks them.

#include <QString>
#include <QStringList>

class QDir;

namespace vq::schema {

inline const QString kPrimeraEmpresa = QStringLiteral("01.MDB");
inline const QString kFicheroUsuarios = QStringLiteral("USUARIOS.MDB");
inline const QString kFicheroAgenda = QStringLiteral("AGENDA.MDB");
inline const QString kUsuarioProtegido = QStringLiteral("Supervisor");
// The tax number of the example company: invented, with a valid control digit.
inline const QString kNifEmpresaEjemplo = QStringLiteral("B12345674");

// The lock file a first start holds while it makes the files, and how long a
// second start waits for it.
inline const QString kCerrojoInicio = QStringLiteral("VENQUOR.INICIO.lck");
inline constexpr int kEsperaCerrojo = 120000;

// Whether a company file built at the first start gets the example rows
// (empresaejemplo.h).
enum class DatosEjemplo { Con, Sin };

// Builds one company file at ruta as the first start builds 01.MDB, with or
// without the example rows (the tests' company without them adds its own).
// Throws VqError on failure and leaves no file then.
void crea_fichero_empresa(const QString& ruta, DatosEjemplo datos = DatosEjemplo::Con);

// Removes the half-built files an interrupted first start left behind
// ("01.MDB.nuevo.1234" and its journals); nothing else.
void borra_restos_de_construccion(const QDir& carpeta);

// Whether the folder holds a company file (two digits and ".MDB").
bool hay_fichero_empresa(const QString& carpeta);

// Makes what the folder (the program folder when empty) lacks: 01.MDB when
// it holds no company file at all, at the newest layout (base tables, every
// registered upgrade step applied and recorded, the company's row, the four
// tax types, the discount row and the example rows of empresaejemplo.h);
// USUARIOS.MDB with the user "Supervisor"
// (owner-only file mode); AGENDA.MDB. Each file is built under a temporary
// name and renamed when complete, so an interrupted start leaves no half
// file. Two starts at once on one folder build once: the second waits for the
// first and finds the files. Returns the names of the files made. Throws
// VqError on failure (a folder that cannot be written says so).
QStringList crea_ficheros_iniciales(const QString& carpeta = QString());

} // namespace vq::schema
