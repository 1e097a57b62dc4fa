/*
 * Setup and write failures throw, so a test stops early, while cleanup failures are ignored.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace sq::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "sq-assets-XXXXXX").string();
    // Replaces the X's in place, so pattern then holds the created folder's name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("TempDir: mkdtemp failed");
    }
    // Resolves symlinks, which needs the folder to exist already.
    path_ = fs::canonical(pattern);
}

TempDir::~TempDir()
{
    // With ec, filesystem errors don't throw out of the destructor, which would terminate the
    // program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TempDir::Write(std::string_view relative, std::string_view text) const
{
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("TempDir: cannot write " + full.string());
    }
    return full;
}

fs::path TempDir::Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const
{
    // The explicit size keeps zero bytes inside the data.
    return Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace sq::test
