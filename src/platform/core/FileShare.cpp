#include "platform/core/FileShare.h"

namespace sq {
namespace {

FileShare::Backend& Installed() {
    static FileShare::Backend backend;
    return backend;
}

long long& Count() {
    static long long count = 0;
    return count;
}

}  // namespace

void FileShare::SetBackend(Backend backend) { Installed() = std::move(backend); }

bool FileShare::Available() { return static_cast<bool>(Installed()); }

bool FileShare::Offer(const std::string& fileName, const std::string& mimeType, const std::vector<uint8_t>& bytes) {
    if (!Installed() || bytes.empty() || fileName.empty()) return false;
    ++Count();
    Installed()(fileName, mimeType, bytes);
    return true;
}

long long FileShare::offers() { return Count(); }

}  // namespace sq
