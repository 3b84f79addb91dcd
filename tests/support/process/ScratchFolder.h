#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace support {

// A new, empty folder under the system's temporary one, removed with all it holds when its
// owner goes. Its name is the given prefix and a random number, tried until no folder has
// it, so that runs side by side (two checkouts, ctest -j) never share one. Portable, as the
// tests that use it run under Wine too.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        std::random_device random;
        do {
            path_ =
                std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace support
