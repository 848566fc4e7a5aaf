#include <QDir>
#include <QLibrary>

#include "platform/db/oracle/NetServiceNames.h"
#include "tests/platform/db/standin/Server.h"
#include "tests/support/TestDatabase.h"

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The digits come in pairs, so "C102" gives two bytes. Zero bytes are kept, as the string carries
// its length.
std::string Hex(const QByteArray& digits) {
    return QByteArray::fromHex(digits).toStdString();
}

template <typename Real>
std::string BytesOf(Real value) {
    // Pointer and length together make the string, so a zero byte inside the number does not end
    // it. The bytes are in the order of this machine.
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

// Every test starts with a reset server and a database that is logged on as scott, and may change
// either freely.
class OracleSource : public testing::Test {
protected:
    void SetUp() override {
        qputenv("ORACLE_HOME", STAND_IN_HOME);
        server = reinterpret_cast<decltype(&StandInServer)>(QLibrary::resolve(STAND_IN_LIBRARY, "StandInServer"))();
        *server = {};
        database.SetDatabaseName("ORCL");
        database.UserName = "scott";
        database.Password = "tiger";
        database.Connect();
    }

    void TearDown() override {
        database.Disconnect();
        // Counted only after the log-off, which must release what the session still held. Data
        // sets that a test owns itself are gone by then, since they are local to its body.
        EXPECT_EQ(server->Held, 0);
        qunsetenv("ORACLE_HOME");
    }

    // Has the server answer every statement with one column of these cells.
    void Script(const standin::Column& column, const standin::Row& cells) {
        // Replaces the whole script, so nothing of an earlier call remains. A test may refine
        // Answers[0] afterwards, for instance with an error after its rows. An empty optional
        // among the cells is a NULL.
        server->Answers = {{.Columns = {column}}};
        for (const auto& cell : cells)
            server->Answers[0].Rows.push_back({cell});
    }

    // Gives one string for each row, its cells joined by "|". A NULL reads "NULL" here, which
    // tells it from an empty value.
    QStringList Select() { return SelectRows(database, "select x from t"); }

    standin::Server* server = nullptr;
    TOraSqlDatabase database;
};

TEST_F(OracleSource, LogsOnInEachMode) {
    EXPECT_EQ(database.GetServerVersion(), 19);
    // Names are matched without regard to case, and one that is unknown logs on as a normal user.
    // Each clone is a session of its own that takes over the settings made just before, while the
    // first session stays open.
    for (const auto& [name, mode] : {std::pair{"sysdba", 2u}, {"SYSOPER", 4u}, {"Normal", 0u}, {"other", 0u}}) {
        database.ConnectAs = TConnectAsUserHelper::StrToConnectAs(name);
        EXPECT_TRUE(database.Clone()->Connect());
        EXPECT_EQ(server->Mode, mode);
        EXPECT_EQ(server->Credentials, 1u);
    }

    // The first session has to end before the same object can try to log on with other
    // credentials.
    database.Disconnect();
    database.Password = "lion";
    EXPECT_EQ(ErrorOf([&] { database.Connect(); }), "ORA-01017: invalid username/password; logon denied");
    EXPECT_FALSE(database.GetConnected());
    // With neither name nor password the log-on leaves the check to the system outside the
    // database, which the server sees as credentials of kind 2 instead of 1.
    database.UserName = database.Password = "";
    database.Clone()->Connect();
    EXPECT_EQ(server->Credentials, 2u);
    database.SetDatabaseName("NOWHERE");
    EXPECT_THAT(ErrorOf([&] { database.Connect(); }), HasText("ORA-12154"));
}

TEST_F(OracleSource, KeepsTheWarningOfALogOn) {
    EXPECT_EQ(database.GetLogOnWarning(), "");
    server->LogOnWarning = "ORA-28002: the password will expire within 7 days";
    const auto warned = database.Clone();
    // A log-on with a warning counts as a success, so the session must be usable, as the query
    // below shows. The first database, connected before the warning was set, has none.
    EXPECT_TRUE(warned->Connect());
    EXPECT_EQ(warned->GetLogOnWarning(), "ORA-28002: the password will expire within 7 days");
    Script({}, {"x"});
    EXPECT_EQ(SelectRows(*warned, "select x from t"), QStringList{"x"});
}

TEST_F(OracleSource, SaysWhereItLookedForTheClient) {
    const TTempFolder home;
    QDir(home.Path()).mkdir("lib");
    // A file with the right name that is no library: it is found, but loading it fails.
    WriteFile(home / "lib/libclntsh.so.21.1", "not a library");
    qputenv("ORACLE_HOME", home.Path().toUtf8());
    // A clone looks for the client afresh under the changed ORACLE_HOME, although the first
    // database already has one loaded.
    const QString message = ErrorOf([&] { database.Clone()->Connect(); });
    EXPECT_THAT(message, AllOf(HasText("libclntsh.so"), HasText("library path"), HasText(home / "lib')"),
                               HasText("libclntsh.so.21.1' could not be loaded")));
    // Only the file that exists may be reported so; places where nothing was found are listed
    // without that phrase.
    EXPECT_EQ(message.count("could not be loaded"), 1);
}

TEST_F(OracleSource, SaysWhichClientsItWorksWith) {
    qputenv("ORACLE_HOME", STAND_IN_11_HOME);
    EXPECT_EQ(ErrorOf([&] { database.Clone()->Connect(); }),
              "The Oracle client library '" STAND_IN_11_HOME
              "/lib/libclntsh.so.11.1' has no function OCIDefineByPos2. "
              "The clients of release 12.1 and later have every function that is needed: install one of them.");
}

TEST_F(OracleSource, ReadsNumbersAndDatesExactly) {
    // The first byte holds sign and exponent, the others digits to the base 100. In C202182E, C2
    // stands for hundreds and 02, 18, 2E less one are 1, 23, 45: 123.45. Negative numbers are
    // stored turned round: in 3D644E3866, 101 less each digit byte gives 1, 23, 45 again, and 66
    // closes the number. With a full twenty digit bytes that closing byte is left out, as in the
    // case of -12.12 and so on.
    const std::pair<QByteArray, QString> cases[] = {
        {"80", "0"},
        {"C102", "1"},
        {"C202", "100"},
        {"C202182E", "123.45"},
        {"3E6466", "-1"},
        {"3D644E3866", "-123.45"},
        {"C033", "0.5"},
        {"BF0B", "0.001"},
        {"3F6066", "-0.05"},
        {"C9241C4D0E3E05351D59", "352776136104522888"},
        {"CA0A1722490445374E3B09", "9223372036854775808"},
        {"D3" + QByteArray("64").repeated(19), QString(38, u'9')},
        {"3E" + QByteArray("59").repeated(20), "-12." + QString("12").repeated(19)},
        {"FF0B", "1" + QString(125, u'0')},
        {"8002", "0." + QString(129, u'0') + "1"},
        {"FF65", "inf"},
        {"00", "-inf"},
    };
    for (const auto& [bytes, text] : cases) {
        // The scale of -127 marks a NUMBER declared without precision, so no digit may be rounded
        // away.
        Script({.Type = 2, .Scale = -127}, {Hex(bytes)});
        EXPECT_THAT(Select(), ElementsAre(text)) << bytes.data();
    }
    // Before 15 October 1582 the calendar is Julian.
    const std::pair<QByteArray, QString> dates[] = {
        {"35580101010101", "-4712-01-01 00:00:00"}, {"C7C70C1F183C3C", "9999-12-31 23:59:59"},
        {"7864021D010101", "2000-02-29 00:00:00"},  {"7364021D010101", "1500-02-29 00:00:00"},
        {"6363021D010101", "-0101-02-29 00:00:00"}, {"73B60A04010101", "1582-10-04 00:00:00"},
        {"73B60A0F010101", "1582-10-15 00:00:00"},  {"35570101010101", "-4713-01-01 00:00:00"},
    };
    // Century and year are each stored plus 100, and hour, minute and second plus 1. In
    // 7864021D010101 the bytes 120 and 100 give 20 and 00, so the year 2000. Before the year 1
    // both bytes lie below 100: 53 and 88 give -47 and -12, so -4712. The year 1500 has a 29
    // February only in the Julian calendar.
    for (const auto& [bytes, text] : dates) {
        Script({.Type = 12}, {Hex(bytes)});
        EXPECT_THAT(Select(), ElementsAre(text)) << bytes.data();
    }
}

TEST_F(OracleSource, DescribesAndReadsEveryType) {
    using enum TColumnType;
    // A negative scale adds digits: precision 3 with scale -2 is an Integer of 5. Interval columns
    // become text as wide as their longest value: sign, 3 digits of days, a blank, 8 for the time
    // and 3 for ".08" make 16. For time zones a minus on either the hours or the minutes counts
    // for the whole offset, so "-3 30" and "-3 -30" are both -03:30, and "0 -30" is -00:30.
    const struct {
        standin::Column Column;
        // What the client delivers: raw bytes for numbers, dates and binary data, and for
        // timestamps and intervals their fields as decimal numbers with blanks between. In "4 5 6
        // 7 80000000" the last is nanoseconds, 0.08 of a second.
        std::string Cell;
        QString Text;
        // Type, size, precision and scale, in this order. The size of text counts characters:
        // 32,767 euro signs take 98,301 bytes, more than a 16-bit length can hold.
        std::tuple<TColumnType, int, int, int> Described;
    } cases[] = {
        {{.Type = 1, .Bytes = 2, .Characters = 2}, "€😀", "€😀", {Text, 2, 0, 0}},
        {{.Type = 1, .Bytes = 32767, .Characters = 32767},
         Repeated("€", 32767),
         QString(32767, u'€'),
         {Text, 32767, 0, 0}},
        {{.Type = 96, .Bytes = 6, .Characters = 3, .CharsetForm = 2}, "Жук", "Жук", {Text, 3, 0, 0}},
        {{.Type = 104, .Bytes = 8}, "AAAR3sAAEAAAACXAAA", "AAAR3sAAEAAAACXAAA", {Text, 4000, 0, 0}},
        {{.Type = 208, .Bytes = 20}, "*BAMAAJkCwQL+", "*BAMAAJkCwQL+", {Text, 4000, 0, 0}},
        {{.Type = 2, .Precision = 10}, Hex("C102"), "1", {Integer, 0, 10, 0}},
        {{.Type = 2, .Precision = 38}, Hex("C102"), "1", {Decimal, 0, 38, 0}},
        {{.Type = 2, .Precision = 7, .Scale = 2}, Hex("C033"), "0.5", {Decimal, 0, 7, 2}},
        {{.Type = 2, .Precision = 3, .Scale = -2}, Hex("C202"), "100", {Integer, 0, 5, 0}},
        {{.Type = 2, .Precision = 126, .Scale = -127}, Hex("C033"), "0.5", {Decimal, 0, 0, 0}},
        {{.Type = 100}, BytesOf(0.1f), "0.1", {Float, 0, 0, 0}},
        {{.Type = 101}, BytesOf(0.1 + 0.2), "0.30000000000000004", {Float, 0, 0, 0}},
        {{.Type = 12}, Hex("787C021D183C01"), "2024-02-29 23:59:00", {DateTime, 0, 0, 0}},
        {{.Type = 187, .Scale = 9}, "1999 12 31 1 2 3 4", "1999-12-31 01:02:03.000000004", {TimeStamp, 0, 0, 9}},
        {{.Type = 188}, "2024 1 2 3 4 5 0 -3 -30", "2024-01-02 03:04:05 -03:30", {TimeStamp, 0, 0, 0}},
        {{.Type = 188}, "2024 1 2 3 4 5 0 -3 30", "2024-01-02 03:04:05 -03:30", {TimeStamp, 0, 0, 0}},
        {{.Type = 188}, "2024 1 2 3 4 5 0 0 -30", "2024-01-02 03:04:05 -00:30", {TimeStamp, 0, 0, 0}},
        {{.Type = 188}, "2024 1 2 3 4 5 0 5 45", "2024-01-02 03:04:05 +05:45", {TimeStamp, 0, 0, 0}},
        {{.Type = 232}, "2024 1 2 3 4 5 0", "2024-01-02 03:04:05", {TimeStamp, 0, 0, 0}},
        {{.Type = 189, .Precision = 2}, "0 -7", "-00-07", {Text, 6, 0, 0}},
        {{.Type = 190, .Precision = 3, .Scale = 2}, "4 5 6 7 80000000", "+004 05:06:07.08", {Text, 16, 0, 0}},
        {{.Type = 190, .Precision = 2}, "0 0 0 -1 0", "-00 00:00:01", {Text, 12, 0, 0}},
        {{.Type = 23, .Bytes = 3}, Hex("00FF10"), "00FF10", {Binary, 3, 0, 0}},
        {{.Type = 8}, "long", "long", {LongText, 0, 0, 0}},
        {{.Type = 24}, Hex("0001"), "0001", {LongBinary, 0, 0, 0}},
        {{.Type = 112, .CharsetForm = 2}, "Жук", "Жук", {LongText, 0, 0, 0}},
        {{.Type = 113}, "", "", {LongBinary, 0, 0, 0}},
        {{.Type = 114}, Hex("CAFE"), "CAFE", {LongBinary, 0, 0, 0}},
    };
    for (const auto& [column, cell, text, described] : cases) {
        SCOPED_TRACE(column.Type);
        // The NULL in the middle shows that its mark belongs to one row only and that the value
        // after it is read anew.
        Script(column, {cell, std::nullopt, cell});
        EXPECT_THAT(Select(), ElementsAre(text, "NULL", text));
        const TColumn& found = database.OpenQuery("select x from t").Columns().at(0);
        EXPECT_EQ(std::tuple(found.Type, found.Size, found.Precision, found.Scale), described);
        EXPECT_FALSE(found.Required);
        EXPECT_EQ(found.RowId, column.Type == 104 || column.Type == 208);
    }
    // No rows are needed, as the description alone tells whether a column may be NULL.
    Script({.Nullable = false}, {});
    EXPECT_TRUE(database.OpenQuery("select x from t").Columns().at(0).Required);
}

TEST_F(OracleSource, FetchesInBatchesThatShrinkForWideRows) {
    // A fetch brings up to 1000 short rows, and one that comes back less than full ends the
    // reading. So 1000 rows take two fetches, the second empty, and 2500 take three. With 4000
    // characters to a row, four fetches for 1000 rows mean that each asks for 251 to 333 rows.
    for (const auto& [rows, characters, fetches] : {std::tuple{0, 9, 1}, {1000, 9, 2}, {2500, 9, 3}, {1000, 4000, 4}}) {
        standin::Row cells;
        QStringList expected;
        for (int i = 0; i < rows; ++i) {
            cells.push_back(std::to_string(i));
            expected << QString::number(i);
        }
        Script({.Characters = characters}, cells);
        server->Fetches = 0;
        EXPECT_EQ(Select(), expected);
        EXPECT_EQ(server->Fetches, fetches);
    }
}

// A batch keeps what it takes of the fetch buffers, which the next fetch overwrites, as the next row overwrites
// the digits of a number. A row with a large object ends the batch, and stays a view of the row that the data set
// stands on; rows without one go in a column at a time. Either way an error comes after the rows before it, and a
// batch holds about kMaxBytes, whatever the fetch brought.
TEST_F(OracleSource, HandsTheRowsOfEveryFetchOverWholeAndInOrder) {
    constexpr int kRows = 2'500;
    const std::string wide = Repeated("€", 4000);
    const struct {
        bool Clob;
        bool Wide;
        std::string Error;
        // Zero, as in the other cases, matches no row because the count starts at 1. In C165 the
        // digit byte 101 less one is 100, which is no digit to the base 100.
        int Corrupt;  // the row, from 1, whose number the server sends as bytes that are none
        QString Failure;
        // How many rows must arrive, in order, before the failure or the end.
        int Read;
        // An upper bound in rows. With large objects in every 499th row no batch can be longer
        // than that. A wide row has 12,000 bytes of text, and the row that reaches kMaxBytes is
        // still taken, hence the 1 added there.
        size_t LargestBatch;
    } cases[] = {
        {.Clob = true, .Read = kRows, .LargestBatch = 499},
        // A fetch that fails brings nothing: the rows before it are those of two whole fetches.
        {.Clob = true, .Error = "ORA-01555: snapshot too old", .Read = 2 * 998, .LargestBatch = 499},
        {.Read = kRows, .LargestBatch = TRowBatch::kMaxValues / 3},
        {.Error = "ORA-01555: snapshot too old", .Read = 2 * 1000, .LargestBatch = TRowBatch::kMaxValues / 3},
        {.Corrupt = 1'500,
         .Failure = "The value of the column 'N' in row 1500 cannot be read. The server sent the bytes C165, which are "
                    "no number.",
         .Read = 1'499,
         .LargestBatch = TRowBatch::kMaxValues / 3},
        {.Wide = true, .Read = kRows, .LargestBatch = TRowBatch::kMaxBytes / wide.size() + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Clob << c.Wide << c.Error << c.Corrupt);
        standin::Answer answer{.Columns = {{.Name = "N", .Type = 2}, {.Name = "T", .Characters = c.Wide ? 4000 : 20}}};
        if (c.Clob)
            answer.Columns.push_back({.Name = "C", .Type = 112});
        QStringList expected;
        for (int i = 0; i < kRows; ++i) {
            const bool large = c.Clob && i % 499 == 0;
            const std::string text = c.Wide ? wide : "text " + std::to_string(i);
            // The two numbers differ in length, 2 bytes and 4, so a row that kept the digits of
            // its neighbour would show at once.
            answer.Rows.push_back({Hex(i + 1 == c.Corrupt ? "C165" : i % 2 ? "C102" : "C202182E"), text});
            if (c.Clob)
                answer.Rows.back().push_back(large ? std::optional("clob " + std::to_string(i)) : std::nullopt);
            // AsString gives an empty text for NULL, unlike Select, so a row without a large
            // object ends in a bare "|".
            expected << (i % 2 ? "1|" : "123.45|") + QString::fromStdString(text) +
                            (c.Clob ? "|" + (large ? QString("clob %1").arg(i) : "") : "");
        }
        answer.ErrorAfterRows = c.Error;
        server->Answers = {answer};
        const std::unique_ptr<TDataSet> query = database.CreateQuery("select * from t");
        query->Open();
        QStringList read;
        size_t largestBatch = 0;
        const QString failure = ErrorOf([&] {
            // Fill starts at the current row and leaves the data set on the last row it took, so
            // Next goes on to the first one not yet read. An empty result never enters the loop.
            for (TRowBatch batch; !query->Eof(); query->Next()) {
                batch.Clear(query->Columns().size());
                query->Fill(batch);
                largestBatch = std::max(largestBatch, batch.RowCount());
                for (size_t row = 0; row < batch.RowCount(); ++row) {
                    std::vector<TValue> values(query->Columns().size());
                    // Read before the next Next, since a large object in the batch is only a view
                    // of the row that the data set stands on.
                    batch.CopyRow(row, values);
                    QStringList cells;
                    for (const TValue& value : values)
                        cells << AsString(value);
                    read << cells.join(u'|');
                }
            }
        });
        EXPECT_EQ(failure, c.Error.empty() ? c.Failure : QString::fromStdString(c.Error));
        // The expected list also has an entry for the corrupt row and those after it; mid cuts it
        // to the rows that may arrive.
        EXPECT_EQ(read, expected.mid(0, c.Read));
        EXPECT_LE(largestBatch, c.LargestBatch);
    }
}

// A large object comes as one stream of pieces that fill the reader's buffer, so that a piece may end inside a
// character. Each round of "é€😀" takes nine bytes, so the pieces of any buffer of a power of two in size end at each
// of its bytes in turn; a million characters make enough pieces for that.
TEST_F(OracleSource, ReadsLargeObjectsExactly) {
    std::string mixed;
    for (int i = 0; i < 333'334; ++i)
        mixed += "é€😀";
    std::string numbered;
    for (int i = 0; i < 60'000; ++i)
        numbered += std::to_string(i) + "é€😀";
    const standin::Row cells = {mixed, numbered, "", std::nullopt, "a", "😀"};
    // The second number is the character set form, 2 being the national character set. Types 8 and
    // 24 are the older long columns, which may come as one piece.
    for (const auto& [type, form] : {std::pair{112, 1}, {112, 2}, {113, 1}, {114, 1}, {8, 1}, {24, 1}}) {
        SCOPED_TRACE(testing::Message() << type << " of form " << form);
        Script({.Type = type, .CharsetForm = form}, cells);
        TDataSet& query = database.OpenQuery("select x from t");
        for (const std::optional<std::string>& cell : cells) {
            EXPECT_EQ(query.Row()[0].IsNull(), !cell);
            // Reads the same value twice, so the first pass must not use it up.
            for (int pass = 0; pass < 2; ++pass) {
                std::string content;
                const int reads = server->LobReads;
                query.Row()[0].ForEachPiece([&](std::string_view piece) {
                    EXPECT_TRUE(type < 112 || piece.size() < mixed.size() / 2);
                    if (type == 112) {
                        // A piece of text must hold whole characters, even where the read behind
                        // it ended inside one. Bytes of other types may be cut anywhere.
                        ASSERT_TRUE(QByteArrayView(piece.data(), std::ssize(piece)).isValidUtf8());
                    }
                    content += piece;
                });
                EXPECT_TRUE(content == cell.value_or("")) << content.size();
                // A short object is one piece, with nothing read after its end.
                if (type >= 112 && cell && cell->size() < 10) {
                    // The difference covers one pass only, as the count is taken anew before each.
                    // An empty object costs one read as well.
                    EXPECT_EQ(server->LobReads - reads, 1);
                }
            }
            query.Next();
        }
        EXPECT_TRUE(query.Eof());
    }

    // Several large objects in one row, and side by side a NULL and an empty one, which must stay
    // apart: "NULL" and nothing.
    server->Answers = {{.Columns = {{.Type = 2}, {.Type = 112}, {.Type = 113}, {.Type = 112, .CharsetForm = 2}},
                        .Rows = {{Hex("C102"), mixed, mixed, "😀"}, {Hex("C103"), std::nullopt, "", mixed}}}};
    const QString hex = QByteArray::fromStdString(mixed).toHex().toUpper();
    EXPECT_EQ(Select(), QStringList({"1|" + QString::fromStdString(mixed) + "|" + hex + "|😀",
                                     "2|NULL||" + QString::fromStdString(mixed)}));
}

// A writer may give up on a large object in the middle, as when a cell cannot hold it or the disk is full. The client
// holds the session until the last piece of a polling read, so the read goes on to its end, handing nothing more on,
// and the writer's error is the one that comes out; a file is closed again. A break ends such a read at once.
TEST_F(OracleSource, FinishesTheReadOfALargeObjectThatItsWriterGivesUp) {
    // Read in four pieces.
    const std::string large(1'000'000, 'x');
    for (const int type : {112, 113, 114}) {
        for (const bool breaks : {false, true}) {
            SCOPED_TRACE(testing::Message() << type << (breaks ? " with a break" : ""));
            server->Interrupted = 0;
            Script({.Type = type}, {large, "next"});
            TDataSet& query = database.OpenQuery("select x from t");
            // Counted with the query open, so that a handle left over from the broken-off read
            // would show below.
            const int held = server->Held;
            int pieces = 0;
            int readsBefore = 0;
            const QString error = ErrorOf([&] {
                query.Row()[0].ForEachPiece([&](std::string_view) {
                    // Gives up at the second of four pieces. Two reads are then left, while after
                    // a break the next read fails and is the last: hence 2 and 1 below.
                    if (++pieces < 2)
                        return;
                    if (breaks)
                        database.Interrupt();
                    readsBefore = server->LobReads;
                    throw Exception("No space left on device");
                });
            });
            EXPECT_EQ(error, "No space left on device");
            EXPECT_EQ(pieces, 2);
            EXPECT_EQ(server->LobReads - readsBefore, breaks ? 1 : 2);
            EXPECT_EQ(server->Interrupted, breaks ? 1 : 0);
            EXPECT_EQ(server->Held, held);

            // The same query goes on to its next row and the session takes another statement,
            // which shows that neither was left in the middle of a read.
            query.Next();
            std::string next;
            EXPECT_EQ(ErrorOf([&] { query.Row()[0].ForEachPiece([&](std::string_view piece) { next += piece; }); }),
                      "");
            EXPECT_EQ(next, "next");
            EXPECT_EQ(Select().size(), 2);
        }
    }
}

TEST_F(OracleSource, FreesTemporaryObjectsAndOutlivesItsDatabase) {
    server->TemporaryLobs = true;
    // More rows than one fetch brings, so the temporary objects of a fetch must be freed when the
    // next replaces them. Any that were missed would show in TearDown as still held.
    Script({.Type = 112}, standin::Row(2500, "<a/>"));
    EXPECT_EQ(Select(), QStringList(2500, "<a/>"));

    const auto query = database.CreateQuery("select x from t");
    query->Open();
    // The data set keeps the session alive by itself, so its row can still be read after the
    // database has let go. It is freed at the end of this test, before TearDown counts.
    database.Disconnect();
    EXPECT_EQ(AsString(query->Row()[0]), "<a/>");
}

TEST_F(OracleSource, ReportsFailuresAndExecutesOnlySelects) {
    for (const char* statement : {"delete from t", " Insert into t select x from t", "-- select\nupdate t set x = 1"})
        EXPECT_THAT(ErrorOf([&] { database.OpenQuery(statement); }), HasText("Only a single SELECT")) << statement;
    // The refusal comes before anything is sent, so the server has seen no statement. A select
    // inside a comment or behind an insert does not count.
    EXPECT_THAT(server->Executed, IsEmpty());
    Script({}, {"x"});
    for (const char* query : {"SELECT x FROM t", "WITH a AS (select x from t) SELECT x FROM a", " (select x from t)",
                              "/* the rows */ select x from t"})
        EXPECT_EQ(SelectRows(database, query), QStringList{"x"}) << query;
    // Without a script the server knows no table and answers every statement with this error.
    server->Answers.clear();
    const auto select = [&] { Select(); };
    EXPECT_EQ(ErrorOf(select), "ORA-00942: table or view does not exist");

    Script({}, standin::Row(1500, "x"));
    server->Answers[0].ErrorAfterRows = "ORA-01555: snapshot too old";
    EXPECT_EQ(ErrorOf(select), "ORA-01555: snapshot too old");
    // The second value has 6 characters for a column of 1, so the client cuts it. That has to be
    // an error and not a shortened text.
    Script({.Name = "CUT", .Characters = 1}, {"a", "longer"});
    EXPECT_THAT(ErrorOf(select),
                "The value of the column 'CUT' in row 2 cannot be read. It is too long to be fetched.");
    // Bytes that are no value of their type, read row by row and a batch at a time.
    const auto fill = [&] {
        const std::unique_ptr<TDataSet> query = database.CreateQuery("select x from t");
        query->Open();
        for (TRowBatch batch; !query->Eof(); query->Next()) {
            batch.Clear(1);
            query->Fill(batch);
        }
    };
    const struct {
        QByteArray Bytes;
        const char* What;
        // The cell then starts with its own length: 02C102 is the good number of 2 bytes, while
        // hexadecimal 16 claims 22 bytes and FF claims 255.
        bool LengthInCell = false;  // a NUMBER of more than 21 bytes, which only its length byte can claim
    } corrupt[] = {
        {"C165", "number"},
        {"C100", "number"},
        {"8080", "number"},
        {"3E0166", "number"},
        {"C1", "number"},
        {"3E66", "number"},
        {"66", "number"},
        {"", "number"},
        {"7F", "number"},
        {"16C102" + QByteArray("01").repeated(19), "number", true},
        {"FFC102" + QByteArray("01").repeated(19), "number", true},
        {"78780000010101", "date"},
        {"787801011A3D3D", "date"},
        {"78780D01010101", "date"},
        {"7878021E010101", "date"},
        {"7764021D010101", "date"},
        {"78780101000101", "date"},
        // The days that the Gregorian calendar skipped, a year byte that holds no year, years beyond 9999, year 0.
        {"73B60A05010101", "date"},
        {"73B60A0E010101", "date"},
        {"78000101010101", "date"},
        {"77FF0101010101", "date"},
        {"C8640101010101", "date"},
        {"FFFF0101010101", "date"},
        {"64640101010101", "date"},
    };
    // Some of the numbers have a digit out of range, as 3E0166, where 101 less 1 is 100, or no
    // digits at all, as C1. Among the dates are a month 13, a 30 February and a 29 February 1900,
    // which was no leap year.
    for (const auto& [bytes, what, lengthInCell] : corrupt) {
        const bool date = what == std::string_view("date");
        const char* good = date ? "787C021D183C01" : lengthInCell ? "02C102" : "C102";
        // With 1001 good rows before it, the bad one is the second row of the second fetch, so the
        // row number in the message must count across fetches.
        Script({.Name = "N", .Type = date ? 12 : 2, .LengthInCell = lengthInCell}, standin::Row(1001, Hex(good)));
        server->Answers[0].Rows.push_back({Hex(bytes)});
        const QString sent = bytes.isEmpty() ? "an empty value, which is" : "the bytes " + bytes + ", which are";
        const QString message =
            "The value of the column 'N' in row 1002 cannot be read. The server sent " + sent + " no " + what + ".";
        EXPECT_EQ(ErrorOf(select), message);
        // Reading in batches must give the very same message, with the same row number, as reading
        // row by row.
        EXPECT_EQ(ErrorOf(fill), message);
    }
    // A column of an object type is refused even though the result has no rows.
    Script({.Name = "SHAPE", .Type = 108}, {});
    EXPECT_THAT(ErrorOf(select), HasText("'SHAPE' is of an object type"));
}

TEST_F(OracleSource, DescribesAStatementWithoutRunningIt) {
    Script({.Name = "X"}, {"a"});
    const auto query = database.CreateQuery("select x from t");
    query->Describe();
    EXPECT_EQ(query->Columns().at(0).Name, "X");
    EXPECT_FALSE(query->Active());
    // The server notes a describe under its own prefix, so a real execution would add a second
    // entry or show without it.
    EXPECT_THAT(server->Executed, ElementsAre("describe: select x from t"));
    EXPECT_EQ(server->Fetches, 0);

    server->Answers.clear();
    // Describing again on the same data set asks the server anew and does not repeat the columns
    // found before.
    EXPECT_EQ(ErrorOf([&] { query->Describe(); }), "ORA-00942: table or view does not exist");
    EXPECT_THAT(ErrorOf([&] { database.CreateQuery("delete from t")->Describe(); }), HasText("Only a single SELECT"));
}

TEST_F(OracleSource, LoadsTheCatalog) {
    // Each answer goes to the statements that contain its first text. The third also checks that
    // an apostrophe in a table's name is doubled in the SQL.
    server->Answers = {
        {"from all_tables", {{}, {}}, {{"HR", "EMP"}, {"SCOTT", "EMP"}, {"SCOTT", "it's.x"}}},
        {"from all_views", {{}, {}}, {{"HR", "V"}}},
        {"from all_tab_columns where owner = 'SCOTT' and table_name = 'it''s.x'",
         {{}, {}},
         {{"A", "XMLTYPE"}, {"B", "INTERVAL DAY(2) TO SECOND(6)"}, {"C", "TIMESTAMP(6) WITH TIME ZONE"}, {"D", "GEO"}}},
    };
    database.Tables.RefreshQuiet();
    database.Views.RefreshQuiet();
    EXPECT_EQ(database.Tables.FindTable("EMP", "SCOTT"), &database.Tables.GetItem(1));
    // Two schemas have a table EMP, so the bare name finds neither, even for the user scott.
    EXPECT_EQ(database.Tables.Find("EMP"), nullptr);
    EXPECT_EQ(database.Views.GetItem(0).GetQualifiedName(true), R"("HR"."V")");

    // The table's name has a dot of its own, so only the first dot parts the schema from it.
    TCoreFields& fields = database.Tables.Find("SCOTT.it's.x")->GetFields();
    fields.Refresh();
    EXPECT_EQ(fields.Find("A")->FieldType, TSQLFieldType::sqlftXml);
    EXPECT_TRUE(IsIntervalFieldType(fields.Find("B")->FieldType));
    EXPECT_EQ(fields.Find("C")->FieldType, TSQLFieldType::sqlftTimestamp);
    // A type that is not known, as one defined by a user, still gives a field and no error.
    EXPECT_EQ(fields.Find("D")->FieldType, TSQLFieldType::sqlftUnknown);

    server->Answers.clear();
    EXPECT_THAT(ErrorOf([&] { database.Tables.Refresh(); }), HasText("ORA-00942"));
    // A refresh that fails leaves the list as it was, with its three tables.
    EXPECT_EQ(database.Tables.Count(), 3);
}

TEST(NetServiceNames, AreReadFromTheClientsConfiguration) {
    const TTempFolder admin;
    // Brackets and "#" within quotes are plain text, and those within a comment do not count, or
    // the names after them would be lost. A key may stand for several names, and ifile is matched
    // without regard to case. The file named missing.ora does not exist and must be passed over.
    WriteFile(admin / "tnsnames.ora",
              "# old = (HOST = x\r\n"
              "sales.example.com, Reports =\r\n"
              "  (DESCRIPTION = (ADDRESS = (HOST = db1)(PORT = 1521)) # a stray )\r\n"
              "    (SECURITY = (SSL_SERVER_CERT_DN = \"CN=a), O=#b\")))\r\n"
              "easy = db2:1521/pdb\r\n"
              "IFILE = \"more names.ora\"\r\n"
              "ifile = missing.ora\r\n"
              "ARCHIVE=(DESCRIPTION=(SID=A))");
    // Points back to the first file, so each file may be read only once or the reading would never
    // end. REPORTS is the same name as Reports, and the spelling met first is kept.
    WriteFile(admin / "more names.ora", "REPORTS = (SID = R)\nHR = (SID = H)\nIFILE = tnsnames.ora\n");
    qputenv("TNS_ADMIN", admin.Path().toUtf8());
    // Sorted without regard to case, which puts "easy" between "ARCHIVE" and "HR".
    EXPECT_THAT(ReadNetServiceNames(), ElementsAre("ARCHIVE", "easy", "HR", "Reports", "sales.example.com"));
    qunsetenv("TNS_ADMIN");
}

}  // namespace
