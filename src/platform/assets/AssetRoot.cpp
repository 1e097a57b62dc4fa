#include "platform/assets/AssetRoot.h"

#include "platform/assets/AssetError.h"

#include <fstream>
#include <system_error>

namespace sq {

namespace fs = std::filesystem;

namespace {

// A NUL cannot be printed inside a message, so it is shown as the escape a programmer would type.
std::string Printable(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Component-wise, so that "/x/assets2" is not taken to be inside "/x/assets".
bool IsInside(const fs::path& folder, const fs::path& candidate)
{
    auto c = candidate.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++c) {
        if (f->empty()) {
            continue; // a trailing separator on the folder
        }
        // The end test must precede the read, as a candidate shorter than the folder runs out
        // first. The folder itself counts as inside.
        if (c == candidate.end() || *c != *f) {
            return false;
        }
    }
    return true;
}

} // namespace

// The folder is stored in canonical form, with symbolic links resolved, because Resolve compares
// it component by component with canonical paths. A missing folder passes the canonical step and
// is caught by the directory test.
AssetRoot::AssetRoot(const fs::path& folder)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec || !fs::is_directory(canonical, ec)) {
        throw AssetError(folder.string(), "assets root is not an existing folder; expected the folder that holds "
                                          "the game content (models/, pictures/, scenes/ ...)");
    }
    folder_ = canonical;
}

fs::path AssetRoot::Resolve(std::string_view relative) const
{
    const std::string root = folder_.string();
    const std::string shown = Printable(relative);
    if (relative.empty()) {
        throw AssetError("(empty path)", "asset path is empty; expected a file path relative to the assets root " + root);
    }
    if (relative.find('\0') != std::string_view::npos) {
        throw AssetError(shown, "asset path contains a NUL character; expected plain text relative to the assets root " +
                                    root);
    }
    if (relative.find('\\') != std::string_view::npos) {
        throw AssetError(shown, "asset path contains a backslash; separate folders with '/'");
    }
    const fs::path path{std::string(relative)};
    if (path.has_root_path()) {
        throw AssetError(shown, "asset path is absolute; expected a path relative to the assets root " + root);
    }
    // Folds '..' by text alone: "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b"
    // and is refused.
    const fs::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        throw AssetError(shown, "asset path climbs out of the assets root " + root +
                                    " with '..'; expected a path inside it");
    }
    std::error_code ec;
    // Follows links in the part that exists and accepts a missing tail, so a file that isn't there
    // still resolves and Exists can answer false for it.
    const fs::path full = fs::weakly_canonical(folder_ / normal, ec);
    if (ec) {
        throw AssetError(shown, "asset path cannot be resolved under the assets root " + root + " (" + ec.message() + ")");
    }
    if (!IsInside(folder_, full)) {
        throw AssetError(shown, "asset path leads outside the assets root " + root + " (to " + full.string() +
                                    ", through a symbolic link); expected a file inside the root");
    }
    return full;
}

// False means only that nothing was found; a malformed or escaping path still throws from Resolve.
// A folder counts as existing.
bool AssetRoot::Exists(std::string_view relative) const
{
    std::error_code ec;
    return fs::exists(Resolve(relative), ec);
}

std::string AssetRoot::ReadText(std::string_view relative) const
{
    std::string text;
    ReadInto(relative, text);
    return text;
}

std::vector<std::uint8_t> AssetRoot::ReadBytes(std::string_view relative) const
{
    std::vector<std::uint8_t> bytes;
    ReadInto(relative, bytes);
    return bytes;
}

template <class Buffer>
void AssetRoot::ReadInto(std::string_view relative, Buffer& out) const
{
    const fs::path full = Resolve(relative);
    const std::string shown = Printable(relative);
    std::error_code ec;
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) {
        throw AssetError(shown, "file not found under assets root " + folder_.string());
    }
    if (fs::is_directory(status)) {
        throw AssetError(shown, "is a folder; expected a file under assets root " + folder_.string());
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        throw AssetError(shown, "file exists but cannot be opened for reading (check its permissions)");
    }
    // One read of the size the file has now (start-up reads a few megabytes of models), then on
    // in chunks in case it grew meanwhile or is not a regular file.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(full, ec) : 0;
    out.resize(ec ? 0 : static_cast<std::size_t>(size));
    std::size_t filled = 0;
    if (!out.empty()) {
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        filled = static_cast<std::size_t>(in.gcount());
    }
    if (filled == out.size()) {
        char chunk[4096];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            out.insert(out.end(), chunk, chunk + in.gcount());
        }
        filled = out.size();
    }
    out.resize(filled);
    if (in.bad()) {
        throw AssetError(shown, "file could not be read to the end");
    }
}

// Works on the text of the paths and doesn't follow links. With the root at "/x/assets",
// "/x/assets/models/a.gltf" gives "models/a.gltf", while "/x/b" gives "../b" and throws. shownAs
// serves only the message.
std::string AssetRoot::RelativeOf(const fs::path& absolute, std::string_view shownAs) const
{
    const fs::path relative = absolute.lexically_normal().lexically_relative(folder_);
    if (!absolute.is_absolute() || relative.empty() || *relative.begin() == "..") {
        throw AssetError(Printable(shownAs), "leads outside the assets root " + folder_.string() +
                                                 " (to " + absolute.lexically_normal().string() +
                                                 "); expected a file inside the root");
    }
    // Generic form uses '/' on every platform, which Resolve requires.
    return relative.generic_string();
}

} // namespace sq
