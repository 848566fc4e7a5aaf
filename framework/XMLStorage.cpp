#include "framework/XMLStorage.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

constexpr int kMaxDepth = 64;
constexpr QStringView kRootName = u"Root";

// XML has no way to write most control characters. A text with one is percent-encoded, and its element says so.
constexpr QStringView kEncodedAttribute = u"PercentEncoded";

bool IsForbiddenInXml(QChar c) {
    return (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() >= 0xFFFE;
}

QString Escaped(const QString& text) {
    QString escaped = text;
    escaped.replace(u'&', "&amp;").replace(u'<', "&lt;").replace(u'>', "&gt;");
    escaped.replace(u'\r', "&#13;").replace(u'\n', "&#10;").replace(u'\t', "&#9;");
    // Some XML tools drop an element's text when it is all blanks.
    return HasNonBlankText(text) ? escaped : escaped.replace(u' ', "&#32;");
}

void WriteElement(QString& xml, const TStorageNode& node, int depth) {
    const QString indent(2 * depth, u' ');
    xml += indent + u'<' + node.Name;
    if (!node.Children.empty()) {
        xml += ">\n";
        for (const TStorageNode& child : node.Children)
            WriteElement(xml, child, depth + 1);
        xml += indent;
    } else if (std::ranges::any_of(node.Text, IsForbiddenInXml)) {
        xml += u' ' + kEncodedAttribute.toString() + "=\"True\">" + node.Text.toUtf8().toPercentEncoding(" ");
    } else {
        xml += u'>' + Escaped(node.Text);
    }
    xml += "</" + node.Name + ">\n";
}

TStorageNode ReadElement(QXmlStreamReader& reader, int depth) {
    TStorageNode node{reader.name().toString()};
    const bool encoded = reader.attributes().hasAttribute(kEncodedAttribute.toString());
    if (depth > kMaxDepth)
        reader.raiseError("The elements are nested too deeply.");
    while (!reader.hasError() && reader.readNext() != QXmlStreamReader::EndElement) {
        if (reader.isStartElement())
            node.Children.push_back(ReadElement(reader, depth + 1));
        else if (reader.isCharacters())
            node.Text += reader.text();
    }
    if (encoded)
        node.Text = QString::fromUtf8(QByteArrayView(QByteArray::fromPercentEncoding(node.Text.toUtf8())));
    return node;
}

// Where the first byte lies that is not part of UTF-8, as the line and the character in it, both from 1. The reader
// decodes ahead of what it parses, so its own place for such a fault is where it stood then.
std::optional<std::pair<qsizetype, qsizetype>> FirstUtf8Fault(const QByteArray& xml) {
    qsizetype line = 1;
    qsizetype character = 1;
    for (qsizetype at = 0; at < xml.size();) {
        const auto lead = static_cast<unsigned char>(xml[at]);
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        if (length == 0 || at + length > xml.size())
            return std::pair(line, character);
        // The decoder rejects overlong forms, surrogates and code points above U+10FFFF as well.
        if (length > 1 && QString::fromUtf8(xml.mid(at, length)).contains(QChar::ReplacementCharacter))
            return std::pair(line, character);
        if (lead == '\n') {
            ++line;
            character = 1;
        } else {
            ++character;
        }
        at += length;
    }
    return std::nullopt;
}

// The encoding that the declaration at the start of the bytes names, read as single bytes; none without one.
std::optional<QString> DeclaredEncoding(QByteArrayView xml) {
    static const QRegularExpression kDeclaration(R"(\A<\?xml\s[^>]*?encoding\s*=\s*["']([^"']*)["'])");
    const QRegularExpressionMatch declared =
        kDeclaration.match(QString::fromUtf8(xml.first(std::min<qsizetype>(xml.size(), 200))));
    return declared.hasMatch() ? std::optional(declared.captured(1)) : std::nullopt;
}

// The encoding that a document begun by the byte-order mark of UTF-8 declares, where that is another. The reader takes
// the mark, and then fails at the declaration with a message that does not say why.
std::optional<QString> EncodingBesideUtf8Mark(const QByteArray& xml) {
    if (!xml.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    const std::optional<QString> declared = DeclaredEncoding(QByteArrayView(xml).sliced(3));
    return declared && !SameText(*declared, u"utf-8") ? declared : std::nullopt;
}

// An encoding of 16 or 32 bits that a declaration in single bytes names, as UTF-8 writes it: in such an encoding the
// declaration itself would not be in single bytes. The reader takes the declaration at its word, and then fails at the
// next tag with a message that does not say why.
std::optional<QString> WideEncodingInSingleBytes(const QByteArray& xml) {
    static const QRegularExpression kWide(R"(\A(utf-?(16|32)|ucs-?[24])(be|le)?\z)",
                                          QRegularExpression::CaseInsensitiveOption);
    const std::optional<QString> declared = DeclaredEncoding(xml);
    return declared && kWide.match(declared->trimmed()).hasMatch() ? declared : std::nullopt;
}

// The byte order of a document in UTF-16, by its mark or else by its first character, "<"; none for another document.
std::optional<QStringConverter::Encoding> Utf16Order(const QByteArray& xml) {
    if (xml.startsWith("\xFF\xFE") || xml.startsWith(QByteArrayView("<\0", 2)))
        return QStringConverter::Utf16LE;
    if (xml.startsWith("\xFE\xFF") || xml.startsWith(QByteArrayView("\0<", 2)))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The byte order of a document in UTF-16 and the encoding that its declaration names, where that is neither UTF-16
// without an order nor UTF-16 in the document's. The reader takes the declaration at its word, and then fails at the
// next tag with a message that does not say why.
std::optional<std::pair<QString, QString>> EncodingBesideUtf16(const QByteArray& xml) {
    const std::optional<QStringConverter::Encoding> order = Utf16Order(xml);
    if (!order)
        return std::nullopt;
    const bool little = *order == QStringConverter::Utf16LE;
    const QString start = QStringDecoder(*order)(xml.first(std::min<qsizetype>(xml.size(), 400)));
    const std::optional<QString> declared = DeclaredEncoding(start.toUtf8());
    static const QRegularExpression kLittle(R"(\A(utf-?16|ucs-?2|unicode)(le)?\z)",
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kBig(R"(\A(utf-?16|ucs-?2|unicode)(be)?\z)",
                                         QRegularExpression::CaseInsensitiveOption);
    if (!declared || (little ? kLittle : kBig).match(declared->trimmed()).hasMatch())
        return std::nullopt;
    return std::pair(QString(little ? "little-endian" : "big-endian"), *declared);
}

// A document in UTF-16 without a byte-order mark that declares "utf-16", decoded in the byte order that its first
// character shows. Given the bytes, the reader takes that order from the first character, and then from the declaration
// the order of this machine, in which a document of the other order is other characters; given a text, it keeps to it.
// None where the bytes are no such document, or end in half a character.
std::optional<QString> Utf16WithoutMark(const QByteArray& xml) {
    QStringConverter::Encoding order = QStringConverter::Utf16LE;
    if (xml.startsWith(QByteArrayView("\0<", 2)))
        order = QStringConverter::Utf16BE;
    else if (!xml.startsWith(QByteArrayView("<\0", 2)))
        return std::nullopt;
    QStringDecoder decoder(order, QStringConverter::Flag::Stateless);
    QString text = decoder(xml);
    static const QRegularExpression kDeclaration(R"(\A<\?xml\s[^>]*?encoding\s*=\s*["']utf-16["'])",
                                                 QRegularExpression::CaseInsensitiveOption);
    if (decoder.hasError() ||
        !kDeclaration.match(QStringView(text).first(std::min<qsizetype>(text.size(), 200))).hasMatch())
        return std::nullopt;
    return text;
}

TStorageNode ReadDocument(const QByteArray& xml) {
    const std::optional<QString> wide = Utf16WithoutMark(xml);
    QXmlStreamReader reader = wide ? QXmlStreamReader(*wide) : QXmlStreamReader(xml);
    TStorageNode root;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            reader.raiseError("A document type is not allowed.");
        else if (reader.isStartElement() && reader.name() != kRootName)
            reader.raiseError("The root element is not \"Root\".");
        else if (reader.isStartElement())
            root = ReadElement(reader, 0);
    }
    if (reader.hasError()) {
        if (const std::optional<QString> encoding = EncodingBesideUtf8Mark(xml)) {
            throw EXMLReaderException(Format(
                "Invalid XML in line 1, position 1: The file begins with the byte-order mark of UTF-8, and declares "
                "the encoding \"%s\".",
                *encoding));
        }
        if (const auto utf16 = EncodingBesideUtf16(xml)) {
            throw EXMLReaderException(Format(
                "Invalid XML in line 1, position 1: The file is written in UTF-16 in %s byte order, and declares "
                "the encoding \"%s\".",
                utf16->first, utf16->second));
        }
        if (const std::optional<QString> encoding = WideEncodingInSingleBytes(xml)) {
            throw EXMLReaderException(
                Format("Invalid XML in line 1, position 1: The file is written in single bytes, as UTF-8 is, and "
                       "declares the encoding \"%s\", which has characters of more than one byte.",
                       *encoding));
        }
        qsizetype line = reader.lineNumber();
        qsizetype position = reader.columnNumber();
        const bool isUtf8 = reader.documentEncoding().isEmpty() || SameText(reader.documentEncoding(), u"utf-8");
        if (isUtf8 && reader.errorString() ==
                          QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.")) {
            if (const auto fault = FirstUtf8Fault(xml))
                std::tie(line, position) = *fault;
        }
        throw EXMLReaderException(
            Format("Invalid XML in line %d, position %d: %s", line, position, reader.errorString()));
    }
    return root;
}

// XX is Base64 with an alphabet of its own.
constexpr QStringView kPasswordPrefix = u"{XX}";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kXXDigits = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

QByteArray Translated(const QByteArray& text, std::string_view from, std::string_view to) {
    QByteArray result;
    for (const char c : text) {
        if (const size_t digit = from.find(c); digit != std::string_view::npos)
            result += to[digit];
    }
    return result;
}

}  // namespace

void TBaseStorage::Load(const TStorageNode& root) {
    loaded_ = root;
    ReadTree(root);
    TLoadReport report;
    TPropertyList list = TPropertyList::Loading(root, report);
    Publish(list);
    AfterLoad(report);
    loadWarnings_ = report.Warnings;
    if (!report.Errors.isEmpty())
        throw EXMLReaderException(report.Errors.join("\r\n"));
}

const TStorageNode* TBaseStorage::LoadedElement(QStringView path) const {
    const TStorageNode* node = &loaded_;
    for (const QStringView name : path.tokenize(u'/')) {
        if (!(node = node->Find(name)))
            return nullptr;
    }
    return node;
}

TStorageNode TBaseStorage::Save() {
    BeforeSave();
    TStorageNode root{kRootName.toString()};
    TPropertyList list = TPropertyList::Saving(root, [this](QStringView name) { return DoStoreProperty(name); });
    Publish(list);
    return root;
}

void TXMLStorage::LoadFromFile(const QString& fileName) {
    LoadFromXML(ReadWholeFile(fileName));
}

void TXMLStorage::LoadFromXML(const QByteArray& xml) {
    Load(ReadDocument(xml));
}

void TXMLStorage::SaveToFile(const QString& fileName) {
    QString xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    WriteElement(xml, Save(), 0);
    TOutputFile file(fileName, TFileAccess::OwnerOnly);
    file.Write(xml.toStdString());
    file.Commit();
}

QString EncodeProjectPassword(const QString& text) {
    if (text.isEmpty())
        return text;
    return kPasswordPrefix.toString() + Translated(text.toUtf8().toBase64(), kBase64Digits, kXXDigits);
}

QString DecodeProjectPassword(const QString& text) {
    if (!text.startsWith(kPasswordPrefix))
        return text;
    const QByteArray digits = text.sliced(kPasswordPrefix.size()).toLatin1();
    return QString::fromUtf8(QByteArray::fromBase64(Translated(digits, kXXDigits, kBase64Digits)));
}
