#pragma once

#include <QRect>
#include <QString>

#include "platform/system/WeakRef.h"

class TvqSelectItem;

// The cell of the grid that a custom expression builder edits. It may be kept longer than its row lives.
class TvqExpressionBuilderParams {
public:
    static constexpr int kExpressionColumn = -1;

    // The column is that of the expression, or the index of a criterion.
    TvqExpressionBuilderParams(TvqSelectItem& item, int column, QRect bounds, QString text);

    // In the coordinates of the query builder's window.
    const QRect& GetBounds() const { return bounds_; }
    const QString& GetText() const { return text_; }
    // Raises when the row is gone.
    void SetText(const QString& text) const;
    bool IsValid() const { return static_cast<bool>(item_); }
    TvqSelectItem* GetSelectItem() const;

private:
    TWeakRef<TvqSelectItem> item_;
    int column_;
    QRect bounds_;
    QString text_;
};
