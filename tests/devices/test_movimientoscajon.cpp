// The booking of a cash machine's movement on the test server while the
// link breaks inside its commit.

#include "core/errores.h"
#include "devices/movimientoscajon.h"
#include "tests/devices/movimientos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::dispositivos;

namespace {

class MovimientoTrasEnlace : public test::ServidorTrasEnlace, public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        carpeta.abre();
    }
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

// The money moved and its row may be stored: nobody is told to note it by
// hand (the closing would count it twice). Once the server answers, it is
// asked: stored, the row stays the one; not stored, it is written then, once.
TEST_F(MovimientoTrasEnlace, UnMovimientoInciertoSeComprueba)
{
    for (const auto& [corte, guardado] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
             std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
        SCOPED_TRACE(guardado ? "guardado" : "no guardado");
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Gastos]"));
        auto& v = env.windows();
        v.clear();
        enlace().arma(corte);
        EXPECT_FALSE(anota_gasto_cajon(Currency::fromInt(5), 2, QStringLiteral("cashdro: pago")));
        QCoreApplication::processEvents();
        EXPECT_EQ(v.messages(),
            QStringList { QStringLiteral("Todavía no se sabe si se anotó en Gastos el movimiento de 5 € del cajón: "
                                         "se comprobará cuando vuelva la conexión con el servidor. No lo anote a mano.") })
            << v.messages().join(u'|').toStdString();

        enlace().repara();
        v.clear();
        // The till's next read meets the server again.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            try {
                return test::movimientos(QStringLiteral("Gastos")).size() == 1;
            } catch (const std::exception&) {
                return false;
            }
        }, 10000));
        QCoreApplication::processEvents();
        ASSERT_EQ(test::movimientos(QStringLiteral("Gastos")).size(), 1);
        EXPECT_EQ(test::movimientos(QStringLiteral("Gastos"))[0].importe, Currency::fromInt(5));
        EXPECT_EQ(v.messages().filter(texto_guardado_incierto(guardado)).size(), 1) << v.messages().join(u'|').toStdString();
        EXPECT_TRUE(v.messages().filter(QStringLiteral("Anótelo a mano")).isEmpty());
    }
}

} // namespace
