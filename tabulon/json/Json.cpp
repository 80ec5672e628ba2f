#include "json/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace ensdf {

namespace {

const Json::Items& emptyItems() {
    static const Json::Items none;
    return none;
}

const Json::Members& emptyMembers() {
    static const Json::Members none;
    return none;
}

}  // namespace

struct Json::BothSeqs {
    BothSeqs(Items&& i, Members&& m) : items(std::move(i)), members(std::move(m)) {}
    Items items;
    Members members;
};

// The arena of a document. Normally blocks of growing size that are released together when
// the document goes; nothing in them is freed before. Under AddressSanitizer every allocation is
// a heap block of its own, freed when deallocated and the rest when the arena goes, so that the
// sanitizer still sees every use after free.
#if defined(__SANITIZE_ADDRESS__)
#define TABULON_CHECKED_ARENA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULON_CHECKED_ARENA 1
#endif
#endif

#ifdef TABULON_CHECKED_ARENA
class JsonArena final : public std::pmr::memory_resource {
public:
    JsonArena() = default;
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;
    ~JsonArena() override {
        for (const auto& [p, align] : live_) ::operator delete(p, std::align_val_t(align));
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t align) override {
        void* p = ::operator new(bytes, std::align_val_t(align));
        live_.emplace(p, align);
        return p;
    }
    void do_deallocate(void* p, std::size_t /*bytes*/, std::size_t align) override {
        live_.erase(p);
        ::operator delete(p, std::align_val_t(align));
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::unordered_map<void*, std::size_t> live_;  // alignment of each live piece
};
#else
// Blocks from the heap, cut in order; what a document gives back (the old storage of a sequence
// that grew, a value that was replaced) is kept in a list per size, in steps of 16 bytes, and
// handed out again first, so that building a document in place does not leave its drafts behind.
class JsonArena final : public std::pmr::memory_resource {
public:
    JsonArena() = default;
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;
    ~JsonArena() override {
        for (void* block : blocks_) ::operator delete(block);
    }

private:
    static constexpr std::size_t grain = 16;
    static constexpr std::size_t classes = 256;  // sizes up to 4 KiB are reused
    static constexpr std::size_t firstBlock = 16 * 1024;
    static constexpr std::size_t largestBlock = 64 * 1024;

    static std::size_t rounded(std::size_t bytes) { return bytes == 0 ? grain : (bytes + grain - 1) & ~(grain - 1); }

    void* do_allocate(std::size_t bytes, std::size_t align) override {
        std::size_t n = rounded(bytes);
        if (align <= grain && n <= classes * grain) {
            void*& head = free_[n / grain - 1];
            if (head != nullptr) {
                void* p = head;
                head = *static_cast<void**>(p);
                return p;
            }
        } else if (align > grain) {
            n += align;  // room to align within
        }
        if (static_cast<std::size_t>(end_ - cur_) < n) grow(n);
        char* p = cur_;
        cur_ += n;
        if (align > grain) p += (align - reinterpret_cast<std::uintptr_t>(p) % align) % align;
        return p;
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
        const std::size_t n = rounded(bytes);
        if (align > grain || n > classes * grain) return;  // rare: left until the arena goes
        void*& head = free_[n / grain - 1];
        *static_cast<void**>(p) = head;
        head = p;
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    void grow(std::size_t n) {
        const std::size_t size = n > next_ ? n : next_;
        char* block = static_cast<char*>(::operator new(size));
        blocks_.push_back(block);
        cur_ = block;
        end_ = block + size;
        if (next_ < largestBlock) next_ *= 2;
    }

    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t next_ = firstBlock;
    std::vector<void*> blocks_;
    void* free_[classes] = {};
};
#endif

void Json::adoptNewArena() {
    arena_ = new JsonArena();
    owner_ = true;
}

void Json::releaseArena() noexcept {
    // Nothing in the arena owns anything outside it, so the tree is not visited.
    delete static_cast<JsonArena*>(arena_);
    owner_ = false;
    number_ = 0.0;
    seq_ = nullptr;
    seqKind_ = Seq::None;
}

Json::Items* Json::itemsPtr() const noexcept {
    if (seqKind_ == Seq::Items) return static_cast<Items*>(seq_);
    if (seqKind_ == Seq::Both) return &static_cast<BothSeqs*>(seq_)->items;
    return nullptr;
}

Json::Members* Json::membersPtr() const noexcept {
    if (seqKind_ == Seq::Members) return static_cast<Members*>(seq_);
    if (seqKind_ == Seq::Both) return &static_cast<BothSeqs*>(seq_)->members;
    return nullptr;
}

const Json::Items* Json::content() const noexcept { return kind_ == Kind::Array ? itemsPtr() : nullptr; }

const Json::Members* Json::memberContent() const noexcept {
    return kind_ == Kind::Object ? membersPtr() : nullptr;
}

// ---- lifetime ----

Json::Json(const Json& other) : Json(other, heap()) {}

Json::Json(const Json& other, const allocator_type& alloc)
    : res_(alloc.resource()), text_(other.text_, alloc), kind_(other.kind_), boolean_(other.boolean_), used_(other.used_) {
    if (!other.owner_) number_ = other.number_;
    copySeqFrom(other);
}

void Json::takeFrom(Json& other) {
    std::pmr::memory_resource* const to = resource();
    // A document taken by a heap value keeps its arena; a value already in the resource is taken
    // as it is; anything else is copied into the resource, and the source left null as after
    // any move.
    if (other.owner_ ? to == heap() : other.resource() == to) {
        text_ = std::move(other.text_);
        stealFrom(other);
        return;
    }
    text_.assign(other.text_.view(), res_);
    kind_ = other.kind_;
    boolean_ = other.boolean_;
    used_ = other.used_;
    if (!other.owner_) number_ = other.number_;
    copySeqFrom(other);
    other.reset(Kind::Null);
}

void Json::leaveArena(Json& other) {
    res_ = heap();
    text_.assign(other.text_.view(), res_);
    kind_ = other.kind_;
    boolean_ = other.boolean_;
    used_ = other.used_;
    number_ = other.number_;
    copySeqFrom(other);
    other.reset(Kind::Null);
}

Json& Json::operator=(const Json& other) {
    if (this != &other) {
        Json copy(other, resource());
        *this = std::move(copy);
    }
    return *this;
}

Json& Json::operator=(Json&& other) {
    if (this == &other) return *this;
    // The old contents may hold `other` (x = std::move(x.items()[0])): they are released only
    // once `other` has been taken over.
    if (other.owner_ ? (owner_ || resource() == heap()) : other.resource() == resource()) {
        Json old(std::move(*this), Steal{});
        text_ = std::move(other.text_);
        stealFrom(other);
        return *this;
    }
    if (owner_ && !other.owner_ && other.resource() == arena_ && (other.isArray() || other.isObject())) {
        // A container of this document's own arena: the arena stays, and with it the value.
        text_.clear();
        seq_ = other.seq_;
        seqKind_ = other.seqKind_;
        kind_ = other.kind_;
        boolean_ = other.boolean_;
        used_ = other.used_;
        other.seq_ = nullptr;
        other.seqKind_ = Seq::None;
        other.kind_ = Kind::Null;
        return *this;
    }
    Json copy(other, resource());
    Json old(std::move(*this), Steal{});
    text_ = std::move(copy.text_);
    stealFrom(copy);
    return *this;
}

void Json::releaseSeq() noexcept {
    // Each sequence goes back to the resource it came from.
    if (seqKind_ == Seq::Items) {
        auto* p = static_cast<Items*>(seq_);
        allocator_type(p->get_allocator()).delete_object(p);
    } else if (seqKind_ == Seq::Members) {
        auto* p = static_cast<Members*>(seq_);
        allocator_type(p->get_allocator()).delete_object(p);
    } else if (seqKind_ == Seq::Both) {
        auto* p = static_cast<BothSeqs*>(seq_);
        allocator_type(p->items.get_allocator()).delete_object(p);
    }
    seq_ = nullptr;
    seqKind_ = Seq::None;
}

void Json::copySeqFrom(const Json& other) {
    // Only the sequence that belongs to the kind is part of the value.
    allocator_type alloc(childResource());
    if (const Items* items = other.content()) {
        seq_ = alloc.new_object<Items>(*items);
        seqKind_ = Seq::Items;
    } else if (const Members* members = other.memberContent()) {
        seq_ = alloc.new_object<Members>(*members);
        seqKind_ = Seq::Members;
    }
}

void Json::reset(Kind kind) {
    if (owner_ && (kind == Kind::Array || kind == Kind::Object)) {
        // A document stays one: its old sequence is left in the arena, which may still hold
        // values taken from it.
        seq_ = nullptr;
        seqKind_ = Seq::None;
    } else if (owner_) {
        releaseArena();
    } else {
        releaseSeq();
        number_ = 0.0;
    }
    text_.clear();
    boolean_ = false;
    kind_ = kind;
}

// ---- factories ----

Json Json::object(const allocator_type& alloc) {
    Json j(alloc);
    j.makeObject();
    return j;
}

Json Json::array(const allocator_type& alloc) {
    Json j(alloc);
    j.makeArray();
    return j;
}

Json Json::string(std::string_view text, const allocator_type& alloc) {
    Json j(alloc);
    j.kind_ = Kind::String;
    j.text_.assign(text, j.res_);
    j.used_ = true;
    return j;
}

Json Json::number(double x, const allocator_type& alloc) {
    Json j(alloc);
    j.makeNumber(x);
    return j;
}

Json Json::boolean(bool flag, const allocator_type& alloc) {
    Json j(alloc);
    j.makeBool(flag);
    return j;
}

Json Json::document(Kind kind) {
    Json j;
    j.adoptNewArena();
    j.kind_ = kind == Kind::Array ? Kind::Array : Kind::Object;
    j.used_ = true;
    return j;
}

// ---- reading ----

bool Json::asBool(bool def) const {
    used_ = true;
    return kind_ == Kind::Bool ? boolean_ : def;
}

double Json::asNumber(double def) const {
    used_ = true;
    if (kind_ == Kind::Number) return number_;
    if (kind_ == Kind::String) {
        const char* begin = text_.c_str();
        char* end = nullptr;
        double x = std::strtod(begin, &end);
        if (end != begin) return x;
    }
    return def;
}

int Json::asInt(int def) const {
    used_ = true;
    if (kind_ != Kind::Number) return def;
    double x = number_;
    if (std::isnan(x)) return def;  // no integer stands for it
    x = x >= 0 ? x + 0.5 : x - 0.5;
    // Values beyond the int range are clamped rather than converted (that would be undefined).
    if (x >= 2147483648.0) return std::numeric_limits<int>::max();
    if (x <= -2147483649.0) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

std::string_view Json::asString() const {
    used_ = true;
    return text_.view();
}

std::string Json::str(std::string_view def) const {
    used_ = true;
    switch (kind_) {
        case Kind::Bool: return boolean_ ? "true" : "false";
        case Kind::String:
        case Kind::Number: return std::string(text_.view());
        default: return std::string(def);
    }
}

const Json* Json::find(std::string_view key) const {
    used_ = true;
    const Json* found = get(key);
    if (found) found->used_ = true;
    return found;
}

Json* Json::get(std::string_view key) {
    const Members* ms = memberContent();
    if (!ms) return nullptr;
    Members& members = *const_cast<Members*>(ms);
    // Nearly every key is held inline: those compare as two words each.
    unsigned char image[16];
    if (CompactText::inlineImage(key, image)) {
        for (Member& m : members)
            if (m.first.hasImage(image)) return &m.second;
        return nullptr;
    }
    for (Member& m : members)
        if (m.first == key) return &m.second;
    return nullptr;
}

const Json* Json::get(std::string_view key) const { return const_cast<Json*>(this)->get(key); }

const Json::Members& Json::members() const {
    used_ = true;
    const Members* ms = memberContent();
    if (!ms) return emptyMembers();
    for (const Member& m : *ms) m.second.used_ = true;
    return *ms;
}

// Writable access is for building and changing, not reading: it marks only this value, so
// appending row after row stays linear.
Json::Members& Json::members() {
    used_ = true;
    return memberStore();
}

Json::Members& Json::memberStore() {
    Members* ms = membersPtr();
    if (!ms) {
        allocator_type alloc(childResource());
        if (seqKind_ == Seq::None) {
            ms = alloc.new_object<Members>();
            seq_ = ms;
            seqKind_ = Seq::Members;
        } else {
            // An array asked for members: keep its items and add an empty spare.
            auto* old = static_cast<Items*>(seq_);
            auto* both = alloc.new_object<BothSeqs>(std::move(*old), Members(alloc));
            allocator_type(old->get_allocator()).delete_object(old);
            seq_ = both;
            seqKind_ = Seq::Both;
            ms = &both->members;
        }
    }
    return *ms;
}

const Json::Items& Json::items() const {
    used_ = true;
    const Items* is = content();
    if (!is) return emptyItems();
    for (const Json& j : *is) j.used_ = true;
    return *is;
}

Json::Items& Json::items() {
    used_ = true;
    return itemStore();
}

Json::Items& Json::itemStore() {
    Items* is = itemsPtr();
    if (!is) {
        allocator_type alloc(childResource());
        if (seqKind_ == Seq::None) {
            is = alloc.new_object<Items>();
            seq_ = is;
            seqKind_ = Seq::Items;
        } else {
            // An object asked for items: keep its members and add an empty spare.
            auto* old = static_cast<Members*>(seq_);
            auto* both = alloc.new_object<BothSeqs>(Items(alloc), std::move(*old));
            allocator_type(old->get_allocator()).delete_object(old);
            seq_ = both;
            seqKind_ = Seq::Both;
            is = &both->items;
        }
    }
    return *is;
}

const Json& Json::operator[](std::size_t index) const {
    const Items* is = content();
    if (!is || index >= is->size()) {
        throw std::out_of_range("JSON array index " + std::to_string(index) + " out of range");
    }
    const Json& j = (*is)[index];
    j.used_ = true;
    return j;
}

Json& Json::operator[](std::size_t index) {
    return const_cast<Json&>(static_cast<const Json&>(*this)[index]);
}

std::size_t Json::size() const {
    if (const Items* is = content()) return is->size();
    if (const Members* ms = memberContent()) return ms->size();
    return 0;
}

// ---- marking ----

void Json::markSubtreeUsed() const {
    used_ = true;
    if (const Items* is = content()) {
        for (const Json& j : *is) j.markSubtreeUsed();
    } else if (const Members* ms = memberContent()) {
        for (const Member& m : *ms) m.second.markSubtreeUsed();
    }
}

void Json::collectUnused(const std::string& path, std::vector<std::string>& out) const {
    std::string buffer = path;
    collectUnusedInto(buffer, out);
}

// One path buffer grows and shrinks along the walk, so deep trees cost no quadratic copying.
void Json::collectUnusedInto(std::string& path, std::vector<std::string>& out) const {
    if (!used_) {
        out.push_back(path.empty() ? std::string("$") : path);
        return;
    }
    const std::size_t length = path.size();
    if (const Members* ms = memberContent()) {
        for (const Member& m : *ms) {
            path += '.';
            path += m.first;
            m.second.collectUnusedInto(path, out);
            path.resize(length);
        }
    } else if (const Items* is = content()) {
        for (std::size_t i = 0; i < is->size(); ++i) {
            path += '[';
            path += std::to_string(i);
            path += ']';
            (*is)[i].collectUnusedInto(path, out);
            path.resize(length);
        }
    }
}

std::vector<std::string> Json::unusedPaths() const {
    std::vector<std::string> out;
    collectUnused(std::string(), out);
    return out;
}

// ---- building and changing ----

Json& Json::makeObject() {
    reset(Kind::Object);
    used_ = true;
    return *this;
}

Json& Json::makeArray() {
    reset(Kind::Array);
    used_ = true;
    return *this;
}

Json& Json::makeBool(bool flag) {
    reset(Kind::Bool);
    boolean_ = flag;
    used_ = true;
    return *this;
}

Json& Json::makeNumber(double x) {
    reset(Kind::Number);
    number_ = x;
    char buffer[32];
    text_.assign(std::string_view(buffer, formatNumberTo(x, buffer)), res_);
    used_ = true;
    return *this;
}

Json& Json::makeNumber(double x, std::string_view text) {
    CompactText fresh(text, allocator_type(res_));
    reset(Kind::Number);
    number_ = x;
    text_.swap(fresh);
    used_ = true;
    return *this;
}

Json& Json::set(std::string_view key, Json&& value) {
    if (kind_ != Kind::Object) {
        bool wasUsed = used_;
        reset(Kind::Object);
        used_ = wasUsed;
    }
    if (Json* existing = get(key)) {
        *existing = std::move(value);
        return *existing;
    }
    return add(key, std::move(value));
}

Json& Json::add(std::string_view key, Json&& value) {
    if (kind_ != Kind::Object) {
        bool wasUsed = used_;
        reset(Kind::Object);
        used_ = wasUsed;
    }
    Members& ms = memberStore();
    ms.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(std::move(value)));
    return ms.back().second;
}

Json& Json::set(std::string_view key, const Json& value) { return set(key, Json(value, childResource())); }

Json& Json::add(std::string_view key, const Json& value) { return add(key, Json(value, childResource())); }

bool Json::erase(std::string_view key) {
    Members* found = const_cast<Members*>(memberContent());
    if (!found) return false;
    Members& ms = *found;
    for (auto it = ms.begin(); it != ms.end(); ++it) {
        if (it->first == key) {
            ms.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace ensdf
