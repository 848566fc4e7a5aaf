/*
 * Builds the XML Schema that goes with an exported document. Each column starts with the schema
 * type of its declared type, and Admit takes that away at the first value whose text does not fit.
 * The declarations must therefore be made after the last row has been admitted. They are then
 * nested from the inside out: columns into a row, the row into a table, and the tables into the
 * root element.
 */
#include "writers/flat/XMLSchema.h"

#include "framework/TextEscaper.h"
#include "platform/system/StringFunx.h"

namespace {

const char* SchemaType(TColumnType type) {
    switch (type) {
    case TColumnType::Integer: return "xs:integer";
    case TColumnType::Decimal: return "xs:decimal";
    case TColumnType::Float: return "xs:double";
    case TColumnType::Boolean: return "xs:boolean";
    case TColumnType::Date: return "xs:date";
    case TColumnType::Time: return "xs:time";
    case TColumnType::DateTime:
    case TColumnType::TimeStamp: return "xs:dateTime";
    case TColumnType::Binary:
    case TColumnType::LongBinary: return "xs:hexBinary";
    default: return nullptr;
    }
}

TDataWriterFormats PrescribedFormats() {
    TDataWriterFormats formats;
    // The separators and patterns of the lexical forms in XML Schema, such as 1234.5 and
    // 2024-12-31T23:59:00, whatever the project's own formats are.
    formats.DecimalSeparator = u'.';
    formats.DecimalThousandSeparator = QChar();
    formats.DateFormat = "yyyy-MM-dd";
    formats.TimeFormat = "HH':'nn':'ss";
    formats.DateTimeFormat = formats.DateFormat + u'T' + formats.TimeFormat;
    return formats;
}

// An element that holds a sequence of others, each line indented to its depth.
QString SequenceElement(int depth, const QString& attributes, const QString& content) {
    const QString indent(2 * depth, u' ');
    // The %0:s takes the first argument, the indent, once more. The content is joined on outside
    // Format.
    return Format("%s<xs:element %s>\n%0:s  <xs:complexType>\n%0:s    <xs:sequence>\n", indent, attributes) + content +
           Format("%s    </xs:sequence>\n%0:s  </xs:complexType>\n%0:s</xs:element>\n", indent);
}

}  // namespace

TXMLSchemaColumn::TXMLSchemaColumn(QString elementName, TColumnType type)
    : elementName_(std::move(elementName)),
      type_(type),
      schemaType_(SchemaType(type)),
      prescribed_(type, PrescribedFormats()) {}

void TXMLSchemaColumn::Admit(const TValue& value, TValueFormatter& formatter) {
    // The loss of the type is final, since one unfit value makes the document invalid against it.
    // Nulls do not count, as the declaration admits their text separately.
    if (schemaType_ && !value.IsNull() && !Conforms(value, formatter))
        schemaType_ = nullptr;
}

bool TXMLSchemaColumn::Conforms(const TValue& value, TValueFormatter& formatter) {
    constexpr size_t kLongestDecimal = 24;  // a validator may limit the digits, and common ones stop here
    bool isOfType = false;
    switch (type_) {
    case TColumnType::Binary:
    case TColumnType::LongBinary: return value.Kind == TValueKind::Bytes;
    case TColumnType::Integer: isOfType = value.Kind == TValueKind::Integer; break;
    // The test holds for 0 and 1 only: 2 | 1 is 3, and -1 | 1 stays -1.
    case TColumnType::Boolean: isOfType = value.Kind == TValueKind::Integer && (value.Integer | 1) == 1; break;
    case TColumnType::Float: isOfType = value.IsNumber(); break;
    case TColumnType::Decimal:
        isOfType = value.Kind == TValueKind::Integer ||
                   (value.Kind == TValueKind::Decimal && value.Data.size() <= kLongestDecimal);
        break;
    default: isOfType = value.Kind == TValueKind::DateTime && value.DateTime.Year > 0;
    }
    // The right kind is not enough, the text must match too. With a date format of dd.MM.yyyy the
    // file has 31.12.2024 where xs:date wants 2024-12-31, so the column turns into a string.
    return isOfType && formatter.Text(value) == prescribed_.Text(value);
}

QString TXMLSchemaColumn::Declaration() const {
    if (!schemaType_)
        return Format(R"(<xs:element name="%s" type="xs:string"/>)", elementName_);
    // The union lets the text for null stand in a column of numbers or dates, where it would
    // otherwise be invalid.
    return Format(R"(<xs:element name="%s"><xs:simpleType><xs:union memberTypes="Null %s"/></xs:simpleType>)"
                  "</xs:element>",
                  elementName_, schemaType_);
}

QString XMLTableDeclaration(const QString& elementName, const std::vector<TXMLSchemaColumn>& columns) {
    QString declarations;
    // The 20 blanks follow from the depth of the row: its element is indented by 2 * 7 = 14, its
    // sequence by 4 more, and the columns by another 2.
    for (const TXMLSchemaColumn& column : columns)
        declarations += QString(20, u' ') + column.Declaration() + u'\n';
    const QString row = Format(R"(name="%s" minOccurs="0" maxOccurs="unbounded")", kXMLRowName);
    return SequenceElement(4, Format(R"(name="%s")", elementName), SequenceElement(7, row, declarations));
}

QString XMLSchemaDocument(const QString& tableDeclarations, const QString& nullText) {
    // In an attribute, these two would be read as blanks.
    const QString null = XmlEscaped(nullText).replace(u'\t', "&#9;").replace(u'\n', "&#10;");
    return Format(R"(<?xml version="1.0" encoding="utf-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="Null">
    <xs:restriction base="xs:string">
      <xs:enumeration value="%s"/>
    </xs:restriction>
  </xs:simpleType>
%s</xs:schema>
)",
                  null, SequenceElement(1, Format(R"(name="%s")", kXMLRootName), tableDeclarations));
}
