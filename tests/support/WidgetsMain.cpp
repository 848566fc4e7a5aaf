#include <QApplication>

#include "platform/db/embedded/EmbeddedConnection.h"
#include "tests/support/TestSupport.h"

namespace {

// A desktop, and to its right a small screen at twice the density: 1600 x 1000 pixels, 800 x 500 for the windows.
constexpr char kScreens[] = R"({"screens": [
    {"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080},
    {"name": "small", "x": 1920, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 192}
]})";

}  // namespace

int main(int argc, char** argv) {
    StartEmbeddedSource();
    const TTempFolder home;
    IsolateEnvironment(home);
    // Set TRALLEX_TEST_PLATFORM=xcb to watch the tests on a display.
    QString platform = qEnvironmentVariable("TRALLEX_TEST_PLATFORM", "offscreen");
    if (platform == "offscreen") {
        WriteFile(home / "screens.json", kScreens);
        platform += ":configfile=" + home / "screens.json";
    }
    qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
