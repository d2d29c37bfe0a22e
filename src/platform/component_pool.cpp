/*
 * Hands out equal-sized places from chunks that grow, reusing the most recently freed place first.
 * take and give must choose between pool and heap by the same test, or a block would go back to
 * the wrong one.
 */
#include "platform/component_pool.h"

#include <algorithm>

namespace kv {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Places in a class's first chunk; each further chunk holds twice as many, up to the last size.
constexpr std::size_t kFirstChunk = 8, kLargestChunk = 512;

}  // namespace

ComponentPool::ComponentPool(std::size_t size, std::size_t align) : size_(size), align_(align) {
    const std::size_t a = std::max(align, alignof(Free));
    // Rounds up so that every place is aligned and can hold a Free link: with 8-byte pointers,
    // size 20 and align 4 give a = 8 and slot_ = 24.
    slot_ = (std::max(size, sizeof(Free)) + a - 1) / a * a;
}

void* ComponentPool::take(std::size_t size) {
    if (!kPooled || size != size_ || align_ > alignof(std::max_align_t)) return ::operator new(size);
    if (free_) {
        Free* f = free_;
        free_ = f->next;
        return f;
    }
    if (next_ == end_) {
        const std::size_t places = chunks_.empty() ? kFirstChunk : std::min(kLargestChunk, 2 * chunkPlaces_);
        chunks_.push_back(std::make_unique<std::byte[]>(places * slot_));
        chunkPlaces_ = places;
        next_ = chunks_.back().get();
        end_ = next_ + places * slot_;
    }
    void* p = next_;
    next_ += slot_;
    return p;
}

void ComponentPool::give(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size != size_ || align_ > alignof(std::max_align_t)) return ::operator delete(p);
    // The link overwrites the freed component's own bytes, so the list needs no memory.
    Free* f = static_cast<Free*>(p);
    f->next = free_;
    free_ = f;
}

}  // namespace kv
