#pragma once
// A list of listeners a widget calls (a button's click, a toggle's change, a picker's colour). Listeners
// may add or remove listeners while being called: the call works on a copy.
#include <functional>
#include <vector>

namespace wc {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Listener> copy = listeners_;
        for (const Listener& l : copy) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace wc
