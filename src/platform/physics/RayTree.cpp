#include "platform/physics/RayTree.h"

#include <algorithm>
#include <cmath>

namespace sq {
namespace {

// Items per leaf: a couple more exact tests are cheaper than another level of boxes.
constexpr uint32_t kMaxLeafItems = 2;
// Bins per axis when choosing a split: the usual count for a binned surface area heuristic.
constexpr int kBins = 12;

// Boxes binned by centre: their union and count.
struct Bin {
    Vec3 min{INFINITY};
    Vec3 max{-INFINITY};
    uint32_t count = 0;
    void Add(const RayTree::Item& it) {
        min = glm::min(min, it.min);
        max = glm::max(max, it.max);
        ++count;
    }
    Bin Merged(const Bin& o) const { return {glm::min(min, o.min), glm::max(max, o.max), count + o.count}; }
    float Area() const {
        const Vec3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
};

// Half the surface area of a box; 0 for an inverted one (a leaf of removed items).
float BoxArea(Vec3 mn, Vec3 mx) {
    const Vec3 d = mx - mn;
    if (d.x < 0.f || d.y < 0.f || d.z < 0.f) return 0.f;
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

}  // namespace

void RayTree::Build(std::vector<Item>& items, std::vector<uint32_t>& slotOfItem) {
    Clear();
    slotOfItem.assign(items.size(), 0);
    std::vector<uint32_t> order;
    std::vector<uint32_t> large;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const Vec3 size = items[i].max - items[i].min;
        (std::max(size.x, std::max(size.y, size.z)) > kLargeItemSize ? large : order).push_back(i);
    }
    if (!order.empty()) {
        nodes_.reserve(2 * order.size());
        BuildNode(0, static_cast<uint32_t>(order.size()), 0, order, items);
    }
    stack_.assign(depth_ + 1, Pending{0, 0.f});
    area_ = 0.f;
    for (const Node& n : nodes_) area_ += BoxArea(n.min, n.max);
    builtArea_ = area_;
    items_.reserve(order.size());
    for (uint32_t k = 0; k < order.size(); ++k) {
        items_.push_back(items[order[k]]);
        slotOfItem[order[k]] = k;
    }
    for (uint32_t k = 0; k < large.size(); ++k) {
        large_.push_back(items[large[k]]);
        slotOfItem[large[k]] = static_cast<uint32_t>(order.size()) + k;
    }
}

uint32_t RayTree::BuildNode(uint32_t begin, uint32_t end, uint32_t depth, std::vector<uint32_t>& order,
                            const std::vector<Item>& items) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({});
    Vec3 mn = items[order[begin]].min;
    Vec3 mx = items[order[begin]].max;
    Vec3 cmin = (mn + mx) * 0.5f;
    Vec3 cmax = cmin;
    for (uint32_t k = begin; k < end; ++k) {
        const Item& it = items[order[k]];
        mn = glm::min(mn, it.min);
        mx = glm::max(mx, it.max);
        const Vec3 c = (it.min + it.max) * 0.5f;
        cmin = glm::min(cmin, c);
        cmax = glm::max(cmax, c);
    }
    if (end - begin <= kMaxLeafItems) {
        depth_ = std::max(depth_, depth);
        nodes_[index] = {mn, begin, mx, end - begin};
        return index;
    }
    // Split where the surface area heuristic says rays will test least: centres binned along
    // each axis, every bin boundary costed by the boxes and counts on its two sides.
    const Vec3 spread = cmax - cmin;
    int axis = -1;
    float splitAt = 0.f;
    float bestCost = INFINITY;
    for (int a = 0; a < 3; ++a) {
        if (spread[a] <= 0.f) continue;
        Bin bins[kBins];
        const float scale = kBins / spread[a];
        for (uint32_t k = begin; k < end; ++k) {
            const Item& it = items[order[k]];
            const float c = (it.min[a] + it.max[a]) * 0.5f;
            Bin& bin = bins[std::min(kBins - 1, static_cast<int>((c - cmin[a]) * scale))];
            bin.Add(it);
        }
        Bin left[kBins];
        Bin acc;
        for (int b = 0; b < kBins - 1; ++b) left[b] = acc = acc.Merged(bins[b]);
        acc = Bin();
        for (int b = kBins - 1; b > 0; --b) {
            acc = acc.Merged(bins[b]);
            const Bin& l = left[b - 1];
            if (l.count == 0 || acc.count == 0) continue;
            const float cost = l.Area() * static_cast<float>(l.count) + acc.Area() * static_cast<float>(acc.count);
            if (cost < bestCost) {
                bestCost = cost;
                axis = a;
                splitAt = cmin[a] + spread[a] * static_cast<float>(b) / kBins;
            }
        }
    }
    uint32_t mid = begin;
    if (axis >= 0) {
        auto first = std::partition(order.begin() + begin, order.begin() + end, [&](uint32_t i) {
            return (items[i].min[axis] + items[i].max[axis]) * 0.5f < splitAt;
        });
        mid = static_cast<uint32_t>(first - order.begin());
    }
    if (mid == begin || mid == end) {
        // All centres in one place: halve the list.
        mid = begin + (end - begin) / 2;
    }
    BuildNode(begin, mid, depth + 1, order, items);
    const uint32_t second = BuildNode(mid, end, depth + 1, order, items);
    nodes_[index] = {mn, second, mx, 0};
    return index;
}

void RayTree::RefitNodes() {
    // Children sit after their parent in the array, so one backward pass sees them first.
    area_ = 0.f;
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        if (n.count == 0) {
            const Node& a = nodes_[i + 1];
            const Node& b = nodes_[n.first];
            n.min = glm::min(a.min, b.min);
            n.max = glm::max(a.max, b.max);
            area_ += BoxArea(n.min, n.max);
            continue;
        }
        // A leaf of removed items gets an inverted box: a visit at most, and no tests.
        n.min = Vec3(INFINITY);
        n.max = Vec3(-INFINITY);
        for (uint32_t k = n.first; k < n.first + n.count; ++k) {
            if (!items_[k].collider) continue;
            n.min = glm::min(n.min, items_[k].min);
            n.max = glm::max(n.max, items_[k].max);
        }
        area_ += BoxArea(n.min, n.max);
    }
}

void RayTree::Remove(uint32_t slot) {
    Item* item = slot < items_.size() ? &items_[slot]
                 : slot - items_.size() < large_.size() ? &large_[slot - items_.size()]
                                                        : nullptr;
    if (item && item->collider) {
        item->collider = nullptr;
        ++holes_;
    }
}

void RayTree::Clear() {
    nodes_.clear();
    items_.clear();
    large_.clear();
    stack_.clear();
    depth_ = 0;
    holes_ = 0;
    area_ = 0.f;
    builtArea_ = 0.f;
}

}  // namespace sq
