/*
 * Shows the metadata objects as a tree, grouped by database, schema and kind as the options ask.
 * RefreshTree only marks the tree as stale and posts a rebuild; RebuildIfStale does the work once
 * the widget is visible, either from that post or from showEvent. TNodeBuilder makes the whole set
 * of nodes apart from the widget, which then takes them over. Object nodes hold weak references,
 * so a node may outlast its object until the next rebuild. Double click, keys and dragging all go
 * by SelectedObject.
 */
#include "querybuilder/component/widgets/MetadataTree.h"

#include <map>

#include <QKeyEvent>

#include "platform/widgets/Guard.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/widgets/Appearance.h"
#include "querybuilder/component/widgets/Dragging.h"
#include "querybuilder/component/widgets/MetadataObjects.h"

namespace {

enum class TLevel { Database, Schema, Kind };

// Gives the levels of group nodes from the outermost inwards. ogtNone gives no levels, so the
// objects then hang directly from the root. Each grouping with a Schema level has a Database level
// too, on which the captions in TObjectNode rely.
std::vector<TLevel> LevelsOf(TvqQBObjectsGroupingType grouping) {
    using enum TLevel;
    using enum TvqQBObjectsGroupingType;
    switch (grouping) {
    case ogtDatabase: return {Database};
    case ogtType: return {Kind};
    case ogtDatabaseSchema: return {Database, Schema};
    case ogtDatabaseType: return {Database, Kind};
    case ogtTypeDatabase: return {Kind, Database};
    case ogtDatabaseSchemaType: return {Database, Schema, Kind};
    case ogtDatabaseTypeSchema: return {Database, Kind, Schema};
    case ogtTypeDatabaseSchema: return {Kind, Database, Schema};
    case ogtNone: break;
    }
    return {};
}

struct TKindLook {
    QString NodeName;
    int NodeImage;
    int UserImage;
    int SystemImage;
};

// Collects the name and image of the kind's group node and the two images for its objects, so that
// the node builder need not tell the kinds apart.
TKindLook LookOf(TvqMetadataKind kind, const TvqMetadataTreeOptions& o) {
    switch (kind) {
    case TvqMetadataKind::Table:
        return {o.TablesNodeName, o.TablesNodeImageIndex, o.UserTablesImageIndex, o.SystemTablesImageIndex};
    case TvqMetadataKind::View:
        return {o.ViewsNodeName, o.ViewsNodeImageIndex, o.UserViewsImageIndex, o.SystemViewsImageIndex};
    case TvqMetadataKind::Procedure:
        return {o.ProceduresNodeName, o.ProceduresNodeImageIndex, o.UserProceduresImageIndex,
                o.SystemProceduresImageIndex};
    case TvqMetadataKind::Synonym: break;
    }
    return {o.SynonymsNodeName, o.SynonymsNodeImageIndex, o.UserSynonymsImageIndex, o.SystemSynonymsImageIndex};
}

QString DisplayText(const TastNode& node) {
    return GetNodeSQL(node, node.Context().DisplayBuilder());
}

// Of many thousands of objects few are ever seen, so the caption is written when the view asks for it.
struct TObjectNode : QTreeWidgetItem {
    TObjectNode(TvqMetadataObject& object, QIcon icon, bool withDatabase, bool withSchema)
        : QTreeWidgetItem(UserType),
          Object(&object),
          Icon(std::move(icon)),
          WithDatabase(withDatabase),
          WithSchema(withSchema) {}

    // Answers for the icon and the text only, whatever the column. An alternative name wins when
    // the builder uses them. Otherwise the name is qualified if no group node shows the schema,
    // and bare if one does. WithDatabase counts only in the qualified case. Once the object has
    // gone, the text is empty.
    QVariant data(int, int role) const override {
        if (role == Qt::DecorationRole && !Icon.isNull())
            return Icon;
        if (role != Qt::DisplayRole || !Object)
            return {};
        TSQLBuilder& builder = Object->Context().DisplayBuilder();
        if (builder.UseAltNames && !Object->AltName().isEmpty())
            return Object->AltName();
        return WithSchema ? Object->BuildNameSQL(WithDatabase, true, true, builder) : Object->Name().Text;
    }

    TWeakRef<TvqMetadataObject> Object;
    QIcon Icon;
    bool WithDatabase;
    bool WithSchema;
};

// Builds the nodes outside the view, which would otherwise hear of each one.
class TNodeBuilder {
public:
    // A part of the name goes into the captions only if no level shows it. This is settled before
    // a single database's level is erased, so hiding that node does not bring the database into
    // every caption. With ogtDatabase and one database, levels_ goes from {Database} to empty,
    // withDatabase_ stays false and withSchema_ is true.
    explicit TNodeBuilder(TvqQueryBuilder& builder)
        : builder_(builder), options_(builder.TreeOptionsMetadata), levels_(LevelsOf(options_.GroupingType)) {
        withDatabase_ = std::ranges::count(levels_, TLevel::Database) == 0;
        withSchema_ = std::ranges::count(levels_, TLevel::Schema) == 0;
        if (options_.HideSingleDatabaseNode && HasOneDatabase())
            std::erase(levels_, TLevel::Database);
        if (builder.SyntaxProvider()->SupportsSchemas()) {
            // The public schema's name stands in for the schema of objects that name none, so that
            // they share its node. It stays empty if the dialect has no such schema.
            if (const auto name = builder.SyntaxProvider()->GetPublicSchemaName(builder.SQLContext()))
                publicSchema_ = DisplayText(*name);
        }
    }

    // Walks from the root down the group nodes for each object, creating those that are not there
    // yet, and hangs the object under the last. Call it once per builder, because groups_ keeps
    // pointers to the nodes handed out.
    QList<QTreeWidgetItem*> Build() {
        QTreeWidgetItem root;
        for (TvqMetadataObject* const object : ShownMetadataObjects(builder_)) {
            const TKindLook look = LookOf(object->Kind(), options_);
            QTreeWidgetItem* parent = &root;
            for (const TLevel level : levels_)
                parent = &GroupNode(*parent, level, *object, look);
            const QIcon icon = Image(object->System ? look.SystemImage : look.UserImage);
            parent->addChild(new TObjectNode(*object, icon, withDatabase_, withSchema_));
        }
        // Hands the nodes to the caller; those left in root would be deleted along with it.
        return root.takeChildren();
    }

private:
    // Looks at the whole container, hidden objects included, and compares both the database and
    // the link. An empty container counts as one database, and GetObject(0) is then not reached.
    bool HasOneDatabase() const {
        const TvqMetadataContainer& container = builder_.MetadataContainer();
        return std::all_of(container.begin(), container.end(), [&](const auto& object) {
            const TvqMetadataObject& first = container.GetObject(0);
            return container.Context().SameQualifiedName(object->Database(), first.Database()) &&
                   object->Link().Text == first.Link().Text;
        });
    }

    static QString DatabaseCaption(const TvqMetadataObject& object) {
        // Database "sales" with link "remote" becomes "sales@remote".
        const QString text = DisplayText(object.Database()) + (object.Link().IsEmpty() ? "" : '@' + object.Link().Text);
        return text.isEmpty() ? Localized("vqQBMetadataTreeCurrentDatabase", "(current database)") : text;
    }

    QTreeWidgetItem& GroupNode(QTreeWidgetItem& parent, TLevel level, const TvqMetadataObject& object,
                               const TKindLook& look) {
        if (level == TLevel::Kind)
            return GroupNode(parent, look.NodeName, look.NodeImage);
        if (level == TLevel::Database)
            return GroupNode(parent, DatabaseCaption(object), options_.DatabaseImageIndex);
        const QString schema = object.Schema().IsEmpty() ? publicSchema_ : object.Schema().Text;
        // With no schema to show, the level is skipped and the object goes under the node above.
        return schema.isEmpty() ? parent : GroupNode(parent, schema, options_.SchemaImageIndex);
    }

    QTreeWidgetItem& GroupNode(QTreeWidgetItem& parent, const QString& caption, int image) {
        // The key includes the parent, so the same caption under two databases gives two nodes. A
        // new key yields a null pointer, which the reference then fills in place in the map.
        QTreeWidgetItem*& node = groups_[{&parent, caption}];
        if (!node) {
            node = new QTreeWidgetItem(&parent, {caption});
            node->setIcon(0, Image(image));
        }
        return *node;
    }

    // Each image is fetched once per build and then shared by the nodes that use it.
    QIcon Image(int index) {
        if (!images_.contains(index))
            images_[index] = ImageOf(options_.ImageList, index);
        return images_[index];
    }

    TvqQueryBuilder& builder_;
    const TvqMetadataTreeOptions& options_;
    std::vector<TLevel> levels_;
    bool withDatabase_;
    bool withSchema_;
    QString publicSchema_;
    std::map<std::pair<QTreeWidgetItem*, QString>, QTreeWidgetItem*> groups_;
    std::map<int, QIcon> images_;
};

// A negative number of levels stands for all.
void Expand(QTreeWidgetItem& parent, int levels) {
    // With levels 1, only the top nodes open; with 2, their child groups open as well; with 0,
    // nothing does. Counting down from -1 does not meet 0, so the whole tree opens. Nodes without
    // children, such as the objects, are passed over.
    for (int i = 0; i < parent.childCount() && levels != 0; ++i) {
        if (QTreeWidgetItem& node = *parent.child(i); node.childCount() > 0) {
            node.setExpanded(true);
            Expand(node, levels - 1);
        }
    }
}

}  // namespace

TvqTreeViewMetadata::TvqTreeViewMetadata(TvqQueryBuilder& builder)
    : builder_(builder), containerChange_(builder.MetadataContainer().AddUpdateHandler([this] {
          if (builder_.MetadataContainer().Modified())
              RefreshTree();
      })) {
    setObjectName("MetadataTree");
    Connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelectedObjectAt({}); });
    (new TvqDragSource(*this, *viewport()))->OnStart = [this](QPoint pressed) -> std::optional<QString> {
        // A drag starts only from the current node, and only if that node is a selected object.
        // Group nodes and empty space give no text and thus no drag.
        if (itemAt(pressed) != currentItem() || !SelectedObject())
            return {};
        return currentItem()->text(0);
    };
}

void TvqTreeViewMetadata::RefreshTree() {
    // Only the call that turns stale_ from false to true posts a rebuild. Since stale_ starts out
    // true, calls before the first showing post nothing and leave the work to showEvent.
    if (!std::exchange(stale_, true))
        Post(this, [this] { RebuildIfStale(); });
}

void TvqTreeViewMetadata::showEvent(QShowEvent* event) {
    TvqTreeViewBase::showEvent(event);
    Guarded([&] { RebuildIfStale(); });
}

void TvqTreeViewMetadata::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool isAdd = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert;
    // The keypad's Enter carries KeypadModifier, so that one is let through. With Ctrl, Shift or
    // Alt held, the key goes to the base class.
    if (isAdd && !(event->modifiers() & ~Qt::KeypadModifier) && SelectedObject())
        Guarded([this] { AddSelectedObjectAt({}); });
    else
        TvqTreeViewBase::keyPressEvent(event);
}

void TvqTreeViewMetadata::RebuildIfStale() {
    // Visibility is tested first, so that a hidden tree keeps its stale_ mark for showEvent to
    // find.
    if (!isVisible() || !std::exchange(stale_, false))
        return;
    clear();
    // The node builder needs a syntax provider. Without one the tree stays empty until another
    // refresh is asked for.
    if (!builder_.SyntaxProvider())
        return;
    addTopLevelItems(TNodeBuilder(builder_).Build());
    scheduleDelayedItemsLayout();  // so that expanding lays nothing out
    Expand(*invisibleRootItem(), builder_.TreeOptionsMetadata.DefaultExpandLevel);
}

TvqMetadataObject* TvqTreeViewMetadata::SelectedObject() const {
    // The cast gives null for a group node as well as for no current item. A current item need not
    // be selected, hence the second test.
    const auto* const node = dynamic_cast<TObjectNode*>(currentItem());
    return node && node->isSelected() ? node->Object.Get() : nullptr;
}

void TvqTreeViewMetadata::AddSelectedObjectAt(QPoint position) {
    if (TvqMetadataObject* const object = SelectedObject())
        AddToActiveQuery(builder_, *object, true, position);
}
