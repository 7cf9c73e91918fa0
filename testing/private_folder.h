// A folder of one process's own for scratch files: made fresh in the
// temporary folder (TMPDIR; on Windows TMP), under a name no one else can
// have taken, readable by its owner alone, and removed with everything in it
// when the process ends. Shared by the tests, the fuzz targets and the
// benchmarks: scratch files never go to fixed names in a folder that other
// users and other runs share.
#ifndef ZQ_ANM_TESTING_PRIVATE_FOLDER_H
#define ZQ_ANM_TESTING_PRIVATE_FOLDER_H

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace zq::test {

class PrivateFolder {
public:
    // The folder's name begins with `stem`, so that anything a crashed run
    // leaves behind says whose it is.
    explicit PrivateFolder(const std::string& stem) : path_(make(stem)) {}
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path make(const std::string& stem) {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
        // Windows has no mkdtemp; a folder that already stands under the
        // chosen name is someone else's, so try another name.
        std::mt19937_64 random(std::random_device{}() ^
                               static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate = base / (stem + "." + std::to_string(random() % 1000000000u));
            if (std::filesystem::create_directory(candidate)) return candidate;
        }
        throw std::runtime_error("cannot make a private folder in " + base.string());
#else
        std::string name = (base / (stem + ".XXXXXX")).string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot make a private folder in " + base.string());
        }
        return name;
#endif
    }

    std::filesystem::path path_;
};

}  // namespace zq::test

#endif
