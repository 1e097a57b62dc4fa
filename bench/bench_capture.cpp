// The photo capture at the default size: reading the photo camera's 360 x 640 render texture into
// a CPU texture and cropping the 300 x 300 frame block out of it, with rendering excluded (the
// target is drawn once, before timing). Run from a release build with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>

#include "camera/CameraPhotoController.h"
#include "platform/render/Capture.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTexture.h"

namespace {

// The live view of a 1080 x 1920 canvas at ratio 3, and its 900 x 900-unit photo frame.
constexpr int kTargetWidth = 360;
constexpr int kTargetHeight = 640;
constexpr int kRatio = 3;
constexpr float kFrameUnits = 900.f;

std::unique_ptr<sq::GlContext> MakeContext() {
    sq::GlContextSettings s;
    s.headless = true;
    s.widthPx = kTargetWidth;
    s.heightPx = kTargetHeight;
    s.msaaSamples = 0;
    return std::make_unique<sq::GlContext>(s);
}

void BM_CaptureAndCrop(benchmark::State& state) {
    auto gl = MakeContext();
    sq::RenderTexture live(kTargetWidth, kTargetHeight);
    live.target().Bind();
    glClearColor(0.2f, 0.5f, 0.8f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto block = sq::CameraPhotoController::ComputeCropBlock(sq::Vec2(kFrameUnits), kRatio,
                                                                   sq::Int2(kTargetWidth, kTargetHeight));
    for (auto _ : state) {
        auto picture = sq::ReadRenderTexture(live, sq::Int2(kTargetWidth, kTargetHeight));
        auto crop = sq::CopyBlock(*picture, block.x, block.y, block.width, block.height, sq::PixelFormat::RGBA8, true);
        benchmark::DoNotOptimize(crop->pixels().data());
    }
    sq::RenderTarget::BindDefault();
}
BENCHMARK(BM_CaptureAndCrop)->Unit(benchmark::kMicrosecond);

// The crop alone (the CPU part), for comparing with the readback.
void BM_CropOnly(benchmark::State& state) {
    sq::Texture2D picture(kTargetWidth, kTargetHeight, sq::PixelFormat::RGB8);
    const auto block = sq::CameraPhotoController::ComputeCropBlock(sq::Vec2(kFrameUnits), kRatio,
                                                                   sq::Int2(kTargetWidth, kTargetHeight));
    for (auto _ : state) {
        auto crop = sq::CopyBlock(picture, block.x, block.y, block.width, block.height, sq::PixelFormat::RGBA8, true);
        benchmark::DoNotOptimize(crop->pixels().data());
    }
}
BENCHMARK(BM_CropOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
