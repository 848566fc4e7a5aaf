/*
 * Exercises output files, file name cleaning, settings files and child processes against the real
 * system, with temporary folders, /proc and the programs sh and grep. The output tests write
 * through a TOutputFile and look for the target once Commit has put it there. Both settings tests
 * use the same key, hence the same file, and so each removes what it left under that name. The
 * process tests fill in the fields and callbacks of a TExecProcess before RunProcess, which
 * delivers the output through the callbacks.
 */
#include <cerrno>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/ExecProcess.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "platform/system/UserSettings.h"
#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;

namespace {

TEST(OutputFile, PatchesReadsAndCutsAcrossItsBuffer) {
    const TTempFolder folder;
    QByteArray expected(600'000, 'a');
    TOutputFile file(folder / "file");
    file.Write(expected.toStdString());
    file.Write("tail");
    // Overwrites across the end of the first write: X replaces the last of the 600,000 a's and Y
    // the t of "tail", so the three bytes read from there end with the a of "tail".
    file.WriteAt(599'999, "XY");
    std::string read(3, ' ');
    file.ReadAt(599'999, read);
    EXPECT_EQ(read, "XYa");

    TOutputFile::SetFaultInjector([] { return EIO; });
    EXPECT_THROW(file.Write(expected.toStdString()), EFileError);
    TOutputFile::SetFaultInjector({});
    // The failed write may have left part of its data, so the cut goes back to a length well
    // before it. The object must stay usable after the error, and the next write goes on at byte
    // 10: ten a's, then "end".
    file.Truncate(10);
    file.Write("end");
    EXPECT_FALSE(QFile::exists(folder / "file"));
    file.Commit();
    EXPECT_EQ(ReadFile(folder / "file"), "aaaaaaaaaaend");
}

// Large enough that its first parts are sent to the disk while the rest is written, which goes on in a forked child.
TEST(OutputFile, ALargeFileIsWrittenWholeAlsoAfterAFork) {
    const TTempFolder folder;
    const auto write = [&](const QString& name) {
        std::string content;
        // The shift binds tighter than the comparison, so the limit is 40 << 20 = 41,943,040
        // bytes. Counting numbers make the content differ from place to place, so a block written
        // at the wrong offset shows.
        for (int i = 0; content.size() < 40 << 20; ++i)
            content += std::to_string(i) + '\n';
        TOutputFile file(name);
        for (size_t at = 0; at < content.size(); at += 100'000)
            file.Write(std::string_view(content).substr(at, 100'000));
        // Into what has gone to the disk already.
        content.replace(10, 5, "patch");
        file.WriteAt(10, "patch");
        file.Commit();
        return ReadFile(name).toStdString() == content;
    };
    ASSERT_TRUE(write(folder / "parent"));
    // Only the forking thread goes on in the child, so the write there cannot count on a thread
    // that the parent's write may have started.
    const pid_t child = fork();
    // Leaves without the exit handlers and the remaining tests of the parent, and hands the result
    // over as the exit status.
    if (child == 0)
        _exit(write(folder / "child") ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
}

TEST(OutputFile, NeverReplacesAFolderOrADevice) {
    const TTempFolder folder;
    // The constructor itself refuses each name, before any content is given. Nothing exists under
    // the last one, which is refused for its trailing slash alone.
    for (const auto& [name, reason] :
         {std::pair{folder.Path(), "It is a folder."}, std::pair{QString("/dev/null"), "It is not a regular file."},
          std::pair{folder / "new/", "The name is not that of a regular file."}}) {
        EXPECT_EQ(ErrorOf([&] { TOutputFile file(name); }), Format("Cannot create the file '%s'. %s", name, reason));
    }
}

TEST(FileNames, ANameFromOutsideStaysOneComponent) {
    // A leading delimiter goes, and a run of them gives one space, as the two slashes before svc
    // show.
    EXPECT_EQ(ReplacePathDelimiters("/host:1521//svc\\"), "host 1521 svc ");
    EXPECT_EQ(MakePathComponent("../x\n"), ".. x_");
    // Dots alone would name the parent folder, so they become underscores; in the line above they
    // may stay, because more text follows them.
    EXPECT_EQ(MakePathComponent("/.."), "__");
    EXPECT_EQ(MakePathComponent(""), "_");
}

// A file that is there but that cannot be read, or not as settings, is named and never written.
TEST(UserSettings, KeepTheirValuesAndLeaveAFileThatCannotBeReadAsItIs) {
    const TUserSettings settings("\\Software\\Quenmoor\\Settings Test\\Section");
    const QString fileName = settings.FileName();
    settings.WriteString("Login", "scott");
    EXPECT_EQ(TUserSettings("\\Software\\Quenmoor\\Settings Test\\Section").ReadString("Login"), "scott");
    // A missing value is told apart from an empty one, which the next test reads back as a value.
    EXPECT_EQ(settings.ReadString("Password"), std::nullopt);

    const QString inFile = "In the settings file '" + fileName + "':\r\nThe file ";
    // The toolkit reports only the first of these, and takes the others for files without settings.
    for (const QByteArray& notSettings :
         {QByteArray("[Section]\nLogin=scott\n[Other\nHost=db\n"), QByteArray("a line of text\n"),
          QByteArray("<?xml version=\"1.0\"?>\n<Root><WorkDirectory>/mine</WorkDirectory></Root>\n"),
          QByteArray("\x00\x01\xff[[[\n===\n", 11)}) {
        SCOPED_TRACE(notSettings.toStdString());
        WriteFile(fileName, notSettings);
        EXPECT_THAT(ErrorOf([&] { settings.ReadString("Login"); }), HasText(inFile + "is not one of settings."));
        // Writing has to read the file first and fail the same way, or it would replace content
        // that it did not understand.
        EXPECT_THAT(ErrorOf([&] { settings.WriteString("Login", "tiger"); }),
                    HasText(inFile + "is not one of settings."));
        EXPECT_EQ(ReadFile(fileName), notSettings);
    }
    // What a hand may add, and values that go on over a line end, are settings all the same.
    WriteFile(fileName,
              "\xEF\xBB\xBF; mine\r\n# mine\r\n\r\n[Section]\r\n  Login = scott\r\nHost=a\\\r\nb\r\n"
              "Port=\"1\n2\"\r\n");
    EXPECT_EQ(settings.ReadString("Login"), "scott");
    // The backslash at the line end joins the next line on, so a and b make one value.
    EXPECT_EQ(settings.ReadString("Host"), "ab");
    settings.WriteString("Login", "tiger");
    EXPECT_EQ(TUserSettings("\\Software\\Quenmoor\\Settings Test\\Section").ReadString("Login"), "tiger");

    ASSERT_TRUE(QFile::remove(fileName) && QDir().mkdir(fileName));
    const QString isFolder =
        Format("In the settings file '%s':\r\nCannot open the file '%s'. It is a folder.\r\n", fileName, fileName);
    EXPECT_THAT(ErrorOf([&] { settings.ReadString("Login"); }), HasText(isFolder));
    EXPECT_THAT(ErrorOf([&] { settings.WriteString("Login", "tiger"); }), HasText(isFolder));
    EXPECT_TRUE(QFileInfo(fileName).isDir() && QDir(fileName).isEmpty());
    // The next test writes a file under this same name, which a folder left here would prevent.
    QDir().rmdir(fileName);
}

// What a hand wrote into the file stays, line for line, beside the values written; the toolkit reads them back.
TEST(UserSettings, AreWrittenBesideEveryLineOfTheFile) {
    const TUserSettings settings("\\Software\\Quenmoor\\Settings Test\\Section");
    const QString fileName = settings.FileName();
    // A missing section is added at the end after an empty line, and a last line without an end
    // gets one first. A new key goes behind the last value of its section, before empty lines and
    // comments that follow, so the order of the two writes shows in the result. An existing key
    // keeps its text up to the equals sign, and a value continued over two lines is replaced
    // whole. Keys of the same name outside the section stay, as do the CRLF line ends.
    const struct {
        QByteArray Before;
        QByteArray After;  // once Login and then Host are written
    } cases[] = {
        {"# my note about the db\n", "# my note about the db\n\n[Section]\nLogin=tiger\nHost=db\n"},
        {"; only a comment", "; only a comment\n\n[Section]\nLogin=tiger\nHost=db\n"},
        {"[Other]\n", "[Other]\n\n[Section]\nLogin=tiger\nHost=db\n"},
        {"\xEF\xBB\xBF[Section]\r\n; mine\r\n  Login = scott\r\n\r\n[Other]\r\nLogin=x\r\n",
         "\xEF\xBB\xBF[Section]\r\n; mine\r\n  Login =tiger\r\nHost=db\r\n\r\n[Other]\r\nLogin=x\r\n"},
        {"Login=top\n[Section]\nHost=a\\\nb\n# end\n", "Login=top\n[Section]\nHost=db\nLogin=tiger\n# end\n"},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before.toStdString());
        WriteFile(fileName, before);
        settings.WriteString("Login", "tiger");
        settings.WriteString("Host", "db");
        EXPECT_EQ(ReadFile(fileName), after);
        EXPECT_EQ(settings.ReadString("Login"), "tiger");
    }
    // Two literals are split because the digit 1 would otherwise be taken into the escape before
    // it. The last value holds a null character, so its length of 4 is given.
    for (const QString& value : {QString(" a, b; c=d \"\\\" "), QString("@x"),
                                 QString("\t\x01"
                                         "1\n\r\v\a\b\f"),
                                 QString::fromUtf8("ü😀\x7f"), QString(),
                                 QString::fromUtf16(u"a\0"
                                                    "1b",
                                                    4)}) {
        SCOPED_TRACE(value.toStdString());
        settings.WriteString("Login", value);
        EXPECT_EQ(settings.ReadString("Login"), value);
        // Reading back through the same class would not show a mistake that its writer and reader
        // share.
        EXPECT_EQ(QSettings(fileName, QSettings::IniFormat).value("Section/Login"), value);
    }
    QFile::remove(fileName);
}

TEST(ExecProcess, RelaysWholeLinesAndTheExitCode) {
    QStringList lines;
    QString errors;
    TExecProcess process;
    process.Program = "sh";
    // The two bytes of ä, octal 303 and 244, are sent 0.2 seconds apart, so text must not be
    // decoded before the character is complete. The last piece has no line end and must still
    // arrive.
    process.Arguments = {"-c", R"(printf 'a\r\nb\303'; sleep 0.2; printf '\244\r\nrest'; printf oops >&2; exit 3)"};
    process.CaptureOutput = true;
    // One call may bring several lines, joined by CRLF.
    process.OnOutputLine = [&](const QString& text) { lines << text.split("\r\n"); };
    process.OnErrorText = [&](const QString& text) { errors += text; };
    EXPECT_FALSE(process.RunProcess());
    EXPECT_EQ(lines, (QStringList{"a", "bä", "rest"}));
    EXPECT_EQ(errors, "oops");
    EXPECT_EQ(process.ExitCode, 3);
}

// Signals that the caller blocks, to take them in a thread of its own, are not blocked in the program.
TEST(ExecProcess, StartsTheProgramWithNoSignalBlocked) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    QString mask;
    TExecProcess process;
    process.Program = "grep";
    // Here /proc/self is grep itself, so the line shows the mask that the started program got.
    process.Arguments = {"SigBlk", "/proc/self/status"};
    process.CaptureOutput = true;
    process.OnOutputLine = [&](const QString& text) { mask = text; };
    EXPECT_TRUE(process.RunProcess());
    // Restores the mask of the test's thread, which the later tests run in too.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(mask, "SigBlk:\t0000000000000000");
}

TEST(ExecProcess, EndsAProgramThatStaysSilent) {
    QString pid;
    TExecProcess process;
    process.Program = "sh";
    // The exec keeps the process number, so the one echoed by the shell is also that of the sleep.
    process.Arguments = {"-c", "echo $$; exec sleep 500"};
    process.CaptureOutput = true;
    process.OnOutputLine = [&](const QString& text) {
        pid = text;
        // Set only once the number has arrived, so that a slow start cannot time out before it is
        // known.
        process.IdleTimeout = 100ms;
    };
    EXPECT_THROW(process.RunProcess(), ETimeoutError);
    // A killed process keeps its entry here until it is waited for, so this checks that it was
    // also reaped.
    EXPECT_FALSE(QFile::exists("/proc/" + pid));
}

// However a call that sets a descriptor of the program's pipes or of its start fails, the run ends, and where the
// program did not run as asked, it fails naming the program. Here each such call fails in turn.
TEST(ExecProcess, EndsAndNamesTheProgramWhereACallOnItsDescriptorsFails) {
    int failed = 0;
    for (int call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call) + " failed");
        const std::optional<QStringList> said = SaidFailingCallAt(
            call,
            [&] {
                alarm(20);  // the child ends by the signal where the run waits for ever
                QStringList lines;
                TExecProcess process;
                process.Program = "sh";
                process.Arguments = {"-c", "echo out"};
                process.CaptureOutput = true;
                process.OnOutputLine = [&](const QString& text) { lines << text; };
                const QString error = ErrorOf([&] { lines.prepend(process.RunProcess() ? "succeeded" : "failed"); });
                alarm(0);
                return error.isEmpty() ? lines : QStringList{"refused", error};
            },
            kFlagCalls);
        // No result means that the run made fewer calls than this number, so each of them has had
        // its turn.
        if (!said)
            break;
        if (said->front() == "refused") {
            ++failed;
            EXPECT_THAT(said->at(1), HasText("Cannot start 'sh'"));
        } else {
            // Where the run gets by without the failed call, its output must still be complete.
            EXPECT_EQ(*said, (QStringList{"succeeded", "out"}));
        }
    }
    // Without this the test would also pass if no failure had ever been injected into the start.
    EXPECT_GT(failed, 0);
}

}  // namespace
