#include "querybuilder/dialects/widgets/DialectForms.h"

#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/firebird/FirebirdSynProvider.h"
#include "querybuilder/dialects/firebird/widgets/QueryPropsFb.h"
#include "querybuilder/dialects/oracle/OracleSynProvider.h"
#include "querybuilder/dialects/oracle/widgets/QueryPropsOracle.h"

// A dialect that derives from another comes after it.
void RegisterDialectForms() {
    TvqPropertiesForms& forms = GetPropertiesForms();
    forms.Register<TvqQueryPropsIbForm, TvqUnionSubQuery, TvqIBSyntaxProvider>();
    forms.Register<TvqQueryPropsFbForm, TvqUnionSubQuery, TvqFirebirdSyntaxProvider>();
    forms.Register<TvqQueryPropsOracleForm, TvqUnionSubQuery, TvqOracleSyntaxProvider>();
}
