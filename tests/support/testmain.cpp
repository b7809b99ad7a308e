// Runs the tests of one executable inside a QApplication (offscreen). Every
// test starts and ends with the program context reset, so no test sees what
// an earlier one left in the global state, the registries or the hooks.
#include "platform/context.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class ReiniciaContexto : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { vq::context().reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { vq::context().reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReiniciaContexto);
    const int rc = RUN_ALL_TESTS();
    vq::context().reset();
    return rc;
}
