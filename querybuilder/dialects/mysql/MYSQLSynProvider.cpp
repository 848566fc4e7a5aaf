/*
 * Connects the MySQL dialect to the query builder: it hands out the syntax for the chosen quoting
 * mode, registers the extenders that carry MySQL clauses, and reads tables, relations and columns
 * from a server. Loading the objects may first refresh the server version, on which the answers
 * about unions and derived tables depend. Where the common behaviour is enough, the overrides call
 * the base class and add only what MySQL needs.
 */
#include "querybuilder/dialects/mysql/MYSQLSynProvider.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataFetchers.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/mysql/MYSQLGrammar.h"
#include "querybuilder/dialects/mysql/MYSQLNodes.h"

namespace {

constexpr const char* kBuiltinFunctions = R"(
    If IfNull NullIf ASCII Bin Bit_Length Char_Length Char Character_Length Concat_Ws Concat Conv ELT Export_Set
    Field Find_In_Set Format Hex Insert Instr LCase Left Length Load_File Locate Lower LPad LTrim Make_Set Mid Oct
    Octet_Length Ord Position Quote Repeat Replace Reverse Right RPad RTrim SoundEx Space StrCmp SubString_Index
    SubString SubStr Trim UCase UnHex Upper AddDate AddTime Convert_TZ CurDate Current_Date Current_Time
    Current_TimeStamp CurTime Date_Add Date_Format Date_Sub Date DateDiff Day DayName DayOfMonth DayOfWeek DayOfYear
    Extract From_Days From_UnixTime Get_Format Hour Last_Day LocalTime LocalTimestamp MakeDate MakeTime Microsecond
    Minute Month MonthName Now Period_Add Period_Diff Quarter Sec_To_Time Second Str_To_Date SubDate SubTime SysDate
    Time_Format Time_To_Sec Time TimeDiff Timestamp TimestampAdd TimestampDiff To_Days Unix_Timestamp UTC_Date
    UTC_Time UTC_Timestamp Week WeekDay WeekOfYear Year YearWeek Cast ExtractValue UpdateXML AES_Decrypt AES_Encrypt
    Benchmark Bit_Count Charset Coercibility Collation Compress Connection_Id Current_User Database Decode Default
    DES_Decrypt DES_Encrypt Encode Encrypt Found_Rows Get_Lock INet_AToN INet_NToA Is_Free_Lock Is_Used_Lock
    Last_Insert_Id Master_Pos_Wait MD5 Name_Const Old_Password Password Release_Lock Row_Count Schema Session_User
    SHA1 SHA Sleep System_User Uncompress Uncompressed_Length User UUID Values Version
)";

// A part of one digit counts in tens.
QString VersionPartToText(int part) {
    // 23 gives "23", 1 gives "01" and 10 gives "1", so 1 and 10 remain distinct in the text.
    return part % 10 == 0 ? QString::number(part / 10) : QString::number(part).rightJustified(2, '0');
}

template <bool ansiQuotes>
const TvqSyntax& Syntax() {
    // Built on the first call and then kept, once for each value of the template argument, so all
    // providers of one mode share a syntax and the grammar is not processed again.
    static const TvqSyntax syntax(mysql::ScannerTables(ansiQuotes), mysql::kGrammar, mysql::AddBuildRules);
    return syntax;
}

}  // namespace

QString MySQLServerVersionToText(int number) {
    // 32358 splits into 3, 2358 / 100 = 23 and 58, giving "3.23.58". A last part of zero is left
    // out: 50200 gives "5.2".
    const QString text = QString::number(number / 10000) + '.' + VersionPartToText(number % 10000 / 100);
    return number % 100 == 0 ? text : text + '.' + VersionPartToText(number % 100);
}

TvqMYSQLSyntaxProvider::TvqMYSQLSyntaxProvider() {
    SetIdentCaseSens(TvqIdentCaseSensitivity::icsNonSensitive);
    RegisterExtender<TSQLSubQuerySelectExpression, TMYSQLSubQuerySelectExpressionExtender>();
    RegisterExtender<TSQLGroupByList, TMYSQLGroupByListExtender>();
    RegisterExtender<TastTokenString, TMYSQLastTokenStringExtender>();
}

void TvqMYSQLSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqBaseSyntaxProvider::Assign(source);
    // A source of another dialect has none of these settings, so only the common ones are taken
    // from it.
    if (const auto* other = dynamic_cast<const TvqMYSQLSyntaxProvider*>(&source)) {
        SetServerVersionNumber(other->serverVersionNumber_);
        AutoCalcServerVersion = other->AutoCalcServerVersion;
        AnsiQuotes = other->AnsiQuotes;
    }
}

const TvqSyntax& TvqMYSQLSyntaxProvider::GetSyntax() const {
    return AnsiQuotes ? Syntax<true>() : Syntax<false>();
}

QStringList TvqMYSQLSyntaxProvider::GetAggregatesWithoutDistinct() const {
    return {"Bit_And",    "Bit_Or",      "Bit_XOr", "Std",      "StdDev",
            "StdDev_Pop", "StdDev_Samp", "Var_Pop", "Var_Samp", "Variance"};
}

QStringList TvqMYSQLSyntaxProvider::GetBuiltinFunctionNames() const {
    // simplified() trims the ends and turns line breaks and runs of blanks into single blanks;
    // without it the split would yield empty names.
    return QString(kBuiltinFunctions).simplified().split(' ');
}

bool TvqMYSQLSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    // Compares the whole name without regard to case, so it expects a bare type name: VARCHAR
    // gives false, INT gives true.
    return !QStringList{"char", "varchar", "binary", "varbinary"}.contains(typeName, Qt::CaseInsensitive);
}

QString TvqMYSQLSyntaxProvider::QuoteString(const QString& text) const {
    // Backslashes are doubled before the base class adds the quotes. Otherwise the server would
    // read the \t in C:\temp as a tab.
    return TvqCatalogSyntaxProvider::QuoteString(QString(text).replace("\\", "\\\\"));
}

void TvqMYSQLSyntaxProvider::MoveUnionClosing(TSQLSubQuerySelectExpression& from,
                                              TSQLSubQuerySelectExpression& to) const {
    TvqCatalogSyntaxProvider::MoveUnionClosing(from, to);
    // LIMIT lives in the extender, so it has to be moved here. When from has none, the LIMIT of to
    // is left alone.
    if (auto& limit = ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(from).Limit)
        ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(to).Limit = std::move(limit);
}

QString TvqMYSQLSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // The server then describes the columns without sending any rows.
    return TvqBaseSyntaxProvider::GetFieldsQuery(fields, objectText) + " limit 0";
}

void TvqMYSQLSyntaxProvider::LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                 const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // If no SQL can be executed, the version set before stays in force.
    if (AutoCalcServerVersion && context.CanExecSQL())
        serverVersionNumber_ = MySQLGetServerVersion(context.MetadataProvider());
    TvqCatalogSyntaxProvider::LoadMetadataObjects(context, container, filter, database);
}

void TvqMYSQLSyntaxProvider::LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                   const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The driver is asked only if the catalog query reports no success and the setting permits it.
    if (!MySQLLoadMetadataRelations(context, container, filter, database) && TryToSelectLinksViaDriver)
        TvqBaseSyntaxProvider::LoadMetadataRelations(context, container, filter, database);
}

void TvqMYSQLSyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    const QString database = object.Database().GetServerSQL();
    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    // With an empty database the name stands alone, without a leading dot; otherwise this gives,
    // for instance, show columns from shop.orders.
    fetcher.SQL = "show columns from " + (database.isEmpty() ? "" : database + '.') + object.Name().GetServerSQL();
    fetcher.NameColumn = "Field";
    fetcher.TypeNameColumn = "Type";
    fetcher.NullableColumn = "Null";
    fetcher.NullableFalseValue = QStringList{"NO"};
    fetcher.PrimaryKeyColumn = "Key";
    // SHOW COLUMNS also reports UNI and MUL in this column, for other indexes; these do not make a
    // field part of the primary key.
    fetcher.PrimaryKeyTrueValue = QStringList{"PRI"};
    fetcher.FetchFields(object.GetFields());
}
