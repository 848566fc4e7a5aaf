#pragma once

#include <vector>

#include <QStringList>

#include "querybuilder/ast/metadata/MetadataProvider.h"

// A server that answers with recorded rows, and refuses every query for which it has none.
class TRecordedCatalog : public TvqBaseMetadataProvider {
public:
    // For the queries that contain the fragment, in any letter case and with any white space; a later answer wins.
    // Columns and values are separated by "|", and NULL is spelled out.
    void Answer(const QString& fragment, const QString& columns, const QStringList& rows = {});
    // Lets the context find these objects accessible.
    void Grant(const QStringList& objects);

    bool CanExecSQL() const override { return RunsSQL; }

    bool RunsSQL = true;
    // All that was asked, with single blanks.
    QStringList Queries;

protected:
    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override;

private:
    struct TAnswer {
        QString Fragment;
        QString Columns;
        QStringList Rows;
    };

    std::vector<TAnswer> answers_;
};

// Each object like "view hr.emp", or "system table sys.dual".
QStringList ObjectsOf(const TvqMetadataContainer& container);
// Each relation like "hr.dept(id) < hr.emp(dept_id)", the key's side first.
QStringList RelationsOf(const TvqMetadataContainer& container);
