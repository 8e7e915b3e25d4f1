#pragma once
// A multicast event for the game's class-wide notifications (a death, a hit, a removal).
// Handlers may subscribe, unsubscribe or destroy things while the event is being raised:
// a handler removed during a raise is not called afterwards, one added is called from the
// next raise on.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken subscribe(Handler handler) {
        EventToken token{++lastId_};
        handlers_.push_back({token.id, std::move(handler)});
        return token;
    }

    // Forgets the handler; the token is cleared so a second call does nothing.
    void unsubscribe(EventToken& token) {
        for (auto& h : handlers_) {
            if (h.id == token.id) h.id = 0;
        }
        token = {};
        if (raising_ == 0) compact();
    }

    void raise(Args... args) {
        ++raising_;
        const std::size_t n = handlers_.size();  // handlers added now wait for the next raise
        for (std::size_t i = 0; i < n; ++i) {
            if (handlers_[i].id == 0) continue;
            auto fn = handlers_[i].fn;  // the handler may unsubscribe itself while running
            fn(args...);
        }
        if (--raising_ == 0) compact();
    }
    void operator()(Args... args) { raise(std::forward<Args>(args)...); }

    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (auto& h : handlers_)
            n += h.id != 0;
        return n;
    }
    void clear() {
        for (auto& h : handlers_)
            h.id = 0;
        if (raising_ == 0) compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler fn;
    };
    void compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};
