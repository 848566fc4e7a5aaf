#include "framework/CoreDataExport.h"

#include <QScopeGuard>

#include "framework/CoreDataWriter.h"
#include "framework/RowPipeline.h"

void TCoreDataExport::Execute(TDataSet& dataSet) {
    aborted_ = false;
    auto rollback = qScopeGuard([this] { writer_.Rollback(); });
    // Its thread has stopped reading when Execute returns, so that the caller may close the data set.
    TRowPipeline rows(dataSet);
    writer_.Open(dataSet.Columns());
    int64_t count = 0;
    while (const std::optional<TRow> row = rows.Next()) {
        writer_.WriteRecord(*row);
        if (OnProgress)
            OnProgress(++count, aborted_);
        if (aborted_)
            return;
        if (OnRowsWritten && !rows.HasRowsAtHand())
            OnRowsWritten(count);
    }
    if (OnRowsEnd)
        OnRowsEnd(aborted_);
    if (aborted_)
        return;
    writer_.Close();
    rollback.dismiss();
}
