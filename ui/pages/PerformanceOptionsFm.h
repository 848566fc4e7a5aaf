#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QStringList>

#include "framework/ExportTypes.h"
#include "framework/widgets/BaseFm.h"

class TCoreDatabase;
class TProjectInfo;
struct TPerformanceOptions;

// The settings for transactions, threads and the time-out of an export.
class TPerformanceOptionsFrame : public TBaseFrame {
public:
    explicit TPerformanceOptionsFrame(QWidget* parent = nullptr);

    void SetExportType(TExportType type);
    // Offers what the database supports, and of that what the loaded project, if there is one, asks for.
    void SetDatabase(const TCoreDatabase& database, const TPerformanceOptions* loaded);

    void LoadOptions(const TPerformanceOptions& options);
    // After LoadOptions of the project's options: a warning for each element of the file whose text the page does not
    // hold as it stands, with the range of its editor, whether or not its check box is on. Each element warned of is
    // added to the list, so that the load's own warning of it, with the range of the run, is not given as well.
    QStringList ValuesNotShown(const TProjectInfo& project, QStringList& elements) const;
    void SaveOptions(TPerformanceOptions& options) const;

private:
    CONTROL(QCheckBox, cbUseTransactions, "Use &transactions");
    CONTROL(QComboBox, cbSourceDBIsolationlevel);
    CONTROL(QCheckBox, cbUseForwardOnlyCursors, "Use the &forward-only cursor to load source data");
    CONTROL(QCheckBox, cbUseMultipleThreads, "Use &multiple threads");
    CONTROL(QSpinBox, edMaxThreadCount);
    CONTROL(QCheckBox, cbUseExportTimeout, "Use &export timeout.");
    CONTROL(QSpinBox, edExportTimeout);
};
