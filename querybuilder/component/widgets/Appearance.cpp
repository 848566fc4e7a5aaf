/*
 * Turns appearance options into what Qt draws with: a colour option into a QColor, a colour and
 * font into a view's palette and font, and an image list entry into an icon.
 */
#include "querybuilder/component/widgets/Appearance.h"

#include <QWidget>

#include "platform/widgets/SvgIcon.h"

QColor ColorOf(const TvqColor& color, const QPalette& palette, const QColor& defaultColor) {
    if (const auto* const rgb = std::get_if<std::uint32_t>(&color))
        return QColor(*rgb);
    switch (std::get<TvqSystemColor>(color)) {
    case TvqSystemColor::clWindow: return palette.base().color();
    case TvqSystemColor::clGrayText: return palette.placeholderText().color();
    case TvqSystemColor::clDefault: break;
    }
    return defaultColor;
}

// What is left unset goes on following the theme.
void SetColorAndFont(QWidget& view, const TvqColor& color, const QFont& font) {
    QPalette palette;
    // Only a differing base is written, because a role that is set explicitly stops following
    // later changes of the theme.
    if (const QColor base = ColorOf(color, palette, palette.base().color()); base != palette.base().color())
        palette.setColor(QPalette::Base, base);
    view.setPalette(palette);
    view.setFont(font);
}

QIcon ImageOf(const TvqImageList& images, int index) {
    const QString name = images.value(index);
    return name.isEmpty() ? QIcon() : SvgIcon(name);
}
