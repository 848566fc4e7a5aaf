/*
 * Gives tests a small catalog and a check that a bound statement prints a stable text. The
 * constructor fills Catalog and hands it to Context; Bind parses in that context and runs the
 * fix-up, and ExpectBound compares the printed text. AddTable lets a test add further objects to
 * the same catalog.
 */
#pragma once

#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

// The Oracle dialect over a small catalog that needs no server. HR is the default schema.
class TTreeBench : public testing::Test, public TDialectBench {
public:
    TTreeBench() : TDialectBench("oracle") {
        Catalog.WorkOffline = true;
        Catalog.DefaultSchemas().AddText("HR");
        Context.SetMetadataContainer(&Catalog);
        AddTable("HR", "A", {"ID", "X"});
        AddTable("HR", "B", {"ID", "Y"});
        AddTable("HR", "EMP", {"ID", "NAME", "BOSS"});
    }

    TvqMetadataObject& AddTable(const QString& schema, const QString& name, const QStringList& fields,
                                TvqMetadataKind kind = TvqMetadataKind::Table) {
        auto table = CreateMetadataObject(kind, Catalog);
        table->SetSchema(Context.ParseIdentifier(schema).get());
        table->SetName(Context.ParseIdentifier(name).get());
        for (const QString& field : fields)
            table->GetFields().AddFieldByText(field);
        // The catalog takes over the object; the reference is for adjusting it further.
        return Catalog.AddObject(std::move(table));
    }

    std::unique_ptr<TSQLSelectStatement> Bind(const QString& sql) {
        auto statement = Context.ParseSelectStatement(sql);
        statement->PrepareAndFixup();
        return statement;
    }

    // Each statement must give its text after one fix-up, after another, and from a clone that outlives it.
    void ExpectBound(std::initializer_list<TEchoCase> cases) {
        for (const TEchoCase& each : cases) {
            SCOPED_TRACE(each.Text);
            auto statement = Bind(each.Text);
            EXPECT_EQ(statement->GetSQL(), each.Expected);
            statement->PrepareAndFixup();
            EXPECT_EQ(statement->GetSQL(), each.Expected);
            // The clone is made first and the assignment then drops the original, so the last
            // check reads a tree whose source is gone.
            statement = CloneNode(statement);
            EXPECT_EQ(statement->GetSQL(), each.Expected);
        }
    }

    // Constructed after the TDialectBench base, whose Context it needs, and destroyed before it.
    TvqMetadataContainer Catalog{nullptr, Context};
};
