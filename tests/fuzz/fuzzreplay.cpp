// Runs a fuzz target over saved inputs, for builds without libFuzzer (GCC has none): every
// argument is a file or a folder of files, and each file goes to the target once, in a buffer
// of exactly its size so that AddressSanitizer sees a read past its end.

#include "tests/fuzz/fuzzcheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

std::vector<std::filesystem::path> inputsOf(const char *argument)
{
    const std::filesystem::path path(argument);
    if (!std::filesystem::is_directory(path))
        return {path};
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Printed first, so that a crash names the input that caused it.
    std::fprintf(stderr, "%s (%zu bytes)\n", file.c_str(), bytes.size());
    const auto buffer = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    LLVMFuzzerTestOneInput(buffer.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto &file : inputsOf(argv[i])) {
            if (!replay(file))
                return 1;
            ++count;
        }
    }
    // A corpus that moved or emptied would otherwise pass without testing anything.
    if (count == 0) {
        std::fprintf(stderr, "no inputs given\n");
        return 1;
    }
    std::fprintf(stderr, "%zu inputs replayed\n", count);
    return 0;
}
