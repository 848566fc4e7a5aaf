#pragma once

#include "framework/PropertyList.h"

// 0xBBGGRR
using TColor = int;

constexpr TColor kBlack = 0x000000;
constexpr TColor kGray = 0x808080;
constexpr TColor kWhite = 0xFFFFFF;

// Between 0xBBGGRR and the 0xRRGGBB of most file formats, in either direction.
constexpr int SwapRedAndBlue(int color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// As "RRGGBB".
QString HexRgb(TColor color);

// A set of the styles below.
using TFontStyles = int;
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font of an exported document. It need not be installed here.
struct TFont {
    QString Name = "Arial";
    int Size = 10;  // points
    TFontStyles Style = 0;
    TColor Color = kBlack;

    void Publish(TPropertyList& list) {
        list("Name", Name);
        list("Size", Size, {.Min = 1});
        list("Style", Style);
        list("Color", Color, TColorValue());
    }
    bool operator==(const TFont&) const = default;
};

// What a file format writes for each style.
struct TFontStyleMarkup {
    const char* Bold;
    const char* Italic;
    const char* StrikeOut;
    const char* Underline;
};

// That of the font's styles, in this order.
QString StyleMarkup(const TFont& font, const TFontStyleMarkup& markup);

// Word processors measure in twentieths of a point.
constexpr int Twips(double points) {
    return static_cast<int>(points * 20 + 0.5);
}
