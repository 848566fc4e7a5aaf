#pragma once

#include <QRadioButton>

#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/widgets/PropertiesForm.h"

class QLineEdit;
class TvqUnionSubQuery;

// The base of the dialects' dialogs for one SELECT. It loads and applies the select mode.
class TvqQueryPropsForm : public TvqQBPropertiesForm {
public:
    using TvqQBPropertiesForm::TvqQBPropertiesForm;

protected:
    TvqUnionSubQuery& UnionSubQuery() const;
    TSQLSubQuerySelectExpression& Select() const;
    // The number of rows in the edit, which may be of any size. Anything but digits raises.
    static QString ReadCount(const QLineEdit& edit);

    // Makes the button stand for a select mode, or without a Mode for none, and gives it back for the layout. The first
    // button also stands for the modes that have none.
    template <typename Mode = void>
    QRadioButton* ModeButton(QRadioButton* button) {
        if constexpr (std::is_void_v<Mode>)
            modes_.push_back({button, nullptr});
        else
            modes_.push_back({button, &Mode::Class});
        return button;
    }

    void LoadProperties() override;
    void ApplyProperties() override;

private:
    struct TModeButton {
        QRadioButton* Button;
        const TastClass* Mode;
    };

    std::vector<TModeButton> modes_;
};
