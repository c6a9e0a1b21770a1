// The engine's reference-counted text, boxed numbers, array and text-keyed
// dictionary. Arrays and dictionaries retain what they hold.
#pragma once
#include <string>
#include <vector>
#include "eng/Object.h"

namespace eng {

// Gives text, numbers, flags, lists and maps a common Object base, so they can be nested in one
// another. Items go in as plain Object pointers and come out either that way or, through at and
// get, as the type asked for. Lookups return borrowed pointers: the container holds the reference,
// so a caller that removes an item and still needs it must hold its own Ref first.
class String : public Object {
public:
    static String* create(const std::string& s = {});
    // A static member has no hidden this argument, so fmt counts as argument 1 and the checked
    // values start at 2.
    static String* createWithFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    const std::string& str() const { return value_; }
    // The pointer is good only until set() changes the text or the String is destroyed.
    const char* getCString() const { return value_.c_str(); }
    // Counts bytes, so a UTF-8 letter such as "é" counts as 2.
    size_t length() const { return value_.size(); }
    int intValue() const;         // leading decimal integer, 0 if none
    long long longValue() const;  // same, 64 bit
    double doubleValue() const;
    bool boolValue() const;  // "true"/"1"/"yes" (any case) are true
    bool isEqual(const String* o) const { return o && o->value_ == value_; }
    bool operator==(const std::string& s) const { return value_ == s; }
    void set(const std::string& s) { value_ = s; }

private:
    std::string value_;
};

class Integer : public Object {
public:
    static Integer* create(long long v);
    long long value() const { return v_; }

private:
    long long v_ = 0;
};

class Bool : public Object {
public:
    static Bool* create(bool v);
    bool value() const { return v_; }

private:
    bool v_ = false;
};

class Array : public Object {
public:
    static Array* create();
    static Array* createWithCapacity(size_t n);
    size_t count() const { return items_.size(); }
    Object* objectAtIndex(size_t i) const;  // nullptr when out of range
    Object* lastObject() const;
    void addObject(Object* o);  // ignores nullptr
    void insertObject(Object* o, size_t i);
    void removeObject(Object* o);  // first occurrence
    void removeObjectAtIndex(size_t i);
    void removeLastObject();
    void removeAllObjects();
    long indexOfObject(const Object* o) const;  // -1 if absent
    bool containsObject(const Object* o) const { return indexOfObject(o) >= 0; }
    void exchangeObjectAtIndex(size_t i, size_t j);
    template <class T>
    T* at(size_t i) const {
        // A wrong type and an index out of range both give nullptr.
        return dynamic_cast<T*>(objectAtIndex(i));
    }
    // Adding or removing items during a loop can invalidate these iterators.
    std::vector<Ref<Object>>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref<Object>>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Ref<Object>> items_;
};

// Keeps keys in insertion order.
class Dictionary : public Object {
public:
    static Dictionary* create();
    Object* objectForKey(const std::string& key) const;  // nullptr if absent
    template <class T>
    T* get(const std::string& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    void setObject(Object* o, const std::string& key);  // replaces; nullptr removes
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    size_t count() const { return keys_.size(); }
    // A live reference, not a snapshot: copy it before removing keys in a loop over it.
    const std::vector<std::string>& allKeys() const { return keys_; }

private:
    // keys_[i] belongs to values_[i], so both vectors must change together.
    std::vector<std::string> keys_;
    std::vector<Ref<Object>> values_;
};

}  // namespace eng
