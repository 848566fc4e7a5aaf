#pragma once

#include <QScrollArea>

#include "querybuilder/component/widgets/Dragging.h"
#include "querybuilder/component/widgets/PopupMenus.h"

class TvqQueryBuilderLinkControl;
class TvqQueryBuilderWidget;
class TvqUnionSubQueryTabSheet;

// The scrolling surface of one SELECT, on which its datasources' windows and its links lie.
class TvqQueryBuilderWorkArea : public QScrollArea, public IvqDropTarget {
public:
    TvqQueryBuilderWorkArea(TvqQueryBuilderWidget& builder, TvqUnionSubQueryTabSheet& page);

    TvqQueryBuilderWidget& Builder() const { return builder_; }
    // The parent of the windows.
    QWidget& Surface() const { return *widget(); }
    // A window was moved, sized, scrolled, shown or hidden.
    void WindowsChanged();
    // The line that follows a dragged field, in points of the screen.
    void SetDraggedLine(std::optional<QLine> line);

    bool DragOver(QWidget& source, QPoint point) override;
    void DragDrop(QWidget& source, QPoint point) override;

    std::function<void()> OnResize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent*) override { Surface().update(); }
    void focusOutEvent(QFocusEvent*) override { Surface().update(); }

private:
    std::vector<TvqQueryBuilderLinkControl*> Links() const;
    std::vector<QRect> WindowBounds() const;
    TvqQueryBuilderLinkControl* LinkAt(QPoint point) const;
    void SelectLinkAt(QPoint point);
    void ShowProperties();
    void Paint(const QRect& rect);
    void PaintBackground(QPainter& painter, const QRect& rect) const;

    TvqQueryBuilderWidget& builder_;
    TvqUnionSubQueryTabSheet& page_;
    QPointer<TvqQueryBuilderLinkControl> selectedLink_;
    std::optional<QLine> draggedLine_;
};
