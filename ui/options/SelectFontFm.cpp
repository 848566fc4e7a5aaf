/*
 * Lets the user pick a font's name, size and style in one row and converts the choice to and from
 * TFont and TExcelFont. The TExcelFont versions go through the TFont ones, so the rules are in one
 * place. The first entry of the name list stands for the default font, and loading, saving and the
 * constructor rely on its being at index 0.
 */
#include "ui/options/SelectFontFm.h"

#include <QFontDatabase>
#include <QToolButton>

#include "framework/Texts.h"
#include "platform/widgets/ComboBoxes.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"
#include "writers/flat/xls/ExcelWriterProperties.h"

namespace {

QStringList FontNames() {
    QStringList names{GetLocalizedText("sDefaultFont", "(Default)")};
    // Qt tells apart the makers of one family as "Family [Maker]", which no document understands.
    for (const QString& family : QFontDatabase::families())
        names << family.section(" [", 0, 0);
    // Two makers of one family leave the same name twice: "Sans [A]" and "Sans [B]" are both cut
    // to "Sans". The first occurrence is kept, so the default entry stays at index 0.
    names.removeDuplicates();
    return names;
}

QStringList FontSizes() {
    return {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
}

}  // namespace

// NewStyleButton measures cbFontSize, so that member has to be declared before the three buttons:
// members are initialized in the order of their declaration, not of this list.
TSelectFontFrame::TSelectFontFrame(const QString& infix, QWidget* parent)
    : QWidget(parent),
      cbFontName(NewControl<TComboList>(this, "cb" + infix + "FontName", FontNames())),
      cbFontSize(NewControl<TComboList>(this, "cb" + infix + "FontSize", FontSizes())),
      tbFontBold(NewStyleButton("tb" + infix + "FontBold", "font-bold", "Bold")),
      tbFontItalic(NewStyleButton("tb" + infix + "FontItalic", "font-italic", "Italic")),
      tbFontStrike(NewStyleButton("tb" + infix + "FontStrike", "font-strike", "Strikeout")) {
    // Sizes the box by a minimum of eight characters instead of its longest entry, so a long
    // family name does not widen the row.
    cbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFontName->setMinimumContentsLength(8);
    // findText gives -1 for a family that is not in the list, and max turns that into 0, the
    // default entry.
    cbFontName->setCurrentIndex(std::max(0, cbFontName->findText(fontInfo().family())));
    cbFontSize->SetText("10");
    Row{Grow(cbFontName), cbFontSize, Row{tbFontBold, tbFontItalic, tbFontStrike}.Spacing(3)}.Margins(0).AttachTo(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusProxy(cbFontName);
}

void TSelectFontFrame::LoadFont(const TFont& font) {
    cbFontName->SetText(font.Name.isEmpty() ? cbFontName->itemText(0) : font.Name);
    cbFontSize->SetText(QString::number(font.Size));
    tbFontBold->setChecked(font.Style & fsBold);
    tbFontItalic->setChecked(font.Style & fsItalic);
    tbFontStrike->setChecked(font.Style & fsStrikeOut);
}

void TSelectFontFrame::LoadFont(const TExcelFont& font) {
    LoadFont(TFont{.Name = font.FontName, .Size = font.FontSize, .Style = font.FontStyle});
}

void TSelectFontFrame::SaveFont(TFont& font) const {
    if (cbFontName->currentIndex() > 0)
        font.Name = cbFontName->Text();
    font.Size = cbFontSize->Text().toInt();
    font.Style = (tbFontBold->isChecked() ? fsBold : 0) | (tbFontItalic->isChecked() ? fsItalic : 0) |
                 (tbFontStrike->isChecked() ? fsStrikeOut : 0);
}

void TSelectFontFrame::SaveFont(TExcelFont& font) const {
    // The name starts empty because SaveFont leaves it alone for the default entry. That choice is
    // then stored as an empty name, which LoadFont shows as the default again.
    TFont shown{.Name = {}};
    SaveFont(shown);
    font = {shown.Name, shown.Size, shown.Style};
}

void TSelectFontFrame::SetBold(bool bold) {
    tbFontBold->setChecked(bold);
}

QToolButton* TSelectFontFrame::NewStyleButton(const QString& name, const QString& icon, const QString& hint) {
    auto* button = NewControl<QToolButton>(this, name);
    button->setCheckable(true);
    button->setIcon(SvgIcon(icon));
    button->setToolTip(hint);
    // The button shows just an icon, so screen readers need the text.
    button->setAccessibleName(hint);
    button->setFixedSize(cbFontSize->sizeHint().height(), cbFontSize->sizeHint().height());
    return button;
}
