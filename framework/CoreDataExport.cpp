#include "framework/CoreDataExport.h"

#include <QScopeGuard>

#include "framework/CoreDataWriter.h"

void TCoreDataExport::Execute(TDataSet& dataSet) {
    aborted_ = false;
    auto rollback = qScopeGuard([this] { writer_.Rollback(); });
    writer_.Open(dataSet.Columns());
    for (int64_t count = 1; !dataSet.Eof(); ++count) {
        writer_.WriteRecord(dataSet.Row());
        if (OnProgress)
            OnProgress(count, aborted_);
        if (aborted_)
            return;
        dataSet.Next();
    }
    writer_.Close();
    rollback.dismiss();
}
