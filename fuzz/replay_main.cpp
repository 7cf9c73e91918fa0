// Feeds every file of the given folders (and any files named directly) to a
// fuzz target's entry point once, without libFuzzer, so that the corpus runs
// as a plain test on every build: natively, under the sanitizers and on
// Windows. A wrong answer aborts inside the target and fails the run.
//
//   zq_replay_TARGET FOLDER_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"

namespace {

std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::is_directory(place)) {
        inputs.push_back(place);
        return inputs;
    }
    for (const auto& item : std::filesystem::directory_iterator(place)) {
        if (item.is_regular_file()) inputs.push_back(item.path());
    }
    // A fixed order makes a failure repeatable.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int a = 1; a < argc; ++a) {
        std::error_code error;
        if (!std::filesystem::exists(argv[a], error)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[a]);
            return 2;
        }
        for (const auto& path : inputs_of(argv[a])) {
            std::vector<std::uint8_t> bytes;
            if (!read_file(path, bytes)) {
                std::fprintf(stderr, "%s: cannot read\n", path.string().c_str());
                return 2;
            }
            // Named before it runs: a crash then shows which input did it.
            std::fprintf(stderr, "replaying %s (%s bytes)\n", path.string().c_str(),
                         std::to_string(bytes.size()).c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    // An empty corpus tests nothing; that is a broken set-up, not a pass.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%d inputs replayed, no findings\n", replayed);
    return 0;
}
