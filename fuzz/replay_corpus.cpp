// Runs the fuzz entry over every file of the given folders, so the corpus is
// checked by every ordinary test run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each fuzz target defines this entry. Its return value is ignored here, so a file passes when the
// call returns at all, and a crash or abort stops the whole run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    // An argument that is a folder adds its regular files, without going into subfolders. Any
    // other argument is taken as a file path as it stands.
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // Sorting the paths gives the same replay order on every run, whatever order the directory
    // listing returns.
    std::sort(files.begin(), files.end());
    // A run that found nothing fails with status 1 instead of reporting that zero files passed.
    if (files.empty()) {
        std::fprintf(stderr, "replay: no corpus files\n");
        return 1;
    }
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "replay: can't read %s\n", file.c_str());
            return 1;
        }
        // Binary mode and istreambuf_iterator read every byte as stored, line ends included.
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replay: %zu files passed\n", files.size());
    return 0;
}
