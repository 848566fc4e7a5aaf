#pragma once

#include <QWidget>

#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/ModelControl.h"

class TvqPanel;
class TvqQueryBuilderWidget;
class TvqQueryBuilderWorkArea;
class TvqQueryTabSheet;
class TvqSplitterBase;

// The page of one SELECT: its work area above its grid.
class TvqUnionSubQueryTabSheet : public TvqModelControl<QWidget, IvqUnionSubQueryControl, TvqUnionSubQuery> {
public:
    TvqUnionSubQueryTabSheet(TvqUnionSubQuery& part, TvqQueryBuilderWidget& builder, TvqQueryTabSheet& tab);

    TvqQueryBuilderWorkArea& WorkArea() const { return *workArea_; }
    TvqPanel& GridPanel() const { return *gridPanel_; }
    // In the tab's coordinates, and with room kept for both scroll bars.
    QRect GetWorkAreaRect() const;

    void OwnerChanged() override;
    void ShowControl(bool visible) override;
    int GetWorkAreaWidth() const override;

private:
    TvqQueryTabSheet& tab_;
    TvqQueryBuilderWorkArea* const workArea_;
    TvqPanel* const clientPanel_;
    TvqPanel* const gridPanel_;
    TvqSplitterBase* const splitter_;
};
