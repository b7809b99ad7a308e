// Makes, at build time, the company folder the tests copy: the program's own
// first start (every upgrade step registered, then the files the program
// comes with) into the folder named on the command line, and beside it, in
// "sin_ejemplo", the same company file without the example rows. Whatever the folder
// held is replaced. The terminal options that the upgrade steps write go to a
// settings file of their own, removed at the end.
#include "core/errores.h"
#include "platform/settings.h"
#include "schema/ficherosiniciales.h"
#include "schema/registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 2) {
        std::fprintf(stderr, "uso: %s carpeta\n", argv[0]);
        return 2;
    }
    QDir carpeta(argumentos[1]);
    if (!carpeta.removeRecursively() || !QDir().mkpath(carpeta.path())) {
        std::fprintf(stderr, "no se puede preparar %s\n", qPrintable(carpeta.path()));
        return 1;
    }
    const QString ajustes = carpeta.filePath(QStringLiteral("ajustes.ini"));
    int rc = 0;
    {
        vq::SettingsStore propios(ajustes);
        vq::setSettings(&propios);
        try {
            vq::schema::registra_modulo();
            vq::schema::crea_ficheros_iniciales(carpeta.path());
            // The same company file without the example rows, for the tests
            // that add every row they need.
            QDir().mkpath(carpeta.filePath(QStringLiteral("sin_ejemplo")));
            vq::schema::crea_fichero_empresa(
                carpeta.filePath(QStringLiteral("sin_ejemplo/01.MDB")), vq::schema::DatosEjemplo::Sin);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", qPrintable(vq::texto_error(e)));
            rc = 1;
        }
        vq::setSettings(nullptr);
    }
    QFile::remove(ajustes);
    return rc;
}
