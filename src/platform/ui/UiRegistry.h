#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace sq {

class Canvas;

/// The scene's shown canvases, kept up to date by their shown and hidden steps, so that drawing
/// the UI each frame does not walk the whole scene. In the order they were shown (SceneOrder
/// sorts them); a canvas marked for destroy stays until its hidden step.
class UiRegistry : public SceneSystem {
public:
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void Add(Canvas& c) {
        if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
    }
    void Remove(Canvas& c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end()); }

private:
    std::vector<Canvas*> canvases_;  // a handful: a list beats an index
};

}  // namespace sq
