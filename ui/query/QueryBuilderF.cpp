#include "ui/query/QueryBuilderF.h"

#include <QActionGroup>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/BaseDialogF.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/Waiting.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/component/SQLBuilderPlainText.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "ui/query/ClauseSyntax.h"
#include "ui/query/EventMetaProvider.h"
#include "ui/query/SimpleDataFm.h"
#include "ui/query/SourceMetadata.h"
#include "ui/query/VireoQueryBuilderUtils.h"
#include "ui/sqleditor/SQLEditFm.h"
#include "ui/sqleditor/SQLFiles.h"

namespace {

void SetUpTrees(TvqQueryBuilder& builder) {
    builder.TreeOptions.TreeVisible = false;

    TvqMetadataTreeOptions& tree = builder.TreeOptionsMetadata;
    tree.SetTreeWidth(200);
    tree.ShowUserProcedures = false;
    tree.ShowUserSynonyms = false;
    tree.GroupingType = TvqQBObjectsGroupingType::ogtDatabaseSchemaType;
    tree.SortingType = TvqQBObjectsSortingType::ostSchemaTypeName;
    tree.DefaultExpandLevel = 1;
    tree.ImageList = TdmBase::ObjectImageNames();
    tree.TablesNodeImageIndex = kImageTables;
    tree.UserTablesImageIndex = kImageTable;
    tree.ViewsNodeImageIndex = kImageViews;
    tree.UserViewsImageIndex = kImageView;
    tree.DatabaseImageIndex = kImageDatabase;
    tree.SchemaImageIndex = kImageSchema;

    TvqAddObjectFormOptions& addObject = builder.AddObjectFormOptions;
    addObject.ImageListSmall = TdmBase::ObjectImageNames();
    addObject.ImageIndexTables = kImageTable;
    addObject.ImageIndexViews = kImageView;
    addObject.ImageIndexQueries = kImageQuery;
    addObject.Width = 300;
}

class TfmQueryBuilder : public TfmBaseDialog {
public:
    TfmQueryBuilder(TCoreDatabase& database, const QString& queryName, TQueryParameters& parameters)
        : TfmBaseDialog("Query Builder"),
          queryName_(queryName),
          parameters_(parameters),
          kind_(database.Kind),
          syntaxProvider_(VQBHelper::CreateSyntaxProviderForServer(database.Kind)) {
        const TWaitCursor hourglass;
        pcQuery->addWidget(vqQueryBuilder);
        pcQuery->addWidget(SQLEditFrame);
        Column{bmMain, Grow(Tabs{pcQueryBuilder, Tab{tsQuery, "&Query", Column{pcQuery}.Margins(4)},
                                 Tab{tsResult, "&Data View", Column{DataFrame}.Margins(4)}})}
            .AttachTo(paDialog);
        pcQueryBuilder->setTabIcon(0, TdmBase::ObjectImage(kImageQuery));
        pcQueryBuilder->setTabIcon(1, TdmBase::ObjectImage(kImageTable));
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        // Larger than the wizard, which our fonts already make larger than its design: the designer and its grid need
        // the room.
        resize(1000, 680);
        SetHelpContext(this, 1100);
        // Return in the designer and the editor is theirs; on a button that has the keyboard it presses that button.
        bOk->setDefault(false);
        bHelp->show();

        SetUpToolBar();
        SetUpDesigner(database);
        DataFrame->SetDatabase(database);
        SQLEditFrame->UseContextMenu();
        SQLEditFrame->OnChange = [this] { UpdateActions(); };
    }

    // The controls outlive the members that they use.
    ~TfmQueryBuilder() override {
        SQLEditFrame->OnChange = nullptr;
        plainText_.OnSQLUpdated = nullptr;
        delete vqQueryBuilder;
    }

    bool Execute(QString& sql) {
        SQLEditFrame->SetText(sql);
        shownSQL_ = sql;
        ShowView(sql.isEmpty());
        if (!ShowModal())
            return false;
        sql = GetSQL();
        return true;
    }

protected:
    void showEvent(QShowEvent* event) override {
        TfmBaseDialog::showEvent(event);
        // The designer lays out its trees only now.
        if (InDesignView())
            vqQueryBuilder->FocusStart();
    }

private:
    void SetUpToolBar() {
        const auto setUp = [](QAction* action, TMenuImage image, const QString& hint, std::function<void()> command) {
            action->setIcon(TdmBase::MenuImage(image));
            action->setIconText(action->text());  // or its button would lose the mnemonic
            action->setToolTip(hint);
            WhenTriggered(action, std::move(command));
        };
        setUp(aLoadQuery, TMenuImage::Open, "Open query...", [this] { LoadQuery(); });
        setUp(aSaveQuery, TMenuImage::Save, "Save query to file...",
              [this] { SaveSQLFile(this, queryName_, GetSQL()); });
        setUp(aExecute, TMenuImage::Execute, "Execute query", [this] { ExecuteQuery(); });
        setUp(aSQLView, TMenuImage::SqlView, "Switch to SQL View", [this] { SwitchView(false); });
        setUp(aDesignView, TMenuImage::DesignView, "Switch to Design View", [this] { SwitchView(true); });

        auto* views = new QActionGroup(this);
        for (QAction* action : {aSQLView, aDesignView}) {
            action->setCheckable(true);
            pmViewType->addAction(views->addAction(action));
        }
        bbViewType->setMenu(pmViewType);
        bbViewType->setPopupMode(QToolButton::MenuButtonPopup);
        bbViewType->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        WhenClicked(bbViewType, [this] { SwitchView(!InDesignView()); });

        bmMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bmMain->setIconSize({16, 16});
        bmMain->addActions({aLoadQuery, aSaveQuery, NewSeparator(this), aExecute, NewSeparator(this)});
        bmMain->addWidget(bbViewType);
        // A tool bar keeps its buttons out of the tab order; a click still leaves the keyboard where it was.
        for (const auto& [action, name] :
             {std::pair(aLoadQuery, "bbOpen"), {aSaveQuery, "bbSave"}, {aExecute, "bbExecute"}}) {
            QWidget* button = bmMain->widgetForAction(action);
            button->setObjectName(name);
            button->setFocusPolicy(Qt::TabFocus);
        }
        bbViewType->setFocusPolicy(Qt::TabFocus);
    }

    // Reading order, which the order in which the designer makes its controls is not.
    QList<QWidget*> TabOrder() const {
        return QList<QWidget*>{bmMain->widgetForAction(aLoadQuery), bmMain->widgetForAction(aSaveQuery),
                               bmMain->widgetForAction(aExecute), bbViewType, pcQueryBuilder->tabBar()} +
               vqQueryBuilder->TabOrder() +
               QList<QWidget*>{SQLEditFrame->Editor(), DataFrame->Grid(), bOk, bCancel, bHelp};
    }

    bool focusNextPrevChild(bool next) override {
        return FocusNextInOrder(TabOrder(), focusWidget(), next) || TfmBaseDialog::focusNextPrevChild(next);
    }

    void SetUpDesigner(TCoreDatabase& database) {
        TvqQueryBuilder& builder = vqQueryBuilder->QueryBuilder();
        SetUpTrees(builder);
        // Asleep, it would show a mistyped SELECT as an empty design and drop the text at the first change.
        builder.AllowSleepMode = false;
        // Wide enough for a name with its schema.
        builder.DefaultTableWidth = 230;
        // The designer bounds its grid by its own height, which the layouts give it only later.
        vqQueryBuilder->resize(size());
        vqQueryBuilder->SetDefColumnsPaneHeight(190);
        AnswerFromSource(metadataProvider_, database);
        builder.SetSyntaxProvider(syntaxProvider_.get());
        builder.SetMetadataProvider(&metadataProvider_);
        builder.RefreshMetadata();

        plainText_.SetQueryBuilder(&builder);
        plainText_.ExpressionsSubQueryFormat.MainPartsFromNewLine = false;
        plainText_.ExpressionsSubQueryFormat.FromClauseFormat.NewLineAfterJoin = false;
        plainText_.OnSQLUpdated = [this] { UpdateActions(); };
    }

    bool InDesignView() const { return pcQuery->currentWidget() == vqQueryBuilder; }
    QString CurrentText() { return InDesignView() ? plainText_.GetSQL() : SQLEditFrame->Text(); }

    QString GetSQL() {
        vqQueryBuilder->CommitEditing();
        return CurrentText();
    }

    void SwitchView(bool design) {
        const bool wasChanged = IsChanged();
        try {
            if (design && !InDesignView())
                vqQueryBuilder->QueryBuilder().SetSQL(SQLEditFrame->Text());
            else if (!design && InDesignView())
                SQLEditFrame->SetText(GetSQL());
            ShowView(design);
        } catch (const Exception& error) {
            ShowView(InDesignView());
            ShowError(MessageToShow(error));
        }
        // The other view writes the same query in its own way.
        if (!wasChanged)
            shownSQL_ = CurrentText();
    }

    // Differs from what the dialog was given, and could be kept with OK.
    bool IsChanged() {
        const QString text = GetSQL();
        return text != shownSQL_ && HasNonBlankText(text);
    }

    // Esc, Cancel and the close button of the window: a changed query is thrown away only when the user says so.
    void reject() override {
        using enum TModalResult;
        if (!executing_ && IsChanged()) {
            const TModalResult answer =
                MessageDlgEx(GetLocalizedText("sKeepQueryChanges",
                                              "The query has been changed.\r\nDo you wish to keep the changes?"),
                             TMsgDlgType::mtConfirmation, {mrYes, mrNo, mrCancel});
            if (answer == mrYes)
                return accept();
            if (answer == mrCancel)
                return;
        }
        TfmBaseDialog::reject();
    }

    // The button offers the other view.
    void ShowView(bool design) {
        pcQueryBuilder->setCurrentWidget(tsQuery);
        pcQuery->setCurrentIndex(design ? 0 : 1);
        (design ? aDesignView : aSQLView)->setChecked(true);
        const QAction* other = design ? aSQLView : aDesignView;
        bbViewType->setText(other->text());
        bbViewType->setIcon(other->icon());
        bbViewType->setToolTip(other->toolTip());
        if (design)
            vqQueryBuilder->FocusStart();
        else
            pcQuery->currentWidget()->setFocus();
        UpdateActions();
    }

    void LoadQuery() {
        if (const std::optional<QString> text = OpenSQLFile(this)) {
            ShowView(false);
            SQLEditFrame->SetText(*text);
            SQLEditFrame->SetModified(true);
        }
    }

    void ExecuteQuery() {
        try {
            const QScopedValueRollback executing(executing_, true);
            if (DataFrame->Open(GetSQL(), parameters_))
                pcQueryBuilder->setCurrentWidget(tsResult);
        } catch (const Exception& error) {
            ShowError(error.Message());
        }
    }

    void UpdateActions() { aOK->setEnabled(HasNonBlankText(CurrentText())); }
    // A text that is no SELECT is caught here, where it was typed, and not when the export of the query fails. What
    // the design writes, it reads.
    bool CloseQuery(DialogCode result) override {
        if (executing_)
            return false;
        if (result != Accepted || InDesignView())
            return true;
        const std::optional<QString> error = QuerySyntaxError(kind_, GetSQL());
        if (!error || WarningYesNo(KeepQueryQuestion(*error)))
            return true;
        SQLEditFrame->setFocus();
        return false;
    }

    const QString queryName_;
    TQueryParameters& parameters_;
    const TDatabaseKind kind_;
    const std::unique_ptr<TvqBaseSyntaxProvider> syntaxProvider_;
    TvqEventMetadataProvider metadataProvider_;
    TvqSQLBuilderPlainText plainText_;
    // The query as the current view showed it before the user changed it.
    QString shownSQL_;
    bool executing_ = false;

    CONTROL(QToolBar, bmMain);
    CONTROL(QAction, aLoadQuery, "&Open query");
    CONTROL(QAction, aSaveQuery, "&Save query to file");
    CONTROL(QAction, aExecute, "&Execute");
    CONTROL(QAction, aSQLView, "SQL &View");
    CONTROL(QAction, aDesignView, "Design &View");
    CONTROL(QToolButton, bbViewType);
    CONTROL(QMenu, pmViewType);
    CONTROL(QTabWidget, pcQueryBuilder);
    CONTROL(QWidget, tsQuery);
    CONTROL(QWidget, tsResult);
    CONTROL(QStackedWidget, pcQuery);
    CONTROL(TvqQueryBuilderWidget, vqQueryBuilder);
    CONTROL(TSQLEditFrame, SQLEditFrame);
    CONTROL(TSimpleDataFrame, DataFrame);
};

}  // namespace

bool ShowQueryBuilder(TCoreDatabase& database, const QString& queryName, QString& sql, TQueryParameters& parameters) {
    return TfmQueryBuilder(database, queryName, parameters).Execute(sql);
}
