#pragma once

#include <functional>

#include "platform/system/WeakRef.h"
#include "querybuilder/ast/Events.h"

// A settings object that tells its owner, its subscribers and its callback once when a batch of changes ends.
class TvqUpdatablePersistent : public TReferable {
public:
    explicit TvqUpdatablePersistent(TvqUpdatablePersistent* owner = nullptr) : owner_(owner) {}
    TvqUpdatablePersistent(const TvqUpdatablePersistent&) = delete;
    TvqUpdatablePersistent& operator=(const TvqUpdatablePersistent&) = delete;
    virtual ~TvqUpdatablePersistent() = default;

    TvqUpdatablePersistent* Owner() const { return owner_; }

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Runs the changes between BeginUpdate and EndUpdate; the update ends also when they raise.
    void Update(const std::function<void()>& changes);
    bool IsUpdating() const { return updateCount_ > 0; }
    void Changed();

    [[nodiscard]] TvqSubscription AddUpdateHandler(std::function<void()> handler) {
        return updateEvent_.AddHandler(std::move(handler));
    }

    std::function<void()> OnChange;

protected:
    virtual void NotifyUpdate();

private:
    TvqUpdatablePersistent* owner_;
    int updateCount_ = 0;
    bool isChanged_ = false;
    TvqNotificationEvent updateEvent_;
};

// A setting that reads and is assigned like a plain value, and marks its object changed when the value differs:
//     TvqProperty<int> RightMargin{this, 80};
template <typename T>
class TvqProperty {
public:
    TvqProperty(TvqUpdatablePersistent* owner, T value) : owner_(owner), value_(std::move(value)) {}
    TvqProperty(const TvqProperty&) = delete;

    TvqProperty& operator=(const TvqProperty& other) { return *this = other.value_; }
    TvqProperty& operator=(const T& value) {
        if (!(value == value_)) {
            value_ = value;
            owner_->Changed();
        }
        return *this;
    }

    const T& Get() const { return value_; }
    operator const T&() const { return value_; }

private:
    TvqUpdatablePersistent* owner_;
    T value_;
};
