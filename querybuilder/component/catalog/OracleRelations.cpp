/*
 * Finds Oracle's foreign keys by reading two dictionary views in full and matching them in memory.
 * The constructor of TvqConstraintsList gathers constraints first and their columns second, and
 * AddRelations then looks up the key of each child and attaches the relation to the key's table in
 * the container. That table must already be loaded, otherwise the relation is dropped.
 */
#include <map>

#include "platform/db/DataSet.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// An owner and the name of a constraint, as the dictionary spells them.
using TConstraintKey = std::pair<QString, QString>;

// Serves both sides of a relation: a primary or unique key, or the foreign key that refers to it.
struct TvqConstraint {
    QString Owner;
    QString TableName;
    // In order of position, so the same index in a key and its child gives a pair of matching
    // columns.
    QStringList Columns;
    // The lookup key of the constraint that a foreign key points to; for other types it is a pair
    // of empty texts.
    TConstraintKey Referenced;
};

// The dictionary joins its views slowly, so the two are read whole and joined here.
class TvqConstraintsList {
public:
    // The order matters: ReadColumns fills only constraints that ReadConstraints has already
    // entered.
    explicit TvqConstraintsList(TvqBaseMetadataProvider& provider) {
        ReadConstraints(provider);
        ReadColumns(provider);
    }

    void AddRelations(TvqMetadataContainer& container) const {
        for (const TvqConstraint* child : foreignKeys_) {
            const auto key = constraints_.find(child->Referenced);
            // The referenced constraint can be absent, for instance if the user may not see it.
            // Equal sizes are required because AddRelation indexes both column lists with one
            // counter.
            if (key != constraints_.end() && !child->Columns.isEmpty() &&
                child->Columns.size() == key->second.Columns.size())
                AddRelation(container, key->second, *child);
        }
    }

private:
    static QString Text(const TDataSet& rows, QStringView column) {
        return ValueAt(rows, rows.FindColumn(column)).value_or("");
    }

    void ReadConstraints(TvqBaseMetadataProvider& provider) {
        // R is a foreign key, P a primary key and U a unique one. Other types, such as checks,
        // can't take part in a relation.
        const auto rows = provider.OpenSQL(
            "select owner,constraint_name,constraint_type,r_owner,r_constraint_name from all_constraints "
            "where (constraint_type in ('R','P','U'))");
        for (; !rows->Eof(); rows->Next()) {
            const QString owner = Text(*rows, u"owner");
            // Creates the entry on first use. Later insertions into a std::map don't move it, so
            // the pointers kept in foreignKeys_ stay valid.
            TvqConstraint& constraint = constraints_[{owner, Text(*rows, u"constraint_name")}];
            constraint.Owner = owner;
            constraint.Referenced = {Text(*rows, u"r_owner"), Text(*rows, u"r_constraint_name")};
            if (Text(*rows, u"constraint_type") == "R")
                foreignKeys_.push_back(&constraint);
        }
    }

    void ReadColumns(TvqBaseMetadataProvider& provider) {
        const auto rows = provider.OpenSQL(
            "select owner,constraint_name,table_name,column_name,position from all_cons_columns "
            "order by owner,constraint_name,table_name,position");
        for (; !rows->Eof(); rows->Next()) {
            const auto found = constraints_.find({Text(*rows, u"owner"), Text(*rows, u"constraint_name")});
            // Rows of constraints that were not read above are passed over, and so are columns
            // without a position, since they have no place in a key.
            if (found == constraints_.end() || Text(*rows, u"position").isEmpty())
                continue;
            found->second.TableName = Text(*rows, u"table_name");
            found->second.Columns << Text(*rows, u"column_name");
        }
    }

    static void AddRelation(TvqMetadataContainer& container, const TvqConstraint& key, const TvqConstraint& child) {
        TvqBaseSQLContext& context = container.Context();
        const auto name = [&](const QString& text) { return TastTokenIdentifier(context, text, true); };
        // Searched by table and owner, so a key in another schema is found as long as its table is
        // loaded.
        const TvqMetadataObject* keyObject = container.FindObject(name(key.TableName), name(key.Owner), nullptr);
        if (!keyObject)
            return;
        TvqMetadataRelation relation(nullptr, context);
        const TastTokenIdentifier childName = name(child.TableName);
        const TastTokenIdentifier childSchema = name(child.Owner);
        relation.SetChildName(&childName);
        relation.SetChildSchema(&childSchema);
        // A key (A, B) and a child (X, Y) give the pairs A with X and B with Y.
        for (qsizetype i = 0; i < key.Columns.size(); ++i) {
            relation.KeyFields.AddIdentifier(name(key.Columns[i]));
            relation.ChildFields.AddIdentifier(name(child.Columns[i]));
        }
        // The relation is built apart and compared first, so loading the same container again
        // doesn't add it twice.
        if (keyObject->GetRelations().IndexOfRelation(relation) < 0)
            keyObject->GetRelations().Add().Assign(relation);
    }

    // foreignKeys_ points into this map, so a copied list would hold pointers into the list it was
    // copied from.
    std::map<TConstraintKey, TvqConstraint> constraints_;
    std::vector<const TvqConstraint*> foreignKeys_;  // in the dictionary's order
};

}  // namespace

// The filter and the database are ignored: the visible constraints are all read, and the objects
// in the container do the limiting.
bool OracleLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container, const TvqMetadataFilter*,
                                 const TSQLQualifiedName*) {
    return AreAccessible(context, {"all_constraints", "all_cons_columns"}) && IgnoreErrors([&] {
               // Both queries finish before the container is touched, so an error while reading
               // leaves it unchanged.
               const TvqConstraintsList constraints(*context.MetadataProvider());
               container.Update([&] { constraints.AddRelations(container); });
           });
}
