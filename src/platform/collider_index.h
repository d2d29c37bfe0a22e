// The World's colliders as raycasts see them: one packed entry per listed collider (its world
// bounds), in the order they were listed, and a grid over the x-y plane naming, for each cell, the
// entries whose bounds reach into it. A camera ray runs along z, so it can only hit entries of the
// one cell its origin lies in; any other ray walks every entry.
//
// What a frame costs follows what changed: a collider listed or unlisted is filed or unfiled
// alone; a transform that moved (or a collider whose centre or size was set) refiles the colliders
// at and below it, and no others. The grid is laid anew, with about one cell per collider over the
// bounds of them all, only when the colliders have doubled, halved, or mostly strayed outside it,
// so its cost is linear in the colliders over any run.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "math.h"
#include "object.h"

namespace kv {

class BoxCollider;
class World;

class ColliderIndex {
public:
    struct Entry {
        float lo[3], hi[3];
        BoxCollider* collider;  // null once unlisted, until the entries are compacted
        // The cells it is filed in: columns c0..c1 of rows r0..r1 (none when c0 > c1), or, when
        // `loose`, none, and it is offered to every ray (bounds that are not numbers, or that
        // span too many cells to refile cheaply as they move).
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        bool loose = false;
        bool filed = false;   // in the grid (a new entry is filed at the next sync)
        bool queued = false;  // on the list of entries to refile
    };

    void add(BoxCollider* c);
    void remove(BoxCollider* c);
    // Its centre or size changed: refiled at the next sync.
    void changed(BoxCollider* c);
    // A transform changed: the colliders at and below it are refiled at the next sync. False when
    // no collider is listed (nothing to refile, and nothing to remember).
    bool moved(ObjectRef object);
    // Brings every entry up to date with its collider; raycasts call it first.
    void sync(World& w);
    void clear();

    // The listed colliders, in the order they were listed.
    std::vector<BoxCollider*> colliders() const;
    size_t cellCount() const { return cells_.size(); }

    // Calls visit(entry) for each entry a ray from `origin` can hit, in list order: for a ray along
    // z (no x or y component) the entries filed in the cell of the origin and the loose ones, for
    // any other ray every entry.
    template <class Visit>
    void forEachCandidate(const Vec3& origin, bool alongZ, Visit visit) const {
        if (!alongZ || std::isnan(origin.x) || std::isnan(origin.y)) {
            for (const Entry& e : entries_)
                if (e.collider) visit(e);
            return;
        }
        const std::vector<uint32_t>& cell =
            cells_[static_cast<size_t>(row(origin.y)) * static_cast<size_t>(cols_) + static_cast<size_t>(col(origin.x))];
        size_t a = 0, b = 0;
        while (a < cell.size() || b < loose_.size()) {
            const bool fromCell = b == loose_.size() || (a < cell.size() && cell[a] < loose_[b]);
            visit(entries_[fromCell ? cell[a++] : loose_[b++]]);
        }
    }

private:
    void queue(uint32_t i);
    void refileMovedTree(World& w, ObjectRef root);
    bool gridWorn() const;
    void rebuild();
    void refresh(uint32_t i);
    void place(Entry& e) const;  // works out its cells from its bounds
    bool insideGrid(const Entry& e) const;
    void file(uint32_t i);
    void unfile(uint32_t i);
    // Column and row of a coordinate, clamped to the grid. Monotonic, so a point inside an entry's
    // bounds always falls in one of the entry's cells, wherever the grid ends.
    static int cellOf(float v, float origin, float inverseSize, int count) {
        const float f = (v - origin) * inverseSize;
        if (!(f > 0)) return 0;  // also a product that is not a number (infinite times zero)
        if (f >= static_cast<float>(count)) return count - 1;
        return static_cast<int>(f);
    }
    int col(float x) const { return cellOf(x, originX_, inverseCell_, cols_); }
    int row(float y) const { return cellOf(y, originY_, inverseCell_, rows_); }

    std::vector<Entry> entries_;
    size_t live_ = 0;                              // entries with a collider
    std::vector<uint32_t> queued_;                 // entries to refile at the next sync
    std::vector<ObjectRef> movedObjects_;          // transforms changed since the last sync
    std::vector<std::vector<uint32_t>> cells_{1};  // row by row; each in list order
    std::vector<uint32_t> loose_;                  // in list order
    int cols_ = 1, rows_ = 1;
    float originX_ = 0, originY_ = 0, inverseCell_ = 0;
    float gridMaxX_ = 0, gridMaxY_ = 0;
    size_t laidFor_ = 0;   // live entries when the grid was laid
    size_t outside_ = 0;   // filed entries reaching out of the grid's area since
};

}  // namespace kv
