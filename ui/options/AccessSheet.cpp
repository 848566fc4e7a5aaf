/*
 * Builds the options sheet for Access export, whose one control is the name of the database file.
 * The name is handed to the base class through exportFile_, and the writer's own rule decides
 * whether it is acceptable.
 */
#include "ui/options/FilenameEdit.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "writers/flat/mdb/AccessDataWriter.h"

namespace {

class TAccessSheet : public TOptionsSheetOf<TAccessWriterProperties> {
public:
    TAccessSheet() {
        exportFile_ = edAccessFileName;
        Arrange({Group{"MS Access Database Options", Form{{"&Database File Name", edAccessFileName}}}});
    }

    // The file name is no part of the writer properties, so there is nothing to load or save.
    void LoadFromProperties(const TAccessWriterProperties&) override {}
    void SaveToProperties(TAccessWriterProperties&) const override {}

private:
    void CheckExportFile(const QString& fileName) const override { TAccessDataWriter::CheckFileName(fileName); }

    CONTROL(TcxFilenameEdit, edAccessFileName, TDialogKind::dkSave, ".mdb",
            "MS Access Databases (*.mdb)|*.mdb|MS Access 2007 Databases (*.accdb)|*.accdb|All Files (*.*)|*.*");
};

}  // namespace

TOptionsSheet* NewAccessSheet() {
    return new TAccessSheet;
}
