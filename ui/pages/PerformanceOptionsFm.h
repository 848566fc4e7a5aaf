#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QStringList>

#include "framework/ExportTypes.h"
#include "framework/widgets/BaseFm.h"

class TCoreDatabase;
struct TPerformanceOptions;

// The settings for transactions, threads and the time-out of an export.
class TPerformanceOptionsFrame : public TBaseFrame {
public:
    explicit TPerformanceOptionsFrame(QWidget* parent = nullptr);

    void SetExportType(TExportType type);
    // Offers what the database supports, and of that what the loaded project, if there is one, asks for.
    void SetDatabase(const TCoreDatabase& database, const TPerformanceOptions* loaded);

    void LoadOptions(const TPerformanceOptions& options);
    // After LoadOptions: a warning for each value of the options that the page cannot show and has put in the range of
    // its editor, where the run would differ.
    QStringList ValuesNotShown(const TPerformanceOptions& options) const;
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
