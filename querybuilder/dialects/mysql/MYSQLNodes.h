/*
 * Holds what MySQL adds to the common syntax tree: the INTO clauses as nodes of their own, and
 * extenders that hang further data on a SELECT, a GROUP BY list or a string. The nodes own their
 * children through unique pointers, and a null pointer stands for a part that is absent from the
 * SQL.
 */
#pragma once

#include <QFlags>

#include "querybuilder/ast/nodes/RowLimits.h"

// The INTO clause that writes the result into a file on the server.
class TMYSQLSelectIntoFile : public TastNode {
    AST_NODE(TMYSQLSelectIntoFile, TastNode, FileName);

    std::unique_ptr<TastTokenString> FileName;
};

class TMYSQLSelectIntoOutfile : public TMYSQLSelectIntoFile {
    AST_NODE(TMYSQLSelectIntoOutfile, TMYSQLSelectIntoFile, FieldsTerminatedBy, FieldsOptionallyEnclosed,
             FieldsEnclosedBy, FieldsEscapedBy, LinesStartingBy, LinesTerminatedBy);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenString> FieldsTerminatedBy;
    // Matters only together with FieldsEnclosedBy, whose keywords it turns into Optionally
    // Enclosed By.
    bool FieldsOptionallyEnclosed = false;
    std::unique_ptr<TastTokenString> FieldsEnclosedBy;
    std::unique_ptr<TastTokenString> FieldsEscapedBy;
    std::unique_ptr<TastTokenString> LinesStartingBy;
    std::unique_ptr<TastTokenString> LinesTerminatedBy;
};

class TMYSQLSelectIntoDumpFile : public TMYSQLSelectIntoFile {
    AST_NODE(TMYSQLSelectIntoDumpFile, TMYSQLSelectIntoFile);

    void DoBuildSQL(TSQLWriter out) const override;
};

// Each option is a single bit, so that a QFlags value can hold several. The bit's position is the
// index into kMYSQLSelectOptionWords, so a new option needs the next bit and a word at the same
// place in the array.
enum class TMYSQLSelectOption {
    msoHighPriority = 1 << 0,
    msoStraightJoin = 1 << 1,
    msoSmallResult = 1 << 2,
    msoBigResult = 1 << 3,
    msoBufferResult = 1 << 4,
    msoCache = 1 << 5,
    msoNoCache = 1 << 6,
    msoCalcFoundRows = 1 << 7
};

// The keywords of the options, bit by bit; they are written in this order.
inline constexpr const char* kMYSQLSelectOptionWords[] = {"High_Priority",  "Straight_Join",      "SQL_Small_Result",
                                                          "SQL_Big_Result", "SQL_Buffer_Result",  "SQL_Cache",
                                                          "SQL_No_Cache",   "SQL_Calc_Found_Rows"};

// The two locks exclude each other, hence an enum and not flags; mlmNone writes nothing.
enum class TMYSQLLockMode { mlmNone, mlmForUpdate, mlmLockInShareMode };

// For one SELECT, to which ORDER BY and LIMIT belong also at the end of a union.
class TMYSQLSubQuerySelectExpressionExtender : public TastExtender {
    AST_NODE(TMYSQLSubQuerySelectExpressionExtender, TastExtender, SelectOptions, IntoClause, Limit, Procedure,
             LockMode);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    QFlags<TMYSQLSelectOption> SelectOptions;
    std::unique_ptr<TMYSQLSelectIntoFile> IntoClause;
    // A plain TSQLLimit carries a row count; forms with an offset are derived from it and found by
    // a cast.
    std::unique_ptr<TSQLLimit> Limit;
    TSQLExpressionPtr Procedure;
    TMYSQLLockMode LockMode = TMYSQLLockMode::mlmNone;

private:
    void BuildOptions(TSQLWriter out) const;
    void BuildProcedurePart(TSQLWriter out) const;
    void BuildLockPart(TSQLWriter out) const;
};

class TMYSQLGroupByListExtender : public TastExtender {
    AST_NODE(TMYSQLGroupByListExtender, TastExtender, WithRollup);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    bool WithRollup = false;
};

// For a string: _utf8'abc' Collate utf8_bin.
class TMYSQLastTokenStringExtender : public TastExtender {
    AST_NODE(TMYSQLastTokenStringExtender, TastExtender, Charset, Collation);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    // The introducer directly before the string, such as _utf8 or N.
    std::unique_ptr<TastTokenIdentifier> Charset;
    std::unique_ptr<TastTokenIdentifier> Collation;
};
