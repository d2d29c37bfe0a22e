// Game state that belongs to one running game: a value of which every World holds its own copy,
// made at its start value the first time that World asks for it. The game keeps what a level or a
// run shares in these (the level's clock and money, the held-item lock, the theme being played),
// so that a World is a whole game: a new World starts as a fresh app does, and two Worlds in one
// process never touch each other's state.
//
//   class LevelClock { public: static inline kv::PerWorld<int> secondsLeft{90}; };
//   LevelClock::secondsLeft -= 1;   // in World::current()
//
// A PerWorld reads and writes like the value it holds (operators below; `->` for members); where a
// template needs the value's own type, ask get().
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

struct PerWorldSlot {
    virtual ~PerWorldSlot() = default;
};

// The slots of World::current(), or of the process while no World exists.
std::vector<std::unique_ptr<PerWorldSlot>>& currentPerWorldSlots();
size_t newPerWorldSlot();

template <class T>
class PerWorld {
public:
    PerWorld() = default;
    PerWorld(T start) : start_(std::move(start)) {}  // NOLINT: written as `PerWorld<int> n = 3;`
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    T& get() const {
        auto& slots = currentPerWorldSlots();
        if (slots.size() <= slot_) slots.resize(slot_ + 1);
        if (!slots[slot_]) slots[slot_] = std::make_unique<Slot>(start_);
        return static_cast<Slot&>(*slots[slot_]).value;
    }
    const T& start() const { return start_; }

    operator T&() const { return get(); }  // NOLINT: reads as the value
    T* operator->() const { return &get(); }
    template <class U>
    PerWorld& operator=(U&& v) {
        get() = std::forward<U>(v);
        return *this;
    }
    template <class U>
    T& operator+=(const U& v) const { return get() += v; }
    template <class U>
    T& operator-=(const U& v) const { return get() -= v; }
    T& operator++() const { return ++get(); }
    T operator++(int) const { return get()++; }
    T& operator--() const { return --get(); }
    T operator--(int) const { return get()--; }
    template <class U>
    friend bool operator==(const PerWorld& a, const U& b) {
        return a.get() == b;
    }

private:
    struct Slot : PerWorldSlot {
        explicit Slot(const T& v) : value(v) {}
        T value;
    };
    T start_{};
    size_t slot_ = newPerWorldSlot();
};

}  // namespace kv
