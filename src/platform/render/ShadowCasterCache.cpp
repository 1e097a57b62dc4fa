#include "platform/render/ShadowCasterCache.h"

#include <functional>

namespace sq {

size_t ShadowCasterCache::KeyHash::operator()(const Key& k) const {
    const size_t a = std::hash<const void*>()(k.owner);
    const size_t b = std::hash<const void*>()(k.mesh);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

ShadowCasterCache::Plan ShadowCasterCache::Next(const glm::mat4& lightViewProj, std::span<const Caster> casters) {
    Plan plan;
    bool keptValid = haveKept_ && lightViewProj == keptView_;
    bool comeToRest = false;
    size_t keptSeen = 0;
    std::unordered_map<Key, Entry, KeyHash> next;
    next.reserve(casters.size());
    for (const Caster& c : casters) {
        const Key key{c.owner, c.item.mesh};
        Entry e{c.item.model, c.item.material.doubleSided, c.item.material.transparent, 0, false};
        const auto it = entries_.find(key);
        if (it != entries_.end()) {
            const Entry& before = it->second;
            if (before.model == e.model && before.doubleSided == e.doubleSided && before.transparent == e.transparent) {
                e.stillFrames = before.stillFrames + 1;
                e.kept = before.kept;
            } else if (before.kept) {
                keptValid = false;  // its old shadow is in the kept map
            }
        }
        if (e.kept) ++keptSeen;
        if (!e.kept && e.stillFrames >= kStillFrames) comeToRest = true;
        next.insert_or_assign(key, e);
    }
    if (keptSeen != keptCount_) keptValid = false;  // a kept caster is gone (or hidden)

    plan.redrawKept = !keptValid || comeToRest;
    if (plan.redrawKept) {
        keptCount_ = 0;
        for (size_t i = 0; i < casters.size(); ++i) {
            Entry& e = next[Key{casters[i].owner, casters[i].item.mesh}];
            e.kept = e.stillFrames >= kStillFrames;
            if (e.kept) {
                plan.kept.push_back(i);
                ++keptCount_;
            } else {
                plan.moving.push_back(i);
            }
        }
        haveKept_ = true;
        keptView_ = lightViewProj;
    } else {
        for (size_t i = 0; i < casters.size(); ++i) {
            if (!next[Key{casters[i].owner, casters[i].item.mesh}].kept) plan.moving.push_back(i);
        }
    }
    entries_ = std::move(next);
    return plan;
}

void ShadowCasterCache::Forget() {
    haveKept_ = false;
    keptCount_ = 0;
    for (auto& [key, e] : entries_) e.kept = false;
}

}  // namespace sq
