/*
 * Checks that rows put into a spool on disk come back value for value, and how values, dates and
 * sheet names are fitted to what a spreadsheet can hold. The first test adds rows, replays them as
 * text and lists the folder once the spool is gone. The others pass literal values to free
 * functions, mostly in pairs that lie on either side of a limit.
 */
#include "framework/RowSpool.h"
#include "framework/SpreadsheetCells.h"
#include "framework/UniqueNames.h"
#include "platform/db/PlainDateTime.h"
#include "tests/support/TestSupport.h"

namespace {

struct TTwoPieces : TLargeObject {
    void Read(const TPieceHandler& onPiece) override {
        // Two calls for one value: a reader that kept just the first or the last piece would miss
        // "one two".
        onPiece("one ");
        onPiece("two");
    }
};

TEST(RowSpool, GivesBackEveryKindOfValueAndLeavesNoFile) {
    constexpr int kRows = 20'000;  // several blocks
    const TTempFolder folder;
    {
        // The inner scope destroys the spool before the folder is listed, so the list shows what
        // its destructor leaves behind.
        TRowSpool spool(folder / "out");
        TTwoPieces pieces;
        for (int i = 0; i < kRows; ++i) {
            const TValue row[] = {TValue::OfInteger(i),
                                  {},
                                  TValue::OfFloat(0.5),
                                  TValue::OfDecimal("1.25"),
                                  TValue::OfDateTime({.Year = 2024}),
                                  {.Kind = TValueKind::Text, .LargeObject = &pieces}};
            spool.Add(row, i + 7);
        }
        EXPECT_EQ(spool.FirstRowNumber(), 7);
        int count = 0;
        spool.Replay([&](TRow row) {
            QStringList texts;
            for (const TValue& value : row)
                texts << AsString(value);
            // The value without a kind gives the empty text between the first two bars, and a date
            // with just its year comes out as 30 December.
            ASSERT_EQ(texts.join(u'|'), QString::number(count++) + "||0.5|1.25|2024-12-30 00:00:00|one two");
        });
        EXPECT_EQ(count, kRows);
    }
    EXPECT_EQ(folder.Files(), QStringList());
}

TEST(SpreadsheetCells, HoldOnlyWhatNeedsNoRounding) {
    for (const char* number : {"0", "-999999999999999", "0.000123456789012345", "12000000000000000000", "1.5e+300"})
        EXPECT_TRUE(FitsSpreadsheetNumber(number)) << number;
    // Fifteen significant digits are the limit: the first number here has sixteen, while
    // 12000000000000000000 above passes because its trailing zeros do not count.
    for (const char* number : {"1234567890123456", "-1.000000000000001", "5e-324", "NaN", "-INF"})
        EXPECT_FALSE(FitsSpreadsheetNumber(number)) << number;

    EXPECT_EQ(DateSerial({1900, 3, 1, 12}, TColumnType::DateTime), 61.5);
    EXPECT_EQ(DateSerial({.Hour = 6}, TColumnType::Time), 0.25);
    EXPECT_FALSE(DateSerial({1900, 2, 28}, TColumnType::Date));
    // A double near this serial cannot tell one nanosecond before midnight from midnight, which
    // would be a day in the year 10000. One millisecond before it, as below, can still be told
    // apart.
    EXPECT_FALSE(DateSerial({9999, 12, 31, 23, 59, 59, false, 0, 999'999'999}, TColumnType::TimeStamp));
    EXPECT_TRUE(DateSerial({9999, 12, 31, 23, 59, 59, false, 0, 999'000'000}, TColumnType::TimeStamp));

    // A cell holds a double exactly, but exact digits only as far as programs show them.
    for (const double number : {0.30000000000000004, 5e-324, -1.7976931348623157e308})
        EXPECT_EQ(SpreadsheetNumber(TValue::OfFloat(number)), number);
    EXPECT_FALSE(SpreadsheetNumber(TValue::OfFloat(NAN)));
    EXPECT_FALSE(SpreadsheetNumber(TValue::OfDecimal("0.30000000000000004")));

    TUsedNames used;
    used.Add(QString(31, u'X'));
    EXPECT_EQ(MakeSheetName("'a[1]:b's'", used), "_a_1__b's_");
    // Names are compared without regard to case and end at 31 characters, so the cut name meets
    // the X's above; 29 characters and "_1" make 31 again.
    EXPECT_EQ(MakeSheetName(QString(40, u'x'), used), QString(29, u'x') + "_1");
    EXPECT_EQ(MakeSheetName(QString(40, u'x'), used, 12), QString(28, u'x') + "_12");
}

TEST(SpreadsheetCells, AMomentIsCutToWhatItsPatternShows) {
    const std::pair<const char*, const char*> cases[] = {
        {"dd.MM.yyyy", "2024-02-29 00:00:00"},    {"h AM/PM", "2024-02-29 23:00:00"},
        {"yyyy hh:nn", "2024-02-29 23:59:00"},    {"c", "2024-02-29 23:59:59"},
        {"nn:ss.zzz", "2024-02-29 23:59:59.987"},
    };
    // Every field below the year is set, so a result that was rounded instead of cut would show:
    // 23:59 under "h AM/PM" must give 23:00, not midnight.
    const TDateTimeValue moment{2024, 2, 29, 23, 59, 59, false, 0, 987'654'321};
    for (const auto& [pattern, cut] : cases) {
        const TMomentPrecision precision = PrecisionShown(TDateTimePattern(pattern).Elements());
        TDateTimeBuffer buffer;
        EXPECT_EQ(PlainDateTime(CutToPrecision(moment, precision), TColumnType::DateTime, buffer), cut) << pattern;
    }
}

}  // namespace
