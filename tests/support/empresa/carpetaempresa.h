#pragma once
// A program folder as the program's first start leaves it: the company file
// 01.MDB at the newest layout with its company row, USUARIOS.MDB with the
// user "Supervisor" and AGENDA.MDB. The build makes the files with the
// program's own first-start code (empresainicial.cpp) and each test gets its
// own copy in its program folder, so a test reads and writes the tables the
// program really makes.
// By default the company file comes without the example company's rows
// (till, waiters, rooms and tables, families, articles, receipt formats):
// tests add the rows they need through the database layer (bound values,
// names checked against the file's own definitions) and open the company as
// the program does. DatosEjemplo::Con gives the example company a new user
// finds.

#include "platform/db/database.h"
#include "schema/ficherosiniciales.h"
#include "tests/support/testenv.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vq::test {

inline const QString kEmpresa01 = QStringLiteral("01.MDB");

// The SHA-256 of a file's bytes: whether something wrote to it.
QByteArray huella(const QString& ruta);

class CarpetaEmpresa {
public:
    // Copies the three files into the environment's program folder (the users
    // file keeps its owner-only mode) and makes that folder the working folder,
    // as the program does at start; the previous working folder comes back at
    // the end.
    explicit CarpetaEmpresa(TestEnvironment& env, schema::DatosEjemplo datos = schema::DatosEjemplo::Sin);
    ~CarpetaEmpresa();
    CarpetaEmpresa(const CarpetaEmpresa&) = delete;
    CarpetaEmpresa& operator=(const CarpetaEmpresa&) = delete;

    QString carpeta() const { return m_env.folder(); }
    QString ruta(const QString& fichero) const { return m_env.path(fichero); }

    // Another company file next to the first, as the program ships it; the
    // second form gives it its own code, trade name and year.
    void añade_empresa(const QString& fichero);
    void añade_empresa(const QString& fichero, int codigo, const QString& nombre, int anyo);
    // Sets columns of the company's row of [Datos Empresa].
    void pon_datos_empresa(const QVariantMap& columnas, const QString& fichero = kEmpresa01);
    // Adds rows to a table of a company file, in one transaction; the columns
    // a row leaves out keep their defaults.
    void añade_filas(const QString& tabla, const QList<QVariantMap>& filas, const QString& fichero = kEmpresa01);
    void añade_fila(const QString& tabla, const QVariantMap& fila, const QString& fichero = kEmpresa01)
    {
        añade_filas(tabla, { fila }, fichero);
    }
    // A user of USUARIOS.MDB holding the given rights ("C53"...), every other
    // right false. The password is stored as given.
    void añade_usuario(const QString& usuario, const QString& nombre = {}, const QString& contraseña = {},
        const QStringList& derechos = {});

    // Opens the company as the program does once it is chosen: FicheroEmpresa
    // names the file and BaseDatosEmpresa is a connection to it.
    db::Database& abre(const QString& fichero = kEmpresa01);

private:
    QString origen_empresa(const QString& nombre) const;

    TestEnvironment& m_env;
    QString m_anterior;
    schema::DatosEjemplo m_datos;
};

} // namespace vq::test
