#pragma once
// The text of a JSON key, string or number in 16 bytes. Texts of up to 15 bytes, nearly all
// keys and number texts, are held inline; a longer one lives in a block of the memory resource it
// was made with, and the block names that resource, so that the text can be freed and moved
// between containers without carrying a resource pointer of its own.
//
// As for the standard `pmr` types, a text given an allocator is made in that resource, and a
// plain move takes the text's storage along with it: a text moved out of a document still lives
// in the document's arena. Inline texts are NUL-terminated, and so are the others.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>

namespace ensdf {

class CompactText {
public:
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;
    static constexpr std::size_t inlineCapacity = 15;

    CompactText() noexcept { setInline(0); }
    explicit CompactText(const allocator_type& /*alloc*/) noexcept : CompactText() {}
    CompactText(std::string_view text, const allocator_type& alloc = heapAllocator()) { make(text, alloc.resource()); }
    CompactText(const char* text, const allocator_type& alloc = heapAllocator())
        : CompactText(std::string_view(text), alloc) {}
    CompactText(const CompactText& other) : CompactText(other.view()) {}
    CompactText(const CompactText& other, const allocator_type& alloc) : CompactText(other.view(), alloc) {}
    // A plain move makes a heap text, as a plain move of a value does: a long text in another
    // resource (a document's arena) is copied, not pointed into, so that it outlives that
    // resource. The move stays noexcept; out of memory in that copy ends the program.
    CompactText(CompactText&& other) noexcept {
        if (!other.isFar() || other.block()->resource == heap()) take(other);
        else make(other.view(), heap());
    }
    CompactText(CompactText&& other, const allocator_type& alloc) {
        if (!other.isFar() || other.block()->resource == alloc.resource()) take(other);
        else make(other.view(), alloc.resource());
    }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) assign(other.view(), isFar() ? block()->resource : other.resourceOr(heap()));
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~CompactText() { release(); }

    // Replaces the text; a text longer than the inline room goes into `resource`.
    void assign(std::string_view text, std::pmr::memory_resource* resource) {
        CompactText fresh;  // made first: text may be part of this one
        fresh.make(text, resource);
        *this = std::move(fresh);
    }
    void clear() noexcept {
        release();
        setInline(0);
    }
    void swap(CompactText& other) noexcept {
        unsigned char t[16];
        std::memcpy(t, bytes_, 16);
        std::memcpy(bytes_, other.bytes_, 16);
        std::memcpy(other.bytes_, t, 16);
    }

    std::size_t size() const noexcept { return isFar() ? block()->size : inlineCapacity - bytes_[15]; }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept {
        return isFar() ? reinterpret_cast<const char*>(block() + 1) : reinterpret_cast<const char*>(bytes_);
    }
    const char* c_str() const noexcept { return data(); }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }

    // The 16 bytes a text of up to 15 bytes is held in, which are the same for equal texts:
    // comparing them is how keys are looked up. False, with `image` untouched, for a longer text.
    static bool inlineImage(std::string_view text, unsigned char (&image)[16]) noexcept {
        if (text.size() > inlineCapacity) return false;
        std::memset(image, 0, 16);
        if (!text.empty()) std::memcpy(image, text.data(), text.size());
        image[15] = static_cast<unsigned char>(inlineCapacity - text.size());
        return true;
    }
    bool hasImage(const unsigned char (&image)[16]) const noexcept { return std::memcmp(bytes_, image, 16) == 0; }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, const std::string& b) noexcept { return a.view() == b; }

private:
    // The head of a long text's block; the bytes and a NUL follow it.
    struct Block {
        std::pmr::memory_resource* resource;
        std::size_t size;
    };
    static constexpr unsigned char farTag = 0x80;

    static std::pmr::memory_resource* heap() noexcept { return std::pmr::new_delete_resource(); }
    static allocator_type heapAllocator() noexcept { return allocator_type(heap()); }
    static std::size_t blockBytes(std::size_t size) noexcept { return sizeof(Block) + size + 1; }

    bool isFar() const noexcept { return bytes_[15] == farTag; }
    Block* block() const noexcept {
        Block* b;
        std::memcpy(&b, bytes_, sizeof b);
        return b;
    }
    std::pmr::memory_resource* resourceOr(std::pmr::memory_resource* other) const noexcept {
        return isFar() ? block()->resource : other;
    }
    // Every byte past the text is zero, so that equal inline texts have equal images.
    void setInline(std::size_t size) noexcept {
        std::memset(bytes_ + size, 0, 15 - size);
        bytes_[15] = static_cast<unsigned char>(inlineCapacity - size);
    }
    void make(std::string_view text, std::pmr::memory_resource* resource) {
        if (text.size() <= inlineCapacity) {
            if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
            setInline(text.size());
            return;
        }
        void* p = resource->allocate(blockBytes(text.size()), alignof(Block));
        Block* b = ::new (p) Block{resource, text.size()};
        char* chars = reinterpret_cast<char*>(b + 1);
        std::memcpy(chars, text.data(), text.size());
        chars[text.size()] = 0;
        std::memcpy(bytes_, &b, sizeof b);
        bytes_[15] = farTag;
    }
    void take(CompactText& other) noexcept {
        std::memcpy(bytes_, other.bytes_, 16);
        other.setInline(0);
    }
    void release() noexcept {
        if (!isFar()) return;
        Block* b = block();
        b->resource->deallocate(b, blockBytes(b->size), alignof(Block));
        setInline(0);
    }

    alignas(8) unsigned char bytes_[16];
};

}  // namespace ensdf
