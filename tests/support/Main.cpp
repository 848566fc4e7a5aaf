/*
 * Runs the tests with a temporary home folder, set in the environment before the application
 * object is created.
 */
#include <QCoreApplication>

#include "platform/db/embedded/EmbeddedConnection.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    StartEmbeddedSource();
    const TTempFolder home;
    IsolateEnvironment(home);
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
