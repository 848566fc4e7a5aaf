#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>

#include "querybuilder/ast/widgets/PageControlBase.h"
#include "querybuilder/component/Options.h"

class QPalette;

enum class TvqUnionNavBarPosition { unbTopRight, unbTopLeft, unbBottomRight, unbBottomLeft };
enum class TvqBkImagePos { bkipTopLeft, bkipTile };
enum class TvqBorderStyle { qbbs3D, qbbsFlat, qbbsUltraFlat, qbbsNone };

// How the query builder's window looks. The default colours and fonts are those of the user's theme.
class TvqAppearance : public TvqUpdatablePersistent {
public:
    TvqProperty<TvqUnionNavBarPosition> UnionNavBarPos{this, TvqUnionNavBarPosition::unbTopRight};
    TvqProperty<bool> ColumnsPaneVisible{this, true};
    TvqProperty<bool> UseTableIcons{this, true};

    TvqProperty<int> BorderWidth{this, 0};
    TvqProperty<TvqBorderStyle> BorderStyle{this, TvqBorderStyle::qbbs3D};
    TvqProperty<TvqColor> BorderColor{this, {}};
    TvqProperty<int> SplitterHeight{this, 3};
    TvqProperty<int> TreeSplitterWidth{this, 3};

    TvqProperty<TvqColor> BkColor{this, {}};
    TvqProperty<QImage> BkImage{this, {}};
    TvqProperty<TvqBkImagePos> BkImagePos{this, TvqBkImagePos::bkipTopLeft};

    TvqProperty<bool> TabHotTrack{this, false};
    TvqProperty<TTabStyle> TabStyle{this, TTabStyle::tsTabs};
    TvqProperty<TvqColor> SubqueriesTabColor{this, {}};

    TvqProperty<TvqColor> TableColor{this, TvqSystemColor::clWindow};
    TvqProperty<TvqColor> GridColor{this, TvqSystemColor::clWindow};
    TvqProperty<QFont> TableFont{this, {}};
    TvqProperty<QFont> GridFont{this, {}};
    TvqProperty<QFont> TreeFont{this, {}};
};

QColor ColorOf(const TvqColor& color, const QPalette& palette, const QColor& defaultColor);
// Gives a list, tree or grid its background and font.
void SetColorAndFont(QWidget& view, const TvqColor& color, const QFont& font);
// A null icon for an index that the list does not have.
QIcon ImageOf(const TvqImageList& images, int index);
