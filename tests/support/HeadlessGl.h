#pragma once
// The GL context of a GL test suite: one per suite, made in SetUpTestSuite and dropped in
// TearDownTestSuite, current for every test in between.
//
//   static void SetUpTestSuite() { gl_ = sq::test::OpenHeadlessGl(64, 64); }
//   static void TearDownTestSuite() { gl_.reset(); }
#include <memory>

#include "platform/render/GlContext.h"

namespace sq::test {

/// A headless window (SDL's offscreen driver, real GL) whose default framebuffer is
/// widthPx × heightPx, without multisampling, so pixel checks can reason about single pixels.
std::unique_ptr<GlContext> OpenHeadlessGl(int widthPx, int heightPx);

}  // namespace sq::test
