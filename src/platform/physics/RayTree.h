#pragma once
// A flat bounding-volume tree over colliders, built for ray casts (internal to the physics
// folder): one over those that have stopped moving, and one refitted in place over the many that
// move every step. Bullet's broadphase tree links nodes by pointer all over the
// heap and is tuned for cheap updates; rays over a still level go two to three times faster
// through this compact array, built once the level settles. Leaves are removed in place (a
// collider that moves or leaves is dropped from its leaf) until the next build.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"

namespace sq {

class Collider;

class RayTree {
public:
    struct Item {
        Vec3 min;
        Vec3 max;
        Collider* collider;  // null once removed
    };

    /// Items bigger than this along some axis (metres) are kept beside the tree: a terrain's box
    /// would widen every node above it, and every ray visits it anyway.
    static constexpr float kLargeItemSize = 64.f;
    /// A refitted tree counts as worn when its boxes' total surface area reaches this multiple of
    /// what it was when built: a ray's box tests grow about with that area.
    static constexpr float kWornAreaRatio = 2.f;

    /// Rebuilds over these items; item i ends up in slot slotOfItem[i].
    void Build(std::vector<Item>& items, std::vector<uint32_t>& slotOfItem);
    /// Drops the item in a slot (it stays a hole until the next build).
    void Remove(uint32_t slot);
    void Clear();
    /// Refreshes every item's box with boxOf(const Collider&, Vec3& min, Vec3& max) and refits the
    /// nodes around them (the tree's shape stays; it suits boxes that moved a little).
    template <class BoxOf>
    void Refit(BoxOf&& boxOf);
    bool empty() const { return nodes_.empty(); }
    /// Items removed since the last build.
    size_t holes() const { return holes_; }
    size_t size() const { return items_.size() + large_.size(); }
    /// True once refits have grown the boxes so much that rays would do better with a rebuild.
    bool Worn() const { return area_ > kWornAreaRatio * builtArea_; }

    /// Visits the items whose boxes the ray enters before `best`, nearest boxes first; `test`
    /// (Collider&, float& best) may lower best, which prunes the rest of the walk. Not reentrant
    /// (one walk stack per tree, sized by the build).
    template <class Test>
    void Walk(Vec3 origin, Vec3 invDir, float& best, Test&& test) const;
    /// Visits the items whose boxes overlap the box min..max (boxes that only touch count), in
    /// no particular order. Not reentrant, like Walk.
    template <class Visit>
    void Overlapping(Vec3 min, Vec3 max, Visit&& visit) const;
    /// Whether two boxes overlap (touching counts).
    static bool BoxesOverlap(Vec3 minA, Vec3 maxA, Vec3 minB, Vec3 maxB) {
        return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y &&
               minA.z <= maxB.z && maxA.z >= minB.z;
    }

private:
    struct Node {
        Vec3 min;
        uint32_t first;  // leaf: first item; inner: index of the second child (the first follows)
        Vec3 max;
        uint32_t count;  // leaf: item count; inner: 0
    };
    struct Pending {
        uint32_t node;
        float t;
    };

    /// Node boxes from their items and children, bottom up.
    void RefitNodes();
    uint32_t BuildNode(uint32_t begin, uint32_t end, uint32_t depth, std::vector<uint32_t>& order,
                       const std::vector<Item>& items);
    static bool Enters(Vec3 min, Vec3 max, Vec3 oInv, Vec3 inv, float maxT, float& t);
    static bool Enters(const Node& n, Vec3 oInv, Vec3 inv, float maxT, float& t) {
        return Enters(n.min, n.max, oInv, inv, maxT, t);
    }

    std::vector<Node> nodes_;
    std::vector<Item> items_;   // slots [0, large_ start) in tree order
    std::vector<Item> large_;   // items too big for the tree to help (terrain): tested by every ray
    // The walk's stack of farther children. It holds nodes of rising depth, so one entry per
    // level of the deepest leaf (and one for the root) is all it can ever need.
    mutable std::vector<Pending> stack_;
    uint32_t depth_ = 0;  // of the deepest leaf, the root at 0
    size_t holes_ = 0;
    float area_ = 0.f;       // total surface area of the node boxes
    float builtArea_ = 0.f;  // the same, as built
};

inline bool RayTree::Enters(Vec3 min, Vec3 max, Vec3 oInv, Vec3 inv, float maxT, float& t) {
    // t = (bound - o) / d, written as bound * inv - o * inv with o * inv computed once per ray.
    const float ax = min.x * inv.x - oInv.x;
    const float bx = max.x * inv.x - oInv.x;
    const float ay = min.y * inv.y - oInv.y;
    const float by = max.y * inv.y - oInv.y;
    const float az = min.z * inv.z - oInv.z;
    const float bz = max.z * inv.z - oInv.z;
    const float tNear = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.f));
    const float tFar = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), maxT));
    t = tNear;
    return tNear <= tFar;
}

template <class BoxOf>
void RayTree::Refit(BoxOf&& boxOf) {
    for (Item& item : items_) {
        if (item.collider) boxOf(*item.collider, item.min, item.max);
    }
    for (Item& item : large_) {
        if (item.collider) boxOf(*item.collider, item.min, item.max);
    }
    RefitNodes();
}

template <class Test>
void RayTree::Walk(Vec3 origin, Vec3 invDir, float& best, Test&& test) const {
    const Vec3 oInv = origin * invDir;
    float t = 0.f;
    for (const Item& item : large_) {
        if (item.collider && Enters(item.min, item.max, oInv, invDir, best, t)) test(*item.collider, best);
    }
    if (nodes_.empty()) return;
    if (!Enters(nodes_[0], oInv, invDir, best, t)) return;
    Pending* const stack = stack_.data();
    size_t top = 0;
    stack[top++] = {0, t};
    while (top > 0) {
        const Pending p = stack[--top];
        if (p.t > best) continue;
        uint32_t i = p.node;
        // Down the nearer child at once; the farther one waits on the stack.
        while (nodes_[i].count == 0) {
            uint32_t a = i + 1;
            uint32_t b = nodes_[i].first;
            float ta = 0.f;
            float tb = 0.f;
            const bool ha = Enters(nodes_[a], oInv, invDir, best, ta);
            const bool hb = Enters(nodes_[b], oInv, invDir, best, tb);
            if (ha && hb) {
                if (tb < ta) {
                    const uint32_t s = a;
                    a = b;
                    b = s;
                    const float st = ta;
                    ta = tb;
                    tb = st;
                }
                stack[top++] = {b, tb};
                i = a;
            } else if (ha) {
                i = a;
            } else if (hb) {
                i = b;
            } else {
                i = UINT32_MAX;
                break;
            }
        }
        if (i == UINT32_MAX) continue;
        const Node& leaf = nodes_[i];
        // Each item's own box first: it is far cheaper than the exact test of its shape.
        for (uint32_t k = leaf.first; k < leaf.first + leaf.count; ++k) {
            const Item& item = items_[k];
            if (item.collider && Enters(item.min, item.max, oInv, invDir, best, t)) test(*item.collider, best);
        }
    }
}

template <class Visit>
void RayTree::Overlapping(Vec3 min, Vec3 max, Visit&& visit) const {
    for (const Item& item : large_) {
        if (item.collider && BoxesOverlap(item.min, item.max, min, max)) visit(*item.collider);
    }
    if (nodes_.empty() || !BoxesOverlap(nodes_[0].min, nodes_[0].max, min, max)) return;
    Pending* const stack = stack_.data();
    size_t top = 0;
    stack[top++] = {0, 0.f};
    while (top > 0) {
        uint32_t i = stack[--top].node;
        // Down the first child that overlaps; a second one waits on the stack (one per level).
        while (nodes_[i].count == 0) {
            const uint32_t a = i + 1;
            const uint32_t b = nodes_[i].first;
            const bool ha = BoxesOverlap(nodes_[a].min, nodes_[a].max, min, max);
            const bool hb = BoxesOverlap(nodes_[b].min, nodes_[b].max, min, max);
            if (ha && hb) stack[top++] = {b, 0.f};
            if (ha) {
                i = a;
            } else if (hb) {
                i = b;
            } else {
                i = UINT32_MAX;
                break;
            }
        }
        if (i == UINT32_MAX) continue;
        const Node& leaf = nodes_[i];
        for (uint32_t k = leaf.first; k < leaf.first + leaf.count; ++k) {
            const Item& item = items_[k];
            if (item.collider && BoxesOverlap(item.min, item.max, min, max)) visit(*item.collider);
        }
    }
}

}  // namespace sq
