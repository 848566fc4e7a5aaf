/*
 * Checks layout, tab order, label links, keyboard rules, the handling of errors thrown in slots,
 * and themed icons. A sample form is built and shown afresh for each test. A message that a test
 * expects is announced before the click that raises it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest-spi.h>

#include "platform/widgets/Control.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Keyboard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"
#include "platform/widgets/Theme.h"
#include "tests/support/Windows.h"

namespace {

// Its controls are declared in another order than they are laid out.
struct TSampleForm : QWidget {
    CONTROL(QPushButton, bRun, "&Run");
    CONTROL(QSpinBox, seCount);
    CONTROL(QCheckBox, cbAll, "All");
    CONTROL(QComboBox, cbKind);
    CONTROL(QLineEdit, edName);
    CONTROL(QTabWidget, pcPages);

    // The nested braces state the layout and AttachTo() puts it on this form. The order of writing
    // also sets the tab order: edName, cbKind, cbAll, seCount, then bRun, although bRun is
    // declared first.
    TSampleForm() {
        Column{
            Tabs{pcPages,
                 Tab{"First", Column{Group{" Options ", Form{{"&Name", edName}, {"Kind", Row{cbKind, Stretch}}}, cbAll},
                                     Grid{{"Count", Grow(seCount)}, {{}, Note("At most 99")}}}},
                 Tab{"Second", "Empty"}},
            Row{Stretch, bRun}}
            .AttachTo(this);
    }
};

class Foundation : public TWindowTest {
protected:
    Foundation() { ShowWindow(form); }

    TSampleForm form;
};

TEST_F(Foundation, TabOrderIsTheOrderOfWriting) {
    Type(form, "edName", "Größe");
    EXPECT_EQ(TextOf(form, "edName"), "Größe");
    for (const char* name : {"cbKind", "cbAll", "seCount", "bRun"}) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
    Screenshot(form, "layout");
}

// The keys that turn pages reach no list or spin box, also where there is no other page to show.
TEST_F(Foundation, CtrlPageTurnsThePageAndNeverAValue) {
    FollowKeyboardRules();
    // The box stands on the first of three items, so a Page Down that reached it would show as
    // another index.
    form.cbKind->addItems({"one", "two", "three"});
    form.seCount->setRange(0, 99);
    for (const bool otherPage : {true, false}) {
        form.pcPages->setTabVisible(1, otherPage);
        for (QWidget* control : std::initializer_list<QWidget*>{form.cbKind, form.seCount}) {
            SCOPED_TRACE(control->objectName().toStdString() + (otherPage ? " with" : " without") + " another page");
            form.pcPages->setCurrentIndex(0);
            control->setFocus();
            Press(Qt::CTRL | Qt::Key_PageDown);
            EXPECT_EQ(form.pcPages->currentIndex(), otherPage ? 1 : 0);
            EXPECT_EQ(form.cbKind->currentIndex(), 0);
            EXPECT_EQ(form.seCount->value(), 0);
        }
    }
}

TEST_F(Foundation, LabelFollowsItsControl) {
    const QLabel* label = form.edName->parentWidget()->findChild<QLabel*>();
    ASSERT_EQ(label->buddy(), form.edName);
    form.edName->setEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    form.edName->hide();
    EXPECT_FALSE(label->isVisible());
}

TEST_F(Foundation, ErrorOfASlotIsShownAndAnAbortIsNot) {
    // Connect() catches what a slot throws: an Exception becomes a message, while EAbort ends the
    // slot silently, so only one message is announced.
    Connect(form.cbAll, &QCheckBox::toggled, &form, [](bool checked) {
        if (checked)
            throw Exception("No room left");
        throw EAbort();
    });
    Dialogs.ExpectMessage("No room left");
    SetChecked(form, "cbAll");
    SetChecked(form, "cbAll", false);
}

TEST_F(Foundation, UnexpectedDialogFailsATestWithoutHangingIt) {
    WhenClicked(form.bRun, [] { throw Exception("Surprise"); });
    // The macro passes only if the click reports a failure that contains this text, so the
    // unannounced dialog's error must reach the test report.
    EXPECT_NONFATAL_FAILURE(ClickButton(form, "Run"), "Surprise");
}

TEST_F(Foundation, IconFollowsThePalette) {
    const QIcon icon = SvgIcon("move-up");
    for (const TTheme theme : {TTheme::Dark, TTheme::Light}) {
        ApplyTheme(theme);
        // The icon was made before either theme was applied, so its drawing has to take the colour
        // anew. The middle pixel is one that the drawing has to cover.
        EXPECT_EQ(icon.pixmap(QSize(64, 64), 1).toImage().pixelColor(32, 32),
                  QApplication::palette().windowText().color());
    }
    EXPECT_THAT(ErrorOf([] { SvgIcon("none"); }), HasText("none"));
}

}  // namespace
