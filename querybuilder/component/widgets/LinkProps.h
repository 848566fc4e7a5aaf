/*
 * Declares the dialog for a link's condition and outer sides. The parsed condition is carried from
 * validation to applying in a member.
 */
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "querybuilder/ast/nodes/ExpressionItem.h"
#include "querybuilder/ast/widgets/PropertiesForm.h"

class TvqLink;

// Edits the condition of a link, and the sides of which all rows are kept.
class TvqLinkPropsForm : public TvqQBPropertiesForm {
public:
    explicit TvqLinkPropsForm(QWidget* parent);

protected:
    void LoadProperties() override;
    void ValidateProperties() override;
    void ApplyProperties() override;

private:
    TvqLink& Link() const;
    // Unticks other if changed has just been ticked and the link is held in WHERE; otherwise both
    // boxes may stay ticked.
    void KeepOneSide(const QCheckBox& changed, QCheckBox& other) const;

    CONTROL(QLabel, lLeftObject, "Left object");
    CONTROL(QLineEdit, eLeftObj);
    CONTROL(QCheckBox, cbAllFromLeft, "Select All From Left");
    CONTROL(QLabel, lRightObject, "Right object");
    CONTROL(QLineEdit, eRightObj);
    CONTROL(QCheckBox, cbAllFromRight, "Select All From Right");
    CONTROL(QLabel, lJoinExpression, "Join expression");
    CONTROL(QLineEdit, eExpression);

    // Set by ValidateProperties, null if the text did not parse, and moved from by ApplyProperties
    // when the text differs.
    TSQLExpressionPtr newCondition_;
};
