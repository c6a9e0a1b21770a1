// The engine's reference-counted text, boxed numbers, array and dictionary.
#include "eng/Containers.h"
#include <cctype>
#include <cstring>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace eng {

// Implements boxed values and two containers that hold their elements through Ref. The create
// functions return autoreleased objects, so a caller that wants to keep one must take its own
// reference. Neither container stores nullptr, which lets a null result stand for "not there".
// Lookups are linear scans, and removals let go of an element only after the container's own
// vectors are consistent again.
String* String::create(const std::string& s) {
    auto* o = new String();
    o->value_ = s;
    o->autorelease();
    return o;
}

// Formats into a stack buffer first and goes to the heap only for longer text. A null format or a
// formatting error gives an empty String.
String* String::createWithFormat(const char* fmt, ...) {
    std::string out;
    if (fmt) {
        char buf[256];
        va_list ap;
        va_start(ap, fmt);
        va_list ap2;
        // The first vsnprintf uses up ap, so a second pass needs its own copy.
        va_copy(ap2, ap);
        int n = vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        if (n >= 0 && static_cast<size_t>(n) < sizeof buf) {
            out.assign(buf, static_cast<size_t>(n));
        } else if (n >= 0) {
            // n leaves out the terminator. For 300 characters the string grows to 301 so vsnprintf
            // can write its final zero, then shrinks to 300.
            out.resize(static_cast<size_t>(n) + 1);
            vsnprintf(out.data(), out.size(), fmt, ap2);
            out.resize(static_cast<size_t>(n));
        }
        va_end(ap2);
    }
    return create(out);
}

long long String::longValue() const {
    long long v = std::strtoll(value_.c_str(), nullptr, 10);
    return v;  // strtoll saturates on overflow and gives 0 without digits
}

int String::intValue() const {
    // Clamps instead of letting the cast wrap: "3000000000" gives INT_MAX, not a negative number.
    long long v = longValue();
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Reads the leading number and ignores what follows, so "1.5x" gives 1.5 and text without a number
// gives 0. The decimal separator follows the C locale.
double String::doubleValue() const { return std::strtod(value_.c_str(), nullptr); }

bool String::boolValue() const {
    const char* s = value_.c_str();
    // The whole text must match: "2" and " true" are both false.
    return strcasecmp(s, "true") == 0 || strcmp(s, "1") == 0 || strcasecmp(s, "yes") == 0;
}

Integer* Integer::create(long long v) {
    auto* o = new Integer();
    o->v_ = v;
    o->autorelease();
    return o;
}

Bool* Bool::create(bool v) {
    auto* o = new Bool();
    o->v_ = v;
    o->autorelease();
    return o;
}

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(size_t n) {
    Array* a = create();
    // Only reserves room; count() is still 0.
    a->items_.reserve(n);
    return a;
}

Object* Array::objectAtIndex(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }

Object* Array::lastObject() const { return items_.empty() ? nullptr : items_.back().get(); }

void Array::addObject(Object* o) {
    if (o) items_.emplace_back(o);
}

void Array::insertObject(Object* o, size_t i) {
    if (!o) return;
    // An index past the end appends: with 3 items, index 10 becomes 3.
    if (i > items_.size()) i = items_.size();
    items_.insert(items_.begin() + static_cast<long>(i), Ref<Object>(o));
}

void Array::removeObject(Object* o) {
    long i = indexOfObject(o);
    if (i >= 0) removeObjectAtIndex(static_cast<size_t>(i));
}

void Array::removeObjectAtIndex(size_t i) {
    if (i >= items_.size()) return;
    // Keep the object alive until the array is consistent again, as its
    // destructor may look at this array.
    Ref<Object> keep = std::move(items_[i]);
    items_.erase(items_.begin() + static_cast<long>(i));
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    // The objects are released when old goes out of scope, so their destructors find this array
    // already empty.
    std::vector<Ref<Object>> old;
    old.swap(items_);
}

long Array::indexOfObject(const Object* o) const {
    // Compares addresses, not contents: two Strings with the same text are different objects here.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == o) return static_cast<long>(i);
    return -1;
}

void Array::exchangeObjectAtIndex(size_t i, size_t j) {
    if (i < items_.size() && j < items_.size()) std::swap(items_[i], items_[j]);
}

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Object* Dictionary::objectForKey(const std::string& key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return values_[i].get();
    return nullptr;
}

void Dictionary::setObject(Object* o, const std::string& key) {
    if (!o) {
        removeObjectForKey(key);
        return;
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            // A replaced value keeps its key's original place in the order.
            values_[i] = o;
            return;
        }
    }
    keys_.push_back(key);
    values_.emplace_back(o);
}

void Dictionary::removeObjectForKey(const std::string& key) {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            // Holds the value until both vectors have been erased, so a destructor that looks here
            // never sees keys and values out of step.
            Ref<Object> keep = std::move(values_[i]);
            keys_.erase(keys_.begin() + static_cast<long>(i));
            values_.erase(values_.begin() + static_cast<long>(i));
            return;
        }
    }
}

void Dictionary::removeAllObjects() {
    // As with Array, the values outlive the clearing of keys_ and are released last.
    std::vector<Ref<Object>> old;
    old.swap(values_);
    keys_.clear();
}

}  // namespace eng
