#pragma once

#include <QPoint>

#include "querybuilder/component/model/PopupMenu.h"

class QWidget;
class TvqQueryBuilderControlOwner;

// Opens the menu, unless it is empty, and returns. Its commands do nothing once the object has left the query.
void PopupMenuAt(QWidget& control, TvqQueryBuilderControlOwner& object, const TvqPopupMenu& items, QPoint screenPoint);

// For the caption of a tab or menu item that holds SQL or a name.
inline QString WithoutMnemonics(QString text) {
    return text.replace("&", "&&");
}
