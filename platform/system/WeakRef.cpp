#include "platform/system/WeakRef.h"

TReferable::~TReferable() {
    while (first_)
        first_->SetTarget(nullptr);
}

void TWeakRefBase::SetTarget(const TReferable* target) {
    if (target == target_)
        return;
    if (target_) {
        (previous_ ? previous_->next_ : target_->first_) = next_;
        if (next_)
            next_->previous_ = previous_;
    }
    target_ = target;
    previous_ = nullptr;
    next_ = target ? target->first_ : nullptr;
    if (next_)
        next_->previous_ = this;
    if (target)
        target->first_ = this;
}
