#pragma once
// The program folder as the first start leaves it (USUARIOS.MDB with
// "Supervisor", every right, no password) and helpers to add and read users.

#include "platform/db/values.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"
#include "users/usuarios.h"

#include <gtest/gtest.h>

namespace vq::test {

class UsuariosTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        cierra_base_usuarios();
    }

    // A user with the given rights (all others false).
    void añade_usuario(
        const QString& codigo, const QString& nombre, const QString& contraseña, const QStringList& derechos = {})
    {
        carpeta.añade_usuario(codigo, nombre, contraseña, derechos);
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
    CarpetaEmpresa carpeta { env };
};

} // namespace vq::test
