#include "ui/options/FormatSheets.h"

#include <span>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include "engine/MySQLDumpOptions.h"
#include "framework/Texts.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/FilenameEdit.h"
#include "ui/options/OptionsSheet.h"
#include "ui/options/TableStyleControls.h"
#include "writers/flat/Blob2FileWriterProperties.h"
#include "writers/flat/CSVWriterProperties.h"
#include "writers/flat/RtfWriterProperties.h"
#include "writers/flat/TextFileWriterProperties.h"
#include "writers/flat/XMLWriterProperties.h"
#include "writers/flat/mdb/AccessDataWriter.h"
#include "xbase/DBFWriterProperties.h"

namespace {

struct TDelimiter {
    const char* Value;
    const char* Caption;
};

constexpr TDelimiter kCsvColumnDelimiters[] = {{",", ","}, {";", ";"}, {"|", "|"}, {"\t", "TAB"}, {" ", "SPACE"}};
constexpr TDelimiter kRowDelimiterTable[] = {{"\r\n", "{CR}{LF}"}, {"\r", "{CR}"}, {"\n", "{LF}"}};

QStringList CaptionsOf(std::span<const TDelimiter> delimiters) {
    QStringList captions;
    for (const TDelimiter& delimiter : delimiters)
        captions << delimiter.Caption;
    return captions;
}

void ShowDelimiter(QComboBox* box, std::span<const TDelimiter> delimiters, const QString& value) {
    for (const TDelimiter& delimiter : delimiters) {
        if (value == delimiter.Value)
            box->setCurrentText(delimiter.Caption);
    }
}

// A text that is no caption is itself the delimiter.
QString DelimiterIn(const QComboBox* box, std::span<const TDelimiter> delimiters) {
    for (const TDelimiter& delimiter : delimiters) {
        if (TrimBlanks(box->currentText()) == delimiter.Caption)
            return delimiter.Value;
    }
    return box->currentText();
}

// For fields of a few characters, which look lost across the whole sheet.
TLayoutItem Narrow(const TLayoutItem& form) {
    return Row{Grow(form), Stretch};
}

class TCSVSheet : public TOptionsSheetOf<TCSVWriterProperties> {
public:
    TCSVSheet() {
        cbCSVQuoteChar->LimitTypingTo(1);
        cbCSVExportColumnNames->setChecked(true);
        Arrange({Group{"CSV Options",
                       Narrow(Form{{"&Column delimiter", cbCSVFieldDelimiter},
                                   {"&Row delimiter", cbCSVLineDelimiter},
                                   {"Text &qualifier", cbCSVQuoteChar}}),
                       cbCSVExportColumnNames}});
    }

    void LoadFromProperties(const TCSVWriterProperties& properties) override {
        cbCSVFieldDelimiter->SetText(properties.ColumnDelimiter);
        ShowDelimiter(cbCSVFieldDelimiter, kCsvColumnDelimiters, properties.ColumnDelimiter);
        ShowDelimiter(cbCSVLineDelimiter, kRowDelimiterTable, properties.RowDelimiter);
        cbCSVQuoteChar->SetText(properties.TextProp.QuoteText ? QString(properties.TextProp.QuoteChar) : QString());
        cbCSVExportColumnNames->setChecked(properties.TextProp.WriteCaptions);
    }

    void SaveToProperties(TCSVWriterProperties& properties) const override {
        properties.ColumnDelimiter = DelimiterIn(cbCSVFieldDelimiter, kCsvColumnDelimiters);
        properties.RowDelimiter = DelimiterIn(cbCSVLineDelimiter, kRowDelimiterTable);
        properties.TextProp.QuoteText = !cbCSVQuoteChar->Text().isEmpty();
        if (properties.TextProp.QuoteText)
            properties.TextProp.QuoteChar = cbCSVQuoteChar->Text().front();
        properties.TextProp.WriteCaptions = cbCSVExportColumnNames->isChecked();
    }

private:
    CONTROL(TComboEdit, cbCSVFieldDelimiter, CaptionsOf(kCsvColumnDelimiters));
    CONTROL(TComboList, cbCSVLineDelimiter, CaptionsOf(kRowDelimiterTable));
    CONTROL(TComboEdit, cbCSVQuoteChar, QStringList{"\"", "'", "`"});
    CONTROL(QCheckBox, cbCSVExportColumnNames, "F&irst row contains column names");
};

class TTextSheet : public TOptionsSheetOf<TTextFileWriterProperties> {
public:
    TTextSheet() {
        cbTextExportColumnNames->setChecked(true);
        Arrange({Group{"Text Options", Narrow(Form{{"&Row delimiter", cbTextRowDelimiter}}), cbTextExportColumnNames}});
    }

    void LoadFromProperties(const TTextFileWriterProperties& properties) override {
        ShowDelimiter(cbTextRowDelimiter, kRowDelimiterTable, properties.RowDelimiter);
        cbTextExportColumnNames->setChecked(properties.TextProp.WriteCaptions);
    }

    void SaveToProperties(TTextFileWriterProperties& properties) const override {
        properties.RowDelimiter = DelimiterIn(cbTextRowDelimiter, kRowDelimiterTable);
        properties.TextProp.WriteCaptions = cbTextExportColumnNames->isChecked();
    }

private:
    CONTROL(TComboList, cbTextRowDelimiter, CaptionsOf(kRowDelimiterTable));
    CONTROL(QCheckBox, cbTextExportColumnNames, "F&irst row contains column names");
};

class TXMLSheet : public TOptionsSheetOf<TXMLWriterProperties> {
public:
    TXMLSheet() {
        exportFile_ = edXMLFileName;
        Arrange({Group{"XML File Options", cbUseOneXmlFile, Indent(Form{{"Fi&le Name", edXMLFileName}}),
                       cbXmlCreateXsdFile, cbXMLAddEncodingStr, Indent(Narrow(Form{{"Enco&ding", cbXMLEncoding}}))}});
        EnableWhileChecked(cbUseOneXmlFile, {edXMLFileName});
        EnableWhileChecked(cbXMLAddEncodingStr, {cbXMLEncoding});
    }

    void LoadFromProject(const TProjectInfo& project) override {
        TOptionsSheetOf::LoadFromProject(project);
        cbUseOneXmlFile->setChecked(project.UseSingleExportFile);
    }

    void SaveToProject(TProjectInfo& project) const override {
        TOptionsSheetOf::SaveToProject(project);
        project.UseSingleExportFile = cbUseOneXmlFile->isChecked();
    }

    void LoadFromProperties(const TXMLWriterProperties& properties) override {
        cbXmlCreateXsdFile->setChecked(properties.CenerateXsd);
        cbXMLAddEncodingStr->setChecked(properties.EnableEncodingAttr);
        cbXMLEncoding->SetText(properties.EncodingAttr);
    }

    void SaveToProperties(TXMLWriterProperties& properties) const override {
        properties.CenerateXsd = cbXmlCreateXsdFile->isChecked();
        properties.EnableEncodingAttr = cbXMLAddEncodingStr->isChecked();
        properties.EncodingAttr = cbXMLEncoding->Text();
    }

private:
    bool NeedsExportFile() const override { return cbUseOneXmlFile->isChecked(); }

    CONTROL(QCheckBox, cbUseOneXmlFile, "&Export all tables to one XML file");
    CONTROL(TcxFilenameEdit, edXMLFileName, TDialogKind::dkSave, ".xml", "XML Files (*.xml)|*.xml|All Files (*.*)|*.*");
    CONTROL(QCheckBox, cbXmlCreateXsdFile, "&Create XML Schema of the data (.xsd file)");
    CONTROL(QCheckBox, cbXMLAddEncodingStr, "&Add encoding attribute to XML file");
    CONTROL(TComboEdit, cbXMLEncoding, GetXMLEncodingList());
};

class TAccessSheet : public TOptionsSheetOf<TAccessWriterProperties> {
public:
    TAccessSheet() {
        exportFile_ = edAccessFileName;
        Arrange({Group{"MS Access Database Options", Form{{"&Database File Name", edAccessFileName}}}});
    }

    void LoadFromProperties(const TAccessWriterProperties&) override {}
    void SaveToProperties(TAccessWriterProperties&) const override {}

private:
    void CheckExportFile(const QString& fileName) const override { TAccessDataWriter::CheckFileName(fileName); }

    CONTROL(TcxFilenameEdit, edAccessFileName, TDialogKind::dkSave, ".mdb",
            "MS Access Databases (*.mdb)|*.mdb|MS Access 2007 Databases (*.accdb)|*.accdb|All Files (*.*)|*.*");
};

class TDBFSheet : public TOptionsSheetOf<TDBFWriterProperties> {
public:
    TDBFSheet() {
        using enum TDBFFileVersion;
        for (const TDBFFileVersion version : {fvxBase3, fvxFoxPro, fvxBase4, fvxClipper})
            cbDBFVersion->addItem(DBFVersionToStr(version));
        for (const TDBFFileCharSet charset : {TDBFFileCharSet::fccAnsi, TDBFFileCharSet::fccOem})
            cbDBFCharSet->addItem(DBFCharsetToStr(charset));
        Arrange({Group{"DBF Options",
                       Narrow(Form{{"&Database version", cbDBFVersion}, {"&Character set", cbDBFCharSet}})}});
    }

    void LoadFromProperties(const TDBFWriterProperties& properties) override {
        cbDBFVersion->SetText(DBFVersionToStr(properties.DBFVersion));
        cbDBFCharSet->SetText(DBFCharsetToStr(properties.DBFCharset));
    }

    void SaveToProperties(TDBFWriterProperties& properties) const override {
        properties.DBFVersion = StrToDBFVersion(cbDBFVersion->Text());
        properties.DBFCharset = StrToDBFCharset(cbDBFCharSet->Text());
    }

private:
    CONTROL(TComboList, cbDBFVersion);
    CONTROL(TComboList, cbDBFCharSet);
};

class TBlobSheet : public TOptionsSheetOf<TBlob2FileWriterProperties> {
public:
    TBlobSheet() {
        cbExtractPicturesFromOleObjects->setChecked(true);
        cbBlobSkipNulls->setChecked(true);
        Arrange({Group{"BLOB Options", cbExtractPicturesFromOleObjects, cbBlobSkipNulls}});
    }

    void LoadFromProperties(const TBlob2FileWriterProperties& properties) override {
        cbExtractPicturesFromOleObjects->setChecked(properties.ExtractPicturesFromOleObjects);
        cbBlobSkipNulls->setChecked(properties.SkipNullValues);
    }

    void SaveToProperties(TBlob2FileWriterProperties& properties) const override {
        properties.ExtractPicturesFromOleObjects = cbExtractPicturesFromOleObjects->isChecked();
        properties.SkipNullValues = cbBlobSkipNulls->isChecked();
    }

private:
    CONTROL(QCheckBox, cbExtractPicturesFromOleObjects, "&Extract pictures (BMP, JPG) from OLE Object fields");
    CONTROL(QCheckBox, cbBlobSkipNulls, "&Don't create files for NULL values");
};

class TRtfSheet : public TOptionsSheetOf<TRtfWriterProperties> {
public:
    TRtfSheet() {
        cbRtfPageSize->SetText(PageSizeToStr(TPageSize::psA4));
        for (QSpinBox* margin : {seRtfTopMargin, seRtfBottomMargin, seRtfLeftMargin, seRtfRightMargin}) {
            margin->setRange(0, 100);
            margin->setValue(15);
        }
        cbRtfAutofitColumns->setChecked(true);
        QLabel* margins = LabelFor("Margins", seRtfTopMargin);
        margins->setMinimumHeight(seRtfTopMargin->sizeHint().height());
        const Group page{
            "Page Properties",
            Form{{"Page si&ze", Row{Grow(cbRtfPageSize), Space{4}, LabelFor("&Page orientation", cbRtfPageOrientation),
                                    Grow(cbRtfPageOrientation)}},
                 {margins,
                  Row{LabelFor("&Top", seRtfTopMargin), Grow(seRtfTopMargin), LabelFor("Botto&m", seRtfBottomMargin),
                      Grow(seRtfBottomMargin), LabelFor("&Left", seRtfLeftMargin), Grow(seRtfLeftMargin),
                      LabelFor("R&ight", seRtfRightMargin), Grow(seRtfRightMargin)}}}};
        Arrange({style_.Arrange("Caption font"), page, Group{"Table Properties", cbRtfAutofitColumns}});
    }

    void LoadFromProperties(const TRtfWriterProperties& properties) override {
        style_.Load(properties.CaptionProp.WriteCaptions, properties);
        const TRTFPageProperties& page = properties.PageProp;
        cbRtfPageSize->setCurrentIndex(cbRtfPageSize->findText(PageSizeToStr(page.PageSize)));
        cbRtfPageOrientation->setCurrentIndex(static_cast<int>(page.PageOrientation));
        seRtfTopMargin->setValue(page.TopMargin);
        seRtfBottomMargin->setValue(page.BottomMargin);
        seRtfLeftMargin->setValue(page.LeftMargin);
        seRtfRightMargin->setValue(page.RightMargin);
        cbRtfAutofitColumns->setChecked(properties.AutofitColumns);
    }

    void SaveToProperties(TRtfWriterProperties& properties) const override {
        style_.Save(properties.CaptionProp.WriteCaptions, properties);
        TRTFPageProperties& page = properties.PageProp;
        page.PageSize = StrToPageSize(cbRtfPageSize->Text());
        page.PageOrientation = static_cast<TPageOrientation>(cbRtfPageOrientation->currentIndex());
        page.TopMargin = seRtfTopMargin->value();
        page.BottomMargin = seRtfBottomMargin->value();
        page.LeftMargin = seRtfLeftMargin->value();
        page.RightMargin = seRtfRightMargin->value();
        properties.AutofitColumns = cbRtfAutofitColumns->isChecked();
    }

private:
    TTableStyleControls style_{
        NewControl<QCheckBox>(this, "cbRtfEnableCaptions"),
        {this, "RtfCaptionFontFrame", "ccbRtfCaptionFontColor", "ccbRtfCaptionBackgroundColor", 0xA9A9A9},
        {this, "RtfFontFrame", "ccbRtfFontColor", "ccbRtfBackgroundColor", kWhite}};
    CONTROL(TComboList, cbRtfPageSize, GetPageSizeList());
    CONTROL(TComboList, cbRtfPageOrientation,
            QStringList{GetLocalizedText("sPortrait", "Portrait"), GetLocalizedText("sLandscape", "Landscape")});
    CONTROL(QSpinBox, seRtfTopMargin);
    CONTROL(QSpinBox, seRtfBottomMargin);
    CONTROL(QSpinBox, seRtfLeftMargin);
    CONTROL(QSpinBox, seRtfRightMargin);
    CONTROL(QCheckBox, cbRtfAutofitColumns, "Autofit column &widths");
};

class TMySQLDumpSheet : public TOptionsSheetOf<TMySQLDumpOptions> {
public:
    TMySQLDumpSheet() {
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
        cbMySQLDumpCharacterSet->SetText(properties.CharacterSet.isEmpty() ? defaultCharset_ : properties.CharacterSet);
        cbDontQuoteNames->setChecked(properties.DontQuoteName);
        cbExtractXML->setChecked(properties.ExtractAsXML);
        rbMySQLDumpExportType->SetItemIndex(static_cast<int>(properties.DumpType));
        cbDumpStored->setChecked(properties.ExtractStoredProc);
        cbExtractTriggers->setChecked(!properties.SkipTriggers);
        cbDisableKeys->setChecked(properties.DisableKeys);
        cbOrderByPk->setChecked(properties.OrderByPK);
        cbHexBlob->setChecked(properties.HexBLOB);
    }

    void SaveToProperties(TMySQLDumpOptions& properties) const override {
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

TOptionsSheet* NewCSVSheet() {
    return new TCSVSheet;
}

TOptionsSheet* NewTextSheet() {
    return new TTextSheet;
}

TOptionsSheet* NewXMLSheet() {
    return new TXMLSheet;
}

TOptionsSheet* NewAccessSheet() {
    return new TAccessSheet;
}

TOptionsSheet* NewDBFSheet() {
    return new TDBFSheet;
}

TOptionsSheet* NewBlobSheet() {
    return new TBlobSheet;
}

TOptionsSheet* NewRtfSheet() {
    return new TRtfSheet;
}

TOptionsSheet* NewMySQLDumpSheet() {
    return new TMySQLDumpSheet;
}
