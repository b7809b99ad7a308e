#pragma once
// A company file as an older version left it, for the upgrade tests: the
// base tables in a temporary program folder, the global state fresh and no
// step registered; the state and the registry are put back at the end.

#include "platform/db/database.h"
#include "schema/actualizaciones.h"
#include "schema/tablasbase.h"
#include "startup/estado.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>
#include <memory>

namespace vq::test {

class EmpresaAntigua : public ::testing::Test {
protected:
    void SetUp() override
    {
        reinicia_estado();
        schema::borra_pasos_registrados();
        ruta = env.path(QStringLiteral("01.MDB"));
        schema::crea_tablas_base(*abre(true), schema::TipoBase::Empresa);
    }
    void TearDown() override
    {
        schema::borra_pasos_registrados();
        reinicia_estado();
    }

    std::unique_ptr<db::Database> abre(bool crear = false)
    {
        db::OpenOptions o;
        o.create = crear;
        return db::Database::open(ruta, o);
    }

    TestEnvironment env;
    QString ruta;
};

} // namespace vq::test
