/*
 * Compares the argument text built for a project with the expected one: file names stand in
 * quotes, -log needs useLog, and /O needs both useLog and openLog.
 */
#include <gtest/gtest.h>

#include "ui/wizard/OraExportAppConsts.h"

namespace {

// The command line of the console program, as a desktop shortcut hands it over.
TEST(ConsoleParams, QuoteTheFilesAndAddTheLogOptionsOnlyWithTheLog) {
    // A quote inside a name is doubled, so "big" becomes ""big"". An empty log file name still
    // gives -log="" when the log is on.
    const struct {
        const char* project;
        bool useLog;
        bool openLog;
        const char* logFile;
        const char* params;
    } cases[] = {
        {"/p/sales.xml", true, true, "/l/log.txt", R"("/p/sales.xml" -log="/l/log.txt" /O)"},
        {"/p/sales.xml", true, false, "/l/log.txt", R"("/p/sales.xml" -log="/l/log.txt")"},
        {"/p/sales.xml", false, true, "/l/log.txt", R"("/p/sales.xml")"},
        {"/p/sales.xml", true, false, "", R"("/p/sales.xml" -log="")"},
        {R"(/p/"big" sales.xml)", true, false, R"(/l/"x".txt)", R"("/p/""big"" sales.xml" -log="/l/""x"".txt")"},
    };
    const TOraExportAppConsts consts;
    for (const auto& c : cases) {
        EXPECT_EQ(consts.BuildConsoleParams(c.project, c.useLog, c.openLog, c.logFile), c.params)
            << c.project << ' ' << c.useLog << c.openLog;
    }
}

}  // namespace
