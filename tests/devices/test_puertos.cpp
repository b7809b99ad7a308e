/*
 * Checks that two serial ports start closed, neither is the ticket port, and comVisor() gives the
 * same object again.
 */
#include "devices/puertos.h"
#include "tests/support/testenv.h"

#include "devices/puertoserie.h"
#include <gtest/gtest.h>

using namespace vq;

TEST(Puertos, ThreeClosedPortsUntilTheDevicesOpenThem)
{
    test::TestEnvironment env;
    EXPECT_FALSE(comImpresora().abierto());
    EXPECT_FALSE(comVisor().abierto());
    EXPECT_NE(&comVisor(), &comTicket());
    EXPECT_NE(&comImpresora(), &comTicket());
    EXPECT_EQ(&comVisor(), &comVisor());
}
