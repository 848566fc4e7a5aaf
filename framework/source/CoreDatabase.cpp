#include "framework/source/CoreDatabase.h"

#include <QRegularExpression>

namespace {

constexpr QChar kQuote = u'"';

// A stray quote at either end is not enough: such a name, left as it is, would break out of its place in a statement.
bool IsQuoted(const QString& name) {
    static const QRegularExpression kName(R"(\A("(?:[^"]|"")++"|[\w$#]++)(?:\.(?1))*\z)");
    return (name.startsWith(kQuote) || name.endsWith(kQuote)) && kName.match(name).hasMatch();
}

}  // namespace

QString IsolationLevelToText(TIsolationLevel level) {
    switch (level) {
    case TIsolationLevel::Default: break;
    case TIsolationLevel::ReadUncommitted: return "Uncommited";  // projects store this spelling
    case TIsolationLevel::ReadCommitted: return "Read Committed";
    case TIsolationLevel::RepeatableRead: return "Repeatable Read";
    case TIsolationLevel::Serializable: return "Serializable";
    }
    return "Default";
}

TCoreDatabase::TCoreDatabase(TDatabaseKind kind)
    : Kind(kind), Tables(*this, [this] { return LoadTables(); }), Views(*this, [this] { return LoadViews(); }) {}

void TCoreDatabase::CopyMetadataTo(TCoreDatabase& dest) const {
    dest.Tables.CopyNamesFrom(Tables);
    dest.Views.CopyNamesFrom(Views);
}

TDataSet& TCoreDatabase::OpenQuery(const QString& sql) {
    query_ = CreateQuery(sql);
    query_->Open();
    return *query_;
}

const IFieldsOwner* TCoreDatabase::FindObject(const QString& name) const {
    if (const TCoreTable* table = Tables.Find(name))
        return table;
    return Views.Find(name);
}

QString TCoreDatabase::QuoteName(const QString& name) const {
    return IsQuoted(name) ? name : QuoteExactName(name);
}

QString TCoreDatabase::QuoteExactName(const QString& name) const {
    return kQuote + QString(name).replace(kQuote, "\"\"") + kQuote;
}

QString TCoreDatabase::QuoteQualifiedName(const QString& name) const {
    // Only the lists know which of several dots ends the schema.
    if (const IFieldsOwner* object = FindObject(name))
        return object->GetQualifiedName(true);
    const QString schema = ExtractSchemaName(name);
    if (!SupportsSchemas() || schema.isEmpty())
        return QuoteName(name);
    return QuoteName(schema) + u'.' + QuoteName(ExtractObjectName(name));
}

QString TCoreDatabase::UnquoteName(const QString& name) const {
    if (name.size() < 2 || !name.startsWith(kQuote) || !name.endsWith(kQuote))
        return name;
    return name.sliced(1, name.size() - 2).replace("\"\"", kQuote);
}
