// A reader for XML property lists: <plist> holding one value, where values
// are <dict> (<key> then value pairs), <array>, <string>, <real>, <integer>,
// <true/>, <false/>; <date> and <data> are kept as their text. Comments,
// the XML declaration and a DOCTYPE are skipped. Anything else is an error
// with its line, never a crash: nesting is bounded and input size capped.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng::plist {

struct Value {
    enum class Type { String, Real, Integer, Bool, Array, Dict };
    Type type = Type::String;
    std::string text;                                    // String (and the literal text of Real and Integer)
    double number = 0;                                   // Real, Integer, Bool (1 or 0)
    std::vector<Value> items;                            // Array
    std::vector<std::pair<std::string, Value>> entries;  // Dict, in file order

    // Out of line: a dict holds pairs of this very type, which must be
    // complete before the vectors' members are made.
    Value();
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    bool isNumber() const { return type == Type::Real || type == Type::Integer || type == Type::Bool; }
    // Dict look-up; nullptr if absent (the last entry wins on duplicates).
    const Value* find(const std::string& key) const;
};

constexpr size_t kMaxInput = 16u << 20;
constexpr int kMaxDepth = 64;

// true and `out` filled on success; false and `error` ("line N: why") on failure.
bool parse(const std::string& xml, Value& out, std::string* error = nullptr);

}  // namespace eng::plist
