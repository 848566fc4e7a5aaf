#pragma once

#include <QIcon>

// A drawing embedded by trallex_icons(), by its base name; an unknown name raises. It is sharp at every scale, its
// "currentColor" is the palette's text colour at the time of painting, and it fades when disabled.
QIcon SvgIcon(const QString& name);
