// Strict little readers of XML and JSON for the tests of the SVG plot and the
// JSON twin: each either builds the whole tree or says where the text is
// not well formed.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ectest {

// ---- XML ---------------------------------------------------------------

struct XmlNode {
    // Element name exactly as written, including any prefix before ':'.
    std::string name;
    std::map<std::string, std::string> attr;
    // Child elements in document order; comments and CDATA sections are not kept.
    std::vector<XmlNode> children;
    // All direct character data is joined here even when child elements sit between it: for
    // "<a>x<b>y</b>z</a>" a.text is "xz".
    std::string text;  // character data directly inside, entities decoded

    // Every descendant (this one included) with the given element name.
    void FindAll(std::string_view n, std::vector<const XmlNode*>& out) const {
        // Depth-first, parent before children, so out lists matches in document order.
        if (name == n) out.push_back(this);
        for (const XmlNode& c : children) c.FindAll(n, out);
    }
    std::vector<const XmlNode*> All(std::string_view n) const {
        std::vector<const XmlNode*> out;
        FindAll(n, out);
        return out;
    }
    // Returns the first element with that id in the same depth-first order, or nullptr; duplicate
    // ids after the first are never reached.
    const XmlNode* ById(std::string_view id) const {
        auto it = attr.find("id");
        if (it != attr.end() && it->second == id) return this;
        for (const XmlNode& c : children)
            if (const XmlNode* f = c.ById(id)) return f;
        return nullptr;
    }
    // Character data of this element and its descendants, in order.
    std::string AllText() const {
        // The node's own text comes first in full, then each child's: for "<a>x<b>y</b>z</a>" the
        // result is "xzy".
        std::string t = text;
        for (const XmlNode& c : children) t += c.AllText();
        return t;
    }
};

// Recursive-descent reader over a string_view; the viewed text must outlive the reader, and p_ is
// the single cursor that every helper advances.
class XmlReader {
public:
    // The reader keeps only a view, so the text passed in must stay alive until Document returns.
    explicit XmlReader(std::string_view s) : s_(s) {}

    // The root element; throws std::runtime_error on the first fault.
    XmlNode Document() {
        // A leading declaration is skipped whole, up to the first "?>".
        if (s_.substr(0, 5) == "<?xml") Skip("?>");
        Misc();
        XmlNode root = Element();
        Misc();
        // Only comments, processing instructions and blanks may follow the root.
        if (p_ != s_.size()) Fail("text after the root element");
        return root;
    }

private:
    std::string_view s_;
    // Byte offset of the next unread character; Fail reports it.
    std::size_t p_ = 0;

    // Every fault ends the parse by throwing; no partial tree is returned.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("XML: " + what + " at byte " + std::to_string(p_));
    }
    // Comparing a substring makes a test near the end of the text simply false rather than reading
    // past it.
    bool At(std::string_view t) const { return s_.substr(p_, t.size()) == t; }
    // Leaves p_ just past the end marker; the skipped construct's content is discarded.
    void Skip(std::string_view end) {
        std::size_t e = s_.find(end, p_);
        if (e == std::string_view::npos) Fail("unterminated construct");
        p_ = e + end.size();
    }
    void Space() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
    }
    void Misc() {
        for (;;) {
            Space();
            if (At("<!--")) Skip("-->");
            else if (At("<?")) Skip("?>");
            else return;
        }
    }
    static bool NameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    std::string Name() {
        std::size_t b = p_;
        while (p_ < s_.size() && NameChar(s_[p_])) ++p_;
        // An empty name, or one starting with a digit or '-', is rejected; a leading '.' or a byte
        // of 0x80 and above passes.
        if (p_ == b || std::isdigit(static_cast<unsigned char>(s_[b])) || s_[b] == '-') Fail("bad name");
        return std::string(s_.substr(b, p_ - b));
    }
    // Character data up to stop, with the five entities and character references decoded.
    std::string CharData(char stop) {
        std::string out;
        // Stops before the closing quote of an attribute or before any '<', leaving p_ on that
        // character for the caller to check.
        while (p_ < s_.size() && s_[p_] != stop && s_[p_] != '<') {
            const char c = s_[p_];
            if (c == '&') {
                std::size_t e = s_.find(';', p_);
                if (e == std::string_view::npos) Fail("unterminated entity");
                // ent is the text between '&' and the next ';'; "&#65;" gives "#65", which is
                // written as '?' and never decoded.
                std::string_view ent = s_.substr(p_ + 1, e - p_ - 1);
                if (ent == "amp") out += '&';
                else if (ent == "lt") out += '<';
                else if (ent == "gt") out += '>';
                else if (ent == "quot") out += '"';
                else if (ent == "apos") out += '\'';
                else if (!ent.empty() && ent[0] == '#') out += '?';
                else Fail("unknown entity &" + std::string(ent) + ";");
                // Continue past the ';' without the control-character test, since the decoded
                // character was already written.
                p_ = e + 1;
                continue;
            }
            // Tab, newline and carriage return are the only bytes below 0x20 allowed.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                Fail("control character");
            out += c;
            ++p_;
        }
        return out;
    }
    // Entered with p_ on '<'; returns with p_ just past the element's end tag or "/>".
    XmlNode Element() {
        if (!At("<")) Fail("expected an element");
        ++p_;
        XmlNode n;
        n.name = Name();
        for (;;) {
            // before marks where the blank check starts, so attributes must be separated from the
            // name and from each other.
            const std::size_t before = p_;
            Space();
            if (At("/>")) {
                p_ += 2;
                return n;
            }
            if (At(">")) {
                ++p_;
                break;
            }
            // Without a blank, input like <a b="1"c="2"> is refused here.
            if (p_ == before) Fail("expected blank before attribute");
            std::string a = Name();
            Space();
            if (!At("=")) Fail("expected =");
            ++p_;
            Space();
            // Both quote kinds are accepted; q remembers which one closes the value.
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) Fail("unquoted attribute");
            const char q = s_[p_++];
            std::string v = CharData(q);
            // CharData stopped early, so the value held a '<' or ran to the end of the text.
            if (p_ >= s_.size() || s_[p_] != q) Fail("'<' in attribute value");
            ++p_;
            // emplace returns false when the key exists, so repeated attributes are faults, not
            // overwrites.
            if (!n.attr.emplace(a, v).second) Fail("repeated attribute " + a);
        }
        for (;;) {
            // '\0' as stop makes content end only at '<'; text between children accumulates in one
            // string.
            n.text += CharData('\0');
            // End of input inside content means the end tag is missing.
            if (p_ >= s_.size()) Fail("unclosed element " + n.name);
            if (At("</")) {
                p_ += 2;
                // End tags are matched by exact name against the element being read, so nesting
                // errors surface here.
                if (Name() != n.name) Fail("mismatched end tag of " + n.name);
                Space();
                if (!At(">")) Fail("expected >");
                ++p_;
                return n;
            }
            // CDATA content is skipped like a comment and so never reaches text.
            if (At("<!--")) Skip("-->");
            else if (At("<![CDATA[")) Skip("]]>");
            else n.children.push_back(Element());
        }
    }
};

// ---- JSON ----------------------------------------------------------------

struct JsonValue {
    // Only the member matching kind is filled; the others keep their defaults, so num of a
    // non-number is 0.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool b = false;
    double num = 0;
    std::string str;
    std::vector<JsonValue> items;
    // Members stay in file order and duplicates are kept; lookups take the first.
    std::vector<std::pair<std::string, JsonValue>> members;

    bool IsNull() const { return kind == Null; }
    // A missing key throws rather than returning a Null value; use Has to test first.
    const JsonValue& operator[](std::string_view key) const {
        for (const auto& [k, v] : members)
            if (k == key) return v;
        throw std::runtime_error("JSON: no member " + std::string(key));
    }
    // at() throws std::out_of_range for an index past the end, including on a value that is no
    // array.
    const JsonValue& operator[](std::size_t i) const { return items.at(i); }
    bool Has(std::string_view key) const {
        for (const auto& m : members)
            if (m.first == key) return true;
        return false;
    }
    // Any item that is not a number contributes 0.
    std::vector<double> Numbers() const {
        std::vector<double> v;
        for (const JsonValue& x : items) v.push_back(x.num);
        return v;
    }
};

class JsonReader {
public:
    explicit JsonReader(std::string_view s) : s_(s) {}
    // The whole text must be one value with only blanks after it.
    JsonValue Document() {
        JsonValue v = Value();
        Space();
        if (p_ != s_.size()) Fail("text after the value");
        return v;
    }

private:
    std::string_view s_;
    std::size_t p_ = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at byte " + std::to_string(p_));
    }
    void Space() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
    }
    // Skips blanks first, so callers need not.
    void Expect(char c) {
        Space();
        if (p_ >= s_.size() || s_[p_] != c) Fail(std::string("expected ") + c);
        ++p_;
    }
    // Matches the bytes only; what follows is checked by the caller, so "trueX" fails afterwards
    // rather than here.
    bool Literal(std::string_view t) {
        if (s_.substr(p_, t.size()) != t) return false;
        p_ += t.size();
        return true;
    }
    // Expect skips leading blanks, so a key may follow a brace or comma after spaces.
    std::string Str() {
        Expect('"');
        std::string out;
        while (p_ < s_.size() && s_[p_] != '"') {
            char c = s_[p_++];
            // Raw control bytes, newlines included, must be escaped in JSON strings.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in string");
            if (c == '\\') {
                if (p_ >= s_.size()) Fail("bad escape");
                char e = s_[p_++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u':
                        // Exactly four hex digits are checked, then the escape is written as a
                        // single '?', so no code point is ever decoded.
                        if (p_ + 4 > s_.size()) Fail("bad \\u escape");
                        for (int k = 0; k < 4; ++k)
                            if (!std::isxdigit(static_cast<unsigned char>(s_[p_ + k]))) Fail("bad \\u escape");
                        p_ += 4;
                        out += '?';
                        break;
                    default: Fail("bad escape");
                }
            } else {
                out += c;
            }
        }
        if (p_ >= s_.size()) Fail("unterminated string");
        ++p_;
        return out;
    }
    // Validates before converting, so strtod never sees text the JSON grammar forbids.
    double Num() {
        // The JSON number grammar, then the value.
        std::size_t b = p_;
        // Only a minus sign is allowed; "+1" fails as "bad number".
        if (p_ < s_.size() && s_[p_] == '-') ++p_;
        // A leading zero stands alone: for "012" only "0" is read and the "12" left over makes the
        // caller fail.
        if (p_ < s_.size() && s_[p_] == '0') ++p_;
        else if (p_ < s_.size() && s_[p_] >= '1' && s_[p_] <= '9')
            while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        else Fail("bad number");
        // A dot must be followed by at least one digit: "1." is a "bad fraction".
        if (p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            if (p_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[p_]))) Fail("bad fraction");
            while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        }
        // The exponent sign is optional but a digit is required: "1e" and "1e+" are "bad
        // exponent".
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            ++p_;
            if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            if (p_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[p_]))) Fail("bad exponent");
            while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        }
        // strtod converts exactly the validated slice, so the value matches the text read.
        return std::strtod(std::string(s_.substr(b, p_ - b)).c_str(), nullptr);
    }
    // Dispatches on the first non-blank character; anything that is not a container, string or
    // literal falls through to Num, which reports "bad number".
    JsonValue Value() {
        Space();
        JsonValue v;
        if (p_ >= s_.size()) Fail("expected a value");
        const char c = s_[p_];
        if (c == '{') {
            v.kind = JsonValue::Object;
            ++p_;
            Space();
            // An empty object is handled before the loop, because the loop always expects a key.
            if (p_ < s_.size() && s_[p_] == '}') {
                ++p_;
                return v;
            }
            for (;;) {
                Space();
                std::string k = Str();
                Expect(':');
                v.members.emplace_back(k, Value());
                Space();
                // After a comma the loop demands another key, so a trailing comma in {"a":1,}
                // fails in Str.
                if (p_ < s_.size() && s_[p_] == ',') { ++p_; continue; }
                Expect('}');
                return v;
            }
        }
        // Arrays read the same way as objects: empty case first, then value, comma, value until
        // ']'.
        if (c == '[') {
            v.kind = JsonValue::Array;
            ++p_;
            Space();
            if (p_ < s_.size() && s_[p_] == ']') {
                ++p_;
                return v;
            }
            for (;;) {
                v.items.push_back(Value());
                Space();
                // A trailing comma here leads Value to a ']' and so to "bad number".
                if (p_ < s_.size() && s_[p_] == ',') { ++p_; continue; }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = JsonValue::String;
            v.str = Str();
            return v;
        }
        // Literals are tried before numbers, so "null" leaves kind at its default Null.
        if (Literal("true")) { v.kind = JsonValue::Bool; v.b = true; return v; }
        if (Literal("false")) { v.kind = JsonValue::Bool; return v; }
        if (Literal("null")) return v;
        // Reaching here means none of the other forms matched.
        v.kind = JsonValue::Number;
        v.num = Num();
        return v;
    }
};

}  // namespace ectest
