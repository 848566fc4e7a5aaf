/*
 * Turns a list of menu items into a QMenu and opens it at a point on the screen. FillMenu calls
 * itself for submenus and passes the same weak reference down, so that each command can check its
 * object before it runs.
 */
#include "querybuilder/component/widgets/PopupMenus.h"

#include <QMenu>

#include "platform/widgets/Guard.h"
#include "querybuilder/component/model/ControlOwner.h"

namespace {

void FillMenu(QMenu& menu, const TvqPopupMenu& items, const TWeakRef<TvqQueryBuilderControlOwner>& object) {
    for (const TvqMenuItem& item : items) {
        // An item without a caption stands for a separator, and its other fields are ignored.
        if (item.Caption.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        const QString caption = WithoutMnemonics(item.Caption);
        if (!item.Items.empty()) {
            QMenu* const subMenu = menu.addMenu(caption);
            subMenu->setEnabled(item.Enabled);
            FillMenu(*subMenu, item.Items, object);
            continue;
        }
        // Text after the tab is shown in the shortcut column; it does not register a key.
        QAction* const action = menu.addAction(item.Shortcut.isEmpty() ? caption : caption + '\t' + item.Shortcut);
        action->setEnabled(item.Enabled);
        // Only a ticked item is made checkable, so the others show no empty box.
        action->setCheckable(item.Checked);
        action->setChecked(item.Checked);
        if (item.Default)
            menu.setDefaultAction(action);
        // The command is copied, because popup returns at once and the items may be gone by the
        // time the user chooses.
        WhenTriggered(action, [object, command = item.OnClick] {
            if (command && object && !object->IsRetired())
                command();
        });
    }
}

}  // namespace

// The menu belongs to the window, since one of its commands may take the control away.
void PopupMenuAt(QWidget& control, TvqQueryBuilderControlOwner& object, const TvqPopupMenu& items, QPoint screenPoint) {
    if (items.empty())
        return;
    auto* const menu = new QMenu(control.window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(control.layoutDirection());
    FillMenu(*menu, items, &object);
    menu->popup(screenPoint);
}
