#pragma once

class QString;
class QTreeWidget;

// Writes the visible columns of a flat list as a text table, with the cells' edit texts. A column whose caption is not
// aligned left is aligned right.
void ExportTreeListToFile(const QTreeWidget& list, const QString& fileName);
