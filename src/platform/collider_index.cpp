/*
 * Keeps the grid current by two routes: sync() either makes the entries anew or refreshes them in
 * place. Both pass through place(), which turns bounds into a range of cells, and file(), which
 * writes the entry's index into those cells or into the loose list. An index is a position in
 * entries_, so ascending indices are the World's list order, and the lists must stay sorted for
 * forEachCandidate() to merge them.
 */
#include "collider_index.h"

#include <algorithm>

#include "physics.h"
#include "world.h"

namespace kv {

namespace {
// About one cell per collider, so that a collider of a common size is filed in a cell or four.
constexpr size_t kMaxCells = 4096;
// A collider reaching into more cells than this is offered to every ray instead (a backdrop, a
// panel): refiling it as it moves would cost more than testing it.
constexpr int kMaxCellsPerEntry = 16;

void copyBounds(ColliderIndex::Entry& e, const BoxCollider::WorldBox& b, uint64_t revision) {
    e.lo[0] = b.lo.x, e.lo[1] = b.lo.y, e.lo[2] = b.lo.z;
    e.hi[0] = b.hi.x, e.hi[1] = b.hi.y, e.hi[2] = b.hi.z;
    e.revision = revision;
}

// Does not look for a duplicate: an index has to be unfiled before it is filed again, or a ray
// would be offered the entry twice.
void insertSorted(std::vector<uint32_t>& list, uint32_t i) { list.insert(std::lower_bound(list.begin(), list.end(), i), i); }

void eraseSorted(std::vector<uint32_t>& list, uint32_t i) {
    auto at = std::lower_bound(list.begin(), list.end(), i);
    if (at != list.end() && *at == i) list.erase(at);
}
}  // namespace

// One empty cell remains and the scale is zero, so a lookup lands in cell 0 wherever the ray
// starts. The all-ones list version makes the next sync() rebuild.
void ColliderIndex::clear() {
    entries_.clear();
    cells_.assign(1, {});
    loose_.clear();
    cols_ = rows_ = 1;
    inverseCell_ = 0;
    frame_ = transformChanges_ = listVersion_ = ~0ull;
}

void ColliderIndex::sync(World& w) {
    const uint64_t frame = w.time().frameCount;
    // The list is checked first because refresh() follows the stored collider pointers, which may
    // be out of date once the list has changed.
    if (listVersion_ != w.colliderListVersion()) {
        rebuild(w);
    } else if (frame_ != frame || transformChanges_ != Transform::changeCount()) {
        for (uint32_t i = 0; i < entries_.size(); ++i) refresh(i);
    }
    frame_ = frame;
    transformChanges_ = Transform::changeCount();
    listVersion_ = w.colliderListVersion();
}

void ColliderIndex::rebuild(World& w) {
    entries_.clear();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto widen = [](float v, float& lo, float& hi) {
        // An infinite bound would stretch the grid beyond use, so it is left out here; cellOf()
        // still clamps it to a border cell.
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (BoxCollider* c : w.colliders()) {
        Entry e;
        e.collider = c;
        copyBounds(e, c->worldBox(), c->boxRevision());
        widen(e.lo[0], minX, maxX), widen(e.hi[0], minX, maxX);
        widen(e.lo[1], minY, maxY), widen(e.hi[1], minY, maxY);
        entries_.push_back(e);
    }

    // Square cells, about as many as there are colliders, over the bounds of them all.
    cols_ = rows_ = 1;
    originX_ = originY_ = inverseCell_ = 0;
    const float width = maxX - minX, height = maxY - minY;
    const size_t target = std::clamp<size_t>(entries_.size(), 1, kMaxCells);
    if (std::isfinite(width) && std::isfinite(height) && (width > 0 || height > 0)) {
        float size = std::sqrt(width * height / static_cast<float>(target));
        // For 100 colliders over 200 by 50 the area gives size 10, hence 20 by 5 cells. This floor
        // serves flat layouts: 50 colliders over 100 by 0 have no area, but 100 / 50 gives size 2,
        // so 50 columns, and the zero rows become 1.
        size = std::max(size, std::max(width, height) / static_cast<float>(target));
        const float cols = std::ceil(width / size), rows = std::ceil(height / size);
        if (std::isfinite(size) && size > 0 && cols * rows <= static_cast<float>(2 * kMaxCells)) {
            cols_ = std::max(1, static_cast<int>(cols));
            rows_ = std::max(1, static_cast<int>(rows));
            originX_ = minX;
            originY_ = minY;
            inverseCell_ = 1 / size;
        }
    }
    const size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
    if (cells_.size() != cells) cells_.resize(cells);
    for (auto& cell : cells_) cell.clear();
    loose_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        place(entries_[i]);
        file(i);
    }
}

void ColliderIndex::refresh(uint32_t i) {
    Entry& e = entries_[i];
    const BoxCollider::WorldBox& b = e.collider->worldBox();
    if (e.collider->boxRevision() == e.revision) return;
    copyBounds(e, b, e.collider->boxRevision());
    // The new range is worked out on a copy because unfile() needs the old one to find the lists
    // holding this index; overwriting it first would leave stale indices behind.
    Entry moved = e;
    place(moved);
    if (moved.loose == e.loose && moved.c0 == e.c0 && moved.c1 == e.c1 && moved.r0 == e.r0 && moved.r1 == e.r1) return;
    unfile(i);
    e = moved;
    file(i);
}

void ColliderIndex::place(Entry& e) const {
    e.loose = std::isnan(e.lo[0]) || std::isnan(e.hi[0]) || std::isnan(e.lo[1]) || std::isnan(e.hi[1]);
    if (e.loose) return;
    e.c0 = col(e.lo[0]), e.c1 = col(e.hi[0]);
    e.r0 = row(e.lo[1]), e.r1 = row(e.hi[1]);
    // Four columns by four rows make 16 cells and stay filed; five by four make 20 and become
    // loose. A reversed range is filed nowhere.
    if (e.c0 <= e.c1 && e.r0 <= e.r1 && (e.c1 - e.c0 + 1) * (e.r1 - e.r0 + 1) > kMaxCellsPerEntry) e.loose = true;
}

void ColliderIndex::file(uint32_t i) {
    const Entry& e = entries_[i];
    if (e.loose) {
        insertSorted(loose_, i);
        return;
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) insertSorted(cells_[static_cast<size_t>(r * cols_ + c)], i);
}

void ColliderIndex::unfile(uint32_t i) {
    const Entry& e = entries_[i];
    if (e.loose) {
        eraseSorted(loose_, i);
        return;
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) eraseSorted(cells_[static_cast<size_t>(r * cols_ + c)], i);
}

}  // namespace kv
