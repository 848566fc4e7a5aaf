/*
 * Lets the user edit a filter either as conditions in a control or as SQL text. TFilterText
 * translates between the two: DesignToText writes the conditions as SQL, and TextToDesign reads
 * SQL back into them. The check runs the current text against the database, while KeepQuestion
 * only parses it. Both the translator and the control take their fields from the same source.
 */
#include "ui/query/DataFilterBuilderF.h"

#include <QBoxLayout>
#include <QTabBar>

#include "framework/Texts.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/Waiting.h"
#include "ui/query/ClauseSyntax.h"
#include "ui/query/FilterText.h"

namespace {

// An empty filter counts all rows. Any other is put behind WHERE as it stands, so the server
// itself judges it, and a filter that it refuses surfaces as an exception, which CheckFilter
// shows.
std::optional<int64_t> CountRows(TCoreDatabase& database, const IFieldsOwner& source, const QString& filter) {
    const TWaitCursor hourglass;
    const QString all = Format("select count(*) from %s", source.GetQualifiedName(true));
    TDataSet& result = database.OpenQuery(filter.isEmpty() ? all : Format("%s where %s", all, filter));
    // The value is taken out of the row before the data set is closed. A result without a row
    // gives no count rather than 0, so that CheckFilter can tell a failed check from a filter that
    // lets nothing pass.
    const std::optional<int64_t> count = result.Eof() ? std::nullopt : std::optional(AsInteger(result.Row().front()));
    result.Close();
    return count;
}

}  // namespace

bool TfmDataFilterBuilder::EditFilter(TCoreDatabase& database, IFieldsOwner& source, QString& filter) {
    return TfmDataFilterBuilder(database, source).Execute(filter);
}

TfmDataFilterBuilder::TfmDataFilterBuilder(TCoreDatabase& database, IFieldsOwner& source)
    : TfmClauseBuilder("Data Filter Builder", 103, database, source),
      filterText_(std::make_unique<TFilterText>(database, source.GetFields())) {
    QStringList names;
    for (const TCoreField& field : source.GetFields())
        names << field.Name;
    FilterControl->SetFields(names);
    // Narrower margins leave the conditions their width beside the buttons.
    Column{FilterControl}.Margins(4).AttachTo(tsDesignView);
    tsSqlView->layout()->setContentsMargins(tsDesignView->layout()->contentsMargins());
    PutButtonsOnTheRight();
    WhenTriggered(aCheckFilter, [this] { CheckFilter(); });
    WhenTriggered(aClearFilter, [this] { ClearFilter(); });
}

TfmDataFilterBuilder::~TfmDataFilterBuilder() = default;

// This dialog has its buttons in a column on the right, behind a line, and not in a row below.
void TfmDataFilterBuilder::PutButtonsOnTheRight() {
    // Relies on the window's own layout being a box layout whose second item is the dividing line.
    // A change to that order in the base dialog has to be followed here.
    auto* const window = static_cast<QBoxLayout*>(layout());
    window->setDirection(QBoxLayout::LeftToRight);
    QWidget* const line = window->itemAt(1)->widget();
    // The line was laid out to run across the window. Its height limits are lifted so that it can
    // stretch from top to bottom, and its width is fixed instead.
    line->setMinimumHeight(0);
    line->setMaximumHeight(QWIDGETSIZE_MAX);
    line->setFixedWidth(1);
    QMargins margins = paDialog->layout()->contentsMargins();
    margins.setRight(margins.right() / 2);
    paDialog->layout()->setContentsMargins(margins);
    // A widget takes a new layout only once its old one is gone. Deleting the layout leaves the
    // buttons alive, since they belong to the widget.
    delete paButtons->layout();
    Column{buCheck, buClear, Space{16}, bOk, bCancel, bHelp, Stretch}.Margins(10, 10, 10, 10).In(paButtons);
}

QString TfmDataFilterBuilder::DesignToText() const {
    return filterText_->Write(FilterControl->Criteria());
}

void TfmDataFilterBuilder::TextToDesign(const QString& text) {
    FilterControl->SetCriteria(filterText_->Read(text));
}

bool TfmDataFilterBuilder::focusNextPrevChild(bool next) {
    // The order is put together at each key press, because the condition controls change as
    // conditions are added and removed.
    const QList<QWidget*> order = QList<QWidget*>{pcPages->tabBar()} + FilterControl->TabOrder() +
                                  QList<QWidget*>{SQLEditFrame->Editor(), buCheck, buClear, bOk, bCancel, bHelp};
    return FocusNextInOrder(order, focusWidget(), next) || TfmClauseBuilder::focusNextPrevChild(next);
}

void TfmDataFilterBuilder::ClearFilter() {
    // Both forms of the filter are emptied, so that neither page keeps conditions which the other
    // has lost.
    FilterControl->SetCriteria({});
    SQLEditFrame->SetText({});
}

// Says how many of all the rows pass, since a count alone reads as well as the rows that the filter leaves out.
void TfmDataFilterBuilder::CheckFilter() {
    std::optional<int64_t> passing;
    std::optional<int64_t> all;
    try {
        passing = CountRows(database_, source_, Text());
        // The second query runs only when the first gave a count, and both are needed for the
        // message, such as 12 of 340 records.
        all = passing ? CountRows(database_, source_, {}) : std::nullopt;
    } catch (const Exception& error) {
        return ShowError(error.Message());
    }
    if (!passing || !all)
        return ShowError(GetLocalizedText("sFilterError", "Unable to check the filter!"));
    ShowInformation(GetLocalizedTextFmt("sFilterSuccessfullyApplied",
                                        "The filter has been successfully applied: %d of %d records pass the filter.",
                                        *passing, *all));
}

std::optional<QString> TfmDataFilterBuilder::KeepQuestion(const QString& text) const {
    // No error means no question.
    const std::optional<QString> error = FilterSyntaxError(database_.Kind, text);
    return error ? std::optional(KeepFilterQuestion(*error)) : std::nullopt;
}
