#pragma once

#include "querybuilder/ast/nodes/Tokens.h"

// A word that the server reserves, written without quotes: t.rowid is not t."ROWID", nor user the column "user".
class TastTokenBareName : public TastTokenIdentifier {
    AST_NODE(TastTokenBareName, TastTokenIdentifier);

    void DoBuildSQL(TSQLWriter out) const override { out.Text(Text); }
};
