// The operation log of the ticket screen: one row per event with the day and
// the time it happened, and texts kept within their columns.
#include "audit/logusuarios.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vq;

TEST(LogUsuarios, UnaFilaPorOperacion)
{
    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno };
    carpeta.abre();
    auditoria::registra_log_usuario(auditoria::operacion_log::PrecioReducido, 3, 100001, QStringLiteral("O'NEIL"),
        QString(300, u'x'), 4, Currency::fromDouble(2.5), Currency::fromDouble(2), Currency::fromDouble(2));
    auto c = estado().BaseDatosEmpresa->openCursor(QStringLiteral(
        "SELECT [fecha], [Hora], [Operacion], [Camarero], [Ticket], [Referencia], [Descripcion], [Cantidad], [pvp], "
        "[Modificado], [Total] FROM [Logusuarios]"));
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(c->value(0).toDateTime().date(), QDate::currentDate());
    // The time alone, on the zero day.
    EXPECT_EQ(c->value(1).toDateTime().date(), QDate(1899, 12, 30));
    EXPECT_EQ(c->value(2).toInt(), 4);
    EXPECT_EQ(c->value(3).toInt(), 3);
    EXPECT_EQ(c->value(4).toInt(), 100001);
    EXPECT_EQ(c->value(5).toString(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(c->value(6).toString().size(), 250);
    EXPECT_EQ(c->value(7).toDouble(), 4);
    EXPECT_EQ(c->value(8).toDouble(), 2.5);
    EXPECT_EQ(c->value(9).toDouble(), 2);
    EXPECT_EQ(c->value(10).toDouble(), 2);
    c->moveNext();
    EXPECT_TRUE(c->eof());
    estado().BaseDatosEmpresa.reset();
}
