#pragma once

#include <functional>

#include <QContextMenuEvent>

#include "platform/widgets/Guard.h"
#include "querybuilder/component/model/ControlOwner.h"
#include "querybuilder/component/widgets/PopupMenus.h"

// A widget that shows an object of the query model. It outlives that object until the event loop deletes it.
template <typename Widget, typename Interface, typename Object>
class TvqModelControl : public Widget, public Interface {
public:
    template <typename... Arguments>
    explicit TvqModelControl(Object& object, Arguments&&... arguments)
        : Widget(std::forward<Arguments>(arguments)...), object_(&object) {}

    // Null once the object has left the query.
    Object* Model() const { return object_ && !object_->IsRetired() ? object_.Get() : nullptr; }

    void ShowControl(bool visible) override { this->setVisible(visible); }

protected:
    // For an event handler: runs the action, guarded, unless the object has gone.
    void WithModel(const std::function<void(Object&)>& action) const {
        if (Object* const object = Model())
            Guarded([&] { action(*object); });
    }

    void ShowModelMenu(QPoint screenPoint) {
        WithModel([&](Object& object) { PopupMenuAt(*this, object, object.FillPopupMenu(this), screenPoint); });
    }

    void contextMenuEvent(QContextMenuEvent* event) override { ShowModelMenu(event->globalPos()); }

private:
    TWeakRef<Object> object_;
};
