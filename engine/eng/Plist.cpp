// A small recursive-descent reader for XML property lists; it accepts the
// subset that particle files and similar documents use and rejects the rest.
#include "eng/Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng::plist {

Value::Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Scans from the back, so each look-up is linear in the number of entries. The pointer refers into
// entries and dangles once that vector is changed or destroyed.
const Value* Value::find(const std::string& key) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

namespace {

// One cursor, pos_, moves forward over the text and every parsing method starts where the last one
// stopped. A method that returns false has recorded its reason through fail(), and callers pass
// the false straight up, so a Reader is good for one document() call.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    bool document(Value& out) {
        skipMisc();
        Tag t;
        if (!openTag(t)) return false;
        if (t.name != "plist") return fail("the root element is <" + t.name + ">, not <plist>");
        if (t.selfClosing) return fail("empty <plist>");
        skipMisc();
        if (!value(out, 1)) return false;
        skipMisc();
        if (!closeTag("plist")) return false;
        skipMisc();
        // Trailing whitespace and comments were skipped just above, so anything left here is a
        // second root or stray text.
        if (pos_ != s_.size()) return fail("text after </plist>");
        return true;
    }

    std::string error() const { return "line " + std::to_string(line()) + ": " + error_; }

private:
    struct Tag {
        std::string name;
        bool selfClosing = false;
    };

    // Only the first reason and its position are kept, as that is the one nearest the cause. It
    // returns false so that callers can write return fail(...).
    bool fail(const std::string& why) {
        if (error_.empty()) {
            error_ = why;
            errorPos_ = pos_;
        }
        return false;
    }

    int line() const {
        int n = 1;
        for (size_t i = 0; i < errorPos_ && i < s_.size(); ++i)
            if (s_[i] == '\n') ++n;
        return n;
    }

    // pos_ may equal the size but must not exceed it: compare() in startsWith() accepts a start at
    // the very end and throws beyond it.
    bool atEnd() const { return pos_ >= s_.size(); }
    bool startsWith(const char* p) const { return s_.compare(pos_, std::strlen(p), p) == 0; }

    void skipSpace() {
        while (!atEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }

    // Whitespace, comments, <?...?> and <!DOCTYPE ...>.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                size_t e = s_.find("-->", pos_ + 4);
                // Without a terminator the rest of the input is swallowed here, whereas text()
                // reports an unterminated comment as an error.
                pos_ = e == std::string::npos ? s_.size() : e + 3;
            } else if (startsWith("<?")) {
                size_t e = s_.find("?>", pos_ + 2);
                pos_ = e == std::string::npos ? s_.size() : e + 2;
            } else if (startsWith("<!DOCTYPE")) {
                size_t e = s_.find('>', pos_);
                pos_ = e == std::string::npos ? s_.size() : e + 1;
            } else {
                return;
            }
        }
    }

    static bool nameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == ':' || c == '.';
    }

    // Leaves pos_ just after the '>'. A closing tag fails here, because '/' is no name character,
    // so containers must test for "</" before calling it.
    bool openTag(Tag& t) {
        if (atEnd() || s_[pos_] != '<') return fail("expected an element");
        ++pos_;
        size_t b = pos_;
        while (!atEnd() && nameChar(s_[pos_])) ++pos_;
        if (pos_ == b) return fail("expected an element name");
        t.name = s_.substr(b, pos_ - b);
        // attributes are skipped, but quoted values may hold '>'
        while (!atEnd() && s_[pos_] != '>') {
            char c = s_[pos_];
            if (c == '"' || c == '\'') {
                // Jumps to the matching quote of the same kind, so that a '>' or "/>" inside an
                // attribute value cannot end the tag.
                size_t e = s_.find(c, pos_ + 1);
                if (e == std::string::npos) return fail("unterminated attribute");
                pos_ = e + 1;
                continue;
            }
            if (c == '<') return fail("'<' inside <" + t.name + ">");
            if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
                t.selfClosing = true;
                // Steps onto the '>' of "/>", which ends the loop; the shared step after the loop
                // then passes it.
                ++pos_;
                continue;
            }
            ++pos_;
        }
        if (atEnd()) return fail("unterminated <" + t.name + ">");
        ++pos_;
        return true;
    }

    bool closeTag(const std::string& name) {
        skipMisc();
        std::string want = "</" + name;
        // This matches a prefix only; the '>' check below is what turns away "</dictx>" when
        // "</dict>" is wanted.
        if (!startsWith(want.c_str())) return fail("expected </" + name + ">");
        pos_ += want.size();
        skipSpace();
        if (atEnd() || s_[pos_] != '>') return fail("expected </" + name + ">");
        ++pos_;
        return true;
    }

    // Character data up to the next '<', with entities decoded; comments
    // inside are skipped.
    bool text(std::string& out) {
        // Pieces are appended, so "a<!-- x -->b" gives "ab". Any other '<', or the end of input,
        // stops the loop with true; the closeTag() that follows in leaf() then rejects a child
        // element or a missing end tag.
        for (;;) {
            while (!atEnd() && s_[pos_] != '<') {
                char c = s_[pos_];
                if (c == '&') {
                    if (!entity(out)) return false;
                    continue;
                }
                out += c;
                ++pos_;
            }
            if (startsWith("<!--")) {
                size_t e = s_.find("-->", pos_ + 4);
                if (e == std::string::npos) return fail("unterminated comment");
                pos_ = e + 3;
                continue;
            }
            if (startsWith("<![CDATA[")) {
                size_t e = s_.find("]]>", pos_ + 9);
                if (e == std::string::npos) return fail("unterminated CDATA");
                // The 9 is the length of "<![CDATA[". The content is copied as it stands, so
                // "&amp;" in it stays five characters.
                out.append(s_, pos_ + 9, e - pos_ - 9);
                pos_ = e + 3;
                continue;
            }
            return true;
        }
    }

    // Lead byte first, then six bits per following byte: 0x20AC becomes E2 82 AC. The caller has
    // already ruled out surrogates and values above 0x10FFFF.
    static void appendUtf8(std::string& out, unsigned long cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool entity(std::string& out) {
        size_t e = s_.find(';', pos_);
        // The length limit keeps a stray '&' from pairing with a ';' far away; the longest plain
        // reference, "&#x10FFFF;", has its ';' 9 characters on.
        if (e == std::string::npos || e - pos_ > 12) return fail("bad entity");
        std::string name = s_.substr(pos_ + 1, e - pos_ - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            const char* digits = name.c_str() + (hex ? 2 : 1);
            if (!*digits) return fail("bad entity");
            char* end = nullptr;
            // strtoul sets errno on overflow but never clears it, so an old value would look like
            // a failure.
            errno = 0;
            unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
            if (*end || errno || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return fail("bad character reference");
            appendUtf8(out, cp);
        } else {
            return fail("unknown entity &" + name + ";");
        }
        pos_ = e + 1;
        return true;
    }

    static std::string trimmed(const std::string& s) {
        size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    }

    // The flag only words the error, as both kinds are stored as a double. Integers beyond 2^53
    // may be rounded in number, while text keeps every digit.
    bool number(const std::string& raw, bool integer, Value& out) {
        std::string t = trimmed(raw);
        if (t.empty()) return fail(std::string("empty <") + (integer ? "integer" : "real") + ">");
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(t.c_str(), &end);
        // *end catches trailing characters as in "12px", ERANGE catches "1e999", and isfinite
        // catches "inf" and "nan", which strtod accepts.
        if (*end || errno == ERANGE || !std::isfinite(v)) return fail("not a number: \"" + t.substr(0, 40) + "\"");
        out.number = v;
        out.text = t;
        return true;
    }

    // Text-only element <name>...</name> (or <name/>).
    bool leaf(const Tag& t, std::string& content) {
        // content stays empty, so <string/> is an empty string while <real/> goes on to fail in
        // number().
        if (t.selfClosing) return true;
        if (!text(content)) return false;
        return closeTag(t.name);
    }

    bool value(Value& out, int depth) {
        // The root value has depth 1, so 64 nested arrays pass and a 65th fails. The limit bounds
        // the recursion, and with it the stack.
        if (depth > kMaxDepth) return fail("nested too deeply");
        Tag t;
        if (!openTag(t)) return false;
        if (t.name == "dict") {
            out.type = Value::Type::Dict;
            if (t.selfClosing) return true;
            for (;;) {
                skipMisc();
                if (startsWith("</")) return closeTag("dict");
                Tag k;
                if (!openTag(k)) return false;
                if (k.name != "key") return fail("expected <key> in <dict>, found <" + k.name + ">");
                std::string key;
                if (!leaf(k, key)) return false;
                skipMisc();
                // A key with no value fails in this call, since openTag() finds "</dict>" where an
                // element should be. Duplicate keys are all stored.
                Value v;
                if (!value(v, depth + 1)) return false;
                out.entries.emplace_back(std::move(key), std::move(v));
            }
        }
        if (t.name == "array") {
            out.type = Value::Type::Array;
            if (t.selfClosing) return true;
            for (;;) {
                skipMisc();
                if (startsWith("</")) return closeTag("array");
                Value v;
                if (!value(v, depth + 1)) return false;
                out.items.push_back(std::move(v));
            }
        }
        if (t.name == "true" || t.name == "false") {
            out.type = Value::Type::Bool;
            out.number = t.name == "true" ? 1 : 0;
            // <true></true> is accepted like <true/>; the content is read only to make sure it is
            // blank.
            std::string ignored;
            if (!leaf(t, ignored)) return false;
            if (!trimmed(ignored).empty()) return fail("text inside <" + t.name + ">");
            return true;
        }
        if (t.name == "string" || t.name == "date" || t.name == "data") {
            out.type = Value::Type::String;
            return leaf(t, out.text);
        }
        if (t.name == "real" || t.name == "integer") {
            bool integer = t.name == "integer";
            out.type = integer ? Value::Type::Integer : Value::Type::Real;
            std::string raw;
            if (!leaf(t, raw)) return false;
            return number(raw, integer, out);
        }
        if (t.name == "key") return fail("<key> outside a <dict>");
        return fail("unknown element <" + t.name + ">");
    }

    // A reference, not a copy: the text must outlive the Reader, as it does in parse().
    const std::string& s_;
    size_t pos_ = 0;
    std::string error_;
    size_t errorPos_ = 0;
};

}  // namespace

bool parse(const std::string& xml, Value& out, std::string* error) {
    // Cleared first and filled only at the end, so a failure leaves an empty String value and
    // never a half-read tree.
    out = Value();
    if (xml.size() > kMaxInput) {
        if (error) *error = "line 1: file too large";
        return false;
    }
    Reader r(xml);
    Value v;
    if (!r.document(v)) {
        if (error) *error = r.error();
        return false;
    }
    out = std::move(v);
    return true;
}

}  // namespace eng::plist
