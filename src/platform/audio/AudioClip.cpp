#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"

namespace sq {
namespace {

enum class SoundFormat { Unknown, Wav, Ogg };

// SDL_mixer would also take AIFF, VOC, FLAC or MP3 here; the browser build's mixer may lack
// those, so the game keeps to the two formats it ships and says so when handed another.
SoundFormat Sniff(const std::vector<std::uint8_t>& bytes) {
    constexpr size_t kRiffHeaderBytes = 12;  // "RIFF", chunk size, "WAVE"
    constexpr size_t kOggMagicBytes = 4;     // "OggS"
    if (bytes.size() >= kRiffHeaderBytes && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return SoundFormat::Wav;
    }
    if (bytes.size() >= kOggMagicBytes && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        return SoundFormat::Ogg;
    }
    return SoundFormat::Unknown;
}

std::string BadWav(const std::string& why) { return "can't be decoded as a WAV sound (" + why + ")"; }
std::string BadOgg(const std::string& why) { return "can't be decoded as an Ogg Vorbis sound (" + why + ")"; }

uint32_t Le32(const std::uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t Le16(const std::uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A WAV's chunks: a format chunk the mixer can take, then sample data that is all there.
void CheckWav(const std::vector<std::uint8_t>& bytes, std::string_view path) {
    constexpr size_t kChunkHeader = 8;
    constexpr uint32_t kMinFormatBytes = 16;
    bool format = false;
    size_t at = 12;  // after "RIFF", size, "WAVE"
    while (at + kChunkHeader <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const uint32_t size = Le32(chunk + 4);
        const size_t left = bytes.size() - at - kChunkHeader;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < kMinFormatBytes || size > left) {
                throw AssetError(path, BadWav("its format chunk is damaged"));
            }
            const uint16_t channels = Le16(chunk + kChunkHeader + 2);
            const uint32_t rate = Le32(chunk + kChunkHeader + 4);
            const uint16_t bits = Le16(chunk + kChunkHeader + 14);
            if (channels == 0 || rate == 0 || bits == 0) {
                throw AssetError(path, BadWav(std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz and " +
                                           std::to_string(bits) + " bits is no playable format"));
            }
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) throw AssetError(path, BadWav("its samples come before its format chunk"));
            if (size == 0) throw AssetError(path, "holds no sound (a WAV file with no samples)");
            if (size > left) {
                throw AssetError(path, BadWav("cut short: " + std::to_string(left) + " of " + std::to_string(size) +
                                           " bytes of samples are there"));
            }
            return;
        }
        if (size > left) break;
        at += kChunkHeader + size + (size & 1u);  // chunks are padded to an even length
    }
    throw AssetError(path, BadWav(format ? "it has no data chunk" : "it has no format chunk"));
}

// An Ogg file's pages, one after another to the end of the file, the first holding the Vorbis
// header and the last closing the stream: a copy cut short has no closing page.
void CheckOgg(const std::vector<std::uint8_t>& bytes, std::string_view path) {
    constexpr size_t kPageHeader = 27;
    constexpr std::uint8_t kEndOfStream = 0x04;
    size_t at = 0;
    bool first = true;
    std::uint8_t lastFlags = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kPageHeader || std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            throw AssetError(path, BadOgg("damaged or cut short at byte " + std::to_string(at)));
        }
        const std::uint8_t* page = bytes.data() + at;
        const size_t segments = page[26];
        if (bytes.size() - at - kPageHeader < segments) {
            throw AssetError(path, BadOgg("cut short in a page header"));
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += page[kPageHeader + i];
        const size_t pageBytes = kPageHeader + segments + body;
        if (pageBytes > bytes.size() - at) {
            throw AssetError(path, BadOgg("cut short: its last page needs " + std::to_string(pageBytes) + " bytes and " +
                                       std::to_string(bytes.size() - at) + " are there"));
        }
        if (first) {
            const std::uint8_t* packet = page + kPageHeader + segments;
            if (body < 7 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
                throw AssetError(path, BadOgg("the stream holds no Vorbis sound"));
            }
            first = false;
        }
        lastFlags = page[5];
        at += pageBytes;
    }
    if ((lastFlags & kEndOfStream) == 0) {
        throw AssetError(path, BadOgg("cut short: the stream has no last page"));
    }
}

// A plain PCM WAV's length from its format and data chunks (the file has passed CheckWav).
// Nothing for an encoding the mixer would have to decode to count its samples.
std::optional<double> WavLength(const std::vector<std::uint8_t>& bytes) {
    constexpr size_t kChunkHeader = 8;
    constexpr uint16_t kPcm = 1;
    constexpr uint16_t kMaxChannels = 8;  // what SDL converts from
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t frameBytes = 0;
    size_t at = 12;
    while (at + kChunkHeader <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            const std::uint8_t* f = chunk + kChunkHeader;
            const uint16_t bits = Le16(f + 14);
            channels = Le16(f + 2);
            rate = Le32(f + 4);
            frameBytes = Le16(f + 12);
            const bool plain = Le16(f) == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
                               channels <= kMaxChannels && frameBytes == channels * (bits / 8);
            if (!plain) return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (frameBytes == 0 || rate == 0) return std::nullopt;
            const uint32_t frames = size / frameBytes;
            if (frames == 0) return std::nullopt;
            return static_cast<double>(frames) / rate;
        }
        at += kChunkHeader + size + (size & 1u);
    }
    return std::nullopt;
}

bool IsVorbisHeader(const std::uint8_t* packet, size_t bytes, std::uint8_t type) {
    return bytes >= 7 && packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

// An Ogg Vorbis stream's length from its headers and its last page's sample position (the file
// has passed CheckOgg). Nothing unless it is one stream with all three Vorbis headers where
// encoders put them: anything else is left to the decoder to judge.
std::optional<double> OggLength(const std::vector<std::uint8_t>& bytes) {
    constexpr size_t kPageHeader = 27;
    constexpr std::uint8_t kBeginningOfStream = 0x02;
    constexpr size_t kIdentificationBytes = 30;
    constexpr uint8_t kFullSegment = 255;  // a segment this long continues the packet
    const std::uint8_t* first = bytes.data();
    const uint32_t serial = Le32(first + 14);
    uint32_t rate = 0;
    uint64_t lastGranule = 0;
    int page = 0;
    for (size_t at = 0; at < bytes.size(); ++page) {
        const std::uint8_t* p = bytes.data() + at;
        const size_t segments = p[26];
        const std::uint8_t* lacing = p + kPageHeader;
        const std::uint8_t* body = lacing + segments;
        size_t bodyBytes = 0;
        for (size_t i = 0; i < segments; ++i) bodyBytes += lacing[i];
        if (Le32(p + 14) != serial) return std::nullopt;  // chained or multiplexed streams
        if (page == 0) {
            if ((p[5] & kBeginningOfStream) == 0 || bodyBytes < kIdentificationBytes ||
                !IsVorbisHeader(body, bodyBytes, 1) || Le32(body + 7) != 0 || body[11] == 0 || (body[29] & 1u) == 0) {
                return std::nullopt;
            }
            rate = Le32(body + 12);
            if (rate == 0) return std::nullopt;
        } else if (page == 1) {
            // The comment header, and the setup header right after it when it starts here.
            if (!IsVorbisHeader(body, bodyBytes, 3)) return std::nullopt;
            size_t comment = 0;
            size_t i = 0;
            while (i < segments && lacing[i] == kFullSegment) comment += lacing[i++];
            if (i == segments) return std::nullopt;
            comment += lacing[i];
            if (!IsVorbisHeader(body + comment, bodyBytes - comment, 5)) return std::nullopt;
        }
        lastGranule = 0;
        for (int b = 7; b >= 0; --b) lastGranule = (lastGranule << 8) | p[6 + b];
        at += kPageHeader + segments + bodyBytes;
    }
    // The last page's position is the stream's sample count; -1 (no packet ends there) or one
    // past what a signed 64-bit position holds says nothing.
    constexpr uint64_t kNoPosition = ~uint64_t{0};
    if (page < 3 || lastGranule == 0 || lastGranule >= (kNoPosition >> 1)) return std::nullopt;
    return static_cast<double>(lastGranule) / rate;
}

}  // namespace

void AudioClip::Check(const std::vector<std::uint8_t>& bytes, std::string_view path) {
    switch (Sniff(bytes)) {
        case SoundFormat::Wav: CheckWav(bytes, path); return;
        case SoundFormat::Ogg: CheckOgg(bytes, path); return;
        case SoundFormat::Unknown: break;
    }
    if (bytes.empty()) throw AssetError(path, "is empty (0 bytes): not a WAV (RIFF/WAVE) or Ogg Vorbis file");
    throw AssetError(path, "is not a WAV (RIFF/WAVE) or Ogg Vorbis file; the game plays .wav and .ogg/.oga sounds");
}

std::shared_ptr<AudioClip> AudioClip::Time(const std::vector<std::uint8_t>& bytes, std::string_view path) {
    Check(bytes, path);
    const SoundFormat format = Sniff(bytes);
    const std::optional<double> length = format == SoundFormat::Wav ? WavLength(bytes) : OggLength(bytes);
    if (!length || bytes.size() > static_cast<size_t>(INT_MAX)) return Decode(bytes, path);
    if (format == SoundFormat::Ogg) {
        // The pages are whole, but a damaged Vorbis setup (its codebooks) shows only to a
        // decoder: the mixer's music reader takes the headers in, and decodes no sound.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
        if (!music) throw AssetError(path, BadOgg(Mix_GetError()));
        Mix_FreeMusic(music);
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::string(path), nullptr, *length));
}

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, double length)
    : path_(std::move(path)), chunk_(chunk), length_(length) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const AssetRoot& root, std::string_view path) {
    return Decode(root.ReadBytes(path), path);
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<std::uint8_t>& bytes, std::string_view path) {
    Check(bytes, path);
    const SoundFormat format = Sniff(bytes);
    int frequency = 0;
    int channels = 0;
    Uint16 sampleFormat = 0;
    if (Mix_QuerySpec(&frequency, &sampleFormat, &channels) == 0) {
        throw AssetError(path, "can't be decoded before the audio output is open (AudioSystem::Open)");
    }
    const char* kind = format == SoundFormat::Wav ? "a WAV" : "an Ogg Vorbis";
    // A WAV cut short (a broken copy) is refused, not played as the part that arrived.
    if (format == SoundFormat::Wav) SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        throw AssetError(path, "is larger than 2 GiB; expected a sound of a sensible size");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The mixer decodes and converts the whole sound to the output format here; the file's
    // bytes are not needed afterwards.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        throw AssetError(path, std::string("can't be decoded as ") + kind + " sound (" + Mix_GetError() + ")");
    }
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(sampleFormat) / 8);
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        throw AssetError(path, std::string("holds no sound (") + kind + " file with no samples)");
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::string(path), chunk, chunk->alen / bytesPerSecond));
}

}  // namespace sq
