#include "writers/flat/XMLOutput.h"

#include <QRegularExpression>

#include "platform/system/StringFunx.h"

namespace {

std::unique_ptr<TTextEncoder> CreateEncoder(const std::optional<QString>& encoding) {
    if (!encoding || SameText(*encoding, u"utf-8"))
        return nullptr;
    if (!QRegularExpression(R"(\A[A-Za-z][A-Za-z0-9._-]*\z)").match(*encoding).hasMatch())
        throw Exception(Format("The encoding '%s' is unknown.", *encoding));
    return std::make_unique<TTextEncoder>(*encoding);
}

// Many parsers still go by the first editions of XML 1.0, which took their letters from Unicode 2.0.
bool IsInEveryEdition(QChar c) {
    const QChar::Decomposition decomposition = c.decompositionTag();
    return c.unicode() < 0xF900 && c.unicodeVersion() <= QChar::Unicode_2_0 &&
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

void TXMLOutput::Spell(std::string& out, char32_t character) {
    character = VisibleCharacter(character);
    if (Holds(character))
        SpellForXml(out, character);
    else
        out += "&#" + std::to_string(character) + ";";
}
