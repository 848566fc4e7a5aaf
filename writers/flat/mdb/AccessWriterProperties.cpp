/*
 * Makes names that MS Access accepts and takes over the destination table of each object.
 */
#include "writers/flat/mdb/AccessWriterProperties.h"

#include "framework/ExportedObjects.h"

QString MakeAccessIdentifier(const QString& name, const TUsedNames& usedNames, const QString& prefix) {
    constexpr int kMaxLength = 64;
    QString legal = name;
    legal.removeIf([](QChar c) { return c.unicode() < 32 || QStringView(u"!\"'.[]`").contains(c); });
    while (legal.startsWith(u' '))
        legal.remove(0, 1);
    // A name of which nothing is left gets a number: "[.]" with the prefix "table" and no used
    // names becomes "table1". The number follows from the count of used names, so the caller must
    // add each result.
    return usedNames.MakeUnique(legal.isEmpty() ? prefix + QString::number(usedNames.Count() + 1) : legal, kMaxLength);
}

void TAccessWriterProperties::SetObjectSettings(const TObjectSettings& settings) {
    TableName = settings.Object.DestTableName;
    DropExistingTable = settings.Object.DropExistingDestTable;
}
