#pragma once
// A JSON value that keeps member order, repeated keys and the text of every
// number it was read with, and that remembers which values were read, so a
// document can be written back unchanged and its unread members can be listed.
//
// Memory: a value's strings and sequences come from a memory resource. Plain values use the
// heap. A document (what `parse` returns, or `document()`) owns an arena from which its whole
// tree is allocated in large blocks and which is released at once, without visiting the nodes.
// Values keep the resource they were made with: moving a value into a sequence or member of
// another resource copies it there, so values built anywhere can be put anywhere. A value
// move-constructed out of a document's arena, without an allocator, is copied to the heap (and
// the source left null, as after any move): a plain value never points into an arena it does
// not own, so it may outlive the document it came from.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/CompactText.h"

namespace ensdf {

class Json {
public:
    enum class Kind : std::uint8_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;
    using Text = CompactText;  // keys
    using Member = std::pair<Text, Json>;
    using Members = std::pmr::vector<Member>;
    using Items = std::pmr::vector<Json>;

    Json() noexcept : res_(heap()) {}  // null, not used
    explicit Json(const allocator_type& alloc) noexcept : res_(alloc.resource()) {}
    Json(const Json& other);
    Json(const Json& other, const allocator_type& alloc);
    Json(Json&& other) noexcept;
    Json(Json&& other, const allocator_type& alloc);
    Json& operator=(const Json& other);
    Json& operator=(Json&& other);
    ~Json();

    // Factories for building: every value made this way is marked used. Without an allocator
    // the value lives on the heap; with one (a document's allocator()), in that resource, so
    // that putting it into that document moves it instead of copying it.
    static Json object(const allocator_type& alloc = heap());
    static Json array(const allocator_type& alloc = heap());
    static Json string(std::string_view text, const allocator_type& alloc = heap());
    static Json number(double x, const allocator_type& alloc = heap());
    static Json boolean(bool flag, const allocator_type& alloc = heap());
    // An empty value of the kind (Object or Array) that owns a fresh arena for its contents.
    static Json document(Kind kind = Kind::Object);

    // Where this value's contents live: what to build values with that go into it.
    allocator_type allocator() const noexcept { return childResource(); }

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
    std::string_view asString() const;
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

    // Values that a text written from the document must not copy as they are, by path text
    // ("$" for this value, then ".name" and "[i]"), in document order. Marks nothing.
    struct Faults {
        std::vector<std::string> controlCharacters;  // strings and keys with a byte below 0x20 or 0x7F
        std::vector<std::string> notUtf8;            // strings and keys with bytes that are not UTF-8
        std::vector<std::string> outOfRange;         // numbers beyond the range of a double (1e400)
        std::vector<std::string> repeatedKeys;       // members whose key an earlier member has
    };
    Faults faults() const;

    // Building and changing.
    Json& makeObject();
    Json& makeArray();
    Json& makeBool(bool flag);
    Json& makeNumber(double x);
    // A number with the text it is to be written with, which must read back as x.
    Json& makeNumber(double x, std::string_view text);
    // The value is taken by reference, not by value: a value of this document's arena moves into
    // it without the copy to the heap that a plain move out of an arena makes.
    Json& set(std::string_view key, Json&& value);  // replaces the first member with key in place, else appends
    Json& set(std::string_view key, const Json& value);
    // Appends a member without looking for one of that key: for building an object whose keys
    // the caller knows to be new (set's lookup is most of the cost of building small objects).
    Json& add(std::string_view key, Json&& value);
    Json& add(std::string_view key, const Json& value);
    bool erase(std::string_view key);

    // Text form.
    static Json parse(std::string_view text);
    static Json parseFile(const std::string& path);
    static std::string formatNumber(double x);
    // Writes formatNumber(x) into out, which has room for 32 bytes; returns its length.
    static std::size_t formatNumberTo(double x, char* out);
    std::string dump(int indent = 4) const;
    // Writes the same bytes as dump(indent) to `out`, a block at a time, so that a large document
    // is never held whole as text. Stream errors are left in `out`'s state for the caller.
    void dump(std::ostream& out, int indent = 4) const;
    void dumpTo(std::string& out, int indent, int depth) const;

private:
    friend class JsonParser;
    friend class JsonWriter;

    static std::pmr::memory_resource* heap() noexcept { return std::pmr::new_delete_resource(); }

    // The sequence storage: the items of an array or the members of an object, made on first
    // use. A writable sequence asked of a value of another kind is an empty spare that is not
    // part of the value; Both holds such a spare beside the real sequence.
    enum class Seq : std::uint8_t { None, Items, Members, Both };
    struct BothSeqs;

    // The resource of this value's own text; its sequence and everything below it come from
    // childResource(), which differs only for a value that owns an arena.
    std::pmr::memory_resource* resource() const noexcept { return res_; }
    std::pmr::memory_resource* childResource() const noexcept { return owner_ ? arena_ : resource(); }

    Items* itemsPtr() const noexcept;
    Members* membersPtr() const noexcept;
    const Items* content() const noexcept;          // the elements of an array, else null
    const Members* memberContent() const noexcept;  // the members of an object, else null
    Items& itemStore();      // the writable sequences, made when missing, marking nothing
    Members& memberStore();
    void releaseSeq() noexcept;
    void releaseArena() noexcept;  // drops the owned arena and the sequence in it, unvisited
    void adoptNewArena();          // a null heap value starts to own a fresh arena for its contents
    void collectUnusedInto(std::string& path, std::vector<std::string>& out) const;
    void collectFaults(std::string& path, Faults& out) const;
    void copySeqFrom(const Json& other);
    void stealFrom(Json& other) noexcept;  // takes other's contents as they are; other becomes null
    struct Steal {};
    Json(Json&& other, Steal) noexcept : res_(other.res_) {
        text_.swap(other.text_);  // as it is, in res_: not the copy a plain move of a text makes
        stealFrom(other);
    }
    void takeFrom(Json& other);            // a move into this value's resource, which other is not of
    void leaveArena(Json& other);          // a plain move of a value in an arena it does not own
    void reset(Kind kind);  // drops every content and becomes an empty value of that kind

    std::pmr::memory_resource* res_;  // where this value's text, and unless owner_ its contents, live
    union {
        double number_ = 0.0;    // the value of a number
        std::pmr::memory_resource* arena_;  // the owned arena (a JsonArena), when owner_
    };
    void* seq_ = nullptr;        // Items*, Members* or BothSeqs*, owned, as seqKind_ says
    CompactText text_;           // the bytes of a string, the text of a number
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    mutable bool used_ = false;
    Seq seqKind_ = Seq::None;
    bool owner_ = false;         // the contents come from arena_, which this value owns
};

// Moving and destroying are inline: vectors of values do both in bulk. A plain move makes a
// heap value; it takes the source as it is when that is on the heap or owns its arena, and
// copies it out of an arena it would otherwise still point into. The move stays noexcept, as
// vectors need it to be: out of memory in that rare copy ends the program.
inline Json::Json(Json&& other) noexcept : res_(other.res_) {
    if (other.owner_ || other.res_ == heap()) [[likely]] {
        text_ = std::move(other.text_);
        stealFrom(other);
    } else {
        leaveArena(other);
    }
}

// Vectors of a document move their elements with the document's allocator, nearly always the
// one the elements already have: that case is a plain move and is kept inline.
inline Json::Json(Json&& other, const allocator_type& alloc) : res_(alloc.resource()) {
    if (!other.owner_ && other.resource() == alloc.resource()) {
        text_ = std::move(other.text_);
        stealFrom(other);
    } else {
        takeFrom(other);
    }
}

inline void Json::stealFrom(Json& other) noexcept {
    if (other.owner_) arena_ = other.arena_;
    else number_ = other.number_;
    seq_ = other.seq_;
    kind_ = other.kind_;
    boolean_ = other.boolean_;
    used_ = other.used_;
    seqKind_ = other.seqKind_;
    owner_ = other.owner_;
    other.seq_ = nullptr;
    other.seqKind_ = Seq::None;
    other.kind_ = Kind::Null;
    other.owner_ = false;
    other.number_ = 0.0;
}

inline Json::~Json() {
    if (owner_) releaseArena();
    else if (seq_) releaseSeq();
}

}  // namespace ensdf
