#pragma once

#include <memory>

#include "engine/ProjectClasses.h"
#include "tests/support/Windows.h"

class QScreen;
class TPropertyGrid;
class TfmOraExportWizard;

// The fixture of the journeys: the real wizard in a home of its own, with the sample database (schema SHOP) and an
// empty export folder. Pages are named by their captions.
class TWizardJourney : public TWindowTest {
protected:
    TWizardJourney();
    ~TWizardJourney() override;

    // Starts the program, in place of one that was running. The dialogs of the start must have been scripted.
    void Start(const QStringList& arguments = {});
    // Starts with the project as argument, and chooses the entry of the go-to dialog that ends with that text. The
    // answers are scripted behind that dialog's.
    void StartWith(TProjectInfo& project, const QString& goTo, const std::function<void()>& scriptAnswers = {});
    void ExpectGoto(const QString& entry);
    // The entries of the last go-to dialog.
    const QStringList& GotoEntries() const { return gotoEntries_; }
    // Confirms the question.
    void Quit();

    QWidget& Wizard() const;
    QString Page() const;
    void Next();
    // With Next or Back; raises when a page refuses.
    void GoTo(const QString& page);

    // Each does its page and stays on it.
    void EnterDatabase();
    void ChooseFormat(const QString& caption);
    void ChooseTables(const QStringList& names);

    // Of the Fields page; its rows are named by their captions.
    TPropertyGrid& Grid() const;
    void SelectObject(const QString& name, Qt::KeyboardModifiers modifiers = {});
    void TypeInRow(const QString& row, const QString& text);
    void ToggleRow(const QString& row);
    QStringList FieldRows() const;
    // Clicks the button of the row; the dialog that it opens is worked and must close.
    void OpenRowDialog(const QString& row, const std::function<void(QDialog&)>& work);

    // Scripts the dialogs at the end of a run: the result, which must hold the text, and the offer to save.
    void ExpectResult(const QString& text);
    void WaitForDialogs();
    // Goes on to the summary and runs the export to its end.
    void Export(const QString& resultText = "completed successfully");
    // "NAME|Status" for each row of the progress page.
    QStringList Statuses() const;

    // Of the database and the export folder, with tables of SHOP.
    std::unique_ptr<TProjectInfo> NewProject(TExportType type, const QStringList& tables) const;
    static void AddQuery(TProjectInfo& project, const QString& name, const QString& sql);

    // Where the wizard opens; the first screen when null.
    QScreen* Screen = nullptr;
    TTempFolder Home;
    TTempFolder Output;
    const QString Database = Home / "SHOP.sqlite";
    const QString ProjectFile = Home / "Shop.xml";

private:
    std::unique_ptr<TfmOraExportWizard> wizard_;
    QStringList gotoEntries_;
};
