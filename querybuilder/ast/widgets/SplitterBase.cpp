/*
 * Collects the sizes asked for the side panels and applies them once the splitter is on screen,
 * with the main panel paying for or gaining each difference.
 */
#include "querybuilder/ast/widgets/SplitterBase.h"

#include <algorithm>

TvqSplitterBase::TvqSplitterBase(Qt::Orientation orientation, const QList<QWidget*>& panels, QWidget& mainPanel)
    : QSplitter(orientation), mainIndex_(static_cast<int>(panels.indexOf(&mainPanel))) {
    for (QWidget* const panel : panels)
        addWidget(panel);
    setStretchFactor(mainIndex_, 1);
    setCollapsible(mainIndex_, false);
}

void TvqSplitterBase::SetPanelSize(QWidget& panel, int size) {
    wantedSizes_[&panel] = size;
    if (isVisible())
        ApplyWantedSizes();
}

void TvqSplitterBase::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    ApplyWantedSizes();
}

void TvqSplitterBase::ApplyWantedSizes() {
    refresh();
    QList<int> all = sizes();
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->isHidden() || !wantedSizes_.contains(widget(i)))
            continue;
        const int size = wantedSizes_.take(widget(i));
        // Panels of 100 and 500 with 150 wanted for the first leave the main panel 450; its share
        // is kept at 1 or more.
        all[mainIndex_] = std::max(all[mainIndex_] + all[i] - size, 1);
        all[i] = size;
    }
    setSizes(all);
}
