// Where the components of a class live: side by side in chunks of memory of their own, so that a
// frame's run over one class's updates reads memory in order (allocated one by one they would
// lie between their objects, names and lists, each update a cache miss). A freed component's
// place is taken by the next one made. KV_COMPONENT gives each class its pool; an object of a
// subclass without the macro is of another size and comes from the heap as usual. Like the rest
// of the engine, pools are used from one thread. Built with the address sanitizer every
// component comes from the heap, so that a use after free is still caught.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kv {

class ComponentPool {
public:
    ComponentPool(std::size_t size, std::size_t align);
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    void* take(std::size_t size);
    void give(void* p, std::size_t size) noexcept;

    // The pool of class C, made on first use and kept to the end of the process (components of
    // static objects may be freed after every other static is gone).
    template <class C>
    static ComponentPool& of() {
        static ComponentPool* pool = new ComponentPool(sizeof(C), alignof(C));
        return *pool;
    }

private:
    struct Free {
        Free* next;
    };
    std::size_t size_, align_, slot_;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::size_t chunkPlaces_ = 0;  // of the newest chunk
    std::byte* next_ = nullptr;  // of the newest chunk, not handed out yet
    std::byte* end_ = nullptr;
    Free* free_ = nullptr;
};

}  // namespace kv
