// Replays every file of the preset corpus through the fuzz entry (built with
// the normal compiler, and again with AddressSanitizer and
// UndefinedBehaviorSanitizer). A broken promise aborts, which fails the test.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    const std::filesystem::path corpus = argc > 1 ? argv[1] : KX_PRESET_CORPUS_DIR;
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++files;
    }
    std::printf("replayed %d files of %s\n", files, corpus.c_str());
    // An empty or missing corpus is a broken checkout, not a pass.
    return files > 0 ? 0 : 1;
}
