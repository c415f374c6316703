// tg_pages: writes the game's own walkthrough pages into the asset folder the art build drew
// the pictures into.
//   tg_pages --art DIR
// Fails, naming each, when a page would show a picture the folder does not have or the
// tables break a rule of the pages. Files whose bytes are unchanged are left alone.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Pages.h"
#include "StageSteps.h"
#include "screens/HintStages.h"

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Writes the bytes unless the file holds them already; false when it cannot.
bool writeIfChanged(const fs::path& path, std::string_view bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes) return true;
    }
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    fs::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "--art") {
        std::cerr << "usage: tg_pages --art DIR\n";
        return 2;
    }
    const fs::path art = argv[2];
    const pages::PictureFile pictureFile = [&](std::string_view picture) -> std::string {
        for (const char* extension : {".jpg", ".png"})
            if (const std::string file = std::string(picture) + extension; isFile(art / file)) return file;
        return {};
    };

    std::vector<std::string> errors;
    for (const pages::Step& step : pages::stageSteps())
        if (step.stage < 1 || step.stage > hintStageCount) errors.push_back("a step names stage " + std::to_string(step.stage) + ", which is no hint stage");
    std::vector<std::pair<std::string, std::string>> files{{pages::styleSheetPath(), std::string(pages::styleSheet())},
                                                           {pages::indexPath(), pages::indexPage()}};
    for (int number = 1; number <= hintStageCount; ++number)
        files.emplace_back(walkthroughPage(number), pages::stagePage(pages::stageOf(number, pictureFile, errors)));
    for (const std::string& error : errors) std::cerr << "pages: " << error << '\n';
    if (!errors.empty()) return 1;

    for (const auto& [relative, bytes] : files)
        if (!writeIfChanged(art / relative, bytes)) {
            std::cerr << "pages: cannot write " << (art / relative) << '\n';
            return 1;
        }
    std::cerr << "pages: " << files.size() << " files in " << (art / walkthroughFolder) << '\n';
    return 0;
}
