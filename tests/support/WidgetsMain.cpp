#include <QApplication>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    const TTempFolder home;
    IsolateEnvironment(home);
    // Set TRALLEX_TEST_PLATFORM=xcb to watch the tests on a display.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TRALLEX_TEST_PLATFORM", "offscreen").toUtf8());
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
