#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sq {

/// Hands a file the player asked to keep (a photo from the album) to the device: a phone's page
/// offers its share sheet or downloads the file. The app installs the device's way; a desktop
/// has none (it saves photos through `--photos DIR` instead), and then nothing is offered.
class FileShare {
public:
    using Backend = std::function<void(const std::string& fileName, const std::string& mimeType,
                                       const std::vector<uint8_t>& bytes)>;

    /// Installs how this device shares files (empty: it can't).
    static void SetBackend(Backend backend);
    /// Whether files can be shared here (a share button is shown only then).
    static bool Available();
    /// Offers the file; false (and nothing done) where files cannot be shared or it is empty.
    static bool Offer(const std::string& fileName, const std::string& mimeType,
                      const std::vector<uint8_t>& bytes);
    /// Files offered since the start of the process (for tests and dumps).
    static long long offers();
};

}  // namespace sq
