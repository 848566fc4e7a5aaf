#include "platform/widgets/Theme.h"

#include <QApplication>
#include <QPalette>

#include "platform/widgets/FlatStyle.h"

namespace {

struct TRoleColors {
    QPalette::ColorRole Role;
    QRgb Light;
    QRgb Dark;
};

constexpr TRoleColors kColors[] = {
    {QPalette::Window, 0xF4F5F7, 0x26282D},      {QPalette::WindowText, 0x1D2329, 0xE4E7EB},
    {QPalette::Base, 0xFFFFFF, 0x1C1E22},        {QPalette::AlternateBase, 0xF6F7F9, 0x222429},
    {QPalette::Text, 0x1D2329, 0xE4E7EB},        {QPalette::PlaceholderText, 0x66707B, 0x99A2AD},
    {QPalette::Button, 0xFDFDFE, 0x35383F},      {QPalette::ButtonText, 0x1D2329, 0xE4E7EB},
    {QPalette::Light, 0xFFFFFF, 0x454952},       {QPalette::Midlight, 0xE9EBEF, 0x303339},
    {QPalette::Mid, 0xD7DBE0, 0x3E424A},         {QPalette::Dark, 0xB4BBC4, 0x595F69},
    {QPalette::Shadow, 0x7C8590, 0x0E0F11},      {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Highlight, 0x2569CF, 0x3673D1},   {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Link, 0x1A5FC4, 0x7DB1FF},        {QPalette::LinkVisited, 0x6D45B8, 0xB9A0F0},
    {QPalette::ToolTipBase, 0xFFFFFF, 0x35383F}, {QPalette::ToolTipText, 0x1D2329, 0xE4E7EB},
};

constexpr TRoleColors kDisabledColors[] = {
    {QPalette::WindowText, 0x9AA2AC, 0x737A84}, {QPalette::Text, 0x9AA2AC, 0x737A84},
    {QPalette::ButtonText, 0x9AA2AC, 0x737A84}, {QPalette::PlaceholderText, 0xAAB1BA, 0x656B74},
    {QPalette::Base, 0xF4F5F7, 0x26282D},       {QPalette::Button, 0xF1F2F5, 0x2B2E33},
    {QPalette::Dark, 0xD7DBE0, 0x3E424A},       {QPalette::Highlight, 0xB4BBC4, 0x4A4F58},
};

}  // namespace

TTheme CurrentTheme() {
    const QPalette palette = QApplication::palette();
    return palette.window().color().lightness() < palette.windowText().color().lightness() ? TTheme::Dark
                                                                                           : TTheme::Light;
}

void ApplyTheme(TTheme theme) {
    const auto colorOf = [theme](const TRoleColors& colors) {
        return QColor(theme == TTheme::Dark ? colors.Dark : colors.Light);
    };
    QPalette palette;
    for (const TRoleColors& colors : kColors)
        palette.setColor(colors.Role, colorOf(colors));
    for (const TRoleColors& colors : kDisabledColors)
        palette.setColor(QPalette::Disabled, colors.Role, colorOf(colors));
    QApplication::setStyle(new TFlatStyle);
    QApplication::setPalette(palette);
}

QColor FailureColor() {
    return CurrentTheme() == TTheme::Dark ? 0xB3261E : 0xC62828;
}
