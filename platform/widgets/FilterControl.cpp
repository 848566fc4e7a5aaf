/*
 * Edits a filter condition as nested widgets, with the widget tree itself as the data. SetCriteria
 * builds a new sheet in which each list creates its rows and inner lists recursively, and Criteria
 * reads the same tree back in layout order. The rows share one model of field names, so it must
 * exist before the first row is made. Adding or removing a member changes the layout at once, and
 * with it the next result of Criteria.
 */
#include "platform/widgets/FilterControl.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

#include "platform/widgets/ComboBoxes.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"

namespace {

constexpr int kFieldColumns = 16;
constexpr int kMinValueWidth = 120;
constexpr int kIndent = 12;

// Both in the order of their enumerations.
const QStringList kOperatorNames{"equals",          "does not equal",
                                 "is less than",    "is less than or equal to",
                                 "is greater than", "is greater than or equal to",
                                 "is like"};
const QStringList kBoolOperatorNames{"AND", "OR", "NOT AND"};

QToolButton* NewButton(QWidget* owner, const char* name, const QString& caption, const QString& icon) {
    auto* button = NewControl<QToolButton>(owner, name);
    button->setText(caption);
    button->setIcon(SvgIcon(icon));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QToolButton* NewRemoveButton(QWidget* member) {
    QToolButton* button = NewButton(member, "bRemove", "Remove", "filter-remove");
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(button->text());
    // When clicked, the member must sit in a parent's layout. It leaves that layout at once
    // because Criteria reads the layout, but its deletion waits for the event loop: the button
    // whose click is still being handled is a child of the member.
    WhenClicked(button, [member] {
        member->hide();
        member->parentWidget()->layout()->removeWidget(member);
        member->deleteLater();
    });
    return button;
}

// In the order of the layouts, which is the order in which they are read.
void AddControls(const QLayout& layout, QList<QWidget*>& controls) {
    // An item is a widget, an inner layout or a spacer. A widget with a layout of its own is
    // entered rather than listed, and a spacer yields neither and is skipped.
    for (int i = 0; i < layout.count(); ++i) {
        QWidget* control = layout.itemAt(i)->widget();
        if (const QLayout* inner = control ? control->layout() : layout.itemAt(i)->layout())
            AddControls(*inner, controls);
        else if (control && control->focusPolicy() != Qt::NoFocus)
            controls << control;
    }
}

}  // namespace

class TFilterControl::TItemRow : public QWidget {
public:
    TItemRow(TFilterControl& control, const TFilterCriteriaItem& item) : value_(item.Value) {
        setObjectName("FilterItem");
        cbField->setModel(control.fields_);
        cbField->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cbField->setMinimumContentsLength(kFieldColumns);
        // Needs the model set above, since a combo box that is not editable selects only a text it
        // finds in its list. The empty name of a new item normally matches nothing and leaves the
        // first field selected.
        cbField->setCurrentText(item.FieldName);
        cbOperator->setCurrentIndex(static_cast<int>(item.Operator));
        edValue->setText(item.DisplayText);
        edValue->setCursorPosition(0);
        edValue->setPlaceholderText("Enter a value");
        edValue->setMinimumWidth(kMinValueWidth);
        // Connected after setText, whose change signal would otherwise discard the value just
        // taken from the item.
        WhenChanged(edValue, [this] { value_.reset(); });
        Row{cbField, cbOperator, Grow(edValue), NewRemoveButton(this)}.Margins(0).AttachTo(this);
        setFocusProxy(cbField);
    }

    // The operator is the list index cast back, so the names and the enumeration must stay in
    // step: index 3 is "is less than or equal to" and LessEqual.
    TFilterCriteriaItem Criteria() const {
        return {cbField->currentText(), static_cast<TFilterOperator>(cbOperator->currentIndex()), edValue->text(),
                value_};
    }

private:
    CONTROL(QComboBox, cbField);
    CONTROL(TComboList, cbOperator, kOperatorNames);
    CONTROL(QLineEdit, edValue);
    std::optional<QString> value_;
};

class TFilterControl::TListBox : public QWidget {
public:
    TListBox(TFilterControl& control, const TFilterCriteriaList& list, bool isRoot = false) : control_(control) {
        setObjectName("FilterList");
        QToolButton* bAddCondition = NewButton(this, "bAddCondition", "Add condition", "filter-add");
        QToolButton* bAddGroup = NewButton(this, "bAddGroup", "Add group", "filter-add");
        // The root gets a space instead of a remove button, because Criteria relies on root_ being
        // there.
        const TLayoutItem end = isRoot ? TLayoutItem(Space{}) : TLayoutItem(NewRemoveButton(this));
        Column{Row{cbBoolOperator, bAddCondition, bAddGroup, Stretch, end},
               Row{Space{kIndent}, Rule(Qt::Vertical), Space{kIndent / 2}, Grow(Column{}.In(paMembers))}}
            .Margins(0)
            .AttachTo(this);
        setFocusProxy(cbBoolOperator);

        cbBoolOperator->setCurrentIndex(static_cast<int>(list.BoolOperator));
        // The type held by the variant picks the overload of Add; an inner list comes back to this
        // constructor. The layout of paMembers, made above, must exist by now.
        for (const auto& member : list.Items)
            std::visit([this](const auto& criteria) { Add(criteria); }, member);
        WhenClicked(bAddCondition, [this] { Enter(Add(TFilterCriteriaItem{})); });
        // A new group starts with one blank comparison.
        WhenClicked(bAddGroup, [this] { Enter(Add(TFilterCriteriaList{.Items = {TFilterCriteriaItem{}}})); });
    }

    TFilterCriteriaList Criteria() const {
        TFilterCriteriaList list{static_cast<TFilterBoolOperator>(cbBoolOperator->currentIndex()), {}};
        for (int i = 0; i < paMembers->layout()->count(); ++i) {
            const QWidget* member = paMembers->layout()->itemAt(i)->widget();
            // Append receives nothing but rows and list boxes, so a member that is not a row must
            // be a TListBox.
            if (const auto* row = dynamic_cast<const TItemRow*>(member))
                list.Items.emplace_back(row->Criteria());
            else
                list.Items.emplace_back(static_cast<const TListBox*>(member)->Criteria());
        }
        return list;
    }

private:
    QWidget* Add(const TFilterCriteriaItem& item) { return Append(new TItemRow(control_, item)); }
    QWidget* Add(const TFilterCriteriaList& list) { return Append(new TListBox(control_, list)); }

    // Adding to the layout also makes paMembers the parent, which owns the member and which the
    // remove button looks up.
    QWidget* Append(QWidget* member) {
        paMembers->layout()->addWidget(member);
        return member;
    }

    void Enter(QWidget* member) {
        // A child added to a visible parent is not shown at once, and setFocus takes effect only
        // on a visible widget. The focus then goes on to the member's focus proxy.
        member->show();
        member->setFocus();
        // It has its place only after the layouts have run.
        Post(member, [this, member] { control_.ensureWidgetVisible(member); });
    }

    TFilterControl& control_;
    CONTROL(TComboList, cbBoolOperator, kBoolOperatorNames);
    CONTROL(QWidget, paMembers);
};

QList<QWidget*> TFilterControl::TabOrder() const {
    QList<QWidget*> controls;
    if (widget() && widget()->layout())
        AddControls(*widget()->layout(), controls);
    return controls;
}

TFilterControl::TFilterControl(QWidget* parent) : QScrollArea(parent), fields_(new QStringListModel(this)) {
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
    // Gives root_ its first list, so Criteria can be called right after construction.
    SetCriteria({});
}

void TFilterControl::SetFields(const QStringList& names) {
    fields_->setStringList(names);
    SetCriteria({});
}

TFilterCriteriaList TFilterControl::Criteria() const {
    return root_->Criteria();
}

void TFilterControl::SetCriteria(const TFilterCriteriaList& criteria) {
    auto* sheet = new QWidget;
    root_ = new TListBox(*this, criteria, true);
    Column{root_, Stretch}.AttachTo(sheet);
    // The scroll area deletes the previous sheet here, with the rows and lists on it, so pointers
    // from an earlier TabOrder are no longer valid.
    setWidget(sheet);
}
