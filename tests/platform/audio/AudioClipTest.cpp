#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/assets/AssetError.h"
#include "platform/audio/AudioClip.h"
#include "support/TempDir.h"

namespace sq {
namespace {

using test::AudioFixture;

class AudioClipTest : public AudioFixture {};

TEST_F(AudioClipTest, LoadsWavAndOggWithTheLengthOfTheFile) {
    // The mixer converts every clip to its own 44.1 kHz stereo format; the length must survive.
    constexpr double kToleranceS = 0.001;
    for (const char* path : {test::kButton, test::kPictureOut, test::kMusic, test::kShutter, test::kComplete}) {
        SCOPED_TRACE(path);
        std::shared_ptr<const AudioClip> clip = audio().Clip(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->path(), path);
        EXPECT_NEAR(clip->length(), test::LengthFromFile(root(), path), kToleranceS);
        EXPECT_GT(clip->length(), 0.05);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// A run nobody hears times its sounds from their headers: the length the mixer's decoding gives
// (within a resampled sound's trimmed tail), and no samples.
TEST_F(AudioClipTest, TimedClipsHaveTheDecodedLengthAndNoSamples) {
    constexpr double kToleranceS = 0.001;
    for (const char* path : {test::kButton, test::kPictureOut, test::kMusic, test::kShutter, test::kComplete}) {
        SCOPED_TRACE(path);
        const std::vector<std::uint8_t> bytes = root().ReadBytes(path);
        const std::shared_ptr<AudioClip> decoded = AudioClip::Decode(bytes, path);
        const std::shared_ptr<AudioClip> timed = AudioClip::Time(bytes, path);
        EXPECT_EQ(timed->path(), path);
        EXPECT_EQ(timed->chunk(), nullptr);
        EXPECT_NEAR(timed->length(), decoded->length(), kToleranceS);
    }
}

// A header that does not say the length plainly (another encoding, a second stream) leaves the
// clip to the decoder, which gives it samples or refuses it as ever.
TEST_F(AudioClipTest, TimingLeavesWhatTheHeaderCannotTellToTheDecoder) {
    std::vector<std::uint8_t> chained = root().ReadBytes(test::kComplete);
    // The last page of another stream: no longer one Vorbis stream from first page to last.
    size_t last = 0;
    for (size_t at = 0; at + 4 <= chained.size(); ++at) {
        if (std::memcmp(chained.data() + at, "OggS", 4) == 0) last = at;
    }
    ASSERT_GT(last, 0u);
    chained[last + 14] ^= 0x5a;
    std::vector<std::uint8_t> unspaced = root().ReadBytes(test::kButton);
    unspaced[32] = 3;  // bytes per frame: 3 for a 16-bit mono PCM file is not plain PCM
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"another stream's last page", chained},
        {"an odd frame size", unspaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string decodedVerdict = "(loaded)";
        std::string timedVerdict = "(loaded)";
        bool timedHasSamples = false;
        try {
            AudioClip::Decode(c.bytes, "sounds/odd.oga");
        } catch (const AssetError& e) {
            decodedVerdict = e.what();
        }
        try {
            timedHasSamples = AudioClip::Time(c.bytes, "sounds/odd.oga")->chunk() != nullptr;
        } catch (const AssetError& e) {
            timedVerdict = e.what();
        }
        EXPECT_EQ(timedVerdict, decodedVerdict);
        if (timedVerdict == "(loaded)") {
            EXPECT_TRUE(timedHasSamples);
        }
    }
}

// The inputs that once broke a sound loader are refused by the header reading as by decoding.
TEST_F(AudioClipTest, TimingRefusesTheSoundsThatOnceBrokeTheLoader) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SQ_SOUND_FUZZ_FIXTURES)) {
        const std::string path = "sounds/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++seen;
        EXPECT_THROW(AudioClip::Decode(bytes, path), AssetError);
        EXPECT_THROW(AudioClip::Time(bytes, path), AssetError);
    }
    ASSERT_GT(seen, 0) << "no fixtures under " << SQ_SOUND_FUZZ_FIXTURES;
}

TEST_F(AudioClipTest, IsLoadedOncePerPath) {
    auto first = audio().Clip(test::kButton);
    EXPECT_EQ(audio().Clip(test::kButton), first);
    EXPECT_NE(audio().Clip(test::kPictureOut), first);
    // A new asset root may hold other files under the same paths.
    const AssetRoot other(SQ_AUDIO_TEST_ASSETS);
    audio().SetAssetRoot(&other);
    EXPECT_NE(audio().Clip(test::kButton), first);
    audio().SetAssetRoot(&root());
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A RIFF/WAVE file, mono 44.1 kHz 16-bit in `encoding` (1 = PCM), with `dataBytes` of samples
// announced and `given` bytes present.
std::vector<std::uint8_t> Wav(uint32_t dataBytes, uint32_t given, uint16_t encoding = 1) {
    std::vector<std::uint8_t> b;
    b.reserve(44 + given);
    // Byte by byte: g++ 12 at -O2 misreads a range insert into a growing vector as an overflow.
    auto put = [&](const char* four) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(four[i]));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put("RIFF");
    u32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(encoding);
    u16(1);       // mono
    u32(44100);   // frames per second
    u32(88200);   // bytes per second
    u16(2);       // bytes per frame
    u16(16);      // bits per sample
    put("data");
    u32(dataBytes);
    b.insert(b.end(), given, 0);
    return b;
}

TEST_F(AudioClipTest, MissingOrBrokenFilesAreErrorsNamingThePath) {
    test::TempDir dir;
    struct Case {
        std::string path;
        std::vector<std::uint8_t> bytes;  // none: no file at all
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"sounds/gone.wav", {}, "file not found"},
        {"sounds/notes.wav", Bytes("just some text, not a sound"), "not a WAV (RIFF/WAVE) or Ogg Vorbis"},
        {"sounds/music.mp3", Bytes("ID3\x03 an mp3 tag"), "not a WAV (RIFF/WAVE) or Ogg Vorbis"},
        {"sounds/cut.ogg", Bytes("OggS and then nothing that decodes"), "can't be decoded as an Ogg Vorbis"},
        {"sounds/short.wav", Wav(1000, 10), "can't be decoded as a WAV"},
        {"sounds/strange.wav", Wav(100, 100, 0x7777), "can't be decoded as a WAV"},
        {"sounds/empty.wav", Wav(0, 0), "holds no sound"},
    };
    for (const Case& c : cases) {
        if (!c.bytes.empty()) dir.Write(c.path, c.bytes);
    }
    const AssetRoot temp(dir.Path());
    // Decoded for a listener, and only timed for a run nobody hears: the same verdicts.
    for (const bool decode : {true, false}) {
        SCOPED_TRACE(decode ? "decoded" : "timed");
        ASSERT_TRUE(Reopen(AudioSettings{"", true, decode}));
        audio().SetAssetRoot(&temp);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            // Asked twice: a broken file stays broken (and is not read again).
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    audio().Clip(c.path);
                    ADD_FAILURE() << "loaded a bad file";
                } catch (const AssetError& e) {
                    EXPECT_EQ(e.Path(), c.path);
                    EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
                    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
                }
            }
            // The load-time check reports the same problem.
            EXPECT_NE(audio().ClipProblem(c.path).value_or("").find(c.expected), std::string::npos);
        }
        audio().SetAssetRoot(&root());
        EXPECT_EQ(audio().ClipProblem(test::kButton), std::nullopt);
    }
}

// Real sounds cut short or emptied (a broken copy, a failed download) are refused at load, with
// the mixer running and with no output at all, where nothing would have been decoded.
TEST_F(AudioClipTest, DamagedCopiesOfRealSoundsAreFoundWithOrWithoutOutput) {
    auto bytesOf = [&](const char* path) { return root().ReadBytes(path); };
    auto cut = [](std::vector<std::uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    const std::vector<std::uint8_t> shutter = bytesOf(test::kShutter);
    const std::vector<std::uint8_t> button = bytesOf(test::kButton);
    struct Case {
        std::string path;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"sounds/empty.oga", {}, "is empty (0 bytes)"},
        {"sounds/empty.wav", {}, "is empty (0 bytes)"},
        {"sounds/half.oga", cut(shutter, shutter.size() / 2), "can't be decoded as an Ogg Vorbis sound (cut short"},
        {"sounds/all-but-one.oga", cut(shutter, shutter.size() - 1), "can't be decoded as an Ogg Vorbis sound (cut short"},
        {"sounds/header.oga", cut(shutter, 20), "can't be decoded as an Ogg Vorbis sound"},
        {"sounds/half.wav", cut(button, button.size() / 2), "can't be decoded as a WAV sound (cut short"},
        {"sounds/header.wav", cut(button, 30), "can't be decoded as a WAV sound"},
    };
    test::TempDir dir;
    for (const Case& c : cases) dir.Write(c.path, c.bytes);
    const AssetRoot temp(dir.Path());
    enum class Output { Mixing, Timed, None };
    for (const Output output : {Output::Mixing, Output::Timed, Output::None}) {
        SCOPED_TRACE(output == Output::Mixing ? "mixing" : output == Output::Timed ? "timed" : "no output");
        if (output == Output::Timed) {
            ASSERT_TRUE(Reopen(AudioSettings{"", true, false}));
        } else if (output == Output::None) {
            ASSERT_FALSE(Reopen(AudioSettings{"no-such-driver", false}));
        }
        audio().SetAssetRoot(&temp);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const std::string problem = audio().ClipProblem(c.path).value_or("(loaded)");
            EXPECT_EQ(problem.rfind(c.path + ": ", 0), 0u) << problem;
            EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        }
        audio().SetAssetRoot(&root());
        EXPECT_EQ(audio().ClipProblem(test::kShutter), std::nullopt) << "the whole file still loads";
        EXPECT_EQ(audio().ClipProblem(test::kButton), std::nullopt);
    }
}

TEST_F(AudioClipTest, NeedsAnAssetRoot) {
    audio().SetAssetRoot(nullptr);
    try {
        audio().Clip(test::kButton);
        ADD_FAILURE() << "loaded without an asset root";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("AudioSystem::SetAssetRoot"), std::string::npos) << e.what();
    }
    audio().SetAssetRoot(&root());
}

}  // namespace
}  // namespace sq
