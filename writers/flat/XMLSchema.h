#pragma once

#include <vector>

#include "framework/ValueFormatter.h"

// The elements of an exported XML file: Export, in it one for each table, in that a Row, in that one for each column.
constexpr const char* kXMLRootName = "Export";
constexpr const char* kXMLRowName = "Row";

// What the schema says of a column. The values are written in the project's data formats, so a column has the type of
// its declaration only as long as each of its texts is also the one that XML Schema prescribes.
class TXMLSchemaColumn {
public:
    TXMLSchemaColumn(QString elementName, TColumnType type);

    void Admit(const TValue& value, TValueFormatter& formatter);
    QString Declaration() const;

private:
    bool Conforms(const TValue& value, TValueFormatter& formatter);

    QString elementName_;
    TColumnType type_;
    const char* schemaType_;  // null for any text
    TValueFormatter prescribed_;
};

QString XMLTableDeclaration(const QString& elementName, const std::vector<TXMLSchemaColumn>& columns);
QString XMLSchemaDocument(const QString& tableDeclarations, const QString& nullText);
