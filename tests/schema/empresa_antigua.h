#pragma once
// A company file as an older version left it, for the upgrade tests: the
// base tables in a temporary program folder and no step registered (the
// test runner resets the program context around every test).

#include "platform/db/database.h"
#include "schema/actualizaciones.h"
#include "schema/tablasbase.h"
#include "core/estado.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>
#include <memory>

namespace vq::test {

class EmpresaAntigua : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta = env.path(QStringLiteral("01.MDB"));
        schema::crea_tablas_base(*abre(true), schema::TipoBase::Empresa);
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
