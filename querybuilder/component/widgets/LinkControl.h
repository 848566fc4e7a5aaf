#pragma once

#include <optional>

#include <QObject>

#include "querybuilder/component/model/Controls.h"
#include "querybuilder/component/widgets/LinkPainters.h"

class TvqLink;
class TvqQueryBuilderWorkArea;

// The line of a link. It is no widget: the work area paints it below the windows and hands it the user's actions.
class TvqQueryBuilderLinkControl : public QObject, public IvqLinkControl {
public:
    TvqQueryBuilderLinkControl(TvqLink& link, TvqQueryBuilderWorkArea& workArea);

    void OwnerChanged() override { RecalculateLink(); }
    void ShowControl(bool visible) override;
    void RecalculateLink() override;

    // On the work area's surface; null while the link is hidden or lacks a window.
    const TvqLinkLine* Line();
    bool IsAt(QPoint point);

    void ShowMenu(QPoint screenPoint);
    void ShowProperties();
    void DeleteLink();

private:
    std::optional<TvqLinkLine> CalculateLine() const;
    // Null when the link has gone, or the user may not change links.
    TvqLink* EditableLink() const;

    TWeakRef<TvqLink> link_;
    TvqQueryBuilderWorkArea& workArea_;
    std::optional<TvqLinkLine> line_;
    bool visible_ = false;
};

// Chooses the edges by which a line joins two rows, each as wide as its window.
TvqLinkLine RouteLink(const QRect& left, const QRect& right);
