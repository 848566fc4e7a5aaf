/*
 * Drives the shared dialogs, message boxes and controls as a user would, with keys and clicks, and
 * checks what they show. A modal dialog blocks its caller, so each test first registers with
 * Dialogs what is to happen in the next dialog and then opens it; the registered steps run while
 * it is open. Some tests also take screenshots, which are not compared with anything here. The
 * message tests measure the text after layout, as its size depends on the screen and on how the
 * lines break.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWindow>

#include "framework/widgets/BaseDM.h"
#include "framework/widgets/BaseDialogF.h"
#include "framework/widgets/LinkLabel.h"
#include "framework/widgets/MessageDialogs.h"
#include "framework/widgets/TreeListHelper.h"
#include "platform/widgets/BusyAnimation.h"
#include "platform/widgets/HeaderPanel.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"
#include "tests/support/Windows.h"

namespace {

using enum TModalResult;
using BaseWindows = TWindowTest;

// A dialog with one editor and a link, which refuses OK by an exception as long as the name is
// empty.
struct TfmSample : TfmBaseDialog {
    CONTROL(QLineEdit, edName);
    CONTROL(TLinkLabel, laHome);

    TfmSample() : TfmBaseDialog("Sample") { Form{{"Name", edName}, {"Home", laHome}}.AttachTo(paDialog); }

    // Gives the form itself context 5, the one that applies where no closer widget has its own.
    void SetupHelpContexts() override { SetHelpContext(this, 5); }
    bool CloseQuery(DialogCode result) override {
        if (result == Accepted && edName->text().isEmpty())
            throw Exception("The name is empty");
        return true;
    }
};

TEST_F(BaseWindows, DialogStaysOpenWhenItsActionFails) {
    TfmSample form;
    // Return with an empty name raises in CloseQuery, and the message expected below opens on top
    // of the form while this handler is still running. The form must survive that, so that the
    // second try with a name can succeed.
    Dialogs.Expect([&](QDialog&) {
        EXPECT_EQ(QApplication::focusWidget(), form.edName);
        Press(Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        Type(form, "edName", "x");
        Click(form, "bOk");
    });
    Dialogs.ExpectMessage("The name is empty");
    EXPECT_TRUE(form.ShowModal());
}

// As under the themes on which Return presses the control that has the keyboard.
template <typename T>
struct TTakesReturn : T {
    using T::T;
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return)
            return T::keyPressEvent(event);
        // A check box is clicked, while a group box swallows the key. In both cases the base class
        // does not see it, so Return reaches the default button just if the dialog takes it first.
        if constexpr (std::is_base_of_v<QAbstractButton, T>)
            T::click();
    }
};

struct TfmBoxes : TfmBaseDialog {
    QCheckBox* const cbFirst = new TTakesReturn<QCheckBox>("First");
    QGroupBox* const grBoxes = new TTakesReturn<QGroupBox>("Boxes");

    explicit TfmBoxes(bool canAccept) : TfmBaseDialog("Boxes") {
        Column{Group{grBoxes, cbFirst}}.AttachTo(paDialog);
        aOK->setEnabled(canAccept);
    }
};

TEST_F(BaseWindows, ReturnOnABoxPressesTheDefaultButtonWhichADialogOpensOn) {
    for (const bool canAccept : {true, false}) {
        SCOPED_TRACE(canAccept ? "OK enabled" : "OK disabled");
        TfmBoxes form(canAccept);
        Dialogs.Expect([&](QDialog& dialog) {
            // The dialog opens on its OK button; if that is disabled, the first control gets the
            // keyboard.
            EXPECT_EQ(QApplication::focusWidget(), canAccept ? &Find(dialog, "bOk") : form.cbFirst);
            form.cbFirst->setFocus();
            Press(Qt::Key_Return);
            // The key must have gone to the default button and not to the box, which would now be
            // checked.
            EXPECT_FALSE(form.cbFirst->isChecked());
            // With OK disabled, Return closes nothing, and ShowModal would not return without this
            // click.
            if (dialog.isVisible())
                Click(dialog, "bCancel");
        });
        EXPECT_EQ(form.ShowModal(), canAccept);
    }
}

// Return in an editor presses the default button, and on a button that has the keyboard that button.
TEST_F(BaseWindows, ReturnPressesTheButtonThatHasTheKeyboard) {
    for (const char* button : {"edName", "bCancel"}) {
        SCOPED_TRACE(button);
        TfmSample form;
        Dialogs.Expect([&](QDialog& dialog) {
            // With a name typed, CloseQuery has no objection, so the result depends on the button
            // alone.
            Type(dialog, "edName", "x");
            Find(dialog, button).setFocus();
            Press(Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
            // Closes the dialog even if the check above has failed; otherwise the test would hang
            // in ShowModal.
            if (dialog.isVisible())
                dialog.reject();
        });
        EXPECT_EQ(form.ShowModal(), button == std::string_view("edName"));
    }
}

TEST_F(BaseWindows, HelpTakesTheNearestContextAndSaysWhenItsFileIsMissing) {
    TfmSample form;
    ShowWindow(form);
    EXPECT_EQ(form.ActiveHelpContext(), 5);
    // The parent of the editor is closer to the keyboard than the form, so its 30 now wins over 5.
    SetHelpContext(form.edName->parentWidget(), 30);
    EXPECT_EQ(form.ActiveHelpContext(), 30);

    SetApplicationHelpFile("/nowhere/help.chm");
    Dialogs.ExpectMessage("'/nowhere/help.chm' is not installed");
    Press(Qt::Key_F1);
}

TEST_F(BaseWindows, LinkWithoutAddressIsHiddenWithItsLabel) {
    TfmSample form;
    ShowWindow(form);
    // The link has no address yet, so its label "Home" is missing from the text too.
    EXPECT_EQ(AllTextOf(form), "Sample\nName");
    form.laHome->SetURL("https://example.com/?a=1&b=<2>");
    // The address becomes part of a rich text, so its special characters have to be escaped.
    EXPECT_THAT(AllTextOf(form), testing::AllOf(HasText("Home"), HasText("a=1&amp;b=&lt;2&gt;")));
}

TEST_F(BaseWindows, MessagesAnswerEnterAndEscape) {
    // Registers one key for one dialog, so it is called again before each question.
    const auto answerWith = [this](Qt::Key key) { Dialogs.Expect([key](QDialog&) { Press(key); }); };
    answerWith(Qt::Key_Return);
    EXPECT_TRUE(ConfirmYesNo("Go on?"));
    answerWith(Qt::Key_Escape);
    EXPECT_FALSE(WarningYesNo("Go on?"));
    answerWith(Qt::Key_Escape);
    EXPECT_EQ(MessageDlgEx("Save?", TMsgDlgType::mtError, {mrYes, mrNo, mrCancel}), mrCancel);
    answerWith(Qt::Key_Escape);
    // Escape gives no value at all, which a caller can tell from an empty name.
    EXPECT_EQ(InputQueryDlg("Rename", "Name:", "old"), std::nullopt);

    bool checked = false;
    Dialogs.Expect([](QDialog& dialog) {
        SetChecked(dialog, "cbCheck");
        Screenshot(dialog, "message");
        ClickButton(dialog, "No");
    });
    EXPECT_EQ(MessageCheckDlg("<b>Exit</b>?\r\nThe export is not done.", TMsgDlgType::mtWarning, {mrYes, mrNo}, checked,
                              "Do not ask again"),
              mrNo);
    // The box is reported back although the answer was No.
    EXPECT_TRUE(checked);

    Dialogs.Expect([](QDialog& dialog) {
        Screenshot(dialog, "input");
        // The old name is selected when the dialog opens, so the first key replaces it: "n" and
        // not "oldn".
        Press(Qt::Key_N);
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(InputQueryDlg("Rename", "Name:", "old"), "n");
}

// A message is read whole on every screen: a name or a path wider than the box breaks where it must, and a text
// taller than the screen scrolls, in a box that fits the screen with its frame.
TEST_F(BaseWindows, MessageShowsItsWholeTextOnEveryScreen) {
    // 300 characters without a blank, so the line has to break inside the name.
    const QString name = "F" + QString("x").repeated(295) + ".csv";
    const QString wide =
        "SHOP.T:\r\nError: Cannot create the file '/home/user/exports/p1/" + name + "'. File name too long";
    const QString tall = QStringList(40, "A line of the summary of a run.").join("\r\n") + "\r\nThe last line";
    for (QScreen* screen : QApplication::screens()) {
        for (const QString& text : {wide, tall}) {
            SCOPED_TRACE(screen->name().toStdString() + (text == wide ? " wide" : " tall"));
            TfmSample owner;
            // The message opens over its owner, so moving the owner picks the screen under test.
            owner.move(screen->availableGeometry().topLeft() + QPoint(40, 40));
            ShowWindow(owner);
            Dialogs.Expect([&](QDialog& dialog) {
                ShowWindow(dialog);
                Screenshot(dialog, "message-" + QString(text == wide ? "wide-" : "tall-") + screen->name());
                // As the window system frames it.
                EXPECT_TRUE(screen->availableGeometry().contains(dialog.windowHandle()->frameGeometry()));
                auto& shown = Find<QTextEdit>(dialog, "meMessage");
                EXPECT_TRUE(dialog.rect().contains(QRect(shown.mapTo(&dialog, QPoint()), shown.size())));
                EXPECT_EQ(shown.toPlainText(), QString(text).replace("\r\n", "\n"));
                // No line is wider than the text, and its last words come into sight, at once or by scrolling.
                EXPECT_LE(shown.document()->idealWidth(), shown.viewport()->width());
                // The scroll bar is for the tall text; the wide one must fit once its lines are
                // broken.
                EXPECT_TRUE(text == tall || !shown.verticalScrollBar()->isVisible());
                shown.verticalScrollBar()->setValue(shown.verticalScrollBar()->maximum());
                QTextCursor end(shown.document());
                end.movePosition(QTextCursor::End);
                const QRect last = shown.cursorRect(end);
                EXPECT_TRUE(shown.viewport()->rect().contains(last))
                    << last.y() << " in " << shown.viewport()->height();
                // Checks the way back as well: the point where the last words are drawn must lead
                // to a place in the text beyond its start.
                EXPECT_FALSE(QTextCursor(shown.cursorForPosition(last.center())).atStart());
                ClickButton(dialog, "OK");
            });
            ShowInformation(text);
        }
    }
}

// However its text was laid out on the way to its size, a text that fits the box shows whole, with no scroll bar in its
// place: the box of a time-out kept "timeout!" out of sight behind one.
TEST_F(BaseWindows, MessageThatFitsShowsWholeWithoutScrollBar) {
    for (const QString& text : {QString("Export has been aborted by timeout!"),
                                QString("Data export process completed successfully!\r\n1 of 1 object(s) has been "
                                        "exported successfully.\r\nExport time: 8s 120msec")}) {
        SCOPED_TRACE(text.toStdString());
        Dialogs.Expect([&](QDialog& dialog) {
            ShowWindow(dialog);
            auto& shown = Find<QTextEdit>(dialog, "meMessage");
            // As when the box was narrow for a moment, before it took its size.
            const QSize size = shown.size();
            // A third of the width breaks the text into more lines. Activating the layout again
            // restores the size, and the text must then be laid out for it anew.
            shown.resize(size.width() / 3, size.height());
            QApplication::processEvents();
            dialog.layout()->invalidate();
            dialog.layout()->activate();
            QApplication::processEvents();
            Screenshot(dialog, text.contains("\r\n") ? "message-fits-summary" : "message-fits-time-out");
            EXPECT_EQ(shown.size(), size);
            EXPECT_FALSE(shown.verticalScrollBar()->isVisible());
            EXPECT_LE(shown.document()->size().height(), shown.viewport()->height());
            // As many lines as the text has itself, 1 and 3 here, so none was broken to fit.
            EXPECT_EQ(shown.document()->lineCount(), text.count("\r\n") + 1);
            ClickButton(dialog, "OK");
        });
        ShowWarning(text);
    }
}

TEST_F(BaseWindows, EverySharedImageDrawsSomething) {
    auto* tree = new QTreeWidget;
    for (const int image : {kImageTable, kImageField, kImageTables, kImageView, kImageViews, kImageQuery, kImageQueries,
                            kImageDatabase, kImageSchema})
        TreeListHelper::AddRootNode(tree, image, {}, "Object image " + QString::number(image));
    // Counts through the menu images by number up to Preferences, so an image added after that one
    // would not be drawn here.
    for (int image = 0; image <= static_cast<int>(TMenuImage::Preferences); ++image)
        TreeListHelper::AddRootNode(tree, -1, {}, "Menu image")->setIcon(0, TdmBase::MenuImage(TMenuImage(image)));
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        // Copying from a place wholly outside the picture gives an empty one of the same size and
        // format. A picture equal to that has drawn nothing.
        const QImage picture = tree->topLevelItem(row)->icon(0).pixmap(16).toImage();
        EXPECT_NE(picture, picture.copy(-100, -100, picture.width(), picture.height())) << row;
    }

    QWidget window;
    auto* header = new THeaderPanel;
    header->SetCaption("Images");
    header->SetComment("What the windows share");
    Row{Column{new TImage(TdmBase::WizardLogo(), TdmBase::kWizardLogoSize), new TImage(TdmBase::AppIcon(), {64, 64}),
               new TBusyAnimation},
        Column{header, tree}}
        .AttachTo(&window);
    ShowWindow(window);
    Screenshot(window, "images");
}

}  // namespace
