/*
 * Describes the MS SQL Server dialect to the query builder: which extenders its nodes carry, how
 * its text is parsed and which names and operators it offers. The constructor sets up what is the
 * same for all server versions, while ConfigureParser and GetSetOperators look at serverVersion_
 * when they are called. The syntax itself is built once and shared, so the version reaches the
 * parser through the options and not through the syntax.
 */
#include "querybuilder/dialects/mssql/MSSQLSynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/mssql/MSSQLGrammar.h"
#include "querybuilder/dialects/mssql/MSSQLNodes.h"

namespace {

// Names are parted by white space alone, so line breaks and indents have no meaning, and a name
// must not contain a blank.
constexpr const char* kBuiltinFunctions = R"(
    Rank Dense_Rank NTile Row_Number DateAdd DateDiff DateName DatePart Day GetDate GetUTCDate Month Year Abs Degrees
    Rand ACos Exp Round ASin Floor Sign ATan Log Sin ATn2 Log10 SqRt Ceiling Pi Square Cos Power Tan Cot Radians
    Col_Length FullTextCatalogProperty Col_Name FullTextServiceProperty ColumnProperty Index_Col DatabaseProperty
    IndexKey_Property DatabasePropertyEx IndexProperty Db_Id Object_Id Db_Name Object_Name File_Id ObjectProperty
    File_IdEx ObjectPropertyEx File_Name SQL_Variant_Property FileGroup_Id Type_Id FileGroup_Name Type_Name
    FileGroupProperty TypeProperty FileProperty Has_Perms_By_Name Is_Member Is_SrvRoleMember Permissions Schema_Id
    Schema_Name SUser_Id SUser_SId SUser_SName SUser_Name User_Id User_Name ASCII NChar SoundEx Char PatIndex Space
    CharIndex QuoteName Str Difference Replace Stuff Left Replicate SubString Len Reverse Unicode Lower Right Upper
    LTrim RTrim App_Name Cast Convert Coalesce CollationProperty Columns_Updated DataLength Error_Line Error_Message
    Error_Number Error_Procedure Error_Severity Error_State FormatMessage GetANSINull Host_Id Host_Name Ident_Current
    IdntT_Incr Ident_Seed Identity IsDate IsNull IsNumeric NewId NullIf ParseName RowCount_Big Scope_Identity
    ServerProperty sessionProperty Stats_Date Update User_Name XAct_State Patindex TextValid TextPtr
)";

}  // namespace

// Each call ties a node type to the extender that holds this dialect's additions to it. An
// extender class without a registration here would not be attached by this provider.
TvqMSSQLSyntaxProvider::TvqMSSQLSyntaxProvider() {
    RegisterExtender<TSQLExpressionItem, TMSSQLExpressionItemExtender>();
    // COLLATE never follows a whole operation, and only plain links let a chain be of any length.
    RegisterExtender<TSQLExpressionOperatorBinary, TastExtender>();
    RegisterExtender<TSQLSubQuerySelectExpression, TMSSQLSubQuerySelectExpressionExtender>();
    RegisterExtender<TSQLGroupByList, TMSSQLGroupByListExtender>();
    RegisterExtender<TSQLSelectStatement, TMSSQLSelectStatementExtender>();
    RegisterExtender<TSQLFromSource, TMSSQLFromSourceExtender>();
    RegisterExtender<TSQLJoinKind, TMSSQLJoinKindExtender>();
    // Identifiers that differ only in case count as the same name.
    SetIdentCaseSens(TvqIdentCaseSensitivity::icsNonSensitive);
}

void TvqMSSQLSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqBaseSyntaxProvider::Assign(source);
    // A provider of another dialect can be passed in too. Then only the common settings are taken
    // over, and the version and default schema stay as they were.
    if (const auto* other = dynamic_cast<const TvqMSSQLSyntaxProvider*>(&source)) {
        SetServerVersion(other->serverVersion_);
        DefaultSchema = other->DefaultSchema;
    }
}

const TvqSyntax& TvqMSSQLSyntaxProvider::GetSyntax() const {
    // Built at the first call and then shared by all providers of this class. Initialization of a
    // static local is thread-safe in C++, and the returned reference stays valid until the program
    // ends.
    static const TvqSyntax syntax(mssql::ScannerTables(), mssql::kGrammar, mssql::AddBuildRules);
    return syntax;
}

// The code is the server's major version.
void TvqMSSQLSyntaxProvider::ConfigureParser(TvqParserOptions& options) const {
    // The enum counts up from svMSSQL7 = 1, so adding 6 gives the major version: svMSSQL2000 is 2
    // and yields 8, svMSSQL2008 is 4 and yields 10. Automatic is 0 and would yield 6, so it is set
    // to 9 apart.
    options.ServerVersionCode = serverVersion_ == svMSSQLAuto ? 9 : 6 + static_cast<int>(serverVersion_);
}

QStringList TvqMSSQLSyntaxProvider::GetAggregatesWithDistinct() const {
    return {"Avg", "Count", "Count_Big", "Checksum_Agg", "Max", "Min", "Sum", "StDev", "StDevP", "Var", "VarP"};
}

QStringList TvqMSSQLSyntaxProvider::GetBuiltinFunctionNames() const {
    // simplified() trims the ends and turns each run of blanks and line breaks into one blank.
    // Without it split() would return empty names.
    return QString(kBuiltinFunctions).simplified().split(' ');
}

QStringList TvqMSSQLSyntaxProvider::GetSetOperators() const {
    QStringList operators = TvqBaseSyntaxProvider::GetSetOperators();
    // EXCEPT and INTERSECT came with SQL Server 2005. The comparison relies on the enum's values
    // going from old to new.
    if (serverVersion_ >= svMSSQL2005)
        operators += {"Except", "Intersect"};
    return operators;
}

bool TvqMSSQLSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    // Tells only whether the type is missing from this list: "NVarChar" gives false, "int" gives
    // true. Case is ignored because type names may be written either way.
    return !QStringList{"char", "varchar", "nchar", "nvarchar", "binary", "varbinary"}.contains(typeName,
                                                                                                Qt::CaseInsensitive);
}

QString TvqMSSQLSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // TOP 0 and the false condition both keep rows away, so the server returns just the columns of
    // the result. An empty field list becomes "*".
    return Format("select top 0 %s from %s a where 0<>0", fields.isEmpty() ? "*" : fields, objectText);
}
