#pragma once

#include <functional>
#include <memory>
#include <vector>

// Keeps a handler subscribed to an event. Either of the two may go first.
class TvqSubscription {
public:
    TvqSubscription() = default;
    explicit TvqSubscription(std::shared_ptr<void> handler) : handler_(std::move(handler)) {}
    TvqSubscription(TvqSubscription&&) = default;
    TvqSubscription& operator=(TvqSubscription&&) = default;

    void Remove() { handler_.reset(); }

private:
    std::shared_ptr<void> handler_;
};

// A multicast event. Handlers run in the order added; one added while the event fires runs too, one removed does not.
template <typename... Arguments>
class TvqEvent {
public:
    using THandler = std::function<void(Arguments...)>;

    TvqEvent() = default;
    TvqEvent(const TvqEvent&) = delete;
    TvqEvent& operator=(const TvqEvent&) = delete;

    [[nodiscard]] TvqSubscription AddHandler(THandler handler) {
        if (firing_ == 0 && handlers_.size() >= compactAt_)
            Compact();
        auto shared = std::make_shared<THandler>(std::move(handler));
        handlers_.push_back(shared);
        return TvqSubscription(std::move(shared));
    }

    void Notify(Arguments... arguments) {
        const TFiring firing(firing_);
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (const auto handler = handlers_[i].lock())
                (*handler)(arguments...);
        }
    }

private:
    struct TFiring {
        explicit TFiring(int& depth) : Depth(depth) { ++Depth; }
        ~TFiring() { --Depth; }
        int& Depth;
    };

    // Removed handlers are swept out only when the list has doubled, so adding and removing take constant time.
    void Compact() {
        std::erase_if(handlers_, [](const auto& handler) { return handler.expired(); });
        compactAt_ = 2 * handlers_.size() + 16;
    }

    std::vector<std::weak_ptr<THandler>> handlers_;
    size_t compactAt_ = 16;
    int firing_ = 0;
};

using TvqNotificationEvent = TvqEvent<>;
