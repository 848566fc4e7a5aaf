/*
 * Writes tables as nested XML elements and, if wanted, an XSD schema in a companion file.
 * BeginFile opens the root element, BeginTable prepares the column tags, and WriteRow writes each
 * value and then shows it to its schema column. EndTable turns those columns into a declaration,
 * and EndFile writes the schema from all declarations gathered.
 */
#include "writers/flat/XMLDataWriter.h"

#include <QUrl>

#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

// An element that holds others puts its tags on lines of their own. A column tag at depth 3 is
// indented by 6 blanks and closes on the line of its value.
TXMLDataWriter::TTags::TTags(const QString& name, int depth, bool holdsElements) {
    const QString indent(2 * depth, u' ');
    Start = Format("%s<%s>%s", indent, name, holdsElements ? "\n" : "").toStdString();
    End = Format("%s</%s>\n", holdsElements ? indent : "", name).toStdString();
}

QStringList TXMLDataWriter::CompanionFileNames(const QString& fileName) const {
    if (!properties_.CenerateXsd)
        return {};
    return {ChangeFileExt(fileName, ".xsd")};
}

void TXMLDataWriter::BeginFile() {
    xml_.emplace(Out(),
                 properties_.EnableEncodingAttr ? std::optional(properties_.EncodingAttr.trimmed()) : std::nullopt);
    tableNames_ = {};
    tableDeclarations_.clear();
    // Created before the root tag is written, because the tag names this file.
    schemaFile_ =
        properties_.CenerateXsd ? &CreateCompanionFile(CompanionFileNames(Out().FileName()).front()) : nullptr;

    QString attributes;
    if (schemaFile_) {
        // The location is a URI, so "My data.xsd" becomes "My%20data.xsd". The encoding also
        // replaces quotes and ampersands, which would break the attribute.
        attributes =
            Format(R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="%s")",
                   QUrl::toPercentEncoding(ExtractFileName(schemaFile_->FileName()), {}, "~"));
    }
    xml_->Write(Format("<%s%s>\n", kXMLRootName, attributes).toStdString());
    xml_->Flush();
}

void TXMLDataWriter::BeginTable() {
    columnTags_.clear();
    schemaColumns_.clear();
    TUsedNames columnNames;
    for (const TColumn& column : Columns()) {
        // Different column names can become the same legal name, so they are made unique within
        // the table.
        const QString name = columnNames.AddUnique(xml_->LegalName(column.Name));
        columnTags_.emplace_back(name, 3, false);
        if (schemaFile_)
            schemaColumns_.emplace_back(name, column.Type);
    }
    // The name is only chosen here and is entered by EndTable, so a table that never ends does not
    // use it up.
    tableName_ = tableNames_.MakeUnique(xml_->LegalName(properties_.TableName));
    xml_->Write(TTags(tableName_, 1, true).Start);
}

void TXMLDataWriter::WriteRow(TRow row) {
    xml_->Write(rowTags_.Start);
    for (size_t column = 0; column < row.size(); ++column) {
        xml_->Write(columnTags_[column].Start);
        xml_->WriteValue(row[column], Formatter(column));
        xml_->Write(columnTags_[column].End);
    }
    xml_->Write(rowTags_.End);
    // Without a schema file the list is empty and nothing happens here.
    for (size_t column = 0; column < schemaColumns_.size(); ++column)
        schemaColumns_[column].Admit(row[column], Formatter(column));
}

void TXMLDataWriter::EndTable() {
    xml_->Write(TTags(tableName_, 1, true).End);
    xml_->Flush();
    tableNames_.Add(tableName_);
    tableDeclarations_ += XMLTableDeclaration(tableName_, schemaColumns_);
}

void TXMLDataWriter::EndFile() {
    xml_->Write(TTags(kXMLRootName, 0, true).End);
    xml_->Flush();
    if (schemaFile_)
        schemaFile_->Write(XMLSchemaDocument(tableDeclarations_, properties_.DataFormats.NullValue).toStdString());
}

// Does nothing before BeginFile has set up the XML output.
void TXMLDataWriter::DiscardTable() noexcept {
    if (xml_)
        xml_->DiscardPending();
}
