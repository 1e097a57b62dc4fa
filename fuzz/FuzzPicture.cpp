// Pictures (PNG).
#include <span>

#include "FuzzSupport.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/ImageData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sq::fuzz::QuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const sq::ImageData image = sq::ImageData::Decode(std::span<const uint8_t>(data, size), "fuzz.png");
        // Every pixel is there: reading the last one must not reach past the decoded buffer.
        if (!image.Empty()) (void)image.PixelAt(image.Width() - 1, image.Height() - 1);
    } catch (const sq::AssetError&) {
    }
    return 0;
}
