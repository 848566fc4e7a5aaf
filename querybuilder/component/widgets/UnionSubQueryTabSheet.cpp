/*
 * Assembles the page of one SELECT, with the work area and the grid panel in a vertical splitter,
 * and reports the space that the work area offers. The page registers itself with its tab and
 * stays hidden until ShowControl. The tab's union bar lies over the work area, so it is placed
 * anew when that area is resized or the page appears.
 */
#include "querybuilder/component/widgets/UnionSubQueryTabSheet.h"

#include <QLayout>
#include <QStyle>

#include "platform/widgets/Layout.h"
#include "querybuilder/ast/widgets/SplitterBase.h"
#include "querybuilder/component/widgets/Panel.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "querybuilder/component/widgets/QueryTabSheet.h"
#include "querybuilder/component/widgets/WorkArea.h"

// The members are built in the order of their declaration, which matters here: the client panel
// takes the work area, and the splitter takes both panels.
TvqUnionSubQueryTabSheet::TvqUnionSubQueryTabSheet(TvqUnionSubQuery& part, TvqQueryBuilderWidget& builder,
                                                   TvqQueryTabSheet& tab)
    : TvqModelControl(part),
      tab_(tab),
      workArea_(new TvqQueryBuilderWorkArea(builder, *this)),
      clientPanel_(new TvqPanel(builder.Appearance, workArea_)),
      gridPanel_(new TvqPanel(builder.Appearance)),
      splitter_(new TvqSplitterBase(Qt::Vertical, {clientPanel_, gridPanel_}, *clientPanel_)) {
    Column{splitter_}.AttachTo(this);
    const int gridHeight = builder.DefColumnsPaneHeight();
    // Without a positive default height the grid gets three eighths of the builder, 300 of 800.
    splitter_->SetPanelSize(*gridPanel_, gridHeight > 0 ? gridHeight : builder.height() * 3 / 8);
    workArea_->OnResize = [&tab] { tab.PlaceNavBar(); };
    hide();
    tab.AddPage(*this);
}

QRect TvqUnionSubQueryTabSheet::GetWorkAreaRect() const {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {workArea_->mapTo(&tab_, QPoint()), workArea_->size() - QSize(scrollBar, scrollBar)};
}

// A page that was never shown has no size yet, but all pages get the same. A window placed beside the union bar would
// have its buttons under it.
int TvqUnionSubQueryTabSheet::GetWorkAreaWidth() const {
    // With a page control 1000 wide, a scroll bar of 16 and 60 for the bar, 924 remain.
    return tab_.PageControl().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - tab_.NavBarRoom();
}

void TvqUnionSubQueryTabSheet::OwnerChanged() {
    const TvqAppearance& appearance = workArea_->Builder().Appearance;
    const TvqQueryBuilder& builder = Model()->QueryBuilder();
    const int border = appearance.BorderWidth;
    // The left or right margin is dropped where a visible tree adjoins that side.
    layout()->setContentsMargins(builder.TreeOptions.TreeVisible ? 0 : border, border,
                                 builder.TreeOptionsMetadata.TreeVisible ? 0 : border, border);
    splitter_->setHandleWidth(std::max(border, appearance.SplitterHeight.Get()) + TvqPageControlBase::kClientMargin);
    gridPanel_->setVisible(appearance.ColumnsPaneVisible);
    clientPanel_->UpdateBorder();
    gridPanel_->UpdateBorder();
    workArea_->Surface().update();
}

void TvqUnionSubQueryTabSheet::ShowControl(bool visible) {
    setVisible(visible);
    if (visible)
        tab_.PlaceNavBar();
}
