#pragma once

#include <vector>

#include <QScrollArea>

#include "framework/widgets/BaseFm.h"
#include "platform/widgets/Control.h"

class QCheckBox;
struct TQueryParameters;

// A row for each parameter of a query: its name, a "Null" box (cbNull0, ...) and an editor for its type (edValue0,
// ...). Dates and times are ISO texts.
class TInputParamsFrame : public TBaseFrame {
public:
    explicit TInputParamsFrame(QWidget* parent = nullptr);

    // The parameters are borrowed until ClearControls or the next call.
    void SetParameters(TQueryParameters& parameters);
    void ApplyValues();
    void ClearControls();
    int GetContentHeight() const;

private:
    struct TParameterRow {
        QCheckBox* NullBox;
        QWidget* Editor;
        QString RememberedText;
    };

    void NullCheckChanged(TParameterRow& row);

    TQueryParameters* parameters_ = nullptr;
    std::vector<TParameterRow> rows_;
    CONTROL(QScrollArea, ScrollBox);
};
