/*
 * Runs the frame of a wizard: a stack of pages under one header, with one row of buttons whose
 * actions are enabled anew after each change. FormCreate does the set-up that calls the
 * descendant's virtual methods, which the base constructor could not reach. Next asks
 * CheckLeavePage before the page is turned, while Back does not ask. pages_ and the stacked widget
 * grow together in AddPage, so that one index serves both. navigating_ locks the buttons during a
 * step that keeps the window alive.
 */
#include "ui/wizard/BaseWizardF.h"

#include <algorithm>

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollArea>

#include "framework/BaseAppConsts.h"
#include "framework/Texts.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Keyboard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/TabOrder.h"
#include "ui/projects/AboutF.h"

namespace {

constexpr int kMaxRecentShown = 20;
constexpr int kPageMargin = 18;

}  // namespace

// An argument that starts with a dash is a switch and not a project; without arguments value(0) is
// an empty string. The exception handler found here is kept, because the destructor puts it back.
TfmBaseWizard::TfmBaseWizard(const QStringList& arguments)
    : commandLineProject_(arguments.value(0).startsWith(u'-') ? QString() : arguments.value(0)),
      formerExceptionHandler_(SetExceptionHandler([](const std::exception& error) { ShowError(MessageOf(error)); })) {
    setWindowFlags(Qt::Window);
    setWindowTitle(GetAppTitle(AppConsts()));
    SetApplicationHelpFile(GetAppFolder() + "pellary.chm");

    WhenTriggered(aNext, [this] { GoNext(); });
    WhenTriggered(aBack, [this] { TurnPage(-1); });
    WhenTriggered(aExit, [this] { close(); });
    // The page is turned first, so that DoFinish already runs with the last page active.
    WhenTriggered(aFinish, [this] {
        SetActivePage(tsFinish);
        DoFinish();
    });
    WhenTriggered(aLoadProject, [this] { ChooseAndLoadProject(); });
    WhenTriggered(aSaveProject, [this] { ChooseAndSaveProject(); });
    WhenClicked(bSaveProject, [this] { aSaveProject->trigger(); });
    WhenTriggered(aSendBugs, [] { ShellOpen(AppConsts().GetHelpDeskRequestPage()); });
    WhenTriggered(aAbout, ShowAboutBox);
    WhenTriggered(aPreferences, [this] { EditPreferences(); });
}

// While the pages are destroyed the stack can report another current page, and PageChanged would
// then call virtual methods of a descendant that is already gone.
TfmBaseWizard::~TfmBaseWizard() {
    // The pages go after the descendant that answers for them.
    pcWizard->disconnect(this);
    SetExceptionHandler(formerExceptionHandler_);
}

// The order matters. The options must exist before LoadSettings, and be loaded before
// InitProjectControls derives the default file name from them. The signal is connected after the
// pages are added, since the first page added becomes the current one at once; PageChanged is then
// called once by hand for it.
void TfmBaseWizard::FormCreate() {
    options_ = CreateOptions();
    classFactory_ = CreateClassFactory();
    SetupWelcomePage();
    AddPage(tsWelcome, "Welcome", {}, 5);
    Column{LabelFor("Summary:", reSummary), Grow(reSummary), Row{Stretch, bSaveProject}}.In(tsSummary);
    InitPages();
    BuildLayout();
    BuildMenu();
    Guarded([this] { LoadSettings(); });
    InitProjectControls();
    Connect(pcWizard, &QStackedWidget::currentChanged, this, [this] { PageChanged(); });
    PageChanged();
}

void TfmBaseWizard::SetupWelcomePage() {
    laWelcome->setText(AppConsts().GetTitle());
    MakeHeading(laWelcome, 1.9);
    laWelcomeHint->setWordWrap(true);
    QFont larger = font();
    larger.setPointSizeF(fontInfo().pointSizeF() * 1.2);
    laWelcomeHint->setFont(larger);
    laVersion->setText(GetVersionText());
    laCompanyHomePage->SetURL(AppConsts().GetCompanyClass().GetHomePage());
    laProductHomePage->SetURL(AppConsts().GetProductPage());
    laSupportCenter->SetURL(AppConsts().GetCompanyClass().GetHelpDeskPage());
    const Form facts{{"Product Version:", laVersion},
                     {"Company Web Site:", laCompanyHomePage},
                     {"Product Home Page:", laProductHomePage},
                     {"Support Center:", laSupportCenter}};
    Column{laWelcome, laWelcomeHint, Stretch, facts.Spacing(8)}.Spacing(20).Margins(22, 34, 30, 8).In(tsWelcome);
}

void TfmBaseWizard::BuildLayout() {
    const Column side{new TImage(TdmBase::WizardLogo(), TdmBase::kWizardLogoSize), Stretch};
    const Column pages{wipHeader, Grow(Column{pcWizard}.Margins(kPageMargin, 14, kPageMargin, 14))};
    const Row buttons{bOptions, bHelp, Stretch, bBack, bNext, Space{8}, bCancel};
    Column{Grow(Row{Row{side.Margins(0, 24, 0, 0), Rule(Qt::Vertical)}.Spacing(0).In(paLogo),
                    Grow(pages.Spacing(0).In(paPages))}
                    .Spacing(0)),
           Rule(), buttons.Spacing(8).Margins(kPageMargin, 11, kPageMargin, 11).In(paButtons)}
        .Spacing(0)
        .Margins(0)
        .AttachTo(this);

    paLogo->setBackgroundRole(QPalette::Base);
    paLogo->setAutoFillBackground(true);
    // OfferGotoPage hides the pages during its walk; keeping their room stops the rest of the
    // window from moving meanwhile.
    QSizePolicy policy = paPages->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    paPages->setSizePolicy(policy);
    // Return goes to Next, but to the button that has the keyboard where one has it, as in a dialog.
    bNext->setDefault(true);
    bNext->setMinimumWidth(110);  // for each of its captions
    paButtons->installEventFilter(this);
}

void TfmBaseWizard::BuildMenu() {
    aLoadProject->setIcon(TdmBase::MenuImage(TMenuImage::Open));
    aSaveProject->setIcon(TdmBase::MenuImage(TMenuImage::Save));
    aAbout->setIcon(TdmBase::MenuImage(TMenuImage::About));
    aPreferences->setIcon(TdmBase::MenuImage(TMenuImage::Preferences));
    aSendBugs->setVisible(!AppConsts().GetHelpDeskRequestPage().isEmpty());
    pmMainMenu->addActions({aLoadProject, aSaveProject, bsiRecentProjects->menuAction(), NewSeparator(this), aSendBugs,
                            aShowHelp, aAbout, NewSeparator(this), aPreferences});
    Connect(pmMainMenu, &QMenu::aboutToShow, this, [this] { FillRecentProjects(); });
    bOptions->setMenu(pmMainMenu);
    pmMainMenu->installEventFilter(this);
}

// Rebuilt each time the menu opens, so it needs no update when a project is loaded or saved.
void TfmBaseWizard::FillRecentProjects() {
    bsiRecentProjects->clear();
    for (const QString& fileName : options_->RecentProjects.mid(0, kMaxRecentShown)) {
        // A single ampersand would vanish as a shortcut mark: "R&D.xml" is shown through
        // "R&&D.xml". The action keeps the real name for loading.
        QAction* entry = bsiRecentProjects->addAction(QString(fileName).replace(u'&', "&&"));
        WhenTriggered(entry, [this, fileName] { LoadProject(fileName); });
    }
    bsiRecentProjects->setEnabled(!bsiRecentProjects->isEmpty());
}

void TfmBaseWizard::LoadSettings() {
    // The rest of the settings is loaded even when this file is broken.
    Guarded([this] {
        options_->Load();
        if (const QString warnings = options_->LoadWarningText(); !warnings.isEmpty())
            ShowWarning(warnings);
    });
}

void TfmBaseWizard::SaveSettings() {
    options_->Save();
}

// CanGoNext is asked only when the wizard is idle. Exit stays enabled during a run, where
// CloseQuery decides.
void TfmBaseWizard::UpdateActions() {
    const bool isIdle = !IsRunning() && !navigating_;
    aBack->setEnabled(isIdle && ActivePage() != tsWelcome);
    aNext->setEnabled(isIdle && CanGoNext());
    aFinish->setEnabled(isIdle);
    aExit->setEnabled(!navigating_);
    bOptions->setEnabled(isIdle);
    bNext->SetAction(ActivePage() == tsSummary || ActivePage() == tsFinish ? aFinish : aNext);
}

void TfmBaseWizard::AddPage(QWidget* sheet, const QString& caption, const QString& comment, int helpContext) {
    pages_.push_back({sheet, caption, comment});
    SetHelpContext(sheet, helpContext);
    // Entering anew puts it behind the earlier pages in the tab order.
    sheet->setParent(nullptr);
    // On a small screen a page scrolls, where its lists cannot shrink further, and the buttons stay in sight.
    pcWizard->addWidget(NewScrollArea(sheet));
}

// Null while the stack has no page, when its index is -1.
QWidget* TfmBaseWizard::ActivePage() const {
    const int index = pcWizard->currentIndex();
    return index < 0 ? nullptr : pages_[index].Sheet;
}

// Throws for a sheet that was not added, so that SetActivePage and SetPageVisible cannot use an
// index outside pages_.
int TfmBaseWizard::IndexOf(const QWidget* sheet) const {
    const auto page = std::ranges::find(pages_, sheet, &TPage::Sheet);
    if (page == pages_.end())
        throw Exception("The wizard has no such page");
    return static_cast<int>(page - pages_.begin());
}

QString TfmBaseWizard::StepCaption(int number, const QString& caption) {
    return GetLocalizedTextFmt("sWizardStep", "Step %d. %s", number, caption);
}

// A change makes the active page and those behind it stale. With pages 1 to 3 done the mark is 4;
// a change on page 2 lowers it to 2, and MarkPageDone there raises it to 3, so that page 3 is done
// again.
void TfmBaseWizard::StepChanged() {
    MarkPageChanged();
    UpdateActions();
}

// The former value is put back rather than false, so that calls can be nested, and the guard does
// so even when the action throws. The buttons are updated on both sides, because their states
// depend on navigating_.
void TfmBaseWizard::WhileNavigating(const std::function<void()>& action) {
    const QScopeGuard restore([this, was = std::exchange(navigating_, true)] {
        navigating_ = was;
        UpdateActions();
    });
    UpdateActions();
    action();
}

// Welcome has index 0 and no header, so the index is also the step number. A hidden page keeps its
// number: with page 4 hidden, step 3 is followed by step 5.
void TfmBaseWizard::PageChanged() {
    const int index = pcWizard->currentIndex();
    wipHeader->setHidden(index == 0);
    wipHeader->SetCaption(StepCaption(index, pages_[index].Caption));
    wipHeader->SetComment(pages_[index].Comment);
    UpdateActions();
    FocusPage();
}

// Pages without input give the keyboard to the Next button, as does a page in which nothing can be
// reached with Tab.
void TfmBaseWizard::FocusPage() {
    const bool asksNothing = ActivePage() == tsWelcome || ActivePage() == tsSummary || ActivePage() == tsFinish;
    QWidget* control = asksNothing ? nullptr : FirstTabStop(*ActivePage());
    MoveKeyboardTo(control ? *control : *bNext);
}

// False means that the page refused to be left; the walk in OfferGotoPage stops on it.
bool TfmBaseWizard::GoNext() {
    if (!CheckLeavePage())
        return false;
    TurnPage(1);
    return true;
}

// Skips hidden pages in the direction of the step: from page 3 with page 4 hidden, a step of 1
// lands on 5. Where no visible page is left that way, at() throws instead of reading outside the
// list.
void TfmBaseWizard::TurnPage(int step) {
    int index = pcWizard->currentIndex() + step;
    while (!pages_.at(index).Visible)
        index += step;
    pcWizard->setCurrentIndex(index);
}

void TfmBaseWizard::resizeEvent(QResizeEvent* event) {
    TfmBase::resizeEvent(event);
    // On a narrow screen the pages need the room of the picture more than the window needs the picture.
    int widest = 0;
    // All pages are measured and not just the active one, so that the picture does not come and go
    // as pages are turned.
    for (const TPage& page : pages_)
        widest = std::max(widest, page.Sheet->minimumSizeHint().width());
    // With a window of 900, a picture of 200 and margins of 2 * 18, 664 remain: a page that needs
    // 700 hides the picture.
    paLogo->setVisible(event->size().width() - paLogo->sizeHint().width() - 2 * kPageMargin >= widest);
}

bool TfmBaseWizard::CloseQuery(DialogCode) {
    // Settings that cannot be written are reported, but must not hold the user in the program.
    Guarded([this] { SaveSettings(); });
    return true;
}

void TfmBaseWizard::showEvent(QShowEvent* event) {
    // A window gets this event each time it is shown, so wasShown_ lets the startup project open
    // only once.
    TfmBase::showEvent(event);
    // Posted, so that the window is there before the project's dialogs.
    if (!std::exchange(wasShown_, true))
        Post(this, [this] { OpenStartupProject(); });
}

// Watches the menu and the button panel throughout, and the whole application while OfferGotoPage
// walks. Objects that are no widgets then pass here too, so the type is tested before the cast.
// Every event goes on to the base class.
bool TfmBaseWizard::eventFilter(QObject* watched, QEvent* event) {
    // The button stands at the foot of the window, so its menu opens upwards.
    if (watched == pmMainMenu && event->type() == QEvent::Show)
        pmMainMenu->move(bOptions->mapToGlobal(QPoint(0, -pmMainMenu->height())));
    // The go-to walk hides the pages that it passes, but not the one whose question or refusal comes up.
    if (navigating_ && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && static_cast<QWidget*>(watched)->isModal())
        paPages->show();
    // A double click on a disabled button reaches the panel too.
    if (watched == paButtons && event->type() == QEvent::MouseButtonDblClick &&
        !paButtons->childAt(static_cast<QMouseEvent*>(event)->pos()))
        Guarded([] { throw Exception("Exception for error report testing!"); });
    return TfmBase::eventFilter(watched, event);
}
