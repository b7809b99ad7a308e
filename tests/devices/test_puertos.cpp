#include "devices/puertos.h"
#include "tests/support/testenv.h"

#include <QSerialPort>
#include <gtest/gtest.h>

using namespace vq;

TEST(Puertos, ThreeClosedPortsUntilTheDevicesOpenThem)
{
    test::TestEnvironment env;
    EXPECT_FALSE(comImpresora().isOpen());
    EXPECT_FALSE(comVisor().isOpen());
    EXPECT_NE(&comVisor(), &comTicket());
    EXPECT_NE(&comImpresora(), &comTicket());
    EXPECT_EQ(&comVisor(), &comVisor());
}
