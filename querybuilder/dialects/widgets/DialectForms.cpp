/*
 * Fills the registry that GetPropertiesForms gives with one entry per dialect dialog. An entry
 * joins three types: the form, the model class it edits and the syntax provider it is for. The
 * model class is TvqUnionSubQuery throughout, so the provider alone tells the entries apart, and
 * their order matters where one provider derives from another. TvqSQL92SyntaxProvider gets no
 * entry here.
 */
#include "querybuilder/dialects/widgets/DialectForms.h"

#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/access/AccessSynProvider.h"
#include "querybuilder/dialects/access/widgets/QueryPropsAc.h"
#include "querybuilder/dialects/db2/DB2SynProvider.h"
#include "querybuilder/dialects/db2/widgets/QueryPropsDb2.h"
#include "querybuilder/dialects/firebird/FirebirdSynProvider.h"
#include "querybuilder/dialects/firebird/widgets/QueryPropsFb.h"
#include "querybuilder/dialects/mssql/MSSQLSynProvider.h"
#include "querybuilder/dialects/mssql/widgets/QueryPropsMS.h"
#include "querybuilder/dialects/mysql/MYSQLSynProvider.h"
#include "querybuilder/dialects/mysql/widgets/QueryPropsMY.h"
#include "querybuilder/dialects/oracle/OracleSynProvider.h"
#include "querybuilder/dialects/oracle/widgets/QueryPropsOracle.h"
#include "querybuilder/dialects/postgresql/PGSQLSynProvider.h"
#include "querybuilder/dialects/postgresql/widgets/QueryPropsPg.h"

// A dialect that derives from another comes after it.
void RegisterDialectForms() {
    TvqPropertiesForms& forms = GetPropertiesForms();
    // No include is named after the two IB types; they come in through the headers above, so
    // dropping a dialect's include can break this line too.
    forms.Register<TvqQueryPropsIbForm, TvqUnionSubQuery, TvqIBSyntaxProvider>();
    forms.Register<TvqQueryPropsFbForm, TvqUnionSubQuery, TvqFirebirdSyntaxProvider>();
    forms.Register<TvqQueryPropsOracleForm, TvqUnionSubQuery, TvqOracleSyntaxProvider>();
    forms.Register<TvqQueryPropsMYForm, TvqUnionSubQuery, TvqMYSQLSyntaxProvider>();
    forms.Register<TvqQueryPropsPgForm, TvqUnionSubQuery, TvqPGSQLSyntaxProvider>();
    forms.Register<TvqQueryPropsDb2Form, TvqUnionSubQuery, TvqDB2SyntaxProvider>();
    forms.Register<TvqQueryPropsMSForm, TvqUnionSubQuery, TvqMSSQLSyntaxProvider>();
    forms.Register<TvqQueryPropsAccessForm, TvqUnionSubQuery, TvqMSAccessSyntaxProvider>();
}
