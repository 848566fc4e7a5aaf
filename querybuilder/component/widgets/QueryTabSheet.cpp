/*
 * Adds a sub-query's tab to the page control, stacks the pages of its SELECTs and floats the union
 * bar over a corner of the work area. RealignUnionControls brings the bar up to date and then
 * places it. Placing needs the model, its active SELECT and that SELECT's page, and is skipped
 * without them.
 */
#include "querybuilder/component/widgets/QueryTabSheet.h"

#include <QGridLayout>
#include <QStyle>

#include "querybuilder/component/widgets/Appearance.h"
#include "querybuilder/component/widgets/UnionNavBar.h"
#include "querybuilder/component/widgets/UnionSubQueryTabSheet.h"

namespace {

constexpr int kNavBarMargin = 6;

}  // namespace

TvqQueryTabSheet::TvqQueryTabSheet(TvqSubQuery& subQuery, QTabWidget& pageControl, const TvqAppearance& appearance)
    : TvqModelControl(subQuery), pageControl_(pageControl), appearance_(appearance), navBar_(new TvqUnionNavBar(this)) {
    (new QGridLayout(this))->setContentsMargins({});
    // Adding the first tab makes it current, and the page control's signal for that is held back
    // here.
    const QSignalBlocker quiet(pageControl);
    pageControl.addTab(this, {});
}

void TvqQueryTabSheet::AddPage(QWidget& page) {
    static_cast<QGridLayout*>(layout())->addWidget(&page, 0, 0);
}

int TvqQueryTabSheet::NavBarRoom() const {
    return navBar_->width() + 2 * kNavBarMargin;
}

void TvqQueryTabSheet::PlaceNavBar() {
    const TvqUnionSubQuery* const part = Model() ? Model()->ActiveUnionSubQuery() : nullptr;
    if (!part || !part->Page())
        return;
    // In the order of TvqUnionNavBarPosition.
    constexpr Qt::Alignment kCorners[] = {Qt::AlignTop | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
                                          Qt::AlignBottom | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft};
    const QRect area = static_cast<TvqUnionSubQueryTabSheet*>(part->Page())->GetWorkAreaRect();
    // The left and top margins are 6 pixels, the others 2: in an area 400 wide from 0, a bar 50
    // wide on the right starts at 348.
    navBar_->setGeometry(QStyle::alignedRect(Qt::LeftToRight,
                                             kCorners[static_cast<int>(appearance_.UnionNavBarPos.Get())],
                                             navBar_->size(), area.adjusted(kNavBarMargin, kNavBarMargin, -2, -2)));
    navBar_->raise();
}

void TvqQueryTabSheet::OwnerChanged() {
    SetCaption(Model()->GetTabCaption());
    RealignUnionControls();
}

void TvqQueryTabSheet::Activate() {
    pageControl_.setCurrentWidget(this);
}

void TvqQueryTabSheet::SetCaption(const QString& text) {
    // QTabWidget takes an ampersand for a shortcut mark.
    pageControl_.setTabText(pageControl_.indexOf(this), WithoutMnemonics(text));
}

void TvqQueryTabSheet::RealignUnionControls() {
    if (!Model())
        return;
    navBar_->Realign(*Model());
    PlaceNavBar();
}
