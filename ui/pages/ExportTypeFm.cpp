#include "ui/pages/ExportTypeFm.h"

#include <algorithm>
#include <utility>

#include <QDir>
#include <QLabel>

#include "engine/ExportFunx.h"
#include "engine/ExportOptions.h"
#include "framework/Texts.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/FileError.h"
#include "platform/system/OpenFolder.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

namespace {

using TFormatCaption = std::pair<TExportType, const char*>;

// What the radio buttons say; a type that is not here shows its name.
constexpr TFormatCaption kFormatCaptions[] = {
    {TExportType::CSV, "CSV (Comma-separated values)"},
    {TExportType::Text, "Text file (Space delimited)"},
    {TExportType::Excel, "MS Excel spreadsheet"},
    {TExportType::XML, "XML file"},
    {TExportType::Access, "MS Access database"},
    {TExportType::DBF, "dBase (DBF)"},
    {TExportType::RTF, "Rich Text Format (RTF)"},
    {TExportType::Word, "MS Word"},
    {TExportType::ODT, "OpenDocument Text"},
    {TExportType::ODS, "OpenDocument Spreadsheet"},
    {TExportType::DOCX, "MS Word 2007"},
    {TExportType::XLSX, "MS Excel 2007"},
    {TExportType::HTML, "HTML"},
    {TExportType::Blob, "BLOB data to files"},
};

// A message that ends with the system's reason, which has no full stop, as a sentence.
QString AsSentence(const QString& text) {
    return text.endsWith(u'.') ? text : text + u'.';
}

Column FolderChoice(QComboBox* folder, QPushButton* select) {
    return {LabelFor("2. Select default &directory to save result files", folder), Row{Grow(folder), select}};
}

Column UtilityChoice(const QString& name, TExportType type, TcxFilenameEdit* path) {
    const QString file = GetExternalToolFileName(type);
    path->Filter = Format("%s (%s)|%1:s|All Files (*.*)|*.*", name, file);
    return {LabelFor(Format("2. Select &location of %s (%s) utility on your local computer", name, file), path), path};
}

}  // namespace

TExportTypeFrame::TExportTypeFrame(QWidget* parent) : TBaseFrame(parent) {
    BuildPathPages();
    Column{"1. Select data export type", rgDataFormat, Space{10}, Grow(pcExportPath)}.In(this);
    RefreshFormatList(TConnectionType::ODBC);
    SetupBlobTemplate();
    cbBlobTableSeparateDirs->setChecked(true);

    rgDataFormat->OnChange = [this] {
        pcExportPath->setCurrentWidget(PathPage(GetExportType()));
        DoChange();
    };
    for (TComboEdit* folder : {cbExportDir, cbBlobExportDir})
        WhenChanged(folder, [this] { DoChange(); });
    WhenChanged(cbBlobTableSeparateDirs, [this] { DoChange(); });
    for (TcxFilenameEdit* path : {edPathToOraExport, edPathToMySQLDump})
        WhenChanged(path, [this] { DoChange(); });
    for (QPushButton* select : {buSelectExportDir, bBrowseBlobFileDir}) {
        WhenClicked(select, [this] {
            if (const std::optional<QString> folder = ChooseFolder(this, GetExportDir()))
                SetExportDir(*folder);
        });
    }
}

void TExportTypeFrame::BuildPathPages() {
    Column{FolderChoice(cbExportDir, buSelectExportDir), Stretch}.In(tsDefaultExportDir);
    // No spacing of its own, which the folder choice would take on and stand lower than for the other types.
    Column{FolderChoice(cbBlobExportDir, bBrowseBlobFileDir),
           Space{4},
           cbBlobTableSeparateDirs,
           Space{4},
           Form{{"&Filename template", Row{Grow(cbBlobFilenameTemplate), buBlobFileTemplateMacros}}},
           Stretch}
        .In(tsExportBlobDir);
    Column{UtilityChoice("Oracle Export", TExportType::OraExport, edPathToOraExport),
           Note(Format("Oracle Export (%s) is complementary utility which allows you to write data in an ORACLE-binary "
                       "format from the database into operating system files.\n"
                       "Usually you can find the utility in <Oracle home>/bin folder.",
                       GetExternalToolFileName(TExportType::OraExport))),
           Stretch}
        .In(tsExportOraExport);
    Column{UtilityChoice("MySQL Dump", TExportType::MySQLDump, edPathToMySQLDump), Stretch}.In(tsExportMySQLDump);
    for (QWidget* page : {tsDefaultExportDir, tsExportFileName, tsExportBlobDir, tsExportOraExport, tsExportMySQLDump})
        pcExportPath->addWidget(page);
}

void TExportTypeFrame::SetupBlobTemplate() {
    cbBlobFilenameTemplate->addItems({"{field_name}{row_index}.dat", "{table_name}_{field_name}_{row_index}.dat"});
    const auto addMacro = [this](const char* key, const QString& caption, const QString& macro) {
        WhenTriggered(pmBlobFileTemplateMacros->addAction(GetLocalizedTextFmt(key, caption, macro)),
                      [this, macro] { SetBlobTemplate(GetBlobTemplate() + macro); });
    };
    addMacro("sBlobFileFieldNameMacros", "Field name %s", "{field_name}");
    addMacro("sBlobFileTableNameMacros", "Table name %s", "{table_name}");
    addMacro("sBlobFileRowIndexMacros", "Row index %s", "{row_index}");
    buBlobFileTemplateMacros->setMenu(pmBlobFileTemplateMacros);
}

const QStringList& TExportTypeFrame::FormatCaptions() {
    static const QStringList captions = [] {
        QStringList all;
        for (const auto& [type, caption] : kFormatCaptions)
            all << caption;
        return all;
    }();
    return captions;
}

QString TExportTypeFrame::FormatCaption(TExportType type) {
    const auto found = std::ranges::find(kFormatCaptions, type, &TFormatCaption::first);
    return found == std::end(kFormatCaptions) ? GetExportTypeName(type) : QString(found->second);
}

void TExportTypeFrame::RefreshFormatList(TConnectionType connection) {
    types_.clear();
    QStringList captions;
    for (const TExportType type : AllExportTypes()) {
        if (IsExportTypeAllowed(type, connection)) {
            types_.push_back(type);
            captions << FormatCaption(type);
        }
    }
    rgDataFormat->SetItems(captions);
}

void TExportTypeFrame::SetExportType(TExportType type) {
    if (const auto found = std::ranges::find(types_, type); found != types_.end())
        rgDataFormat->SetItemIndex(static_cast<int>(found - types_.begin()));
}

QString TExportTypeFrame::GetExportDir() const {
    if (IsSingleFileExport(GetExportType()))
        return {};
    return TrimBlanks((IsBlobExport(GetExportType()) ? cbBlobExportDir : cbExportDir)->Text());
}

void TExportTypeFrame::SetExportDir(const QString& folder) {
    cbExportDir->SetText(folder);
    cbBlobExportDir->SetText(folder);
}

QString TExportTypeFrame::GetUtilityPath() const {
    const TcxFilenameEdit* edit = UtilityEdit(GetExportType());
    return edit ? edit->text() : QString();
}

void TExportTypeFrame::SetUtilityPath(TExportType type, const QString& path) {
    UtilityEdit(type)->setText(path);
}

void TExportTypeFrame::LoadSettings(const TExportOptions& options) {
    cbExportDir->addItems(options.ExportDirMRUList);
    cbBlobExportDir->addItems(options.ExportDirMRUList);
    SetExportDir(options.ExportDirMRUList.value(0, options.WorkDirectory));
    edPathToMySQLDump->setText(options.PathToMySQLDump);
    edPathToOraExport->setText(options.PathToOraExport);
}

void TExportTypeFrame::SaveSettings(TExportOptions& options) const {
    options.PathToMySQLDump = edPathToMySQLDump->text();
    options.PathToOraExport = edPathToOraExport->text();
    UpdateMruList(GetExportDir(), options.ExportDirMRUList);
}

bool TExportTypeFrame::CheckExportTypePage() const {
    using enum TModalResult;
    if (IsExternalToolExport(GetExportType()) && !QFileInfo(GetUtilityPath()).isFile()) {
        ShowWarning(GetLocalizedTextFmt("sUnableToLocateNativeApp",
                                        "Unable to locate '%s' file. Please check the path.",
                                        GetExternalToolFileName(GetExportType())));
        return false;
    }
    const QString folder = GetExportDir();
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return true;
    // A file under its name or on its way, or a link that is not followed, would fail the run whatever the answer; the
    // words are the run's.
    try {
        if (TOpenFolder::Open(folder, false))
            return true;
    } catch (const EFileError& error) {
        ShowError(AsSentence(MessageOf(error)));
        return false;
    }
    const TModalResult answer =
        MessageDlgEx(GetLocalizedTextFmt("sCreateDirQuestion",
                                         "The folder '%s' does not exist. Do you want to create it now?", folder),
                     TMsgDlgType::mtConfirmation, {mrYes, mrNo, mrCancel});
    if (answer == mrYes) {
        try {
            TOpenFolder::Open(folder);
        } catch (const EFileError& error) {
            ShowError(AsSentence(MessageOf(error)));
            return false;
        }
    }
    return answer != mrCancel;
}

TcxFilenameEdit* TExportTypeFrame::UtilityEdit(TExportType type) const {
    if (!IsExternalToolExport(type))
        return nullptr;
    return type == TExportType::OraExport ? edPathToOraExport : edPathToMySQLDump;
}

QWidget* TExportTypeFrame::PathPage(TExportType type) const {
    if (IsExternalToolExport(type))
        return UtilityEdit(type)->parentWidget();
    if (IsBlobExport(type))
        return tsExportBlobDir;
    return IsSingleFileExport(type) ? tsExportFileName : tsDefaultExportDir;
}

void TExportTypeFrame::DoChange() const {
    if (OnChange)
        OnChange();
}
