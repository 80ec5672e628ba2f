#pragma once
// A JSON value that keeps member order, repeated keys and the text of every
// number it was read with, and that remembers which values were read, so a
// document can be written back unchanged and its unread members can be listed.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ensdf {

class Json {
public:
    enum class Kind : std::uint8_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };
    using Member = std::pair<std::string, Json>;
    using Members = std::vector<Member>;
    using Items = std::vector<Json>;

    Json() = default;  // null, not used
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept;
    ~Json();

    // Factories for building: every value made this way is marked used.
    static Json object();
    static Json array();
    static Json string(std::string text);
    static Json number(double x);
    static Json boolean(bool flag);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool used() const { return used_; }

    // Reading: all but get() and size() set the used mark of this value.
    bool asBool(bool def = false) const;
    double asNumber(double def = 0.0) const;
    int asInt(int def = 0) const;
    const std::string& asString() const;
    std::string str(std::string_view def = {}) const;
    const Json* find(std::string_view key) const;  // marks this value and the member found
    Json* get(std::string_view key);               // no mark
    const Json* get(std::string_view key) const;   // no mark
    const Members& members() const;                // marks each member value (not their contents)
    Members& members();                            // writable access: marks this value only
    const Items& items() const;                    // marks each element (not their contents)
    Items& items();                                // writable access (append elements here): marks this value only
    const Json& operator[](std::size_t index) const;  // std::out_of_range past the end
    Json& operator[](std::size_t index);
    std::size_t size() const;

    // Marking.
    void markUsed() const { used_ = true; }
    void markSubtreeUsed() const;
    void collectUnused(const std::string& path, std::vector<std::string>& out) const;
    std::vector<std::string> unusedPaths() const;

    // Building and changing.
    Json& makeObject();
    Json& makeArray();
    Json& makeString(std::string text);
    Json& makeBool(bool flag);
    Json& makeNumber(double x);
    Json& set(std::string_view key, Json value);  // replaces the first member with key in place, else appends
    bool erase(std::string_view key);

    // Text form.
    static Json parse(std::string_view text);
    static Json parseFile(const std::string& path);
    static std::string formatNumber(double x);
    std::string dump(int indent = 4) const;
    // Writes the same bytes as dump(indent) to `out`, a block at a time, so that a large document
    // is never held whole as text. Stream errors are left in `out`'s state for the caller.
    void dump(std::ostream& out, int indent = 4) const;
    void dumpTo(std::string& out, int indent, int depth) const;

private:
    friend class JsonParser;
    friend class JsonWriter;

    // The sequence storage: the items of an array or the members of an object, made on first
    // use. A writable sequence asked of a value of another kind is an empty spare that is not
    // part of the value; Both holds such a spare beside the real sequence.
    enum class Seq : std::uint8_t { None, Items, Members, Both };
    struct BothSeqs;

    Items* itemsPtr() const noexcept;
    Members* membersPtr() const noexcept;
    const Items* content() const noexcept;          // the elements of an array, else null
    const Members* memberContent() const noexcept;  // the members of an object, else null
    Items& itemStore();      // the writable sequences, made when missing, marking nothing
    Members& memberStore();
    void releaseSeq() noexcept;
    void collectUnusedInto(std::string& path, std::vector<std::string>& out) const;
    void copySeqFrom(const Json& other);
    void reset(Kind kind);  // drops every content and becomes an empty value of that kind

    std::string text_;           // the bytes of a string, the text of a number
    double number_ = 0.0;
    void* seq_ = nullptr;        // Items*, Members* or BothSeqs*, owned, as seqKind_ says
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    mutable bool used_ = false;
    Seq seqKind_ = Seq::None;
};

// Moving and destroying are inline: vectors of values do both in bulk.
inline Json::Json(Json&& other) noexcept
    : text_(std::move(other.text_)),
      number_(other.number_),
      seq_(other.seq_),
      kind_(other.kind_),
      boolean_(other.boolean_),
      used_(other.used_),
      seqKind_(other.seqKind_) {
    other.seq_ = nullptr;
    other.seqKind_ = Seq::None;
    other.kind_ = Kind::Null;
}

inline Json::~Json() {
    if (seq_) releaseSeq();
}

// Appends text as a quoted JSON string with the escapes of the writer.
void dumpString(std::string& out, std::string_view text);

}  // namespace ensdf
