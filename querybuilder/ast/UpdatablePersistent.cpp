/*
 * Counts nested updates and, when the outermost one ends with a change marked, tells owner,
 * subscribers and callback in that order.
 */
#include "querybuilder/ast/UpdatablePersistent.h"

#include <QScopeGuard>

void TvqUpdatablePersistent::EndUpdate() {
    // The count drops after NotifyUpdate, even if that raises. Until then it stays at 1, so a
    // handler that calls Changed nests inside this update and does not start another round of
    // notification.
    const auto leave = qScopeGuard([this] {
        if (--updateCount_ == 0)
            isChanged_ = false;
    });
    if (updateCount_ == 1 && isChanged_)
        NotifyUpdate();
}

void TvqUpdatablePersistent::Update(const std::function<void()>& changes) {
    BeginUpdate();
    try {
        changes();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TvqUpdatablePersistent::Changed() {
    BeginUpdate();
    isChanged_ = true;
    EndUpdate();
}

void TvqUpdatablePersistent::NotifyUpdate() {
    if (owner_)
        owner_->Changed();
    updateEvent_.Notify();
    if (OnChange)
        OnChange();
}
