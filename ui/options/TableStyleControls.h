#pragma once

#include <QCheckBox>

#include "framework/Graphics.h"
#include "platform/widgets/Layout.h"

class TColorBox;
class TSelectFontFrame;

// The font, font colour and background colour of one kind of cell. The controls belong to the owner.
struct TCellStyleControls {
    TCellStyleControls(QWidget* owner, const char* fontName, const char* fontColorName, const char* bgColorName,
                       TColor bgColor);

    void Load(const TFont& font, TColor bgColor) const;
    void Save(TFont& font, TColor& bgColor) const;

    TSelectFontFrame* const Font;
    TColorBox* const FontColor;
    TColorBox* const BgColor;
};

// The groups "Caption Style" and "Data Style" of the document formats.
struct TTableStyleControls {
    QCheckBox* const AllowCaptions;
    TCellStyleControls Caption;
    TCellStyleControls Data;

    // Lays the controls out and ties those of the caption to AllowCaptions.
    TLayoutItem Arrange(const QString& captionFontLabel) const;

    // For settings with the members of a TTableLook.
    template <typename Look>
    void Load(bool allowCaptions, const Look& look) const {
        AllowCaptions->setChecked(allowCaptions);
        Caption.Load(look.CaptionFont, look.BgCaptionColor);
        Data.Load(look.Font, look.BgColor);
    }

    template <typename Look>
    void Save(bool& allowCaptions, Look& look) const {
        allowCaptions = AllowCaptions->isChecked();
        Caption.Save(look.CaptionFont, look.BgCaptionColor);
        Data.Save(look.Font, look.BgColor);
    }
};
