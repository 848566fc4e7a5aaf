#include "framework/widgets/MessageDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Keyboard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"
#include "platform/widgets/WindowPlacement.h"

namespace {

using enum TModalResult;
using enum TMsgDlgType;

struct TMessageLook {
    const char* Caption;
    const char* Icon;
};

// In the order of TMsgDlgType.
constexpr TMessageLook kLooks[] = {{"Warning", "message-warning"},
                                   {"Error", "message-error"},
                                   {"Information", "message-information"},
                                   {"Confirm", "message-confirmation"}};

QMessageBox::StandardButton StandardButtonOf(TModalResult result) {
    switch (result) {
    case mrOk: return QMessageBox::Ok;
    case mrYes: return QMessageBox::Yes;
    case mrNo: return QMessageBox::No;
    default: return QMessageBox::Cancel;
    }
}

class TfmMessage : public QMessageBox {
public:
    TfmMessage(const QString& text, TMsgDlgType type) : QMessageBox(FrontWindow()) {
        FollowKeyboardRules();
        const TMessageLook& look = kLooks[static_cast<int>(type)];
        setObjectName("fmMessage");
        setWindowTitle(look.Caption);
        setIconPixmap(SvgIcon(look.Icon).pixmap(QSize(36, 36), devicePixelRatio()));
        setTextFormat(Qt::PlainText);
        setText(text);
        setContentsMargins(8, 8, 4, 2);
    }

    TModalResult Execute(TMsgDlgButtons buttons) {
        for (const TModalResult result : buttons) {
            QPushButton* added = addButton(StandardButtonOf(result));
            if (result == mrYes || result == mrOk)
                setDefaultButton(added);
        }
        const int clicked = exec();
        for (const TModalResult result : buttons) {
            if (clicked == StandardButtonOf(result))
                return result;
        }
        return mrCancel;
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        KeepInsideScreen(*this);
    }
};

class TfmInputQuery : public TfmBaseDialog {
public:
    TfmInputQuery(const QString& caption, const QString& prompt, const QString& value,
                  std::function<std::optional<QString>(const QString&)> refusal)
        : TfmBaseDialog(caption), refusal_(std::move(refusal)) {
        setObjectName("fmInputQuery");
        edValue->setText(value);
        edValue->setMinimumWidth(340);
        Column{LabelFor(prompt, edValue), edValue, Stretch}.AttachTo(paDialog);
        edValue->selectAll();
        edValue->setFocus();
    }

    CONTROL(QLineEdit, edValue);

private:
    bool CloseQuery(DialogCode result) override {
        const std::optional<QString> reason = result == Accepted && refusal_ ? refusal_(edValue->text()) : std::nullopt;
        if (!reason)
            return true;
        ShowError(*reason);
        edValue->setFocus();
        return false;
    }

    const std::function<std::optional<QString>(const QString&)> refusal_;
};

}  // namespace

TModalResult MessageDlgEx(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return TfmMessage(text, type).Execute(buttons);
}

TModalResult MessageCheckDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, bool& checked,
                             const QString& checkCaption) {
    TfmMessage message(text, type);
    auto* box = NewControl<QCheckBox>(&message, "cbCheck", checkCaption);
    box->setChecked(checked);
    message.setCheckBox(box);
    const TModalResult result = message.Execute(buttons);
    checked = box->isChecked();
    return result;
}

void ShowInformation(const QString& text) {
    MessageDlgEx(text, mtInformation, {mrOk});
}

void ShowWarning(const QString& text) {
    MessageDlgEx(text, mtWarning, {mrOk});
}

void ShowError(const QString& text) {
    MessageDlgEx(text, mtError, {mrOk});
}

bool ConfirmYesNo(const QString& text) {
    return MessageDlgEx(text, mtConfirmation, {mrYes, mrNo}) == mrYes;
}

bool WarningYesNo(const QString& text) {
    return MessageDlgEx(text, mtWarning, {mrYes, mrNo}) == mrYes;
}

std::optional<QString> InputQueryDlg(const QString& caption, const QString& prompt, const QString& value,
                                     const std::function<std::optional<QString>(const QString&)>& refusal) {
    TfmInputQuery dialog(caption, prompt, value, refusal);
    return dialog.ShowModal() ? std::optional(dialog.edValue->text()) : std::nullopt;
}
