/*
 * Sets the controls of the option frames as a user would and checks what the frames save, show and
 * refuse. THost puts a frame into a window that has the keyboard, and TypeOptions adds Saved,
 * which writes the frame's present state into a new project. Saved also switches the frame to the
 * type it is given, so one frame goes through several types in a test, and what was set for one
 * type has to outlast the visits to the others. The OptionFrames tests show one other frame each
 * and read its sample texts or its file name.
 */
#include <algorithm>
#include <map>

#include <QApplication>
#include <QFileDialog>
#include <QSpinBox>

#include "engine/ExportOptions.h"
#include "engine/OraExportOptions.h"
#include "engine/ProjectClasses.h"
#include "platform/widgets/Layout.h"
#include "tests/support/Windows.h"
#include "ui/options/DataFormatFm.h"
#include "ui/options/ExportFileOptionsFm.h"
#include "ui/options/ExportTypeOptionsFm.h"
#include "ui/options/FilenameEdit.h"
#include "writers/flat/CSVWriterProperties.h"
#include "writers/flat/RtfWriterProperties.h"

namespace {

using enum TExportType;

// A frame in the room that the wizard has for it.
template <typename Frame>
struct THost : QWidget {
    // The frame is attached and the size set before ShowWindow, so the window appears with its
    // layout done. Tests that press keys or ask for the focus rely on the window having the
    // keyboard from here on.
    THost() {
        Column{frame}.AttachTo(this);
        resize(600, 470);
        ShowWindow(*this);
    }

    CONTROL(Frame, frame);
};

// RecreateExportOptions takes no argument and has only the project to go by, so the type code is
// set before it. Only then may a test ask ExportOptionsAs for the class of that type.
std::unique_ptr<TProjectInfo> NewProject(TExportType type) {
    auto project = std::make_unique<TProjectInfo>();
    project->SetExportTypeCode(type);
    project->RecreateExportOptions();
    return project;
}

class TypeOptions : public TWindowTest {
protected:
    // The type is set before saving, because the frame refuses a project of another type. The
    // project is new at each call, so what differs from its first options came from the frame. The
    // frame stays on this type afterwards.
    std::unique_ptr<TProjectInfo> Saved(TExportType type) {
        auto project = NewProject(type);
        frame.SetExportType(type);
        frame.SaveToProject(*project);
        return project;
    }

    // Goes through the file and not just the object, so a value counts only if it is also written
    // out. The file stays in the folder until the next call, and the round trip below loads the
    // one that the last call left.
    QByteArray SavedFile(TExportType type) {
        Saved(type)->SaveToFile(folder / "project.xml");
        return ReadFile(folder / "project.xml");
    }

    TTempFolder folder;
    // The frames get this from LoadDefaults. The test of the default buttons hands it to a second
    // frame, which is how that one sees what the first stored.
    TExportOptions options;
    THost<TExportTypeOptionsFrame> host;
    // Bound to a part of host, so it has to be declared after it: members are built in the order
    // of their declaration.
    TExportTypeOptionsFrame& frame = *host.frame;
};

// Gives the control another value; false for a control that has none of its own.
bool Change(QWidget& control) {
    // A radio button is only ever switched on, as its group clears the others; a check box is
    // turned over. The names declared in these conditions live on down the chain, so the bare test
    // of box catches a combo box without items. From index 1 a list goes to 2 % count, which is
    // item 2, or item 0 of two. A spin box moves by a step that grows with the length of its name,
    // and a file edit gets its own name as path, so a load that mixes up two fields tends to show.
    if (auto* button = qobject_cast<QAbstractButton*>(&control); button && button->isCheckable())
        button->setChecked(button->inherits("QRadioButton") || !button->isChecked());
    else if (auto* box = qobject_cast<QComboBox*>(&control); box && box->count() > 0)
        box->setCurrentIndex(box->currentIndex() == 1 ? 2 % box->count() : 1);
    else if (box)
        box->setEditText("latin2");
    else if (auto* spin = qobject_cast<QSpinBox*>(&control))
        spin->setValue(spin->value() + 1 + static_cast<int>(spin->objectName().size()));
    else if (auto* edit = dynamic_cast<TcxFilenameEdit*>(&control))
        edit->SetFileName("/out/" + edit->objectName());
    else
        return false;
    return true;
}

TEST_F(TypeOptions, EveryControlReachesTheProjectFileAndComesBack) {
    frame.LoadDefaults(options);
    for (const TExportType type : AllExportTypes()) {
        SCOPED_TRACE(GetExportTypeName(type));
        QByteArray file = SavedFile(type);
        Screenshot(host, "options-" + GetExportTypeFileExt(type).mid(1));
        for (QWidget* control : frame.findChildren<QWidget*>()) {
            const auto* button = qobject_cast<QAbstractButton*>(control);
            // A chosen button of an exclusive group is passed over, since setting it again would
            // leave the file as it was; setting one of its neighbours does change it. Visibility
            // is asked when the control's turn comes, so one that an earlier change showed or hid
            // counts as it is then.
            if (!control->isVisible() || (button && button->autoExclusive() && button->isChecked()) ||
                !Change(*control))
                continue;
            const QByteArray changed = SavedFile(type);
            // exchange returns the file from before this change and keeps the new one for the next
            // turn. Each control is thus compared with the one before it, and after the loop file
            // holds all the changes together.
            EXPECT_NE(std::exchange(file, changed), changed) << control->objectName();
        }

        TProjectInfo loaded;
        loaded.LoadFromFile(folder / "project.xml");
        // This frame has nothing but the loaded project to go by. A value that loading misses
        // would be saved as the frame's own initial one, and the two files would differ.
        TExportTypeOptionsFrame other;
        other.LoadFromProject(loaded);
        other.SetExportType(type);
        const auto again = NewProject(type);
        other.SaveToProject(*again);
        again->SaveToFile(folder / "again.xml");
        EXPECT_EQ(ReadFile(folder / "again.xml"), file);
    }
}

// The captions TAB and SPACE mean their characters, also with blanks around them, but "tab" in
// small letters is stored as three letters. Other text keeps its blanks: ":: " stays three
// characters long.
TEST_F(TypeOptions, CsvDelimitersAreCaptionsOrTakenAsTyped) {
    frame.SetExportType(CSV);
    for (const auto& [typed, stored] :
         {std::pair{" TAB ", "\t"}, {"SPACE", " "}, {"tab", "tab"}, {":: ", ":: "}, {"", ""}}) {
        Type(frame, "cbCSVFieldDelimiter", typed);
        // Leaves the box, so the value is read as it is after the user has moved on and not in the
        // middle of an edit.
        Press(Qt::Key_Tab);
        EXPECT_EQ(Saved(CSV)->ExportOptionsAs<TCSVWriterProperties>().ColumnDelimiter, stored);
    }
    Type(frame, "cbCSVQuoteChar", "#!");
    EXPECT_EQ(TextOf(frame, "cbCSVQuoteChar"), "#");

    const auto project = NewProject(CSV);
    project->ExportOptionsAs<TCSVWriterProperties>().ColumnDelimiter = "\t";
    frame.LoadFromProject(*project);
    EXPECT_EQ(TextOf(frame, "cbCSVFieldDelimiter"), "TAB");
    EXPECT_FALSE(Saved(CSV)->ExportOptionsAs<TCSVWriterProperties>().TextProp.QuoteText);
}

TEST_F(TypeOptions, EachSingleFileGetsItsOwnExtensionAndMustBeNamed) {
    // A new single-file type fails at the ASSERT below until its editor is entered here.
    const std::map<TExportType, QString> editors{
        {Access, "edAccessFileName"}, {MySQLDump, "edMySQLDumpFileName"}, {OraExport, "edFile"}};
    std::vector<TExportType> singleFileTypes;
    std::ranges::copy_if(AllExportTypes(), std::back_inserter(singleFileTypes), IsSingleFileExport);
    for (const TExportType type : singleFileTypes) {
        SCOPED_TRACE(GetExportTypeName(type));
        ASSERT_TRUE(editors.contains(type)) << "the test knows no editor of this type's file";
        frame.SetExportType(type);
        Dialogs.ExpectMessage("Export file name is empty!");
        EXPECT_FALSE(frame.ValidateOptions());
        EXPECT_EQ(host.focusWidget()->objectName(), editors.at(type));
    }
    // XML needs a file name only once cbUseOneXmlFile is checked, so the same empty name passes
    // before and fails after.
    frame.SetExportType(XML);
    EXPECT_TRUE(frame.ValidateOptions());
    SetChecked(frame, "cbUseOneXmlFile");
    Dialogs.ExpectMessage("Export file name is empty!");
    EXPECT_FALSE(frame.ValidateOptions());
    Type(frame, "edXMLFileName", "mine.xml");

    frame.SetExportType(Access);
    // One call names the files of all the types in the list, though Access alone is shown. The
    // name typed for XML has to stay "mine.xml", so a default does not replace what the user
    // wrote.
    frame.SetDefaultFileName("/data/ORCL");
    for (const TExportType type : singleFileTypes)
        EXPECT_EQ(Saved(type)->ExportFile, "/data/ORCL" + GetExportTypeFileExt(type)) << GetExportTypeName(type);
    EXPECT_EQ(Saved(XML)->ExportFile, "mine.xml");
    EXPECT_TRUE(frame.ValidateOptions());
    // The last Saved left the frame on XML, so a CSV project does not fit it.
    EXPECT_THAT(ErrorOf([&] { frame.SaveToProject(*NewProject(CSV)); }), HasText("do not belong"));

    frame.SetExportType(Access);
    Type(frame, "edAccessFileName", "/data/ORCL.accdb");
    Dialogs.ExpectMessage("the .accdb format is not supported");
    EXPECT_FALSE(frame.ValidateOptions());
}

// A list can show only the items it has. Loading such a value and saving it with no control
// touched has to give it back, not the first item or the nearest one.
TEST_F(TypeOptions, ValuesThatNoListOffersSurvive) {
    const auto rtf = NewProject(RTF);
    auto& look = rtf->ExportOptionsAs<TRtfWriterProperties>();
    look.Font = {.Name = "Not Installed", .Size = 11, .Style = fsItalic, .Color = 0x123456};
    // Red is in the lowest byte of these colours, so 0x0000FF is red and not blue.
    look.BgColor = 0x0000FF;
    look.PageProp.PageSize = TPageSize::psCustom;
    frame.LoadFromProject(*rtf);
    EXPECT_EQ(TextOf(frame, "ccbRtfBackgroundColor"), "Red");
    EXPECT_EQ(Saved(RTF)->ExportOptionsAs<TRtfWriterProperties>().Font, look.Font);
    EXPECT_EQ(Saved(RTF)->ExportOptionsAs<TRtfWriterProperties>().PageProp.PageSize, TPageSize::psCustom);

    const auto excel = NewProject(Excel);
    excel->ExportOptionsAs<TExcelWriterProperties>().Font.FontName = "Not Installed";
    frame.LoadFromProject(*excel);
    EXPECT_EQ(Saved(Excel)->ExportOptionsAs<TExcelWriterProperties>().Font.FontName, "Not Installed");
    // "(Default)" is stored as an empty name. A choice made by hand has to win over the unknown
    // font that the frame kept until now.
    Choose(frame, "cbExcelFontName", "(Default)");
    EXPECT_EQ(Saved(Excel)->ExportOptionsAs<TExcelWriterProperties>().Font.FontName, "");

    const auto dump = NewProject(OraExport);
    dump->ExportOptionsAs<TOraExportOptions>().UseFileSize = true;
    dump->ExportOptionsAs<TOraExportOptions>().FileSizeDim = TOraExportFileDimension::dimMB;
    frame.LoadFromProject(*dump);
    EXPECT_TRUE(Saved(OraExport)->ExportOptionsAs<TOraExportOptions>().UseFileSize);
    EXPECT_EQ(Saved(OraExport)->ExportOptionsAs<TOraExportOptions>().FileSizeDim, TOraExportFileDimension::dimMB);
}

TEST_F(TypeOptions, SetAsDefaultIsWhatTheNextStartShows) {
    frame.LoadDefaults(options);
    // cbFontSize occurs in more than one font frame, so these two are named through the frame they
    // are in.
    for (const auto& [type, size, button] : {std::tuple{Excel, "cbExcelCaptionFontSize", "buSaveDefaults"},
                                             {HTML, "HtmlDataFontFrame/cbFontSize", "buSaveHtmlDefault"},
                                             {ODS, "CaptionFontFrame/cbFontSize", "buSaveDefault"}}) {
        frame.SetExportType(type);
        Choose(frame, size, "36");
        Click(frame, button);
        // The second frame is neither shown nor switched to the type: LoadDefaults alone has to
        // fill the control.
        TExportTypeOptionsFrame next;
        next.LoadDefaults(options);
        EXPECT_EQ(TextOf(next, size), "36") << button;
    }
}

TEST_F(TypeOptions, SwitchesEnableWhatDependsOnThem) {
    const auto isEnabled = [this](const char* name) { return Find(frame, name).isEnabled(); };
    frame.SetExportType(OraExport);
    SetChecked(frame, "cbEnableFeedback");
    EXPECT_TRUE(isEnabled("edFeedback"));
    // The switches form a chain: edFeedback depends on cbEnableFeedback, and that on cbExportRows.
    // Clearing the outer one has to disable the edit too, although the inner one was checked just
    // before.
    SetChecked(frame, "cbExportRows", false);
    EXPECT_FALSE(isEnabled("cbEnableFeedback") || isEnabled("edFeedback") || isEnabled("edLogFile"));

    frame.SetExportType(MySQLDump);
    ClickButton(frame, "Structure Only");
    EXPECT_TRUE(isEnabled("cbExtractTriggers") && !isEnabled("cbHexBlob"));
    ClickButton(frame, "Data Only");
    EXPECT_TRUE(!isEnabled("cbExtractTriggers") && isEnabled("cbHexBlob"));

    frame.SetExportType(HTML);
    SetChecked(frame, "cbHtmlAllowCaptions", false);
    EXPECT_FALSE(isEnabled("HtmlCaptionFontFrame/tbFontBold") || isEnabled("cbHtmlCaptionBgColor"));
    // Tab skips disabled controls, so with the captions off one press passes the caption settings
    // and lands in the font of the data.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Find(frame, "HtmlDataFontFrame/cbFontName"));
}

using OptionFrames = TWindowTest;

TEST_F(OptionFrames, DataFormatsShowSamplesAndKeepWhatWasLoaded) {
    THost<TDataFormatFrame> host;
    EXPECT_EQ(TextOf(host, "laNumberSample"), "1234567.89");
    Choose(host, "cbDecimalSymbol", ",");
    Choose(host, "cbDigitGroupingSymbol", "SPACE");
    EXPECT_EQ(TextOf(host, "laNumberSample"), "1 234 567,89");
    Type(host, "cbCurrencySymbol", "€");
    Choose(host, "cbCurrDigits", "1");
    Choose(host, "cbCurrDigitGroupingSymbol", ",");
    // Currency has symbols of its own: the comma groups here, while it is the decimal sign of the
    // number above. With one decimal digit, .89 is rounded to .9.
    EXPECT_THAT(TextOf(host, "laCurrencySample"), testing::AllOf(HasText("1,234,567.9"), HasText("€")));
    Choose(host, "cbDateTimeFormat", "YYYY-MM-DDTHH:mm:ss");
    // The moment in the sample is not fixed here, so the text only has to parse by Qt's spelling
    // of the same format.
    EXPECT_TRUE(QDateTime::fromString(TextOf(host, "laDateTimeSample"), "yyyy-MM-dd'T'HH:mm:ss").isValid());
    Type(host, "edNullValue", " none ");
    Screenshot(host, "options-data-formats");

    TDataWriterFormats formats;
    host.frame->SaveFormats(formats);
    EXPECT_EQ(formats.DecimalThousandSeparator, u' ');
    EXPECT_EQ(formats.NullValue, "none");

    // An empty separator turns the grouping off: "1 234 567,89" becomes "1234567,89". The decimal
    // comma comes from SaveFormats above and is still in the structure.
    formats.DecimalThousandSeparator = {};
    formats.CurrencyThousandSeparator = u'\'';
    formats.CurrencyString = "CHF";
    host.frame->LoadFormats(formats);
    EXPECT_EQ(TextOf(host, "laNumberSample"), "1234567,89");
    EXPECT_THAT(TextOf(host, "laCurrencySample"), testing::AllOf(HasText("1'234'567.9"), HasText("CHF")));
}

TEST_F(OptionFrames, FileNameSampleFollowsTemplateAndType) {
    THost<TExportFileOptionsFrame> host;
    // The template can be edited only once the date option is checked, and Type below would raise
    // on a disabled control.
    EXPECT_FALSE(Find(host, "cbFilenameTemplate").isEnabled());
    SetChecked(host, "cbAddExportDate");
    Screenshot(host, "options-files");
    Type(host, "cbFilenameTemplate", " {file_name}_1.{file_ext} ");
    EXPECT_EQ(host.frame->GetFilenameTemplate(), "{file_name}_1.{file_ext}");
    host.frame->SetExportType(XML);
    // {file_name} is "employee" in the sample, and {file_ext} follows the type set just before,
    // without the template being typed again.
    EXPECT_EQ(TextOf(host, "laSample"), "employee_1.xml");
    // A sample of the time goes with the clock.
    Type(host, "cbFilenameTemplate", "{file_name} hhmmss.{file_ext}");
    const QString shown = TextOf(host, "laSample");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(host, "laSample") != shown; }, 3000)) << shown.toStdString();
    host.frame->SetExportType(Blob);
    EXPECT_FALSE(Find(host, "cbAddExportDate").isVisible());
}

TEST_F(OptionFrames, FilenameEditBrowsesFromItsText) {
    const TTempFolder folder;
    THost<TcxFilenameEdit> host;
    TcxFilenameEdit& edit = *host.frame;
    edit.SetKind(TDialogKind::dkSave);
    edit.DefaultExt = ".mdb";
    edit.SetFileName(folder / "out.mdb");
    // The dialog has to open on the file that the edit names. Rejecting it must leave the edit's
    // text alone. The cast is unchecked, so this works only while the edit browses with a
    // QFileDialog.
    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_EQ(static_cast<QFileDialog&>(dialog).selectedFiles(), QStringList{folder / "out.mdb"});
        dialog.reject();
    });
    Press(Qt::Key_F4);
    EXPECT_EQ(edit.FileName(), folder / "out.mdb");

    // The name chosen next, "old", has no extension; DefaultExt makes it old.mdb in the folder of
    // the edit's text. That file exists, and a question about overwriting it would be a dialog
    // that nobody expects, which fails the test.
    WriteFile(folder / "old.mdb", "added to, so not asked about");
    Dialogs.ExpectFileDialog("old");
    Click(edit, "aBrowse");
    EXPECT_EQ(edit.FileName(), folder / "old.mdb");
}

}  // namespace
