#pragma once

#include <functional>
#include <vector>

#include <QString>

// One entry of a context menu. Without a caption it is a separator; with items, a sub-menu.
struct TvqMenuItem {
    QString Caption;
    std::function<void()> OnClick;
    bool Enabled = true;
    bool Default = false;
    bool Checked = false;
    QString Shortcut;  // as "Ctrl+Up"
    std::vector<TvqMenuItem> Items;
};

using TvqPopupMenu = std::vector<TvqMenuItem>;
