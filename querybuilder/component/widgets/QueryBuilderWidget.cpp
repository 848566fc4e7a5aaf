/*
 * Hosts the visual side of a query: the two trees, the tabs of subqueries, and the controls and
 * dialogs that the model asks for. The first showing makes the widget the query builder's host,
 * and until then updates of the controls are skipped. From then on the model calls the Create
 * functions to get its controls and ReleaseControl to part with them. Changes of appearance,
 * language and options arrive through subscriptions and lead to UpdateView or to a refresh of the
 * trees.
 */
#include "querybuilder/component/widgets/QueryBuilderWidget.h"

#include <algorithm>

#include <QScopedValueRollback>
#include <QTabBar>

#include "platform/widgets/Layout.h"
#include "querybuilder/ast/LanguageManager.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/widgets/SplitterBase.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/widgets/AddObject.h"
#include "querybuilder/component/widgets/DatasourceControl.h"
#include "querybuilder/component/widgets/DatasourceProps.h"
#include "querybuilder/component/widgets/LinkControl.h"
#include "querybuilder/component/widgets/LinkProps.h"
#include "querybuilder/component/widgets/MetadataTree.h"
#include "querybuilder/component/widgets/Panel.h"
#include "querybuilder/component/widgets/ProcParams.h"
#include "querybuilder/component/widgets/QueryTabSheet.h"
#include "querybuilder/component/widgets/SelectListControl.h"
#include "querybuilder/component/widgets/StructureTree.h"
#include "querybuilder/component/widgets/UnionNavBar.h"
#include "querybuilder/component/widgets/UnionSubQueryTabSheet.h"
#include "querybuilder/component/widgets/WorkArea.h"

namespace {

constexpr int kMaxStructureTreeWidth = 300;
constexpr int kMinColumnsPaneHeight = 60;

// The tab must exist already, so a subquery's tab has to be created before the pages, buttons and
// brackets placed in it. The cast holds because CreateSubQueryTab makes the tabs as this type.
TvqQueryTabSheet& TabOf(const TvqQueryBase& part) {
    return static_cast<TvqQueryTabSheet&>(*part.SubQuery().Tab());
}

// Needs the page that CreateUnionSubQueryPage makes, so that page comes before its datasource
// windows, links and grid.
TvqUnionSubQueryTabSheet& PageOf(const TvqUnionSubQuery& select) {
    return static_cast<TvqUnionSubQueryTabSheet&>(*select.Page());
}

// A dialect's own dialog comes before those that serve all dialects.
TvqPropertiesForms::TFormClass FormClassOf(const TvqQueryBuilderControlOwner& object) {
    // Built on first use and then shared by all widgets.
    static const TvqPropertiesForms kCommonForms = [] {
        TvqPropertiesForms forms;
        forms.Register<TvqLinkPropsForm, TvqLink>();
        forms.Register<TvqDatasourcePropsForm, TvqDatasource>();
        return forms;
    }();
    const TvqBaseSyntaxProvider& dialect = object.SQLContext().RequireSyntaxProvider();
    const auto own = GetPropertiesForms().GetPropertiesFormClass(dialect, object);
    return own ? own : kCommonForms.GetPropertiesFormClass(dialect, object);
}

}  // namespace

TvqQueryBuilderWidget::TvqQueryBuilderWidget(QWidget* parent)
    : QWidget(parent),
      linkPainter_(std::make_unique<TvqQueryBuilderLinkPainterAccess>(&Appearance)),
      structureTree_(new TvqTreeViewQueryStructure(queryBuilder_)),
      metadataTree_(new TvqTreeViewMetadata(queryBuilder_)),
      structurePanel_(new TvqPanel(Appearance, structureTree_)),
      metadataPanel_(new TvqPanel(Appearance, metadataTree_)),
      pageControl_(new TvqPageControlBase),
      splitter_(new TvqSplitterBase(Qt::Horizontal, {structurePanel_, pageControl_, metadataPanel_}, *pageControl_)) {
    pageControl_->setObjectName("SubQueries");
    structurePanel_->setMaximumWidth(kMaxStructureTreeWidth);
    Column{splitter_}.Margins(0).AttachTo(this);
    Connect(splitter_, &QSplitter::splitterMoved, this, [this] { StoreTreeWidths(); });
    Connect(pageControl_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    subscriptions_.push_back(Appearance.AddUpdateHandler([this] { UpdateAllControls(); }));
    subscriptions_.push_back(GetStandaloneLocalizer().AddLocalizeHandler([this] { LanguageChanged(); }));
    subscriptions_.push_back(queryBuilder_.SQLContext().NodesEvent.AddHandler([this] { RefreshMetadataTree(); }));
    subscriptions_.push_back(queryBuilder_.TreeOptionsMetadata.AddUpdateHandler([this] {
        // Storing a width changes these options too, and a drag of the splitter should not rebuild
        // the tree.
        if (!storingTreeWidths_)
            RefreshMetadataTree();
    }));
    // Sets the layout direction from the start. The update of the controls within it does nothing
    // yet, as there is no host.
    LanguageChanged();
}

// The children refer to the query builder, which would otherwise go before them.
TvqQueryBuilderWidget::~TvqQueryBuilderWidget() {
    // Handlers go first, so that nothing calls back into a widget that is being taken down. The
    // host is then withdrawn while the controls still exist, and the page control is disconnected
    // before deletion so that vanishing tabs do not run PageChanged. Deleting the splitter takes
    // the trees and tabs with it.
    subscriptions_.clear();
    queryBuilder_.SetHost(nullptr);
    pageControl_->disconnect(this);
    delete addObjectForm_;
    delete splitter_;
}

void TvqQueryBuilderWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A host that is set marks the first showing as done; later ones change nothing here.
    if (queryBuilder_.Host())
        return;
    Guarded([&] {
        UpdateView();  // the windows find their places by the width that the trees leave
        queryBuilder_.SetHost(this);
    });
}

QString TvqQueryBuilderWidget::LinkPainterClassName() const {
    return linkPainter_->ClassName();
}

void TvqQueryBuilderWidget::SetLinkPainterClassName(const QString& name) {
    linkPainter_ = CreatePainter(name, &Appearance);
    Appearance.Changed();
}

void TvqQueryBuilderWidget::SetDefColumnsPaneHeight(int value) {
    // With a height of 400, a value of 59 becomes 0, 200 stays, and 350 is cut to 300. The upper
    // limit goes by the height at the time of the call.
    defColumnsPaneHeight_ = value < kMinColumnsPaneHeight ? 0 : std::min(value, height() * 3 / 4);
}

void TvqQueryBuilderWidget::CommitEditing() {
    // A SELECT may have no grid, and then there is nothing to commit.
    if (IvqSelectListControl* const grid = queryBuilder_.ActiveUnionSubQuery().SelectList().Grid())
        static_cast<TvqQueryBuilderSelectListControl*>(grid)->CommitEditor();
}

// Puts the structure tree first, then the tab bar, then the controls of the pages as they are
// read, and the metadata tree last.
QList<QWidget*> TvqQueryBuilderWidget::TabOrder() const {
    QList<QWidget*> page;
    for (QWidget* control : pageControl_->findChildren<QWidget*>()) {
        // A control with a focus proxy is left out, as its proxy takes the focus. The tab bar is
        // left out because it is placed by hand below.
        if (control->focusPolicy() & Qt::TabFocus && !control->focusProxy() && control != pageControl_->tabBar())
            page << control;
    }
    const auto place = [this](const QWidget* control) {
        const QPoint corner = control->mapTo(pageControl_, QPoint());
        return std::pair(corner.y(), corner.x());
    };
    // Sorts by row and then by column: corners (x, y) of (200, 40), (10, 90) and (10, 40) come out
    // as (10, 40), (200, 40), (10, 90). Controls with equal corners keep the order in which they
    // were found.
    std::ranges::stable_sort(page, {}, place);
    return QList<QWidget*>{structureTree_, pageControl_->tabBar()} + page + QList<QWidget*>{metadataTree_};
}

void TvqQueryBuilderWidget::FocusStart() {
    if (queryBuilder_.TreeOptionsMetadata.TreeVisible)
        metadataTree_->setFocus();
    else
        focusNextChild();
}

// The model's controls

IvqSubQueryControl& TvqQueryBuilderWidget::CreateSubQueryTab(TvqSubQuery& subQuery) {
    return *new TvqQueryTabSheet(subQuery, *pageControl_, Appearance);
}

IvqUnionSubQueryControl& TvqQueryBuilderWidget::CreateUnionSubQueryPage(TvqUnionSubQuery& part) {
    return *new TvqUnionSubQueryTabSheet(part, *this, TabOf(part));
}

IvqUnionButtonControl& TvqQueryBuilderWidget::CreateUnionButton(TvqUnionSubQuery& part) {
    return *new TvqUnionButton(part, TabOf(part).GetUnionNavBar());
}

IvqUnionOperatorControl& TvqQueryBuilderWidget::CreateUnionOperator(TvqQueryBase& part) {
    return *new TvqUnionOperator(part, TabOf(part).GetUnionNavBar());
}

IvqControl& TvqQueryBuilderWidget::CreateBracket(TvqUnionGroup& group, bool left) {
    return *new TvqBracket(group, left, TabOf(group).GetUnionNavBar());
}

IvqDatasourceControl& TvqQueryBuilderWidget::CreateDatasourceWindow(TvqDatasource& datasource) {
    return *new TvqQueryBuilderDataSourceControl(datasource, PageOf(datasource.UnionSubQuery()).WorkArea());
}

IvqLinkControl& TvqQueryBuilderWidget::CreateLinkControl(TvqLink& link) {
    return *new TvqQueryBuilderLinkControl(link, PageOf(link.UnionSubQuery()).WorkArea());
}

IvqSelectListControl& TvqQueryBuilderWidget::CreateSelectListGrid(TvqSelectList& selectList) {
    auto* const grid = new TvqQueryBuilderSelectListControl(selectList, *this);
    // The grid is made without a place of its own; the page's panel lays it out and watches its
    // focus for the border.
    PageOf(selectList.UnionSubQuery()).GridPanel().AddContent(*grid);
    return *grid;
}

void TvqQueryBuilderWidget::ReleaseControl(IvqControl& control) {
    if (auto* const tab = dynamic_cast<TvqQueryTabSheet*>(&control)) {
        // Removing the current tab makes Qt select another one. With signals on, PageChanged would
        // then change the model's active subquery, so they are blocked and the tab of the model's
        // own choice is activated instead.
        const QSignalBlocker quiet(pageControl_);
        pageControl_->removeTab(pageControl_->indexOf(tab));
        if (IvqSubQueryControl* const active = queryBuilder_.ActiveSubQuery().Tab())
            active->Activate();
    }
    // Deletion waits for the event loop, because the control may be the one whose event led to its
    // release. The cast crosses from the interface to the widget, so each control must also be a
    // QObject.
    dynamic_cast<QObject&>(control).deleteLater();
}

void TvqQueryBuilderWidget::PageChanged() {
    const auto* const tab = static_cast<TvqQueryTabSheet*>(pageControl_->currentWidget());
    // There is no current widget when the last tab has gone, and a tab whose subquery has left the
    // query has no model.
    if (tab && tab->Model())
        queryBuilder_.SetActiveSubQuery(*tab->Model());
}

// The view

void TvqQueryBuilderWidget::UpdateAllControls() {
    if (!queryBuilder_.Host())
        return;
    UpdateView();
    queryBuilder_.Query().UpdateControls();
}

void TvqQueryBuilderWidget::UpdateView() {
    // While StoreTreeWidths runs, the splitter is the source of the widths, and setting them back
    // from the options would interfere with the drag.
    if (storingTreeWidths_)
        return;
    pageControl_->SetTabLook(Appearance.TabStyle, Appearance.TabHotTrack,
                             ColorOf(Appearance.SubqueriesTabColor, palette(), {}));
    // The handle takes the wider of the two settings, plus the margin that the page control uses.
    splitter_->setHandleWidth(std::max(Appearance.TreeSplitterWidth.Get(), Appearance.BorderWidth.Get()) +
                              TvqPageControlBase::kClientMargin);
    UpdateTreePanel(*structurePanel_, queryBuilder_.TreeOptions);
    UpdateTreePanel(*metadataPanel_, queryBuilder_.TreeOptionsMetadata);
    SetColorAndFont(*structureTree_, queryBuilder_.TreeOptions.TreeColor, Appearance.TreeFont);
    SetColorAndFont(*metadataTree_, queryBuilder_.TreeOptionsMetadata.TreeColor, Appearance.TreeFont);
    RefreshStructureTree();
}

void TvqQueryBuilderWidget::UpdateTreePanel(TvqPanel& panel, const TvqTreePanelOptions& options) {
    panel.setVisible(options.TreeVisible);
    panel.UpdateBorder();
    splitter_->SetPanelSize(panel, options.GetTreeWidth());
}

void TvqQueryBuilderWidget::StoreTreeWidths() {
    // Set for the duration of this call and put back on leaving, even by an exception. A hidden
    // tree's width is not stored, so the last one it had when visible is kept.
    const QScopedValueRollback storing(storingTreeWidths_, true);
    if (queryBuilder_.TreeOptions.TreeVisible)
        queryBuilder_.TreeOptions.SetTreeWidth(splitter_->PanelSize(*structurePanel_));
    if (queryBuilder_.TreeOptionsMetadata.TreeVisible)
        queryBuilder_.TreeOptionsMetadata.SetTreeWidth(splitter_->PanelSize(*metadataPanel_));
}

// Without a current language source, the direction is again taken from the parent or the
// application. The metadata tree is rebuilt because some of its captions are localized, such as
// the one for the current database.
void TvqQueryBuilderWidget::LanguageChanged() {
    if (const TvqQBLanguageSource* const language = GetLanguageManager().CurrentSource())
        setLayoutDirection(language->RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    else
        unsetLayoutDirection();
    RefreshMetadataTree();
    UpdateAllControls();
}

void TvqQueryBuilderWidget::RefreshStructureTree() {
    structureTree_->RefreshTree();
}

void TvqQueryBuilderWidget::RefreshMetadataTree() {
    metadataTree_->RefreshTree();
}

void TvqQueryBuilderWidget::SelectNodeOf(TvqQueryBuilderControlOwner& object) {
    structureTree_->SelectNodeOf(object);
}

// Dialogs

bool TvqQueryBuilderWidget::HasPropertiesForm(const TvqQueryBuilderControlOwner& object) const {
    return FormClassOf(object) != nullptr;
}

bool TvqQueryBuilderWidget::ExecutePropertiesForm(TvqQueryBuilderControlOwner& object) {
    // Call this only if HasPropertiesForm is true for the object, since the form class is called
    // here without a test for null.
    return FormClassOf(object)(this)->Execute(object, queryBuilder_.SQLContext());
}

void TvqQueryBuilderWidget::ShowAddObjectForm() {
    // Created on first use and kept, so later calls refresh the same dialog.
    if (!addObjectForm_)
        addObjectForm_ = new TvqAddObjectForm(queryBuilder_, this);
    addObjectForm_->RefreshAndShow();
}

std::optional<QString> TvqQueryBuilderWidget::AskProcedureCall(const QString& name) {
    // The add-object dialog becomes the parent if it is open, so that the question appears above
    // it and not behind. Cancel gives nullopt, which differs from a call with no arguments.
    TvqProcedureParams form(addObjectForm_ && addObjectForm_->isVisible() ? static_cast<QWidget*>(addObjectForm_)
                                                                          : this);
    return form.ShowForProcedure(name) ? std::optional(form.GetProcedureCall()) : std::nullopt;
}
