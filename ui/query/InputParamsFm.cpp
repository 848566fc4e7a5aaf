/*
 * Builds a scrollable grid with one row per query parameter and turns each value into the state of
 * its controls and back. SetParameters keeps a pointer to the caller's list and fills rows_ in the
 * same order, so ApplyValues can pair row and parameter by index. The text "Null" stands for a
 * null value and shows as a ticked box beside a blank, disabled editor.
 */
#include "ui/query/InputParamsFm.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "framework/QueryParameters.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

namespace {

const QString kNull = "Null";

// A date editor cannot be empty, so it shows its earliest date as a blank.
QWidget* NewDateEditor(const QString& format) {
    auto* editor = new QDateTimeEdit;
    editor->setTimeSpec(Qt::UTC);
    editor->setDisplayFormat(format);
    editor->setCalendarPopup(true);
    editor->setSpecialValueText(" ");
    editor->setDateTime(editor->minimumDateTime());
    return editor;
}

QWidget* NewPatternEditor(const QString& pattern, const QString& hint = {}) {
    auto* editor = new QLineEdit;
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
    editor->setPlaceholderText(hint);
    return editor;
}

QWidget* NewEditor(TFieldType type) {
    using enum TFieldType;
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    // Takes an empty text, "-1.5", ".5" or "1e-3"; "5." lacks the digit that must follow the
    // point.
    case ftLargeint: return NewPatternEditor(R"(([-+]?\d*\.?\d+([eE][-+]?\d+)?)?)");
    case ftDate: return NewDateEditor("yyyy-MM-dd");
    case ftDateTime: return NewDateEditor("yyyy-MM-dd HH:mm:ss");
    // Seconds are optional: "9:30" and "23:59:59" fit, "24:00" does not.
    case ftTime: return NewPatternEditor(R"((([01]?\d|2[0-3])(:[0-5]\d){1,2})?)", "HH:mm:ss");
    default: return new QLineEdit;
    }
}

QString EditorText(const QWidget* editor) {
    // The blank of a date editor is a single space, which trimming turns into an empty text.
    if (const auto* date = qobject_cast<const QDateTimeEdit*>(editor))
        return date->text().trimmed();
    return static_cast<const QLineEdit*>(editor)->text();
}

// A text that the editor cannot take leaves it as it is.
void SetEditorText(QWidget* editor, QString text) {
    if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        QDateTime moment = text.isEmpty() ? date->minimumDateTime() : QDateTime::fromString(text, Qt::ISODate);
        // Changes the zone but not the figures, so 10:00 stays 10:00 whatever the local offset is.
        moment.setTimeSpec(Qt::UTC);
        if (moment.isValid())
            date->setDateTime(moment);
        return;
    }
    auto* line = static_cast<QLineEdit*>(editor);
    if (int position = 0; !line->validator() || line->validator()->validate(text, position) == QValidator::Acceptable)
        line->setText(text);
}

}  // namespace

TInputParamsFrame::TInputParamsFrame(QWidget* parent) : TBaseFrame(parent) {
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    Column{ScrollBox}.Margins(0).AttachTo(this);
}

void TInputParamsFrame::SetParameters(TQueryParameters& parameters) {
    ClearControls();
    parameters_ = &parameters;
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    for (int i = 0; i < std::ssize(parameters); ++i) {
        const QString text = parameters.FindParam(parameters[i].Name)->Value;
        auto* name = new QLabel(parameters[i].Name);
        name->setTextFormat(Qt::PlainText);
        TParameterRow& row = rows_.emplace_back(TParameterRow{
            NewControl<QCheckBox>(sheet, Format("cbNull%d", i), kNull), NewEditor(parameters[i].DataType), text});
        row.Editor->setObjectName(Format("edValue%d", i));
        grid->addWidget(name, i, 0);
        grid->addWidget(row.NullBox, i, 1);
        grid->addWidget(row.Editor, i, 2);
        row.NullBox->setChecked(SameText(text, kNull));
        // Called by hand, because the handler is not connected yet and a box that stays unticked
        // sends no signal.
        NullCheckChanged(row);
        // Captures the index and not the row, because rows_ may move its elements as it grows.
        WhenChanged(row.NullBox, [this, i] { NullCheckChanged(rows_[i]); });
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    ScrollBox->setWidget(sheet);
}

// With no rows the loop does not reach parameters_, which is null after ClearControls.
void TInputParamsFrame::ApplyValues() {
    for (size_t i = 0; i < rows_.size(); ++i)
        (*parameters_)[i].Value = rows_[i].NullBox->isChecked() ? kNull : EditorText(rows_[i].Editor);
}

// The scroll area deletes its old widget, and the row controls with it, when it gets a new one, so
// rows_ drops its pointers first.
void TInputParamsFrame::ClearControls() {
    rows_.clear();
    parameters_ = nullptr;
    ScrollBox->setWidget(new QWidget);
}

int TInputParamsFrame::GetContentHeight() const {
    return ScrollBox->widget() ? ScrollBox->widget()->sizeHint().height() : 0;
}

// Ticking stores the text and blanks the editor, unticking puts it back: "42" turns blank and then
// into "42" again. For a parameter that starts as null the new editor is still blank, and that
// blank replaces the remembered "Null".
void TInputParamsFrame::NullCheckChanged(TParameterRow& row) {
    const bool isNull = row.NullBox->isChecked();
    if (isNull)
        row.RememberedText = EditorText(row.Editor);
    // A remembered "Null" is no value to show.
    SetEditorText(row.Editor, isNull || row.RememberedText == kNull ? QString() : row.RememberedText);
    row.Editor->setEnabled(!isNull);
}
