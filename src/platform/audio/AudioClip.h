#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace sq {

class AssetRoot;

/// A sound decoded into the mixer's format, ready to play on any channel.
class AudioClip {
public:
    /// Decodes a WAV or Ogg Vorbis file of the asset root; the mixer must be open. Throws
    /// AssetError naming the path when the file is missing, not a WAV/Ogg file, or won't decode.
    static std::shared_ptr<AudioClip> Load(const AssetRoot& root, std::string_view path);
    /// The same for a file's bytes already in memory; errors name `path`.
    static std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes, std::string_view path);
    /// Checks a sound file's structure without decoding it (WAV chunks, Ogg pages to a closed
    /// stream); throws AssetError naming the path and what is wrong. Load does this first.
    static void Check(const std::vector<std::uint8_t>& bytes, std::string_view path);
    /// For a run nobody hears (the mixer must be open): checks the file as Check does, has an
    /// Ogg file's Vorbis headers read by the mixer's music reader, and times the sound from its
    /// header (a plain PCM WAV's sample count, an Ogg Vorbis stream's last sample position), with
    /// no samples decoded (chunk() is null). A sound whose header can't tell its length that way
    /// (compressed WAV encodings, chained Ogg streams) is decoded as Decode does.
    static std::shared_ptr<AudioClip> Time(const std::vector<std::uint8_t>& bytes, std::string_view path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The asset path it was loaded from.
    const std::string& path() const { return path_; }
    /// Length in seconds.
    double length() const { return length_; }
    /// The decoded samples, for the mixer; null for a clip that is only timed (see Time).
    Mix_Chunk* chunk() const { return chunk_; }

private:
    AudioClip(std::string path, Mix_Chunk* chunk, double length);

    std::string path_;
    Mix_Chunk* chunk_ = nullptr;
    double length_ = 0.0;
};

}  // namespace sq
