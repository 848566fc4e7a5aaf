#pragma once

#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

// Appends nodes with an image of TdmBase::ObjectImage and a value of the caller's.
struct TreeListHelper {
    static QTreeWidgetItem* AddRootNode(QTreeWidget* tree, int imageIndex, const QVariant& data,
                                        const QString& caption);
    static QTreeWidgetItem* AddChildNode(QTreeWidgetItem* parent, int imageIndex, const QVariant& data,
                                         const QString& caption);
    static QVariant NodeData(const QTreeWidgetItem* node);
};
