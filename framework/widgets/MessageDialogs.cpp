#include "framework/widgets/MessageDialogs.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextDocument>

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
        if (label_)
            label_->installEventFilter(this);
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
        FitToScreen();
    }

    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        // The box sizes itself anew whenever its layout asks; only once it has been activated has it surely got its
        // frame.
        if (event->type() == QEvent::LayoutRequest ||
            (event->type() == QEvent::WindowActivate && !std::exchange(framed_, true)))
            FitToScreen();
        return handled;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint)
            BreakLongWords();
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void FitToScreen() {
        if (!isVisible())
            return;
        FitWidthToScreen();
        KeepInsideScreen(*this);
    }

    // The box sizes itself for the screen under the mouse and leaves out its frame, so that a name or a path wider
    // than that would run off the screen.
    void FitWidthToScreen() {
        const int room = RoomOnScreen(*this).width();
        if (room <= 0 || !BreakLongWords())
            return;
        const int fitting = std::min(width(), room);
        // The layout keeps the heights that it measured, which may have been before the words broke.
        QLayout& grid = *layout();
        grid.invalidate();
        grid.activate();
        const QSize size(
            fitting, grid.hasHeightForWidth() ? grid.totalHeightForWidth(fitting) : grid.totalMinimumSize().height());
        if (size != this->size())
            setFixedSize(size);
        // As the box itself does, lest measuring and resizing ask for another round.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    // A word breaks where it must, and only there; elsewhere that is the same as wrapping at words. The label goes
    // back to wrapping at words whenever it lays its text out anew, which it does first when it is measured.
    bool BreakLongWords() {
        auto* text = label_ ? label_->findChild<QTextDocument*>() : nullptr;
        if (!text)
            return false;
        label_->heightForWidth(label_->width());
        QTextOption option = text->defaultTextOption();
        if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            text->setDefaultTextOption(option);
        }
        return true;
    }

    QLabel* const label_ = findChild<QLabel*>("qt_msgbox_label");
    bool framed_ = false;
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
