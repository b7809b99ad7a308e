#pragma once
// A company folder for the tills file: euros with two decimals, pesetas
// without, 166.386 pesetas to the euro, the supervisor logged in; helpers
// that store tills and read one back.

#include "core/estado.h"
#include "platform/db/database.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace vq::test {

class EmpresaCajas : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        auto& e = estado();
        e.UsuarioActual = QStringLiteral("Supervisor");
        e.MonedaPrincipal = 2;
        e.DecimalesEuros = 2;
        e.DecimalesPesetas = 0;
        e.RelacionMonedas = 166.386;
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }
    void tills(std::initializer_list<std::pair<int, const char*>> filas)
    {
        for (const auto& [codigo, nombre] : filas)
            carpeta.añade_fila(QStringLiteral("Cajas"),
                { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Nombre"), QString::fromUtf8(nombre) } });
    }
    QVariant campo(int codigo, const QString& columna)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Cajas WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(columna);
    }

    TestEnvironment env;
    CarpetaEmpresa carpeta { env };
};

} // namespace vq::test
