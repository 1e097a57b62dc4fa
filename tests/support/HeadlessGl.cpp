#include "support/HeadlessGl.h"

namespace sq::test {

std::unique_ptr<GlContext> OpenHeadlessGl(int widthPx, int heightPx) {
    GlContextSettings s;
    s.widthPx = widthPx;
    s.heightPx = heightPx;
    s.headless = true;
    s.msaaSamples = 0;
    return std::make_unique<GlContext>(s);
}

}  // namespace sq::test
