#include "framework/widgets/MessageDialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>

#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Image.h"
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

QDialogButtonBox::StandardButton StandardButtonOf(TModalResult result) {
    switch (result) {
    case mrOk: return QDialogButtonBox::Ok;
    case mrYes: return QDialogButtonBox::Yes;
    case mrNo: return QDialogButtonBox::No;
    default: return QDialogButtonBox::Cancel;
    }
}

// The text of a message, as a label shows it, which breaks a word that is wider than the box where it must and
// scrolls where the screen has no room for all of it. It asks for the room of its lines up to a readable width, and
// for no more than it is given.
class TMessageText : public QTextEdit {
public:
    explicit TMessageText(const QString& text, QWidget* parent) : QTextEdit(parent) {
        setObjectName("meMessage");
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Reached with Tab, to scroll a text that the box cannot show whole.
        setFocusPolicy(Qt::TabFocus);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        setPlainText(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The scroll bar is there only where the room cuts the text. Where it came as needed, a text that had once been
    // laid out narrower kept it, and lines one word short of their width in a box of their height.
    void SetRoom(QSize room) {
        room_ = room;
        setVerticalScrollBarPolicy(Measure().second ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        updateGeometry();
    }

    QSize sizeHint() const override { return Measure().first; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    // The size that the text asks for, and whether the room cuts it.
    std::pair<QSize, bool> Measure() const {
        const std::unique_ptr<QTextDocument> probe(document()->clone());
        probe->setDefaultFont(font());
        probe->setTextWidth(-1);
        const int readable = 80 * fontMetrics().averageCharWidth();
        int width = std::min({static_cast<int>(std::ceil(probe->idealWidth())), readable, room_.width()});
        probe->setTextWidth(width);
        int height = static_cast<int>(std::ceil(probe->size().height()));
        const bool cut = height > room_.height();
        if (cut) {
            height = room_.height();
            width = std::min(width + verticalScrollBar()->sizeHint().width(), room_.width());
        }
        return {QSize(width, height).expandedTo({1, 1}), cut};
    }

    QSize room_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

class TfmMessage : public QDialog {
public:
    TfmMessage(const QString& text, TMsgDlgType type) : QDialog(FrontWindow()) {
        FollowKeyboardRules();
        const TMessageLook& look = kLooks[static_cast<int>(type)];
        setObjectName("fmMessage");
        setWindowTitle(look.Caption);
        text_ = new TMessageText(text, this);
        auto* icon = NewControl<TImage>(this, look.Icon, SvgIcon(look.Icon), QSize(36, 36));
        Column{Row{Column{icon, Stretch}, Column{text_, checks_}.Spacing(10)}.Spacing(16).Margins(16, 16, 16, 8),
               Row{buttons_}.Margins(16, 8, 16, 12)}
            .Spacing(0)
            .Margins(0)
            .AttachTo(this);
        checks_->hide();
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        Connect(buttons_, &QDialogButtonBox::clicked, this,
                [this](QAbstractButton* button) { done(static_cast<int>(results_.value(button, escape_))); });
    }

    void AddCheckBox(QCheckBox* box) {
        box->setParent(checks_);
        Column{box}.Margins(0).AttachTo(checks_);
        checks_->show();
    }

    TModalResult Execute(TMsgDlgButtons buttons) {
        for (const TModalResult result : buttons) {
            QPushButton* added = buttons_->addButton(StandardButtonOf(result));
            results_.insert(added, result);
            if (result == mrYes || result == mrOk) {
                added->setDefault(true);
                added->setFocus();
            }
        }
        // Escape answers Cancel, else No, else what the one button says.
        for (const TModalResult result : {mrCancel, mrNo, mrOk, mrYes}) {
            if (std::ranges::find(buttons, result) != buttons.end()) {
                escape_ = result;
                break;
            }
        }
        return static_cast<TModalResult>(exec());
    }

    void reject() override { done(static_cast<int>(escape_)); }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (!event->spontaneous())
            FitToScreen();
    }

    bool event(QEvent* event) override {
        const bool handled = QDialog::event(event);
        // Only a window that has been activated has surely got its frame.
        if (event->type() == QEvent::WindowActivate && !std::exchange(framed_, true))
            FitToScreen();
        return handled;
    }

private:
    // The box grows with its text up to the room that the screen leaves it, frame and all; beyond that the text
    // scrolls.
    void FitToScreen() {
        const QSize room = RoomOnScreen(*this);
        if (room.isValid()) {
            text_->SetRoom((room - (size() - text_->size())).expandedTo({1, 1}));
            layout()->invalidate();
            layout()->activate();
        }
        KeepInsideScreen(*this);
    }

    TMessageText* text_ = nullptr;
    QWidget* const checks_ = new QWidget(this);
    QDialogButtonBox* const buttons_ = NewControl<QDialogButtonBox>(this, "bbButtons");
    QHash<QAbstractButton*, TModalResult> results_;
    TModalResult escape_ = mrCancel;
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
    message.AddCheckBox(box);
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
