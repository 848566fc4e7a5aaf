/*
 * Sets up a query builder that works offline with a given dialect, and turns short texts into
 * calls on its model. Lookups go to the current query each time, so their references should be
 * taken anew after the SQL is replaced. Most helpers act on the first SELECT, and Click runs menu
 * entries by caption.
 */
#include "tests/querybuilder/component/model/ModelBench.h"

#include "platform/system/Exception.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/dialects/Dialects.h"

// The builder gets a bare pointer to the dialect, so Dialect has to be declared before Builder: it
// is then created first and destroyed last.
TModelBench::TModelBench(std::unique_ptr<TvqBaseSyntaxProvider> dialect) : Dialect(std::move(dialect)) {
    Builder.SetWorkOffline(true);
    Builder.SetSyntaxProvider(Dialect.get());
}

TModelBench::TModelBench(const QString& dialect) : TModelBench(CreateDialect(dialect)) {}

TvqMetadataObject& TModelBench::AddTable(const QString& name, const QString& fields) {
    TvqMetadataContainer& container = Builder.MetadataContainer();
    TvqMetadataObject& table = container.AddObject(CreateMetadataObject(TvqMetadataKind::Table, container));
    table.SetName(Builder.SQLContext().ParseIdentifier(name).get());
    for (const QString& field : fields.split(' '))
        table.GetFields().AddFieldByText(field);
    return table;
}

QString TModelBench::SQL() {
    return Builder.GetSQL().simplified();
}

QString TModelBench::Echo(const QString& sql) {
    Builder.SetSQL(sql);
    return SQL();
}

TvqUnionSubQuery& TModelBench::Select(int index) const {
    return *Builder.Query().UnionSubQueries().at(index);
}

TvqSelectItem& TModelBench::Row(int index) const {
    return Select().SelectList().GetItem(index);
}

TvqDatasource& TModelBench::Source(const QString& name) const {
    for (TvqDatasource* const datasource : Select().GetDatasources()) {
        // Only the part before the first blank counts, so "t2" finds a caption such as "t2 (s.t)".
        if (datasource->GetCaptionText().section(' ', 0, 0) == name)
            return *datasource;
    }
    throw Exception("No datasource " + name);
}

TvqLink& TModelBench::Link(const QString& leftColumn, const QString& rightColumn) {
    // The source is the text before the first dot and the column is all the rest: "a.b.c" means
    // column b.c of source a.
    return Select().CreateLinkFromFields(Source(leftColumn.section('.', 0, 0)), *Name(leftColumn.section('.', 1)),
                                         *Name(rightColumn.section('.', 1)), Source(rightColumn.section('.', 0, 0)));
}

TvqLink& TModelBench::LinkAt(int index) const {
    return *Select().DatasourceGroup().GetAllLinks().at(index);
}

std::unique_ptr<TSQLQualifiedName> TModelBench::Name(const QString& text) {
    return Builder.SQLContext().ParseObjectName(text);
}

bool Click(const TvqPopupMenu& menu, const QString& caption) {
    for (const TvqMenuItem& item : menu) {
        // A disabled entry doesn't end the search; its sub-menu and the entries after it are still
        // tried, depth first.
        if (item.Caption == caption && item.Enabled) {
            item.OnClick();
            return true;
        }
        if (Click(item.Items, caption))
            return true;
    }
    return false;
}
