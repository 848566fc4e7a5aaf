/*
 * Adapts the query builder to Oracle: it supplies the grammar, the function lists that depend on
 * the server version or are fixed, and the SQL that reads metadata. The constructor ties Oracle's
 * extenders to the common nodes, so that parsed and written queries can carry Oracle clauses. The
 * server version is the one piece of state; it filters the aggregates and is handed to the parser
 * as a number, while the syntax object is the same for all versions. Fields of an object are read
 * from the data dictionary with a query filled in from the object's schema and name.
 */
#include "querybuilder/dialects/oracle/OracleSynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataFetchers.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/oracle/OracleGrammar.h"
#include "querybuilder/dialects/oracle/OracleNodes.h"

namespace {

using enum TvqQBServerVersionOracle;

// Names an aggregate and the first version that offers it. An entry without a version gets
// svOracle7, the lowest value, and therefore passes the filter for every version.
struct TAggregate {
    const char* Name;
    TvqQBServerVersionOracle Since = svOracle7;
};

// clang-format off
constexpr TAggregate kAggregates[] = {
    {"Avg"}, {"Collect", svOracle10}, {"Corr"}, {"Count"}, {"Covar_Pop"}, {"Covar_Samp"}, {"Cume_Dist", svOracle9},
    {"Dense_Rank", svOracle9}, {"First", svOracle9}, {"Group_Id", svOracle9}, {"Grouping"}, {"Grouping_Id", svOracle9},
    {"Last", svOracle9}, {"Max"}, {"Median", svOracle10}, {"Min"}, {"Percentile_Cont", svOracle9},
    {"Percentile_Disc", svOracle9}, {"Percent_Rank", svOracle9}, {"Rank", svOracle9}, {"Regr_"},
    {"Stats_Binomial_Test", svOracle10}, {"Stats_CrossTab", svOracle10}, {"Stats_F_Test", svOracle10},
    {"Stats_KS_Test", svOracle10}, {"Stats_Mode", svOracle10}, {"Stats_MW_Test", svOracle10},
    {"Stats_One_Way_Anova", svOracle10}, {"Stats_T_Test_", svOracle10}, {"Stats_WSR_Test", svOracle10}, {"StdDev"},
    {"StdDev_Pop"}, {"StdDev_Samp"}, {"Sum"}, {"Var_Pop"}, {"Var_Samp"}, {"Variance"}};
// clang-format on

constexpr const char* kBuiltinFunctions = R"(
    Abs ACos ASin ATan ATan2 BitAnd Ceil Cos CosH Exp Floor Ln Log Mod NanVl Power Remainder Round Sign Sin SinH
    SqRt Tan TanH Trunc Width_Bucket Chr Concat InitCap Lower LPad LTrim NLS_InotCap NLS_Lower NLSSort NLS_Upper
    RegExp_Replace RegExp_SubStr Replace RPad RTrim SoundEx SubStr Translate Treat Trim Upper NLS_Charset_Decl_Len
    NLS_Charset_Id NLS_Charset_Name ASCII Instr Length RegExp_Instr Add_Months Current_Timestamp DbTimeZone Extract
    From_TZ Last_Day LocalTimestamp Months_Between New_Time Next_Day NumToDSInterval NumToYMInterval Round
    SessionTimeZone Sys_Extract_UTC SysDate SysTimestamp To_Char To_Timestamp To_Timestamp_TZ To_DSInterval
    To_YMInterval Trunc TZ_Offset Greatest Least ASCIIStr Bin_To_Num Cast CharToRowId Compose Convert Decompose
    HexToRaw NumToDSInterval NumToYMInterval RawToHex RawToNHex RowIdToChar RowIdToNChar SCN_To_Timestamp
    Timestamp_To_SCN To_Binary_Double To_Binary_Float To_Char To_CLOB To_Date To_DSInterval To_LOB To_Multi_Byte
    To_NChar To_NCLOB To_Number To_DSInterval To_Single_Byte To_Timestamp To_Timestamp_TZ To_YMInterval UniStr
    BFileName Empty_BLOB Empty_CLOB Cardinality Collect PowerMultiSet PowerMultiSet_By_Cardinality SET
    Sys_Connect_By_Path Cluster_Id Cluster_Probability Cluster_Set Feature_Id Feature_Set Feature_Value Prediction
    Prediction_Bounds Prediction_Cost Prediction_Details Prediction_Probability Prediction_Set AppendChildXML
    DeleteXML Depth Extract ExistsNode ExtractValue InsertChildXML InsertXMLBefore Path Sys_DbURIGen Sys_XMLAgg
    Sys_XMLGen UpdateXML XMLAgg XMLCast XMLCData XMLColAttVal XMLComment XMLConcat XMLDiff XMLElement XMLExists
    XMLForest XMLParse XMLPatch XMLPi XMLQuery XMLRoot XMLSequence XMLSerialize XMLTable XMLTransform Decode Dump
    Ora_Hash VSize Coalesce LnNVL NullIf NVL NVL2 Sys_Context Sys_GUID Sys_TypeId UId User UserEnv Value
)";

// Lists the columns of one table or view, where %0:s is the owner and %1:s the name, both already
// quoted as literals; each is used several times, hence the numbered places. The (+) joins keep
// columns that have no key position or comment. PK is the position in the primary key and null
// outside it. Oracle sorts nulls last, so with the key (B, A) in a table A, B, C the rows come as
// B, A, C.
constexpr const char* kFieldsQuery = R"(
    select C.COLUMN_NAME, C.DATA_TYPE, C.CHAR_LENGTH, C.DATA_PRECISION, C.DATA_SCALE, C.NULLABLE, C.DATA_DEFAULT,
           SUB.COLUMN_POSITION PK, COM.COMMENTS COMMENTS
    from ALL_TAB_COLUMNS C,
         (select COLUMN_NAME, COLUMN_POSITION from ALL_IND_COLUMNS
          where (INDEX_OWNER, INDEX_NAME) = (select OWNER, INDEX_NAME from ALL_CONSTRAINTS
                                             where OWNER = %0:s and TABLE_NAME = %1:s and CONSTRAINT_TYPE = 'P')) SUB,
         (select COLUMN_NAME, COMMENTS from ALL_COL_COMMENTS where OWNER = %0:s and TABLE_NAME = %1:s) COM
    where C.COLUMN_NAME = SUB.COLUMN_NAME(+) and C.COLUMN_NAME = COM.COLUMN_NAME(+)
      and C.OWNER = %0:s and C.TABLE_NAME = %1:s
    order by SUB.COLUMN_POSITION, C.COLUMN_ID
)";

}  // namespace

// Each pair names a common node type and the extender that carries Oracle's clauses for it.
// Without its pair, a node type would have no place for these clauses.
TvqOracleSyntaxProvider::TvqOracleSyntaxProvider() {
    RegisterExtender<TSQLFromQuery, ToraSQLFromQueryExtender>();
    RegisterExtender<TSQLFromObject, ToraSQLFromObjectExtender>();
    RegisterExtender<TSQLSubQuerySelectExpression, ToraSQLSubQueryExtender>();
    RegisterExtender<TSQLSelectStatement, ToraSQLSelectStatementExtender>();
}

void TvqOracleSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqBaseSyntaxProvider::Assign(source);
    // The version is copied only from another Oracle provider. Any other source has none to give,
    // so this provider then keeps its own version while still taking over the common settings.
    if (const auto* oracle = dynamic_cast<const TvqOracleSyntaxProvider*>(&source))
        SetServerVersion(oracle->serverVersion_);
}

const TvqSyntax& TvqOracleSyntaxProvider::GetSyntax() const {
    // Built on the first call and then shared by all instances, in a way that C++ makes
    // thread-safe. It must therefore not depend on serverVersion_; differences between versions go
    // through ConfigureParser.
    static const TvqSyntax syntax(oracle::ScannerTables(), oracle::kGrammar, oracle::AddBuildRules);
    return syntax;
}

// The grammar knows nothing that is new in version 11.
void TvqOracleSyntaxProvider::ConfigureParser(TvqParserOptions& options) const {
    // Turns the enum's position into the real version number: svOracle7 is 0 and gives 7,
    // svOracle9 is 2 and gives 9. The minimum caps svOracle11 at svOracle10, so both give 10. This
    // relies on the enumerators being consecutive and starting with version 7.
    options.ServerVersionCode = 7 + static_cast<int>(std::min(serverVersion_, svOracle10));
}

QStringList TvqOracleSyntaxProvider::GetAggregatesWithDistinct() const {
    QStringList names;
    for (const TAggregate& aggregate : kAggregates) {
        // Relies on the enumerators running from old to new. For svOracle9, Rank is included
        // because it dates from 9, while Median, from 10, is left out.
        if (serverVersion_ >= aggregate.Since)
            names.append(aggregate.Name);
    }
    return names;
}

QStringList TvqOracleSyntaxProvider::GetBuiltinFunctionNames() const {
    // The names are laid out over several lines, so runs of spaces and line breaks are first
    // reduced to single spaces and the ends trimmed. Otherwise the split would yield empty names.
    // A name listed twice is returned twice, and the server version plays no part.
    return QString(kBuiltinFunctions).simplified().split(' ');
}

bool TvqOracleSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    // Names the few types that do take a length and denies the rest, so an unknown type counts as
    // having none. The whole name is compared, ignoring case: VarChar2 gives false, NUMBER gives
    // true, and varchar2(10) would also give true because of its brackets.
    return !QStringList{"char", "nchar", "varchar", "nvarchar", "varchar2", "nvarchar2", "raw"}.contains(
        typeName, Qt::CaseInsensitive);
}

QString TvqOracleSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // The condition is never true, so the query returns the column descriptions without any rows.
    // Empty fields and the object HR.EMP give select * from HR.EMP a where rownum<0 and 0<>0. The
    // alias a comes straight after the object, so objectText must not bring an alias of its own.
    return Format("select %s from %s a where rownum<0 and 0<>0", fields.isEmpty() ? "*" : fields, objectText);
}

std::unique_ptr<TastTokenIdentifier> TvqOracleSyntaxProvider::GetPublicSchemaName(TvqBaseSQLContext& context) const {
    return std::make_unique<TastTokenIdentifier>(context, "PUBLIC", false);
}

void TvqOracleSyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    // The fields query needs these three views, so the method gives up before running anything if
    // one of them is not accessible. The object's fields are then left as they were.
    for (const char* view : {"ALL_TAB_COLUMNS", "ALL_IND_COLUMNS", "ALL_CONSTRAINTS"}) {
        if (!context.IsObjectAccessible(view))
            return;
    }
    // The catalog holds a name without quotes, and in capitals unless it needs them.
    const auto literal = [&](const TastTokenIdentifier& name) {
        // Turns a name into an SQL string literal. Quotes inside it are doubled so that the
        // literal does not end early: O'Neil becomes 'O''Neil'.
        return "'" + context.NormalizedText(name).replace("'", "''") + "'";
    };
    // An object without a schema is looked up under the owner PUBLIC, since the query always
    // compares the owner.
    const QString owner = object.Schema().IsEmpty() ? literal(*GetPublicSchemaName(context)) : literal(object.Schema());

    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    // The values already carry their quotes, which is why the query text has none around its
    // places.
    fetcher.SQL = Format(kFieldsQuery, owner, literal(object.Name()));
    // From here on the column names must match those that kFieldsQuery returns, including the
    // aliases PK and COMMENTS. Renaming a column in the query means renaming it here too.
    fetcher.NameColumn = "COLUMN_NAME";
    fetcher.TypeNameColumn = "DATA_TYPE";
    fetcher.SizeColumn = "CHAR_LENGTH";
    fetcher.PrecisionColumn = "DATA_PRECISION";
    fetcher.ScaleColumn = "DATA_SCALE";
    fetcher.NullableColumn = "NULLABLE";
    // The dictionary marks a column that accepts nulls with Y and others with N.
    fetcher.NullableTrueValue = QStringList{"Y"};
    fetcher.PrimaryKeyColumn = "PK";
    fetcher.DescriptionColumn = "COMMENTS";
    fetcher.FetchFields(object.GetFields());
}
