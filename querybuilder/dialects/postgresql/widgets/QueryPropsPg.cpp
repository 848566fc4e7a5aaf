/*
 * Moves the properties of a query between the syntax tree and the controls of a dialog.
 * LoadProperties fills the controls from two extenders, one of the edited SELECT and one of the
 * whole statement; ApplyProperties writes them back, with a null pointer for a clause whose box is
 * not checked. ValidateProperties has to succeed first, because ApplyProperties parses the same
 * texts again without handling a bad table name.
 */
#include "querybuilder/dialects/postgresql/widgets/QueryPropsPg.h"

#include "platform/system/Exception.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/postgresql/PGSQLNodes.h"

TvqQueryPropsPgForm::TvqQueryPropsPgForm(QWidget* parent) : TvqQueryPropsForm(parent) {
    SetUp("TvqQueryPropsPgForm", "Query Properties",
          Column{
              Group{gbSelectType, ModeButton(rbNone), ModeButton<TSQLSubQuerySelectModeDistinct>(rbDistinct),
                    ModeButton<TSQLSubQuerySelectModeAll>(rbAll)},
              Group{"", Grid{{cbLimit, Grow(eLimit)}, {cbOffset, eOffset}}},
              Group{gbIntoClause, checkIntoClause, Indent(Column{checkTemporary, Row{lblTable, Grow(editTableName)}})}},
          {"pSelectType.gbSelectType.rbNone.Caption"});
    EnableWhileChecked(cbLimit, {eLimit});
    EnableWhileChecked(cbOffset, {eOffset});
    EnableWhileChecked(checkIntoClause, {checkTemporary, lblTable, editTableName});
}

TPgSQLSubQuerySelectExpressionExtender& TvqQueryPropsPgForm::SelectExtender() const {
    return ExtenderOf<TPgSQLSubQuerySelectExpressionExtender>(Select());
}

TPgSQLSubSelectStatementExtender& TvqQueryPropsPgForm::StatementExtender() const {
    // Goes up from the edited SELECT to the statement of its subquery, so the parts of one union
    // share a single LIMIT and OFFSET.
    return ExtenderOf<TPgSQLSubSelectStatementExtender>(UnionSubQuery().SubQuery().GetSubSelectStatement());
}

void TvqQueryPropsPgForm::LoadProperties() {
    TvqQueryPropsForm::LoadProperties();
    // A box is checked here but not cleared, so loading counts on controls that are still in their
    // first state.
    if (const auto& limit = StatementExtender().Limit) {
        cbLimit->setChecked(true);
        eLimit->setText(limit->RowCount);
    }
    if (const auto& offset = StatementExtender().Offset) {
        cbOffset->setChecked(true);
        eOffset->setText(offset->RowOffset);
    }
    if (Context().RequireSyntaxProvider().DenyIntoClause) {
        gbIntoClause->hide();
    } else if (const auto& into = SelectExtender().IntoClause) {
        checkIntoClause->setChecked(true);
        checkTemporary->setChecked(into->Temporary);
        // An INTO clause may have no name yet; the field is then empty.
        editTableName->setText(into->TableName ? into->TableName->GetSQL() : QString());
    }
    // This comes last, because the size hint depends on whether the INTO group is hidden. The
    // width is at least 362: a hint of 300 by 200 gives 362 by 200.
    setFixedSize(sizeHint().expandedTo({362, 0}));
}

void TvqQueryPropsPgForm::ValidateProperties() {
    // The number itself is dropped here, and ApplyProperties reads it again.
    if (cbLimit->isChecked())
        ReadCount(*eLimit);
    if (cbOffset->isChecked())
        ReadCount(*eOffset);
    if (checkIntoClause->isChecked() && !Context().ParseObjectName(editTableName->text()))
        throw Exception("INTO TABLE: " + Localizer().GetString("vqQBBadObjectName", "Invalid object name"));
}

void TvqQueryPropsPgForm::ApplyProperties() {
    TvqQueryPropsForm::ApplyProperties();
    auto& statement = StatementExtender();
    statement.Limit = cbLimit->isChecked() ? std::make_unique<TSQLLimit>(Context()) : nullptr;
    if (statement.Limit)
        statement.Limit->RowCount = ReadCount(*eLimit);
    statement.Offset = cbOffset->isChecked() ? std::make_unique<TSQLOffset>(Context()) : nullptr;
    if (statement.Offset)
        statement.Offset->RowOffset = ReadCount(*eOffset);

    // A reference to the extender's own pointer, so the assignment below replaces or removes the
    // clause in the tree.
    auto& into = SelectExtender().IntoClause;
    into = checkIntoClause->isChecked() ? std::make_unique<TPgSQLSelectIntoClause>(Context()) : nullptr;
    if (into) {
        into->Temporary = checkTemporary->isChecked();
        into->TableName = Context().ParseObjectName(editTableName->text());
    }
}
