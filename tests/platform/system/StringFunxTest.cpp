/*
 * Checks placeholder filling and blank trimming against exact expected strings.
 */
#include "platform/system/StringFunx.h"
#include "tests/support/TestSupport.h"

TEST(Format, FillsPlaceholdersButNeverThoseInsideArguments) {
    EXPECT_EQ(Format("%d of %s, 100%%", 5'000'000'000LL, "%s"), "5000000000 of %s, 100%");
    // An explicit index also sets where a plain %s goes on: after %0:s comes argument 1, b.
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    EXPECT_THAT(ErrorOf([] { Format("%s %s", "a"); }), HasText("invalid"));
}

TEST(Blanks, AreAllCharactersUpToTheSpace) {
    EXPECT_FALSE(HasNonBlankText(u" \t\r\n\x01"));
    EXPECT_EQ(TrimBlanks(u"\x01 a b\u00a0\r\n"), "a b\u00a0");
    EXPECT_EQ(TrimRightBlanks(u" a \n"), " a");
}
