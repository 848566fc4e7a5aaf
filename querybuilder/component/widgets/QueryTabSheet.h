#pragma once

#include <QWidget>

#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/widgets/ModelControl.h"

class QTabWidget;
class TvqAppearance;
class TvqUnionNavBar;

// The tab of a query or sub-query: the pages of its SELECTs, with the union bar floating over the one that is shown.
class TvqQueryTabSheet : public TvqModelControl<QWidget, IvqSubQueryControl, TvqSubQuery> {
public:
    TvqQueryTabSheet(TvqSubQuery& subQuery, QTabWidget& pageControl, const TvqAppearance& appearance);

    QTabWidget& PageControl() const { return pageControl_; }
    TvqUnionNavBar& GetUnionNavBar() const { return *navBar_; }
    // The width that the union bar takes from its side of the work area.
    int NavBarRoom() const;
    void AddPage(QWidget& page);
    void PlaceNavBar();

    void OwnerChanged() override;
    // The page control decides which tab is seen.
    void ShowControl(bool) override {}
    void Activate() override;
    void SetCaption(const QString& text) override;
    void RealignUnionControls() override;

private:
    QTabWidget& pageControl_;
    const TvqAppearance& appearance_;
    TvqUnionNavBar* const navBar_;
};
