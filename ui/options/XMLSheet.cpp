#include <QCheckBox>

#include "platform/widgets/Buttons.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/FilenameEdit.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "writers/flat/XMLWriterProperties.h"

namespace {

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

}  // namespace

TOptionsSheet* NewXMLSheet() {
    return new TXMLSheet;
}
