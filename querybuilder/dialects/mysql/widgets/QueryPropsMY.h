/*
 * Declares a property form with three pages: select options, INTO, and limit with lock. The Load
 * methods carry the query's nodes into the controls, and the Read methods build new nodes from the
 * controls, which the caller then owns. Two tables at the end tie controls to flags and node
 * fields, so that both directions can share one mapping.
 */
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "querybuilder/dialects/mysql/MYSQLNodes.h"
#include "querybuilder/dialects/widgets/QueryPropsForm.h"

// Edits the clauses that only a MySQL SELECT has. The edits of the INTO page hold what stands between the single quotes
// of a literal, escapes included.
class TvqQueryPropsMYForm : public TvqQueryPropsForm {
public:
    explicit TvqQueryPropsMYForm(QWidget* parent);

protected:
    void LoadProperties() override;
    void ValidateProperties() override;
    void ApplyProperties() override;

private:
    struct TOptionBox {
        QCheckBox* Box;
        TMYSQLSelectOption Option;
    };
    // One of the optional strings of INTO OUTFILE.
    struct TExportString {
        QCheckBox* Box;
        QLineEdit* Edit;
        // Pointer to member: for the first entry, outfile.*Field is outfile.FieldsTerminatedBy, so
        // one loop can reach all five strings.
        std::unique_ptr<TastTokenString> TMYSQLSelectIntoOutfile::*Field;
    };

    TLayoutItem OptionsPage();
    TLayoutItem IntoPage();
    TLayoutItem LockPage();

    // Both accessors are const but return a mutable reference, so a change made through it reaches
    // the node even from a const method.
    TMYSQLSubQuerySelectExpressionExtender& SelectExtender() const;
    TMYSQLGroupByListExtender& GroupByExtender() const;

    void LoadOptions();
    void LoadInto(const TMYSQLSelectIntoFile& into);
    void LoadLimit(const TSQLLimit& limit);

    // These make what the controls say, and raise for what they cannot accept.
    QFlags<TMYSQLSelectOption> ReadOptions() const;
    std::unique_ptr<TMYSQLSelectIntoFile> ReadInto() const;
    std::unique_ptr<TMYSQLSelectIntoOutfile> ReadOutfile() const;
    std::unique_ptr<TastTokenString> ReadString(const QLineEdit& edit, const TastTokenString* former) const;
    std::unique_ptr<TSQLLimit> ReadLimit() const;

    CONTROL(QTabWidget, pcMain);

    CONTROL(QWidget, tsOptions);
    CONTROL(QCheckBox, cbHighPriority, "HIGH_PRIORITY");
    CONTROL(QCheckBox, cbStraightJoin, "STRAIGHT_JOIN");
    CONTROL(QCheckBox, cbBigResult, "SQL_BIG_RESULT");
    CONTROL(QCheckBox, cbBufferResult, "SQL_BUFFER_RESULT");
    CONTROL(QCheckBox, cbSmallResult, "SQL_SMALL_RESULT");
    CONTROL(QCheckBox, cbCalcFoundRows, "SQL_CALC_FOUND_ROWS");
    // A radio pair alone cannot say "neither", so this box adds the third state: unticked, no
    // cache option is chosen.
    CONTROL(QCheckBox, cbCacheOp, "Cache Option:");
    CONTROL(QRadioButton, rbCache, "SQL_CACHE");
    CONTROL(QRadioButton, rbNoCache, "SQL_NO_CACHE");
    CONTROL(QCheckBox, cbGroupByWithRollup, "WITH ROLLUP");

    CONTROL(QWidget, tsSelectInto);
    CONTROL(QCheckBox, cbInto, "INTO");
    CONTROL(QWidget, pFile);
    CONTROL(QLineEdit, eFileName, "filename.dat");
    CONTROL(QRadioButton, rbDumpFile, "DUMPFILE");
    CONTROL(QRadioButton, rbOutFile, "OUTFILE");
    CONTROL(QWidget, pExportOptions);
    CONTROL(QCheckBox, cbFTerminated, "TERMINATED BY");
    // Two characters, a backslash and a t, and not a tab: the edit shows the escape as SQL spells
    // it. In the same way eFEsc starts with two backslashes, which a MySQL literal by default
    // reads as one.
    CONTROL(QLineEdit, eFTerm, "\\t");
    CONTROL(QCheckBox, cbFEnclosed, "ENCLOSED BY");
    CONTROL(QLineEdit, eFEnc);
    CONTROL(QCheckBox, cbFEnclosedOpt, "OPTIONALLY");
    CONTROL(QCheckBox, cbFEscaped, "ESCAPED BY");
    CONTROL(QLineEdit, eFEsc, "\\\\");
    CONTROL(QCheckBox, cbRStarting, "STARTING BY");
    CONTROL(QLineEdit, eRStart);
    CONTROL(QCheckBox, cbRTerminated, "TERMINATED BY");
    CONTROL(QLineEdit, eRTerm, "\\n");

    CONTROL(QWidget, tsLock);
    CONTROL(QCheckBox, cbLimit, "LIMIT");
    CONTROL(QWidget, pLimit);
    CONTROL(QLineEdit, eLimit, "0");
    CONTROL(QCheckBox, cbOffset, "OFFSET");
    CONTROL(QLineEdit, eOffset, "0");
    CONTROL(QCheckBox, cbLock, "LOCK");
    CONTROL(QRadioButton, rbLockForUpdate, "FOR UPDATE");
    CONTROL(QRadioButton, rbLockInShareMode, "IN SHARE MODE");

    // Has to stay below the controls, because members are initialised in the order of their
    // declaration and the entries take the controls' pointers. The cache options are not here,
    // since they need a box and two radio buttons instead of one box each.
    const TOptionBox optionBoxes_[6] = {
        {cbHighPriority, TMYSQLSelectOption::msoHighPriority}, {cbStraightJoin, TMYSQLSelectOption::msoStraightJoin},
        {cbBigResult, TMYSQLSelectOption::msoBigResult},       {cbBufferResult, TMYSQLSelectOption::msoBufferResult},
        {cbSmallResult, TMYSQLSelectOption::msoSmallResult},   {cbCalcFoundRows, TMYSQLSelectOption::msoCalcFoundRows}};
    // OPTIONALLY has no entry, being a flag without a text of its own. This table must follow the
    // controls too.
    const TExportString exportStrings_[5] = {{cbFTerminated, eFTerm, &TMYSQLSelectIntoOutfile::FieldsTerminatedBy},
                                             {cbFEnclosed, eFEnc, &TMYSQLSelectIntoOutfile::FieldsEnclosedBy},
                                             {cbFEscaped, eFEsc, &TMYSQLSelectIntoOutfile::FieldsEscapedBy},
                                             {cbRStarting, eRStart, &TMYSQLSelectIntoOutfile::LinesStartingBy},
                                             {cbRTerminated, eRTerm, &TMYSQLSelectIntoOutfile::LinesTerminatedBy}};
};
