#pragma once

#include "platform/db/embedded/EmbeddedConnection.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "tests/support/TestSupport.h"

// Stands in for a server whose catalog a dialect queries: it notes each query and answers all with the same rows.
class TCatalogStub : public TvqBaseMetadataProvider {
public:
    // As in: "NAME, SIZE" and "('A', 1), ('B', null)".
    TCatalogStub(const QString& columns, const QString& rows)
        : answer_("with catalog(" + columns + ") as (values " + rows + ") select * from catalog") {
        WriteFile(folder_ / "empty.sqlite", {});
    }

    QStringList Queries;

protected:
    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override {
        Queries.append(sql);
        return TEmbeddedConnection(folder_ / "empty.sqlite").CreateDataSet(answer_);
    }

private:
    TTempFolder folder_;
    QString answer_;
};
