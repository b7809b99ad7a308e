#pragma once
// A program folder with USUARIOS.MDB as the program makes it ("Supervisor",
// every right, no password) and helpers to add and read users.

#include "platform/db/values.h"
#include "schema/ficherosiniciales.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "tests/support/testenv.h"
#include "users/usuarios.h"

#include <gtest/gtest.h>

namespace vq::test {

class UsuariosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cierra_base_usuarios();
        schema::crea_ficheros_iniciales(env.folder());
    }
    void TearDown() override
    {
        cierra_base_usuarios();
    }

    // A user with the given rights (all others false).
    void añade_usuario(
        const QString& codigo, const QString& nombre, const QString& contraseña, const QStringList& derechos = {})
    {
        auto base = usuarios::abre_base_usuarios();
        auto rs = usuarios::abre_tabla_usuarios(*base);
        rs->addNew();
        rs->setValue(QStringLiteral("Usuario"), codigo);
        rs->setValue(QStringLiteral("Nombre"), nombre);
        rs->setValue(QStringLiteral("Contraseña"), contraseña);
        for (const QString& d : usuarios::permisos_usuario())
            rs->setValue(d, derechos.contains(d));
        rs->update();
    }

    QVariant campo(const QString& codigo, const QString& columna)
    {
        auto base = usuarios::abre_base_usuarios();
        auto rs = usuarios::abre_tabla_usuarios(*base);
        rs->seek(QStringLiteral("="), QVariantList { codigo });
        return rs->noMatch() ? QVariant() : rs->value(columna);
    }
    bool existe(const QString& codigo)
    {
        auto base = usuarios::abre_base_usuarios();
        auto rs = usuarios::abre_tabla_usuarios(*base);
        rs->seek(QStringLiteral("="), QVariantList { codigo });
        return !rs->noMatch();
    }

    TestEnvironment env;
};

} // namespace vq::test
