/*
 * Finds which box colliders a ray may hit by filing their bounds in a grid of cells. Adding,
 * changing or moving a collider only notes the work; sync does it, first turning moved objects
 * into queued entries, then refiling those, then laying the grid anew if it has worn. A collider's
 * indexSlot_ is its position in entries_, so whatever shifts entries must rewrite the slots, and
 * cell lists hold those same positions in ascending order.
 */
#include "collider_index.h"

#include <algorithm>

#include "physics.h"
#include "world.h"

namespace kv {

namespace {
// A collider reaching into more cells than this is offered to every ray instead (a backdrop, a
// panel): refiling it as it moves would cost more than testing it.
constexpr int kMaxCellsPerEntry = 16;
constexpr uint32_t kNoSlot = BoxCollider::kNoIndexSlot;

void copyBounds(ColliderIndex::Entry& e, const BoxCollider::WorldBox& b) {
    e.lo[0] = b.lo.x, e.lo[1] = b.lo.y, e.lo[2] = b.lo.z;
    e.hi[0] = b.hi.x, e.hi[1] = b.hi.y, e.hi[2] = b.hi.z;
}

void insertSorted(std::vector<uint32_t>& list, uint32_t i) {
    // Entries are mostly filed in list order: appending is the common case.
    if (list.empty() || list.back() < i) list.push_back(i);
    else list.insert(std::lower_bound(list.begin(), list.end(), i), i);
}

void eraseSorted(std::vector<uint32_t>& list, uint32_t i) {
    auto at = std::lower_bound(list.begin(), list.end(), i);
    if (at != list.end() && *at == i) list.erase(at);
}
}  // namespace

// Resets the slots too, since add ignores a collider that still has one. Leaves one cell and a
// zero inverseCell_, so every lookup lands in cell 0.
void ColliderIndex::clear() {
    for (Entry& e : entries_)
        if (e.collider) {
            e.collider->indexSlot_ = kNoSlot;
            e.collider->gameObject().listedColliders_ = 0;
        }
    entries_.clear();
    live_ = 0;
    queued_.clear();
    movedObjects_.clear();
    cells_.assign(1, {});
    loose_.clear();
    cols_ = rows_ = 1;
    originX_ = originY_ = inverseCell_ = gridMaxX_ = gridMaxY_ = 0;
    laidFor_ = outside_ = 0;
}

void ColliderIndex::add(BoxCollider* c) {
    if (c->indexSlot_ != kNoSlot) return;
    c->indexSlot_ = static_cast<uint32_t>(entries_.size());
    Entry e;
    e.collider = c;
    entries_.push_back(e);
    ++live_;
    ++c->gameObject().listedColliders_;
    queue(c->indexSlot_);  // its bounds are read at the next sync, when the scene has settled
}

// The entry stays as a hole, so the other slots remain valid; if it is still queued, sync passes
// over it. Listing the collider again gives it a new slot at the end.
void ColliderIndex::remove(BoxCollider* c) {
    if (c->indexSlot_ == kNoSlot) return;
    const uint32_t i = c->indexSlot_;
    unfile(i);
    entries_[i].collider = nullptr;
    c->indexSlot_ = kNoSlot;
    --live_;
    --c->gameObject().listedColliders_;
}

void ColliderIndex::changed(BoxCollider* c) {
    if (c->indexSlot_ != kNoSlot) queue(c->indexSlot_);
}

// The flag keeps an entry on the list once, however often it changes between two syncs.
void ColliderIndex::queue(uint32_t i) {
    Entry& e = entries_[i];
    if (e.queued) return;
    e.queued = true;
    queued_.push_back(i);
}

bool ColliderIndex::moved(ObjectRef object) {
    if (live_ == 0) return false;
    movedObjects_.push_back(object);
    return true;
}

void ColliderIndex::refileMovedTree(World& w, ObjectRef root) {
    GameObject* go = w.resolve(root);
    if (!go) return;
    go->transform.movedNoted_ = false;
    // Depth first, by hand: a deep tree must not run the stack out.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The count spares walking the components of objects without listed colliders; their
        // children are still visited.
        if (g->listedColliders_ > 0)
            for (const auto& c : g->components())
                if (auto* box = componentCast<BoxCollider>(c.get()); box && box->indexSlot_ != kNoSlot) queue(box->indexSlot_);
        for (ObjectRef k : g->transform.children())
            if (GameObject* child = w.resolve(k)) stack.push_back(child);
    }
}

void ColliderIndex::sync(World& w) {
    if (movedObjects_.empty() && queued_.empty()) return;  // the grid only wears when entries change
    // Moves noted while no collider was listed are of no interest; the rest name their trees.
    std::vector<ObjectRef> moved;
    // Swapped out so the loop walks a list that nothing appends to; the emptied buffer is handed
    // back afterwards to save an allocation.
    moved.swap(movedObjects_);
    for (ObjectRef r : moved) refileMovedTree(w, r);
    moved.clear();
    if (movedObjects_.capacity() < moved.capacity()) movedObjects_.swap(moved);

    std::vector<uint32_t> due;
    due.swap(queued_);
    for (uint32_t i : due) {
        entries_[i].queued = false;
        if (entries_[i].collider) refresh(i);
    }
    due.clear();
    if (queued_.capacity() < due.capacity()) queued_.swap(due);

    if (gridWorn()) rebuild();
}

// With a grid laid for 100 colliders, it is worn at 209 live ones or at 45. The added 8 spares
// small scenes: the first grid comes with the ninth collider. outside_ counts filings, and unfile
// does not lower it.
bool ColliderIndex::gridWorn() const {
    if (live_ == 0) return false;
    return live_ > 2 * laidFor_ + 8 || 2 * live_ + 8 < laidFor_ || entries_.size() > 2 * live_ + 8 ||
           outside_ > live_ / 4 + 8;
}

// Works from the stored bounds, so sync refreshes the queued entries first.
void ColliderIndex::rebuild() {
    // Unlisted entries go; the others keep their order.
    size_t kept = 0;
    for (Entry& e : entries_) {
        if (!e.collider) continue;
        e.collider->indexSlot_ = static_cast<uint32_t>(kept);
        e.queued = false;
        // kept never runs ahead of the entry being read, so compacting in place overwrites nothing
        // still needed.
        entries_[kept++] = e;
    }
    entries_.resize(kept);
    queued_.clear();

    // If no bound is finite, width and height stay infinite and the single cell remains.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto widen = [](float v, float& lo, float& hi) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const Entry& e : entries_) {
        widen(e.lo[0], minX, maxX), widen(e.hi[0], minX, maxX);
        widen(e.lo[1], minY, maxY), widen(e.hi[1], minY, maxY);
    }

    // Square cells, about as many as there are colliders, over the bounds of them all.
    cols_ = rows_ = 1;
    originX_ = originY_ = inverseCell_ = gridMaxX_ = gridMaxY_ = 0;
    const float width = maxX - minX, height = maxY - minY;
    const size_t target = std::max<size_t>(entries_.size(), 1);
    if (std::isfinite(width) && std::isfinite(height) && (width > 0 || height > 0)) {
        // For 100 colliders over 200 by 50 this gives size 10, so 20 columns by 5 rows.
        float size = std::sqrt(width * height / static_cast<float>(target));
        // Colliders in a line have no area: 100 of them over 200 by 0 get size 2 here instead of
        // 0, hence 100 columns and one row.
        size = std::max(size, std::max(width, height) / static_cast<float>(target));
        const float cols = std::ceil(width / size), rows = std::ceil(height / size);
        if (std::isfinite(size) && size > 0 && cols * rows <= static_cast<float>(2 * target + 2)) {
            cols_ = std::max(1, static_cast<int>(cols));
            rows_ = std::max(1, static_cast<int>(rows));
            originX_ = minX;
            originY_ = minY;
            inverseCell_ = 1 / size;
            gridMaxX_ = maxX;
            gridMaxY_ = maxY;
        }
    }
    const size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
    cells_.assign(cells, {});
    loose_.clear();
    laidFor_ = entries_.size();
    outside_ = 0;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        entries_[i].filed = false;
        file(i);
    }
}

// If the cells are unchanged the grid is left alone, but the entry already holds the new bounds
// for rays to test.
void ColliderIndex::refresh(uint32_t i) {
    Entry& e = entries_[i];
    copyBounds(e, e.collider->worldBox());
    Entry moved = e;
    place(moved);
    if (e.filed && moved.loose == e.loose && moved.c0 == e.c0 && moved.c1 == e.c1 && moved.r0 == e.r0 && moved.r1 == e.r1)
        return;
    // Must come before the entry is overwritten: unfile finds the lists to erase from by the old
    // cells.
    unfile(i);
    e = moved;
    file(i);
}

// Only x and y matter, as the grid ignores z. Infinite bounds clamp to the edge cells. A span of 4
// by 4 cells is still filed; 5 by 4 makes the entry loose.
void ColliderIndex::place(Entry& e) const {
    e.loose = std::isnan(e.lo[0]) || std::isnan(e.hi[0]) || std::isnan(e.lo[1]) || std::isnan(e.hi[1]);
    if (e.loose) return;
    e.c0 = col(e.lo[0]), e.c1 = col(e.hi[0]);
    e.r0 = row(e.lo[1]), e.r1 = row(e.hi[1]);
    if (e.c0 <= e.c1 && e.r0 <= e.r1 && (e.c1 - e.c0 + 1) * (e.r1 - e.r0 + 1) > kMaxCellsPerEntry) e.loose = true;
}

bool ColliderIndex::insideGrid(const Entry& e) const {
    if (inverseCell_ == 0) return false;  // no grid laid yet (or none fits): one cell for all
    return e.lo[0] >= originX_ && e.hi[0] <= gridMaxX_ && e.lo[1] >= originY_ && e.hi[1] <= gridMaxY_;
}

// Works the cells out again, so they fit the grid as it is now laid, as rebuild needs.
void ColliderIndex::file(uint32_t i) {
    Entry& e = entries_[i];
    place(e);
    e.filed = true;
    if (!e.loose && !insideGrid(e)) ++outside_;
    if (e.loose) {
        insertSorted(loose_, i);
        return;
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) insertSorted(cells_[static_cast<size_t>(r * cols_ + c)], i);
}

// Relies on the stored cells and the cols_ they were filed under. Does nothing for an entry
// removed before its first sync.
void ColliderIndex::unfile(uint32_t i) {
    Entry& e = entries_[i];
    if (!e.filed) return;
    e.filed = false;
    if (e.loose) {
        eraseSorted(loose_, i);
        return;
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) eraseSorted(cells_[static_cast<size_t>(r * cols_ + c)], i);
}

// Needs no sync, because add and remove change entries_ at once.
std::vector<BoxCollider*> ColliderIndex::colliders() const {
    std::vector<BoxCollider*> out;
    out.reserve(live_);
    for (const Entry& e : entries_)
        if (e.collider) out.push_back(e.collider);
    return out;
}

}  // namespace kv
