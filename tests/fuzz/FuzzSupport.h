#pragma once
// What the fuzz targets share: a folder of their own for the files they hand to the readers,
// and the way a broken promise stops the run, so that libFuzzer keeps the input.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tg_fuzz {

namespace fs = std::filesystem;

// Said on standard error and aborted: libFuzzer reports the abort as a crash and writes the
// input beside its report.
// A script for the script target whose first line is this comment starts in the game scene,
// as `--scene game` starts it (the walkthrough is played so); any other starts at loading.
inline constexpr std::string_view gameSceneLine = "#scene game";

[[noreturn]] inline void fault(std::string_view what) {
    std::fprintf(stderr, "\n==tg-fuzz== broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

// A fresh folder of this process under the temporary folder, made on first use and removed
// when the process ends normally (a crash leaves it for a look).
inline const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "tg-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fault("no temporary folder for the inputs");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratchFolder(), ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

inline void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) fault("cannot write the input to " + path.string());
}

inline void writeFile(const fs::path& path, std::string_view bytes) {
    writeFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace tg_fuzz
