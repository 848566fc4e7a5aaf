/*
 * Offers the file version and character set of a DBF export. The lists hold texts made from the
 * enum values, and loading and saving convert by the same texts, so the ToStr and StrTo functions
 * must stay inverse to each other.
 */
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "xbase/DBFWriterProperties.h"

namespace {

class TDBFSheet : public TOptionsSheetOf<TDBFWriterProperties> {
public:
    TDBFSheet() {
        using enum TDBFFileVersion;
        // The order here is the order in the list. Nothing relies on the index, so versions can be
        // reordered freely.
        for (const TDBFFileVersion version : {fvxBase3, fvxFoxPro, fvxBase4, fvxClipper})
            cbDBFVersion->addItem(DBFVersionToStr(version));
        for (const TDBFFileCharSet charset : {TDBFFileCharSet::fccAnsi, TDBFFileCharSet::fccOem})
            cbDBFCharSet->addItem(DBFCharsetToStr(charset));
        Arrange({Group{"DBF Options",
                       Narrow(Form{{"&Database version", cbDBFVersion}, {"&Character set", cbDBFCharSet}})}});
    }

    void LoadFromProperties(const TDBFWriterProperties& properties) override {
        // The text comes from the function that filled the list, so it matches an item exactly.
        cbDBFVersion->SetText(DBFVersionToStr(properties.DBFVersion));
        cbDBFCharSet->SetText(DBFCharsetToStr(properties.DBFCharset));
    }

    void SaveToProperties(TDBFWriterProperties& properties) const override {
        properties.DBFVersion = StrToDBFVersion(cbDBFVersion->Text());
        properties.DBFCharset = StrToDBFCharset(cbDBFCharSet->Text());
    }

private:
    // Both lists are created empty and filled in the constructor.
    CONTROL(TComboList, cbDBFVersion);
    CONTROL(TComboList, cbDBFCharSet);
};

}  // namespace

TOptionsSheet* NewDBFSheet() {
    return new TDBFSheet;
}
