/*
 * Feeds canned result sets to code that reads a database catalog, and renders the metadata it
 * produces as strings for comparison. CreateDataSet logs each query and takes the first recorded
 * answer whose fragment occurs in it; the rows then come out one at a time through Open and Next.
 * A query without an answer gets a data set that throws when it is opened, not when it is created.
 */
#include "tests/querybuilder/component/catalog/support/RecordedCatalog.h"

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

class TRecordedRows : public TDataSet {
public:
    TRecordedRows(const QString& columns, QStringList rows) : rest_(std::move(rows)) {
        for (const QString& name : columns.split('|'))
            columns_.push_back({.Name = name, .Type = TColumnType::Text});
    }

    void Open() override {
        active_ = true;
        Next();
    }

    void Close() override { active_ = false; }

    void Next() override {
        // The end shows on the Next after the last row: with two rows, the third call sets eof_
        // and leaves row_ empty. Open makes the first of these calls, so an answer without rows is
        // at its end at once.
        eof_ = rest_.isEmpty();
        cells_ = eof_ ? QByteArrayList() : rest_.takeFirst().toUtf8().split('|');
        row_.clear();
        for (const QByteArray& cell : std::as_const(cells_))
            row_.push_back(cell == "NULL" ? TValue() : TValue::OfText({cell.begin(), cell.end()}));
    }

private:
    QStringList rest_;
    QByteArrayList cells_;
};

class TRefusedQuery : public TDataSet {
public:
    void Open() override { throw EDatabaseError("No answer was recorded"); }
    void Close() override {}
    void Next() override {}
};

QString SideText(const TSQLQualifiedName& object, const TvqMetadataQualifiedNamesList& fields) {
    QStringList names;
    for (const auto& field : fields)
        names << field->GetUnquotedSQL();
    return Format("%s(%s)", object.GetUnquotedSQL(), names.join(','));
}

}  // namespace

void TRecordedCatalog::Answer(const QString& fragment, const QString& columns, const QStringList& rows) {
    // The newest answer goes to the front, where the search meets it first. The fragment is
    // simplified in the same way as the query, otherwise a line break in either would prevent a
    // match.
    answers_.insert(answers_.begin(), {fragment.simplified(), columns, rows});
}

void TRecordedCatalog::Grant(const QStringList& objects) {
    for (const QString& object : objects)
        Answer(Format("dummy_value from %s where", object), "dummy_value");
}

std::unique_ptr<TDataSet> TRecordedCatalog::CreateDataSet(const QString& sql) {
    Queries << sql.simplified();
    for (const TAnswer& answer : answers_) {
        if (Queries.last().contains(answer.Fragment, Qt::CaseInsensitive))
            return std::make_unique<TRecordedRows>(answer.Columns, answer.Rows);
    }
    return std::make_unique<TRefusedQuery>();
}

QStringList ObjectsOf(const TvqMetadataContainer& container) {
    // The kind is used as an index, so the words must stand in the order of TvqMetadataKind.
    constexpr const char* kKinds[] = {"table", "view", "procedure", "synonym"};
    QStringList texts;
    for (const auto& object : container) {
        texts << Format("%s%s %s", object->System ? "system " : "", kKinds[static_cast<int>(object->Kind())],
                        object->FullName().GetUnquotedSQL());
    }
    return texts;
}

QStringList RelationsOf(const TvqMetadataContainer& container) {
    QStringList texts;
    for (const auto& object : container) {
        if (&object->Resolved() != object.get())
            continue;
        for (const auto& relation : object->GetRelations()) {
            texts << SideText(object->FullName(), relation->KeyFields) + " < " +
                         SideText(relation->ChildFullName(), relation->ChildFields);
        }
    }
    return texts;
}
