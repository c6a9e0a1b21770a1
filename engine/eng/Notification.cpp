// The notification centre: named events posted on the main thread.
#include "eng/Notification.h"
#include <algorithm>

namespace eng {

NotificationCenter* NotificationCenter::instance() {
    static NotificationCenter* c = new NotificationCenter();
    return c;
}

void NotificationCenter::addObserver(Object* observer, const std::string& name, std::function<void(Object*)> fn) {
    if (!fn) return;
    // One registration per (observer, name): a second replaces the first.
    for (auto& e : entries_) {
        if (!e.removed && e.observer == observer && e.name == name) {
            e.fn = std::move(fn);
            return;
        }
    }
    entries_.push_back({observer, name, std::move(fn)});
}

void NotificationCenter::removeObserver(Object* observer, const std::string& name) {
    for (auto& e : entries_)
        if (e.observer == observer && e.name == name) e.removed = true;
    if (depth_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
}

void NotificationCenter::removeAllObservers(Object* observer) {
    for (auto& e : entries_)
        if (e.observer == observer) e.removed = true;
    if (depth_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    ++depth_;
    // Observers added during the post hear from the next post on. The
    // function is copied: the vector may grow while it runs.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].removed || entries_[i].name != name) continue;
        auto fn = entries_[i].fn;
        fn(object);
    }
    if (--depth_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.removed && e.name == name) ++n;
    return n;
}

}  // namespace eng
