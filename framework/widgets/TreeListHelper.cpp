#include "framework/widgets/TreeListHelper.h"

#include <QTreeWidget>

#include "framework/widgets/BaseDM.h"

QTreeWidgetItem* TreeListHelper::AddRootNode(QTreeWidget* tree, int imageIndex, const QVariant& data,
                                             const QString& caption) {
    return AddChildNode(tree->invisibleRootItem(), imageIndex, data, caption);
}

QTreeWidgetItem* TreeListHelper::AddChildNode(QTreeWidgetItem* parent, int imageIndex, const QVariant& data,
                                              const QString& caption) {
    auto* node = new QTreeWidgetItem(QStringList{caption});
    node->setIcon(0, TdmBase::ObjectImage(imageIndex));
    node->setData(0, Qt::UserRole, data);
    parent->addChild(node);
    return node;
}

QVariant TreeListHelper::NodeData(const QTreeWidgetItem* node) {
    return node->data(0, Qt::UserRole);
}
