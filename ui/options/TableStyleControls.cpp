#include "ui/options/TableStyleControls.h"

#include <QLabel>

#include "platform/widgets/Buttons.h"
#include "platform/widgets/ColorBox.h"
#include "platform/widgets/Control.h"
#include "ui/options/SelectFontFm.h"

namespace {

void ShowColor(TColorBox* box, TColor color) {
    box->SetColor(QColor(static_cast<QRgb>(SwapRedAndBlue(color))));
}

TColor ColorIn(const TColorBox* box) {
    return SwapRedAndBlue(static_cast<int>(box->Color().rgb() & RGB_MASK));
}

TLayoutItem StyleForm(const TCellStyleControls& style, QLabel* fontLabel, const QString& colorLabel,
                      const QString& bgLabel) {
    return Form{
        {fontLabel, style.Font},
        {colorLabel, Row{Grow(style.FontColor), Space{4}, LabelFor(bgLabel, style.BgColor), Grow(style.BgColor)}}};
}

}  // namespace

TCellStyleControls::TCellStyleControls(QWidget* owner, const char* fontName, const char* fontColorName,
                                       const char* bgColorName, TColor bgColor)
    : Font(NewControl<TSelectFontFrame>(owner, fontName, QString())),
      FontColor(NewControl<TColorBox>(owner, fontColorName)),
      BgColor(NewControl<TColorBox>(owner, bgColorName)) {
    ShowColor(BgColor, bgColor);
}

void TCellStyleControls::Load(const TFont& font, TColor bgColor) const {
    Font->LoadFont(font);
    ShowColor(FontColor, font.Color);
    ShowColor(BgColor, bgColor);
}

void TCellStyleControls::Save(TFont& font, TColor& bgColor) const {
    Font->SaveFont(font);
    font.Color = ColorIn(FontColor);
    bgColor = ColorIn(BgColor);
}

TLayoutItem TTableStyleControls::Arrange(const QString& captionFontLabel) const {
    AllowCaptions->setText("&Allow captions");
    AllowCaptions->setChecked(true);
    EnableWhileChecked(AllowCaptions, {Caption.Font, Caption.FontColor, Caption.BgColor});
    QLabel* captionFont = LabelFor(captionFontLabel, Caption.Font);
    QLabel* dataFont = LabelFor("Font", Data.Font);
    dataFont->setMinimumWidth(captionFont->sizeHint().width());
    return Column{
        Group{"Caption Style", AllowCaptions, StyleForm(Caption, captionFont, "Font &color", "Back&ground color")},
        Group{"Data Style", StyleForm(Data, dataFont, "Font colo&r", "Backgro&und color")}};
}
