/*
 * Lets the user edit the MySQL properties of a SELECT: its options, the INTO clause, LIMIT, the
 * lock and WITH ROLLUP. The constructor lays out the pages and ties controls to the check boxes
 * that enable them; LoadProperties then fills them from the extenders, and ApplyProperties builds
 * new nodes from them. The Read methods serve validation and applying alike, and they look at the
 * clauses still in the query to keep the form of whatever was not edited.
 */
#include "querybuilder/dialects/mysql/widgets/QueryPropsMY.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/mysql/MYSQLSynProvider.h"

namespace {

using enum TMYSQLSelectOption;
using enum TMYSQLLockMode;

// The contents of a literal as they are written between single quotes, whichever quotes it has.
QString StripStringQuotes(const QString& literal) {
    // Between single quotes the contents are already in the wanted form, with doubled quotes and
    // escapes left as they are.
    const QString inside = literal.mid(1, literal.size() - 2);
    if (!literal.startsWith(u'"'))
        return inside;
    QString contents;
    for (qsizetype index = 0; index < inside.size(); ++index) {
        contents += inside[index];
        // A backslash is copied with the character after it, so an escaped quote is not taken for
        // a doubled one. A doubled double quote shrinks to one, and a single quote is doubled:
        // "it's ""ok""" becomes it''s "ok".
        if (inside[index] == u'\\')
            contents += inside.mid(++index, 1);
        else if (inside[index] == u'"')
            ++index;
        else if (inside[index] == u'\'')
            contents += u'\'';
    }
    return contents;
}

// Checks that the text can stand between single quotes without ending the literal early: it's
// fails at its lone quote, while it''s passes.
bool StaysInsideQuotes(QStringView contents) {
    qsizetype index = 0;
    for (; index < contents.size(); ++index) {
        if (contents[index] == u'\\' || contents.sliced(index).startsWith(u"''"))
            ++index;
        else if (contents[index] == u'\'')
            return false;
    }
    return index == contents.size();
}

TLayoutItem Heading(const QString& text) {
    return Span(Row{text, Grow(Rule())}.Spacing(6), 3);
}

}  // namespace

TvqQueryPropsMYForm::TvqQueryPropsMYForm(QWidget* parent) : TvqQueryPropsForm(parent) {
    SetUp("TvqQueryPropsMYForm", "Query Properties",
          Tabs{pcMain, Tab{tsOptions, "General", OptionsPage()}, Tab{tsSelectInto, "INTO Clause", IntoPage()},
               Tab{tsLock, "LIMIT && LOCK", LockPage()}});
    // Each of these is the default of its group. Loading checks the other button only where the
    // query calls for it.
    for (QRadioButton* button : {rbCache, rbOutFile, rbLockForUpdate})
        button->setChecked(true);

    EnableWhileChecked(cbCacheOp, {rbCache, rbNoCache});
    EnableWhileChecked(cbInto, {pFile});
    EnableWhileChecked(rbOutFile, {pExportOptions});
    for (const TExportString& each : exportStrings_)
        EnableWhileChecked(each.Box, {each.Edit});
    EnableWhileChecked(cbFEnclosed, {cbFEnclosedOpt});
    EnableWhileChecked(cbLimit, {pLimit});
    EnableWhileChecked(cbOffset, {eOffset});
    EnableWhileChecked(cbLock, {rbLockForUpdate, rbLockInShareMode});
    setFixedSize(sizeHint().expandedTo({485, 0}));
}

TLayoutItem TvqQueryPropsMYForm::OptionsPage() {
    return Column{Group{"Options", Row{Column{cbHighPriority, cbStraightJoin, cbBigResult, cbBufferResult,
                                              cbSmallResult, cbCalcFoundRows},
                                       Column{cbCacheOp, Indent(Column{rbCache, rbNoCache}), Stretch}}},
                  Group{"GROUP BY", cbGroupByWithRollup}, Stretch};
}

TLayoutItem TvqQueryPropsMYForm::IntoPage() {
    const Grid exportOptions{{Heading("FIELDS")},
                             {cbFTerminated, Grow(eFTerm)},
                             {cbFEnclosed, eFEnc, cbFEnclosedOpt},
                             {cbFEscaped, eFEsc},
                             {Heading("LINES")},
                             {cbRStarting, eRStart},
                             {cbRTerminated, eRTerm}};
    const Column file{eFileName, Row{rbDumpFile, rbOutFile, Stretch}, exportOptions.In(pExportOptions)};
    return Column{cbInto, Indent(file.In(pFile)), Stretch};
}

TLayoutItem TvqQueryPropsMYForm::LockPage() {
    return Column{Group{"", cbLimit, Indent(Row{eLimit, cbOffset, eOffset}.In(pLimit))},
                  Group{"", cbLock, Indent(Column{rbLockForUpdate, rbLockInShareMode})}, Stretch};
}

TMYSQLSubQuerySelectExpressionExtender& TvqQueryPropsMYForm::SelectExtender() const {
    return ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(Select());
}

TMYSQLGroupByListExtender& TvqQueryPropsMYForm::GroupByExtender() const {
    return ExtenderOf<TMYSQLGroupByListExtender>(UnionSubQuery().SelectList().GroupByTemplate());
}

void TvqQueryPropsMYForm::LoadProperties() {
    // The cast is to a reference, so a provider of another dialect raises std::bad_cast here.
    const auto& provider = dynamic_cast<const TvqMYSQLSyntaxProvider&>(Context().RequireSyntaxProvider());
    const auto& select = SelectExtender();
    LoadOptions();
    cbCalcFoundRows->setEnabled(provider.ServerVersionNumber() > 40000);
    cbGroupByWithRollup->setChecked(GroupByExtender().WithRollup);

    if (provider.DenyIntoClause)
        pcMain->removeTab(pcMain->indexOf(tsSelectInto));
    else if (select.IntoClause)
        LoadInto(*select.IntoClause);

    if (select.Limit)
        LoadLimit(*select.Limit);
    cbLock->setChecked(select.LockMode != mlmNone);
    rbLockInShareMode->setChecked(select.LockMode == mlmLockInShareMode);
}

void TvqQueryPropsMYForm::LoadOptions() {
    const auto options = SelectExtender().SelectOptions;
    for (const auto& [box, option] : optionBoxes_)
        box->setChecked(options.testFlag(option));
    cbCacheOp->setChecked(options.testFlag(msoCache) || options.testFlag(msoNoCache));
    // If a query has both cache words, rbCache stays checked, and applying then keeps only
    // SQL_Cache.
    rbNoCache->setChecked(options.testFlag(msoNoCache) && !options.testFlag(msoCache));
}

void TvqQueryPropsMYForm::LoadInto(const TMYSQLSelectIntoFile& into) {
    cbInto->setChecked(true);
    eFileName->setText(StripStringQuotes(into.FileName->Text));
    const auto* outfile = NodeAs<TMYSQLSelectIntoOutfile>(&into);
    // A dump file has a name but no export options, so the controls for these are left untouched.
    if (!outfile)
        return rbDumpFile->setChecked(true);
    for (const auto& [box, edit, field] : exportStrings_) {
        const auto& literal = outfile->*field;
        box->setChecked(literal != nullptr);
        // When the query lacks this part, eFEsc keeps the text it already holds and the other
        // edits are cleared. The box is unchecked in either case, so the text is not written.
        if (literal)
            edit->setText(StripStringQuotes(literal->Text));
        else if (edit != eFEsc)
            edit->clear();
    }
    cbFEnclosedOpt->setChecked(outfile->FieldsOptionallyEnclosed);
}

void TvqQueryPropsMYForm::LoadLimit(const TSQLLimit& limit) {
    cbLimit->setChecked(true);
    eLimit->setText(limit.RowCount);
    if (const auto* withOffset = NodeAs<TSQLOffsetLimit>(&limit)) {
        cbOffset->setChecked(true);
        eOffset->setText(withOffset->RowOffset);
    }
}

// Runs the readers only for the exceptions they raise on bad input and drops their results, so the
// query is not changed.
void TvqQueryPropsMYForm::ValidateProperties() {
    ReadInto();
    ReadLimit();
}

void TvqQueryPropsMYForm::ApplyProperties() {
    auto& select = SelectExtender();
    select.SelectOptions = ReadOptions();
    // ReadInto still needs the old clause to compare with, which works because the assignment
    // replaces it only after the call has returned. The same holds for ReadLimit below.
    select.IntoClause = ReadInto();
    select.Limit = ReadLimit();
    select.LockMode = !cbLock->isChecked() ? mlmNone : rbLockForUpdate->isChecked() ? mlmForUpdate : mlmLockInShareMode;
    GroupByExtender().WithRollup = cbGroupByWithRollup->isChecked();
}

QFlags<TMYSQLSelectOption> TvqQueryPropsMYForm::ReadOptions() const {
    QFlags<TMYSQLSelectOption> options;
    for (const auto& [box, option] : optionBoxes_)
        options.setFlag(option, box->isChecked());
    // The radio buttons choose which flag is meant, and cbCacheOp decides whether it is set, so at
    // most one of the two cache words is added here.
    return options.setFlag(rbCache->isChecked() ? msoCache : msoNoCache, cbCacheOp->isChecked());
}

std::unique_ptr<TMYSQLSelectIntoFile> TvqQueryPropsMYForm::ReadInto() const {
    if (!cbInto->isChecked())
        return nullptr;
    std::unique_ptr<TMYSQLSelectIntoFile> into;
    if (rbOutFile->isChecked())
        into = ReadOutfile();
    else
        into = std::make_unique<TMYSQLSelectIntoDumpFile>(Context());
    const auto& former = SelectExtender().IntoClause;
    // The file name belongs to the common base class, so an unedited one survives a change between
    // OUTFILE and DUMPFILE.
    into->FileName = ReadString(*eFileName, former ? former->FileName.get() : nullptr);
    return into;
}

std::unique_ptr<TMYSQLSelectIntoOutfile> TvqQueryPropsMYForm::ReadOutfile() const {
    // Null when there was no INTO clause or it was a dump file; the strings are then all written
    // anew.
    const auto* former = NodeAs<TMYSQLSelectIntoOutfile>(SelectExtender().IntoClause);
    auto outfile = std::make_unique<TMYSQLSelectIntoOutfile>(Context());
    for (const auto& [box, edit, field] : exportStrings_) {
        if (box->isChecked())
            (*outfile).*field = ReadString(*edit, former ? (former->*field).get() : nullptr);
    }
    outfile->FieldsOptionallyEnclosed = cbFEnclosedOpt->isChecked();
    return outfile;
}

// A literal that was not edited keeps what the edit does not show: its kind of quotes, and the x of x'09'.
std::unique_ptr<TastTokenString> TvqQueryPropsMYForm::ReadString(const QLineEdit& edit,
                                                                 const TastTokenString* former) const {
    // Compares what the edit would show for the old literal, so "abc" in double quotes stays so as
    // long as the edit still reads abc.
    if (former && StripStringQuotes(former->Text) == edit.text())
        return CloneNode(*former);
    if (!StaysInsideQuotes(edit.text()))
        throw Exception(
            Format("%s is not a valid string value. Write a single quote as '' and a backslash as \\\\.", edit.text()));
    // The text already has its quotes doubled and its backslashes escaped, as checked above, so
    // adding the outer quotes is enough.
    return std::make_unique<TastTokenString>(Context(), '\'' + edit.text() + '\'');
}

// LIMIT m, n keeps its form.
std::unique_ptr<TSQLLimit> TvqQueryPropsMYForm::ReadLimit() const {
    if (!cbLimit->isChecked())
        return nullptr;
    auto limit = std::make_unique<TSQLLimit>(Context());
    const QString count = ReadCount(*eLimit);
    if (cbOffset->isChecked()) {
        const auto* former = NodeAs<TSQLOffsetLimit>(SelectExtender().Limit);
        // The clone keeps the derived type and with it the notation: LIMIT 5, 10 with a new offset
        // of 20 becomes LIMIT 20, 10. Without a former offset the form LIMIT 10 OFFSET 20 is used.
        auto withOffset = former ? CloneNode(*former) : std::make_unique<TSQLLimitOffset>(Context());
        withOffset->RowOffset = ReadCount(*eOffset);
        limit = std::move(withOffset);
    }
    // Set last, because limit may by now be the node with the offset, which needs the count from
    // the edit as well.
    limit->RowCount = count;
    return limit;
}
