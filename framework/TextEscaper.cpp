/*
 * Text is written as a sequence of runs. Bytes that stand for themselves are handed on as a view
 * of the caller's text, without copying, and any other character is replaced singly. The
 * constructor spells all of ASCII in advance, so the spelling function is called during writing
 * only for characters beyond it. The character before is remembered from one piece of a value to
 * the next, so a CR and LF that fall into different pieces still make one line end.
 */
#include "framework/TextEscaper.h"

#include <algorithm>
#include <utility>

#include "platform/system/Utf8.h"

char32_t VisibleCharacter(char32_t character) {
    if (character < ' ' && character != '\t' && character != '\n' && character != '\r')
        return ControlPicture(character);
    return character == 0xFFFE || character == 0xFFFF ? kReplacementCharacter : character;
}

// The apostrophe is left as it is, so an attribute has to stand in double quotes.
void SpellForXml(std::string& out, char32_t character) {
    switch (character) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\r': out += "&#13;"; break;  // a parser would read it as a line feed
    default: AppendUtf8(out, VisibleCharacter(character));
    }
}

TTextEscaper::TTextEscaper(TSpelling spell, TWhiteSpaceMarkup whiteSpace)
    : spell_(std::move(spell)), whiteSpace_(std::move(whiteSpace)) {
    for (char32_t c = 0; c < asciiSpellings_.size(); ++c) {
        std::string& spelling = asciiSpellings_[c];
        if (c == '\t')
            spelling = whiteSpace_.Tab;
        else if (c == '\r' || c == '\n')
            spelling = whiteSpace_.LineEnd;
        if (spelling.empty())
            spell_(spelling, c);
        // Only ASCII can be marked here. Bytes from 128 up stay false, which sends them through
        // TakeCharacter to be decoded.
        standsForItself_[c] = spelling == std::string(1, static_cast<char>(c));
    }
    // A blank can be loose or not depending on its neighbours, so with markup for loose ones each
    // blank has to be looked at singly.
    standsForItself_[' '] = whiteSpace_.LooseBlank.empty();
}

// The result points into the text, the markup or spelling_, so it has to be written before the
// next call.
std::string_view TTextEscaper::TakeRun(std::string_view& text) {
    constexpr size_t kLongestRun = 64 * 1024;  // so that no output has to take in a large value at once
    const std::string_view reach = text.substr(0, kLongestRun);
    const std::string_view run(reach.begin(),
                               std::ranges::find_if(reach, [this](unsigned char c) { return !standsForItself_[c]; }));
    if (!run.empty()) {
        // A run is all ASCII, so its last byte is a whole character, and the limit on its length
        // cannot split one.
        previous_ = static_cast<char32_t>(run.back());
        text.remove_prefix(run.size());
        return run;
    }

    const char32_t character = TakeCharacter(text);
    const char32_t previous = std::exchange(previous_, character);
    // The CR has already written the line end. So CR LF gives one, but LF CR gives two.
    if (character == '\n' && previous == '\r' && !whiteSpace_.LineEnd.empty())
        return "";
    // At the start of a text the previous character is 0, which counts as white space here. In "a
    // b" both blanks are loose, the first for what follows it and the second for what precedes it;
    // in "a b" the blank is not.
    if (character == ' ' && (previous <= ' ' || text.empty() || static_cast<unsigned char>(text.front()) <= ' '))
        return whiteSpace_.LooseBlank;
    if (character < asciiSpellings_.size())
        return asciiSpellings_[character];
    spelling_.clear();
    spell_(spelling_, character);
    return spelling_;
}

QString TTextEscaper::Escaped(const QString& text) {
    struct {
        std::string Text;
        void Write(std::string_view piece) { Text += piece; }
    } result;
    Write(result, text.toStdString());
    return QString::fromStdString(result.Text);
}

QString XmlEscaped(const QString& text) {
    // Builds the whole table of spellings for one text; to escape many, keep a TTextEscaper.
    return TTextEscaper().Escaped(text);
}
