#include "json/Json.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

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
    Items items;
    Members members;
};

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

Json::Json(const Json& other)
    : text_(other.text_),
      number_(other.number_),
      kind_(other.kind_),
      boolean_(other.boolean_),
      used_(other.used_) {
    copySeqFrom(other);
}

Json& Json::operator=(const Json& other) {
    if (this != &other) {
        Json copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Json& Json::operator=(Json&& other) noexcept {
    if (this != &other) {
        // The old contents may own `other` (x = std::move(x.items()[0])): take it over first.
        void* oldSeq = seq_;
        Seq oldKind = seqKind_;
        text_ = std::move(other.text_);
        number_ = other.number_;
        seq_ = other.seq_;
        seqKind_ = other.seqKind_;
        kind_ = other.kind_;
        boolean_ = other.boolean_;
        used_ = other.used_;
        other.seq_ = nullptr;
        other.seqKind_ = Seq::None;
        other.kind_ = Kind::Null;
        if (oldKind == Seq::Items) delete static_cast<Items*>(oldSeq);
        else if (oldKind == Seq::Members) delete static_cast<Members*>(oldSeq);
        else if (oldKind == Seq::Both) delete static_cast<BothSeqs*>(oldSeq);
    }
    return *this;
}

void Json::releaseSeq() noexcept {
    if (seqKind_ == Seq::Items) delete static_cast<Items*>(seq_);
    else if (seqKind_ == Seq::Members) delete static_cast<Members*>(seq_);
    else if (seqKind_ == Seq::Both) delete static_cast<BothSeqs*>(seq_);
    seq_ = nullptr;
    seqKind_ = Seq::None;
}

void Json::copySeqFrom(const Json& other) {
    // Only the sequence that belongs to the kind is part of the value.
    if (const Items* items = other.content()) {
        seq_ = new Items(*items);
        seqKind_ = Seq::Items;
    } else if (const Members* members = other.memberContent()) {
        seq_ = new Members(*members);
        seqKind_ = Seq::Members;
    }
}

void Json::reset(Kind kind) {
    releaseSeq();
    text_.clear();
    number_ = 0.0;
    boolean_ = false;
    kind_ = kind;
}

// ---- factories ----

Json Json::object() {
    Json j;
    j.makeObject();
    return j;
}

Json Json::array() {
    Json j;
    j.makeArray();
    return j;
}

Json Json::string(std::string text) {
    Json j;
    j.makeString(std::move(text));
    return j;
}

Json Json::number(double x) {
    Json j;
    j.makeNumber(x);
    return j;
}

Json Json::boolean(bool flag) {
    Json j;
    j.makeBool(flag);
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

const std::string& Json::asString() const {
    used_ = true;
    return text_;
}

std::string Json::str(std::string_view def) const {
    used_ = true;
    switch (kind_) {
        case Kind::Bool: return boolean_ ? "true" : "false";
        case Kind::String:
        case Kind::Number: return text_;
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
    for (Member& m : *const_cast<Members*>(ms))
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
        if (seqKind_ == Seq::None) {
            ms = new Members();
            seq_ = ms;
            seqKind_ = Seq::Members;
        } else {
            // An array asked for members: keep its items and add an empty spare.
            auto* both = new BothSeqs{std::move(*static_cast<Items*>(seq_)), Members()};
            delete static_cast<Items*>(seq_);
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
        if (seqKind_ == Seq::None) {
            is = new Items();
            seq_ = is;
            seqKind_ = Seq::Items;
        } else {
            // An object asked for items: keep its members and add an empty spare.
            auto* both = new BothSeqs{Items(), std::move(*static_cast<Members*>(seq_))};
            delete static_cast<Members*>(seq_);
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

Json& Json::makeString(std::string text) {
    reset(Kind::String);
    text_ = std::move(text);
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
    text_ = formatNumber(x);
    used_ = true;
    return *this;
}

Json& Json::set(std::string_view key, Json value) {
    if (kind_ != Kind::Object) {
        bool wasUsed = used_;
        reset(Kind::Object);
        used_ = wasUsed;
    }
    if (Json* existing = get(key)) {
        *existing = std::move(value);
        return *existing;
    }
    Members& ms = memberStore();
    ms.emplace_back(std::string(key), std::move(value));
    return ms.back().second;
}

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
