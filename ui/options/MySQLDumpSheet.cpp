/*
 * Builds the sheet for a MySQL dump and copies its values to and from TMySQLDumpOptions. The base
 * class moves the file name, through exportFile_, and calls the two property methods here for the
 * rest. The chosen dump type decides which controls are enabled, but a disabled box keeps its
 * state and is still saved. The class sits in an unnamed namespace, so other code creates it
 * through NewMySQLDumpSheet.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "engine/MySQLDumpOptions.h"
#include "framework/Texts.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/FilenameEdit.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"

namespace {

class TMySQLDumpSheet : public TOptionsSheetOf<TMySQLDumpOptions> {
public:
    TMySQLDumpSheet() {
        // Hands the editor to the base class, which loads, saves and validates the project's
        // ExportFile through it. Without this the sheet would count as one with no export file.
        exportFile_ = edMySQLDumpFileName;
        cbDumpStored->setChecked(true);
        cbExtractTriggers->setChecked(true);
        const auto explained = [](QCheckBox* box, const char* note) {
            return Column{box, Indent(Note(note))}.Spacing(1);
        };
        Arrange(
            {Group{"Common Options",
                   Form{{"&Export File Name", edMySQLDumpFileName}, {"&Character Set", cbMySQLDumpCharacterSet}},
                   cbDontQuoteNames, explained(cbExtractXML, "Write dump output as well-formed XML.")},
             rbMySQLDumpExportType, Group{"Structure Options", Row{cbDumpStored, cbExtractTriggers}},
             Group{gbDataOptions,
                   explained(cbDisableKeys,
                             "For each table, surround the INSERT statements with disable and enable keys statements"),
                   explained(cbOrderByPk, "Sorts each table's rows by its primary key, or by its first unique index"),
                   explained(cbHexBlob,
                             "Dump binary columns using hexadecimal notation (for example, 'abc' becomes 0x616263)")}});
        rbMySQLDumpExportType->OnChange = [this] { UpdateMySQLDumpControls(); };
    }

    void LoadFromProperties(const TMySQLDumpOptions& properties) override {
        // An empty character set is shown as the localized text for the default. SaveToProperties
        // turns that text back into an empty string, so the localized word does not get into a
        // project.
        cbMySQLDumpCharacterSet->SetText(properties.CharacterSet.isEmpty() ? defaultCharset_ : properties.CharacterSet);
        cbDontQuoteNames->setChecked(properties.DontQuoteName);
        cbExtractXML->setChecked(properties.ExtractAsXML);
        rbMySQLDumpExportType->SetItemIndex(static_cast<int>(properties.DumpType));
        cbDumpStored->setChecked(properties.ExtractStoredProc);
        // The box says the opposite of the option: SkipTriggers true clears the box, and saving
        // the cleared box gives true again.
        cbExtractTriggers->setChecked(!properties.SkipTriggers);
        cbDisableKeys->setChecked(properties.DisableKeys);
        cbOrderByPk->setChecked(properties.OrderByPK);
        cbHexBlob->setChecked(properties.HexBLOB);
    }

    void SaveToProperties(TMySQLDumpOptions& properties) const override {
        // Trimmed before the comparison, so the default text is still recognized with blanks
        // around it.
        const QString charset = TrimBlanks(cbMySQLDumpCharacterSet->Text());
        properties.CharacterSet = charset == defaultCharset_ ? QString() : charset;
        properties.DontQuoteName = cbDontQuoteNames->isChecked();
        properties.ExtractAsXML = cbExtractXML->isChecked();
        properties.DumpType = DumpType();
        properties.ExtractStoredProc = cbDumpStored->isChecked();
        properties.SkipTriggers = !cbExtractTriggers->isChecked();
        properties.DisableKeys = cbDisableKeys->isChecked();
        properties.OrderByPK = cbOrderByPk->isChecked();
        properties.HexBLOB = cbHexBlob->isChecked();
    }

private:
    TDumpType DumpType() const { return static_cast<TDumpType>(rbMySQLDumpExportType->ItemIndex()); }

    // With data only, the triggers box is disabled; with structure only, the data group is; with
    // both parts, neither is.
    void UpdateMySQLDumpControls() {
        cbExtractTriggers->setEnabled(DumpType() != TDumpType::dumpData);
        gbDataOptions->setEnabled(DumpType() != TDumpType::dumpStructure);
    }

    const QString defaultCharset_ = GetLocalizedText("sDefaultCarset", "(Default)");
    CONTROL(TcxFilenameEdit, edMySQLDumpFileName, TDialogKind::dkSave, ".sql",
            "SQL Files (*.sql)|*.sql|XML Files (*.xml)|*.xml|All Files (*.*)|*.*");
    CONTROL(TComboEdit, cbMySQLDumpCharacterSet);
    CONTROL(QCheckBox, cbDontQuoteNames, "Don't &quote names");
    CONTROL(QCheckBox, cbExtractXML, "Extract as X&ML");
    // The index of a label is cast to TDumpType and back, so the labels have to stay in the order
    // of the enum's values.
    CONTROL(TRadioGroup, rbMySQLDumpExportType, "Tables Export",
            QStringList{"Structure &and Data", "&Structure Only", "&Data Only"}, 3);
    CONTROL(QCheckBox, cbDumpStored, "Extract stored &routines");
    CONTROL(QCheckBox, cbExtractTriggers, "Extract &Triggers");
    CONTROL(QGroupBox, gbDataOptions, "Data Options");
    CONTROL(QCheckBox, cbDisableKeys, "Disable &keys");
    CONTROL(QCheckBox, cbOrderByPk, "Order by &Primary Keys");
    CONTROL(QCheckBox, cbHexBlob, "Hex B&LOB");
};

}  // namespace

TOptionsSheet* NewMySQLDumpSheet() {
    return new TMySQLDumpSheet;
}
