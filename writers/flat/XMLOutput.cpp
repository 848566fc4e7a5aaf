/*
 * Buffers the markup of an XML document as UTF-8 and writes it to the file in the chosen encoding.
 * Markup and values collect in one buffer, which Flush converts as a whole. Characters that the
 * encoding lacks must therefore be replaced before they get there: Spell does so in values and
 * LegalName in element names. The last part of a document reaches the file only by a call of
 * Flush.
 */
#include "writers/flat/XMLOutput.h"

#include <algorithm>

#include <QRegularExpression>

#include "platform/system/StringFunx.h"

namespace {

std::unique_ptr<TTextEncoder> CreateEncoder(const std::optional<QString>& encoding) {
    if (!encoding || SameText(*encoding, u"utf-8"))
        return nullptr;
    // The name goes unescaped into an attribute of the XML declaration, so quotes, blanks and
    // angle brackets must not pass.
    if (!QRegularExpression(R"(\A[A-Za-z][A-Za-z0-9._-]*\z)").match(*encoding).hasMatch())
        throw Exception(Format("The encoding '%s' is unknown.", *encoding));
    return std::make_unique<TTextEncoder>(*encoding);
}

// Many parsers still go by the first editions of XML 1.0, which took their letters from Unicode 2.0, and not all.
bool IsInEveryEdition(QChar c) {
    constexpr std::pair<char16_t, char16_t> kLeftOut[] = {
        {0x02B9, 0x02CF}, {0x0374, 0x0374}, {0x0950, 0x0950}, {0x0AD0, 0x0AD0}, {0x0B83, 0x0B83},
        {0x0E2F, 0x0E2F}, {0x0EAF, 0x0EAF}, {0x0F00, 0x0F00}, {0x0F88, 0x0F8B}, {0x1100, 0x11FF},
        {0x20DD, 0x20E0}, {0x2132, 0x2132}, {0x3006, 0x3006}, {0xF900, 0xFFFF}};
    const auto holds = [&](const auto& range) { return c.unicode() >= range.first && c.unicode() <= range.second; };
    const QChar::Decomposition decomposition = c.decompositionTag();
    return std::ranges::none_of(kLeftOut, holds) && c.unicodeVersion() <= QChar::Unicode_2_0 &&
           (decomposition == QChar::NoDecomposition || decomposition == QChar::Canonical);
}

bool CanBeginName(QChar c) {
    return c == u'_' || (c.isLetter() && c.category() != QChar::Letter_Modifier && IsInEveryEdition(c));
}

bool CanContinueName(QChar c) {
    return c == u'_' || c == u'-' || c == u'.' || ((c.isLetter() || c.isDigit() || c.isMark()) && IsInEveryEdition(c));
}

}  // namespace

TXMLOutput::TXMLOutput(TOutputFile& file, const std::optional<QString>& encoding)
    : file_(file),
      encoder_(CreateEncoder(encoding)),
      escaper_([this](std::string& out, char32_t character) { Spell(out, character); }) {
    // A signature has to be the first bytes of the file, even before the declaration.
    if (encoder_)
        file_.Write(encoder_->Signature());
    const QString attribute = encoding ? Format(R"( encoding="%s")", *encoding) : QString();
    Write(Format("<?xml version=\"1.0\"%s?>\n", attribute).toStdString());
}

void TXMLOutput::Flush() {
    encoded_.clear();
    if (encoder_ && !encoder_->Append(encoded_, pending_))
        throw Exception("The chosen encoding lacks the characters of XML markup.");
    file_.Write(encoder_ ? encoded_ : pending_);
    pending_.clear();
}

// Replaces characters instead of dropping them: "2nd col" becomes "_2nd_col", and in us-ascii
// "Größe" becomes "Gr_x00F6__x00DF_e". Different names can end up the same, as "a b" and "a_b" do,
// so the result is not necessarily unique.
QString TXMLOutput::LegalName(const QString& name) {
    QString legal;
    for (const QChar c : name) {
        if (!CanContinueName(c))
            legal += u'_';
        else if (Holds(c.unicode()))
            legal += c;
        else  // a name can have no character reference
            legal += QString::asprintf("_x%04X_", c.unicode());
    }
    const bool isReserved = legal.startsWith("xml", Qt::CaseInsensitive);
    return legal.isEmpty() || isReserved || !CanBeginName(legal.front()) ? u'_' + legal : legal;
}

// A character that the encoding lacks becomes a decimal reference: in iso-8859-1 the euro sign is
// written as &#8364;.
void TXMLOutput::Spell(std::string& out, char32_t character) {
    character = VisibleCharacter(character);
    if (Holds(character))
        SpellForXml(out, character);
    else
        out += "&#" + std::to_string(character) + ";";
}
