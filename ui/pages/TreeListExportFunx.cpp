#include "ui/pages/TreeListExportFunx.h"

#include <QTreeWidget>

#include "platform/system/OutputFile.h"

void ExportTreeListToFile(const QTreeWidget& list, const QString& fileName) {
    QStringList lines(list.topLevelItemCount() + 1);
    for (int column = 0; column < list.columnCount(); ++column) {
        if (list.isColumnHidden(column))
            continue;
        QStringList cells{list.headerItem()->text(column)};
        qsizetype width = cells.front().size();
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            // A line end inside a cell would tear the table apart.
            cells << list.topLevelItem(row)->data(column, Qt::EditRole).toString().remove(u'\r').replace(u'\n', u' ');
            width = std::max(width, cells.back().size());
        }
        const bool toRight = list.headerItem()->textAlignment(column) & (Qt::AlignHCenter | Qt::AlignRight);
        // Captions stand on the left; only the cells below follow the alignment of their column.
        lines[0] += u' ' + cells[0].leftJustified(width) + " |";
        for (qsizetype row = 1; row < cells.size(); ++row)
            lines[row] += u' ' + (toRight ? cells[row].rightJustified(width) : cells[row].leftJustified(width)) + " |";
    }
    TOutputFile file(fileName);
    file.Write((lines.join("\r\n") + "\r\n").toStdString());
    file.Commit();
}
