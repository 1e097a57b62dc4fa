#pragma once
#include <cstdint>

namespace sq {

class AssetRoot;

/// Where the UI finds its pictures and fonts: the game's asset root, handed over by the app
/// before the scene loads. Fonts live under "fonts/" (see UiFonts).
class UiAssets {
public:
    /// Sets the asset root (null = none); the root must outlive its use. Cached fonts are dropped.
    static void SetRoot(const AssetRoot* root);
    /// The asset root, or null when none was set.
    static const AssetRoot* root() { return root_; }
    /// Counts SetRoot calls, so caches can tell that their files may have changed.
    static uint64_t generation() { return generation_; }

private:
    static inline const AssetRoot* root_ = nullptr;
    static inline uint64_t generation_ = 0;
};

}  // namespace sq
