/*
 * Checks turning UTF-8 into UTF-16 units and into named byte encodings, where ill-formed or
 * unencodable text is marked or refused.
 */
#include "platform/system/TextEncoder.h"
#include "platform/system/Utf8.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Utf8, EachIllFormedSequenceIsOneReplacementCharacter) {
    // Bytes that begin a valid sequence and are then cut short share one mark, as E2 82 before z;
    // bytes that fit nowhere, as in C0 80, get one each.
    const std::pair<std::string_view, std::u16string> cases[] = {
        {"aé€😀", u"aé€😀"},
        {"\xE2\x82z\xF0\x9F\x98", u"\uFFFDz\uFFFD"},        // cut short
        {"\xC0\x80\xE0\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\xFF", u"\uFFFD\uFFFD\uFFFD"},            // beyond Unicode
    };
    for (const auto& [text, expected] : cases) {
        std::u16string units;
        AppendUtf16(units, text);
        EXPECT_EQ(units, expected);
        EXPECT_EQ(CountUtf16Units(text), expected.size());
    }
}

TEST(TextEncoder, EncodesExactlyOrNotAtAll) {
    std::string out;
    TTextEncoder western("cp1252");
    EXPECT_TRUE(western.Append(out, "a€"));
    EXPECT_FALSE(western.Append(out, "bж"));
    EXPECT_FALSE(western.Append(out, "\xFF"));
    // A refused text adds nothing, not even the b that could be encoded.
    EXPECT_EQ(out, "a\x80");
    EXPECT_FALSE(TTextEncoder("euc-jp").Holds(U'¥'));

    TTextEncoder wide("utf-16");
    out = wide.Signature();
    EXPECT_TRUE(wide.Append(out, "€") && wide.Append(out, "ж"));
    // The mark FF FE comes from Signature() alone.
    EXPECT_EQ(out, "\xFF\xFE\xAC\x20\x36\x04");

    for (const char* name : {"klingon", "", "ascii//TRANSLIT"})
        EXPECT_THAT(ErrorOf([&] { TTextEncoder{name}; }), HasText("is unknown"));
}

}  // namespace
