#pragma once

namespace sq {

/// The screen (window) the game draws to, in pixels, and the input settings the app applies.
/// The app sets the size once at start; headless runs have a size too (540 x 960 unless given).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        const int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
        if (w != width_ || h != height_) ++revision_;
        width_ = w;
        height_ = h;
    }
    /// Changes each time the size does (a resized window, a turned phone): what fits itself to
    /// the screen compares it with the revision it fitted to.
    static unsigned revision() { return revision_; }
    /// Whether more than one touch is reported at a time (the game switches it off).
    static bool multiTouchEnabled() { return multiTouch_; }
    static void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline bool multiTouch_ = true;
    static inline unsigned revision_ = 0;
};

}  // namespace sq
