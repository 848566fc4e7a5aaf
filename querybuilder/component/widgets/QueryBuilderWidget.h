#pragma once

#include <QWidget>

#include "querybuilder/component/Host.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/widgets/Appearance.h"

class TvqAddObjectForm;
class TvqPanel;
class TvqQueryBuilderLinkPainter;
class TvqSplitterBase;
class TvqTreeViewMetadata;
class TvqTreeViewQueryStructure;

// The visual query builder: the tree of the query's structure, a tab for each sub-query and the tree of the database's
// objects. The model's controls are made when it is first shown.
class TvqQueryBuilderWidget : public QWidget, private IvqHost {
public:
    explicit TvqQueryBuilderWidget(QWidget* parent = nullptr);
    ~TvqQueryBuilderWidget() override;

    // The SQL, the providers, the options and the events.
    TvqQueryBuilder& QueryBuilder() { return queryBuilder_; }

    TvqQueryBuilderLinkPainter& LinkPainter() const { return *linkPainter_; }
    QString LinkPainterClassName() const;
    // An unknown name gives the Access style.
    void SetLinkPainterClassName(const QString& name);

    // The height of a new page's grid; 0 stands for three eighths of the window.
    int DefColumnsPaneHeight() const { return defColumnsPaneHeight_; }
    void SetDefColumnsPaneHeight(int value);

    // Writes what is being typed into a cell of the grid, for a command that reads the SQL without taking the keyboard.
    void CommitEditing();
    void ShowAddObjectForm() override;
    // The controls in reading order, for Tab: the tree of the structure, the tabs of the sub-queries, the controls of
    // the pages from the top left, and the tree of the objects. Hidden ones are among them.
    QList<QWidget*> TabOrder() const;
    // The tree of the objects has the keyboard, where a design begins.
    void FocusStart();

    TvqAppearance Appearance;

protected:
    void showEvent(QShowEvent* event) override;

private:
    IvqSubQueryControl& CreateSubQueryTab(TvqSubQuery& subQuery) override;
    IvqUnionSubQueryControl& CreateUnionSubQueryPage(TvqUnionSubQuery& part) override;
    IvqUnionButtonControl& CreateUnionButton(TvqUnionSubQuery& part) override;
    IvqUnionOperatorControl& CreateUnionOperator(TvqQueryBase& part) override;
    IvqControl& CreateBracket(TvqUnionGroup& group, bool left) override;
    IvqDatasourceControl& CreateDatasourceWindow(TvqDatasource& datasource) override;
    IvqLinkControl& CreateLinkControl(TvqLink& link) override;
    IvqSelectListControl& CreateSelectListGrid(TvqSelectList& selectList) override;
    void ReleaseControl(IvqControl& control) override;
    void UpdateView() override;
    void RefreshStructureTree() override;
    void RefreshMetadataTree() override;
    void SelectNodeOf(TvqQueryBuilderControlOwner& object) override;
    int GetClientWidth() const override { return width(); }
    bool HasPropertiesForm(const TvqQueryBuilderControlOwner& object) const override;
    bool ExecutePropertiesForm(TvqQueryBuilderControlOwner& object) override;
    std::optional<QString> AskProcedureCall(const QString& name) override;

    void UpdateAllControls();
    void UpdateTreePanel(TvqPanel& panel, const TvqTreePanelOptions& options);
    void StoreTreeWidths();
    void PageChanged();
    void LanguageChanged();

    TvqQueryBuilder queryBuilder_;
    std::unique_ptr<TvqQueryBuilderLinkPainter> linkPainter_;
    TvqTreeViewQueryStructure* const structureTree_;
    TvqTreeViewMetadata* const metadataTree_;
    TvqPanel* const structurePanel_;
    TvqPanel* const metadataPanel_;
    TvqPageControlBase* const pageControl_;
    TvqSplitterBase* const splitter_;
    TvqAddObjectForm* addObjectForm_ = nullptr;
    int defColumnsPaneHeight_ = 0;
    bool storingTreeWidths_ = false;
    std::vector<TvqSubscription> subscriptions_;
};
