#include "querybuilder/component/widgets/AddObject.h"

#include <QScreen>
#include <QSet>

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/widgets/Appearance.h"
#include "querybuilder/component/widgets/MetadataObjects.h"

namespace {

// What qualifies the object: its database with the link and, on request, its schema.
std::unique_ptr<TSQLQualifiedName> QualifierOf(const TvqMetadataObject& object, bool withSchema) {
    auto name = CloneNode(object.Database());
    if (withSchema)
        name->AppendPart(CloneNode(object.Schema()));
    if (!object.Link().IsEmpty())
        name->LinkPart = CloneNode(object.Link());
    return name;
}

bool LiesIn(const TSQLQualifiedName& name, const TSQLQualifiedName& qualifier) {
    const bool sameLink = name.LinkPart && qualifier.LinkPart
                              ? name.Context().CompareNameParts(*name.LinkPart, *qualifier.LinkPart) == 0
                              : !name.LinkPart && !qualifier.LinkPart;
    return sameLink && name.StartsWithName(qualifier);
}

// Of many thousands of objects few are ever seen, so the caption is written when the view asks for it.
struct TObjectItem : QListWidgetItem {
    TObjectItem(TvqMetadataObject& object, const QIcon& icon, const TSQLQualifiedName* filter)
        : Object(&object), Icon(icon), FilterParts(filter ? filter->GetCount() : 0), Filtered(filter != nullptr) {}

    QVariant data(int role) const override {
        if (role == Qt::DecorationRole && !Icon.isNull())
            return Icon;
        if (role == Qt::SizeHintRole)
            return listWidget()->gridSize();
        return (role == Qt::DisplayRole || role == Qt::ToolTipRole) && Object ? Caption() : QVariant();
    }

    QString Caption() const {
        if (!Object->AltName().isEmpty())
            return Object->AltName();
        const auto written =
            Object->BuildQualifiedName(true, true, true, Object->Context().PlainBuilder().ObjectPrefixSkipping);
        const auto rest = Object->BuildQualifiedName(true, true, true, TvqObjectPrefixSkipping::opsSkipNone);
        for (int i = 0; i < FilterParts && rest->GetCount() > 1; ++i)
            rest->DeleteFirstQualifier();
        if (Filtered)
            rest->LinkPart.reset();
        return (rest->GetCount() < written->GetCount() ? rest : written)->GetUnquotedSQL();
    }

    TWeakRef<TvqMetadataObject> Object;
    const QIcon& Icon;
    int FilterParts;
    bool Filtered;
};

void SetViewStyle(QListWidget& list, TViewStyle style) {
    const bool large = style == TViewStyle::vsIcon;
    const int line = list.fontMetrics().height();
    list.setViewMode(large ? QListView::IconMode : QListView::ListMode);
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setFlow(large || style == TViewStyle::vsSmallIcon ? QListView::LeftToRight : QListView::TopToBottom);
    list.setWrapping(style != TViewStyle::vsReport);
    list.setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    list.setGridSize(large ? QSize(8 * line, line + 44) : QSize(13 * line, line + 8));
}

}  // namespace

TvqAddObjectForm::TvqAddObjectForm(TvqQueryBuilder& builder, QWidget* parent)
    : QDialog(parent),
      builder_(builder),
      schemaNames_(builder.SQLContext()),
      optionsChange_(builder.AddObjectFormOptions.AddUpdateHandler([this] { ApplyOptions(); })) {
    setObjectName("TvqAddObjectForm");
    setWindowTitle("Add new object");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    lInstruction->setWordWrap(true);
    bAdd->setMinimumWidth(120);
    bClose->setDefault(true);
    const auto page = [](QListWidget* list) { return Column{list}.Margins(0, 8, 0, 0); };
    Column{lInstruction, Row{lFilterBySchema, Grow(cbSchemas)},
           Grow(Tabs{pcObjects, Tab{tsTables, "Tables", page(lTables)}, Tab{tsViews, "Views", page(lViews)},
                     Tab{tsProcedures, "Procedures", page(lProcedures)}, Tab{tsSynonyms, "Synonyms", page(lSynonyms)}}),
           Row{bAdd, Stretch, bClose}}
        .AttachTo(this);
    localizer_.emplace(
        *this, objectName(),
        QStringList{"Caption", "pcObjects.tsTables.Caption", "pcObjects.tsViews.Caption",
                    "pcObjects.tsProcedures.Caption", "pcObjects.tsSynonyms.Caption", "pTop.lInstruction.Caption",
                    "pTop.lFilterBySchema.Caption", "pBottom.bAdd.Caption", "pBottom.bClose.Caption"});

    lTables->setSelectionMode(QListWidget::ExtendedSelection);
    lViews->setSelectionMode(QListWidget::ExtendedSelection);
    for (QListWidget* const list : lists_) {
        list->setUniformItemSizes(true);
        Connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateAddButton(); });
        Connect(list, &QListWidget::itemDoubleClicked, this, [this] { AddSelectedObjects(); });
    }
    Connect(pcObjects, &QTabWidget::currentChanged, this, [this] { UpdateAddButton(); });
    WhenChanged(cbSchemas, [this] { FillLists(); });
    WhenClicked(bAdd, [this] { AddSelectedObjects(); });
    WhenClicked(bClose, [this] { reject(); });
}

void TvqAddObjectForm::RefreshAndShow() {
    const TvqAddObjectFormOptions& options = builder_.AddObjectFormOptions;
    ApplyOptions();
    FillSchemas();
    FillLists();
    if (options.Position == TPosition::poScreenCenter)
        move(screen()->availableGeometry().center() - rect().center());
    if (options.ShowAsModal) {
        exec();
    } else {
        show();
        activateWindow();
    }
}

void TvqAddObjectForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    TvqAddObjectFormOptions& options = builder_.AddObjectFormOptions;
    options.Update([&] {
        options.Width = width();
        options.Height = height();
    });
}

void TvqAddObjectForm::ApplyOptions() {
    const TvqAddObjectFormOptions& options = builder_.AddObjectFormOptions;
    const TvqAddObjectSizeConstraints& limits = options.Constraints;
    const auto limit = [](int value) { return value > 0 ? value : QWIDGETSIZE_MAX; };
    setMinimumSize(limits.MinWidth, limits.MinHeight);
    setMaximumSize(limit(limits.MaxWidth), limit(limits.MaxHeight));
    resize(options.Width, options.Height);

    const std::pair<bool, int> pages[] = {{options.TablesVisible, options.ImageIndexTables},
                                          {options.ViewsVisible, options.ImageIndexViews},
                                          {options.ProceduresVisible, options.ImageIndexProcs},
                                          {options.SynonymsVisible, options.ImageIndexSynonyms}};
    const bool large = options.ListViewStyle == TViewStyle::vsIcon;
    for (int page = 0; page < std::ssize(pages); ++page) {
        const auto [visible, image] = pages[page];
        pcObjects->setTabVisible(page, visible);
        pcObjects->setTabIcon(page, ImageOf(options.ImageListSmall, image));
        icons_[page] = ImageOf(large ? options.ImageListLarge : options.ImageListSmall, image);
        SetViewStyle(*lists_[page], options.ListViewStyle);
    }
}

const TSQLQualifiedName* TvqAddObjectForm::SelectedSchema() const {
    return cbSchemas->currentIndex() > 0 ? &schemaNames_.GetItem(cbSchemas->currentIndex() - 1) : nullptr;
}

void TvqAddObjectForm::FillSchemas() {
    const auto kept = SelectedSchema() ? CloneNode(*SelectedSchema()) : nullptr;
    const auto offer = [&](std::unique_ptr<TSQLQualifiedName> name) {
        if (name->GetCount() > 0 && schemaNames_.IndexOfName(*name) < 0)
            schemaNames_.Add(std::move(name));
    };
    schemaNames_.Clear();
    QSet<QStringList> seen;
    for (const auto& object : builder_.MetadataContainer()) {
        QStringList place{object->Link().Text, object->Schema().Text};
        for (const auto& part : object->Database())
            place << part->Text;
        if (seen.contains(place))
            continue;
        seen.insert(place);
        offer(QualifierOf(*object, false));
        if (!object->Schema().IsEmpty())
            offer(QualifierOf(*object, true));
    }
    schemaNames_.Sort();

    const QSignalBlocker quiet(cbSchemas);
    cbSchemas->clear();
    cbSchemas->addItem(Localized("vqQBAllObjects", "(All objects)"));
    for (const auto& name : schemaNames_)
        cbSchemas->addItem(name->GetUnquotedSQL());
    cbSchemas->setEnabled(!cbSchemas->itemText(1).isEmpty());
    cbSchemas->setCurrentIndex(kept ? schemaNames_.IndexOfName(*kept) + 1 : 0);
}

void TvqAddObjectForm::FillLists() {
    for (QListWidget* const list : lists_)
        list->clear();
    const TSQLQualifiedName* const filter = SelectedSchema();
    for (TvqMetadataObject* const object : ShownMetadataObjects(builder_)) {
        const int page = static_cast<int>(object->Kind());
        if (!filter || LiesIn(object->FullName(), *filter))
            lists_[page]->addItem(new TObjectItem(*object, icons_[page], filter));
    }
    UpdateAddButton();
}

QListWidget* TvqAddObjectForm::ActiveList() const {
    const int page = pcObjects->currentIndex();
    return page >= 0 && pcObjects->isTabVisible(page) ? lists_[page] : nullptr;
}

void TvqAddObjectForm::UpdateAddButton() {
    bAdd->setEnabled(ActiveList() && ActiveList()->selectionModel()->hasSelection());
}

void TvqAddObjectForm::AddSelectedObjects() {
    const QListWidget& list = *ActiveList();
    QModelIndexList rows = list.selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows) {
        if (const auto& item = *static_cast<TObjectItem*>(list.item(row.row())); item.Object)
            AddToActiveQuery(builder_, *item.Object, &list == lTables);
    }
}
