// Named notifications posted on the main thread to observers.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Object.h"

namespace eng {

class NotificationCenter {
public:
    static NotificationCenter* instance();
    // observer is not retained; it removes itself before it dies.
    void addObserver(Object* observer, const std::string& name, std::function<void(Object*)> fn);
    void removeObserver(Object* observer, const std::string& name);
    void removeAllObservers(Object* observer);
    // Safe against observers that add or remove observers while called.
    void postNotification(const std::string& name, Object* object = nullptr);
    size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        Object* observer;
        std::string name;
        std::function<void(Object*)> fn;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace eng
