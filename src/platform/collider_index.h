// The World's colliders as raycasts see them: one packed entry per listed collider (its world
// bounds), in the World's list order, and a grid over the x-y plane naming, for each cell, the
// entries whose bounds reach into it. A camera ray runs along z, so it can only hit entries of the
// one cell its origin lies in; any other ray walks every entry.
//
// Kept up to date by sync(): when a collider comes or goes everything is made anew; otherwise,
// after a transform changed or once a frame (a collider's centre and size are plain fields), each
// entry is compared with its collider's box and only the ones that moved are refiled.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "math.h"

namespace kv {

class BoxCollider;
class World;

class ColliderIndex {
public:
    struct Entry {
        float lo[3], hi[3];
        BoxCollider* collider;
        uint64_t revision;  // the collider's boxRevision() the bounds were copied at
        // The cells it is filed in: columns c0..c1 of rows r0..r1 (none when c0 > c1), or, when
        // `loose`, none, and it is offered to every ray (bounds that are not numbers, or that
        // span too many cells to refile cheaply as they move).
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        bool loose = false;
    };

    void sync(World& w);
    void clear();

    // Calls visit(entry) for each entry a ray from `origin` can hit, in list order: for a ray along
    // z (no x or y component) the entries filed in the cell of the origin and the loose ones, for
    // any other ray every entry.
    template <class Visit>
    void forEachCandidate(const Vec3& origin, bool alongZ, Visit visit) const {
        if (!alongZ || std::isnan(origin.x) || std::isnan(origin.y)) {
            for (const Entry& e : entries_) visit(e);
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
    void rebuild(World& w);
    void refresh(uint32_t i);
    void place(Entry& e) const;  // works out its cells from its bounds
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
    std::vector<std::vector<uint32_t>> cells_{1};  // row by row; each in list order
    std::vector<uint32_t> loose_;                  // in list order
    int cols_ = 1, rows_ = 1;
    float originX_ = 0, originY_ = 0, inverseCell_ = 0;
    uint64_t frame_ = ~0ull, transformChanges_ = ~0ull, listVersion_ = ~0ull;
};

}  // namespace kv
