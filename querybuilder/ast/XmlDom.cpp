/*
 * Reads XML text into a tree of plain elements, writes such a tree back, and answers lookups by
 * child or attribute name. Parse drives one stream reader, which ReadElement follows down
 * recursively, and every reading problem ends as one exception raised by Parse. ToXML walks the
 * tree the same way and escapes as it goes. The typed getters build on FindChildElement and tell a
 * missing child, which gives the default, from a malformed one, which raises.
 */
#include "querybuilder/ast/XmlDom.h"

#include <algorithm>

#include <QXmlStreamReader>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/Utils.h"

namespace {

// Elements are read, written and destroyed by recursion.
constexpr int kMaxDepth = 1000;

void ReadElement(QXmlStreamReader& reader, TvqXMLElement& element, int depth) {
    // The root has depth 1, so 1000 levels are accepted and the next one fails. Raising the error
    // on the reader makes atEnd true, which ends the loops of all the outer calls; Parse then
    // reports it.
    if (depth > kMaxDepth)
        return reader.raiseError("Elements are nested too deeply.");
    element.Name = reader.qualifiedName().toString();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.Attributes.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
    // A nested call consumes its child's end tag, so an end tag seen here belongs to this element.
    // The atEnd test stops the loop on broken or cut-off input, where that tag never comes.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::EndElement) {
        // The child is read completely before a sibling is appended, so the reference into
        // Children is not used after the container may have grown.
        if (reader.isStartElement())
            ReadElement(reader, element.Children.emplace_back(), depth + 1);
        else if (reader.isCharacters())
            element.Text += reader.text();
    }
}

// A reader would turn a bare CR into LF, and any white space of an attribute into a blank. XML has no form at all for
// the other control characters.
void WriteEscaped(QString& xml, const QString& text, bool inAttribute) {
    // A line feed stays as it is in element text but becomes &#10; in an attribute; a carriage
    // return becomes &#13; in both. The loop goes by UTF-16 units and lets surrogates through, so
    // characters stored as a pair survive.
    for (const QChar c : text) {
        if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else if (c == '&')
            xml += "&amp;";
        else if (c == '"' && inAttribute)
            xml += "&quot;";
        else if (c == '\r' || c == '\n' || c == '\t')
            xml += c == '\r' || inAttribute ? Format("&#%d;", int(c.unicode())) : QString(c);
        else
            xml += c.unicode() < 0x20 || c.unicode() >= 0xFFFE ? QChar(QChar::ReplacementCharacter) : c;
    }
}

void WriteElement(QString& xml, const TvqXMLElement& element) {
    // Names are written without escaping, so they must already be valid XML names.
    xml += '<' + element.Name;
    for (const auto& [name, value] : element.Attributes) {
        xml += ' ' + name + "=\"";
        WriteEscaped(xml, value, true);
        xml += '"';
    }
    // An element read from <a></a> is therefore written as <a/>, which means the same in XML.
    if (element.Text.isEmpty() && element.Children.empty()) {
        xml += "/>";
        return;
    }
    xml += '>';
    // Text is held in one piece and goes before the children: <a>x<b/>y</a> comes back as
    // <a>xy<b/></a>.
    WriteEscaped(xml, element.Text, false);
    for (const TvqXMLElement& child : element.Children)
        WriteElement(xml, child);
    xml += "</" + element.Name + '>';
}

}  // namespace

TvqXMLElement TvqXMLElement::Parse(const QString& xml) {
    QXmlStreamReader reader(xml);
    // Has to be set before reading starts. A prefix then stays part of the name, as in x:item, and
    // needs no namespace declaration.
    reader.setNamespaceProcessing(false);
    TvqXMLElement root;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ReadElement(reader, root, 1);
    }
    // Empty input ends here too, since a document without a root element is an error to the
    // reader.
    if (reader.hasError())
        throw Exception(Format(Localized("vqQBErrorBadXML", "Error parsing XML: %s"), reader.errorString()));
    return root;
}

QString TvqXMLElement::ToXML() const {
    QString xml;
    WriteElement(xml, *this);
    return xml;
}

TvqXMLElement& TvqXMLElement::AddChild(const QString& name) {
    return AddValue(name, QString());
}

TvqXMLElement& TvqXMLElement::AddValue(const QString& name, const QString& value) {
    // The returned reference is to the element stored in Children, so a caller can go on to fill
    // it in place.
    return Children.emplace_back(TvqXMLElement{name, value});
}

TvqXMLElement& TvqXMLElement::AddValue(const QString& name, int value) {
    return AddValue(name, QString::number(value));
}

std::optional<QString> TvqXMLElement::Attribute(QStringView name) const {
    // The first match counts, and letter case matters. No value means that the attribute is
    // missing, while an empty string means that it is there but empty.
    const auto found = std::ranges::find_if(Attributes, [&](const auto& attribute) { return attribute.first == name; });
    return found == Attributes.end() ? std::nullopt : std::optional(found->second);
}

const TvqXMLElement* TvqXMLElement::FindChildElement(QStringView name) const {
    const auto found = std::ranges::find_if(Children, [&](const TvqXMLElement& child) { return child.Name == name; });
    return found == Children.end() ? nullptr : &*found;
}

const TvqXMLElement* TvqXMLElement::FindChildElementByAttribute(const QString& name, QStringView attribute,
                                                                const QString& value) const {
    for (const TvqXMLElement& child : ChildrenNamed(name)) {
        // A missing attribute does not equal any value, not even an empty one, so such a child is
        // passed over.
        if (child.Attribute(attribute) == value)
            return &child;
    }
    return nullptr;
}

QString TvqXMLElement::GetChildText(QStringView name) const {
    const TvqXMLElement* child = FindChildElement(name);
    // A missing child and an empty one both give an empty text; use FindChildElement where the
    // difference matters.
    return child ? child->Text : QString();
}

int TvqXMLElement::GetChildInteger(QStringView name, int defaultValue) const {
    const TvqXMLElement* child = FindChildElement(name);
    if (!child)
        return defaultValue;
    bool valid = false;
    const int value = child->Text.toInt(&valid);
    // The default stands in for a missing child only. An empty text, a word or a number too large
    // for int, such as 3000000000, raises.
    if (!valid)
        throw Exception(Format("'%s' is not a valid integer value", child->Text));
    return value;
}

bool TvqXMLElement::GetChildBoolean(QStringView name, bool defaultValue) const {
    const TvqXMLElement* child = FindChildElement(name);
    return child ? XMLTextToBoolean(child->Text) : defaultValue;
}

bool XMLTextToBoolean(const QString& text) {
    // The optional is tested for having a value, not for being true, so "false" and "0" return
    // false here and do not reach the exception.
    if (const auto value = TextToBoolean(text))
        return *value;
    throw Exception(Format("'%s' is not a valid boolean value", text));
}
