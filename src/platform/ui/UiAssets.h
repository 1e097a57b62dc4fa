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
    /// Whether pictures are decoded (the default). Off in runs that draw nothing: a picture is
    /// then read for its size alone and its texture stays blank.
    /// Changing it drops what caches hold, as SetRoot does.
    static void SetDecodePictures(bool decode) {
        if (decode != decodePictures_) ++generation_;
        decodePictures_ = decode;
    }
    static bool decodePictures() { return decodePictures_; }

private:
    static inline bool decodePictures_ = true;
    static inline const AssetRoot* root_ = nullptr;
    static inline uint64_t generation_ = 0;
};

}  // namespace sq
