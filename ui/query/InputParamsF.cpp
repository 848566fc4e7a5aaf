/*
 * Asks the user for parameter values in a modal dialog around one TInputParamsFrame. A data set's
 * parameters are read into a local list, merged with the stored ones and shown; only an OK carries
 * that list on to the data set and to the store.
 */
#include "ui/query/InputParamsF.h"

#include "framework/QueryParameters.h"
#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Layout.h"
#include "ui/query/InputParamsFm.h"

namespace {

class TfmInputParams : public TfmBaseDialog {
public:
    TfmInputParams() : TfmBaseDialog("Query Parameters") { Column{InputParamsFrame}.Margins(0).AttachTo(paDialog); }

    bool Execute(TQueryParameters& parameters) {
        constexpr int kWidth = 400;
        constexpr int kMargins = 8;
        InputParamsFrame->SetParameters(parameters);
        // The height follows the rows up to 400, after which they scroll: rows of 900 with buttons
        // of 40 give 400 + 40 + 8 = 448.
        resize(kWidth,
               std::min(InputParamsFrame->GetContentHeight(), kWidth) + paButtons->sizeHint().height() + kMargins);
        if (!ShowModal())
            return false;
        InputParamsFrame->ApplyValues();
        return true;
    }

private:
    CONTROL(TInputParamsFrame, InputParamsFrame);
};

}  // namespace

bool ShowInputParamsDialog(TQueryParameters& parameters) {
    return TfmInputParams().Execute(parameters);
}

bool AskDataSetParams(TDataSet& dataSet, TQueryParameters& storedParameters) {
    TQueryParameters parameters = ReadDataSetParams(dataSet);
    if (parameters.empty())
        return true;
    MergeQueryParams(storedParameters, parameters);
    if (!ShowInputParamsDialog(parameters))
        return false;
    WriteDataSetParams(parameters, dataSet);
    storedParameters = parameters;
    return true;
}
