#pragma once
// The screen's size and input settings are process-wide: a test that changes them leaves them as
// it found them.
#include "platform/core/Screen.h"

namespace sq::test {

/// Notes the screen's size and multi-touch setting when made and puts them back when it goes.
class ScreenSizeGuard {
public:
    ScreenSizeGuard() = default;
    /// Notes the settings, then sets the size.
    ScreenSizeGuard(int width, int height) { Screen::SetSize(width, height); }
    ~ScreenSizeGuard() {
        Screen::SetSize(width_, height_);
        Screen::SetMultiTouchEnabled(multiTouch_);
    }
    ScreenSizeGuard(const ScreenSizeGuard&) = delete;
    ScreenSizeGuard& operator=(const ScreenSizeGuard&) = delete;

private:
    int width_ = Screen::width();
    int height_ = Screen::height();
    bool multiTouch_ = Screen::multiTouchEnabled();
};

}  // namespace sq::test
