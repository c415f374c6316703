// Writes the seed inputs of one fuzz target into a folder, made from the house's own files
// and the forms the game reads:
//
//   fuzz_seeds particles|pictures|script|store FOLDER
//
// particles: particle files with the editors' keys, as XML and as binary property lists, and
//            the binary files the particle tests build byte by byte;
// pictures:  small PNG and JPEG pictures written here, bare headers, and two of the house's
//            SVG drawings (art/svg);
// script:    every line of the scripts in scripts/, the demo whole, the walkthrough in parts;
// store:     the saved game of the demo and of the walkthrough, each played here by the
//            program itself, alone and with a write-ahead log that holds later saves.
#include <SDL.h>
#include <SDL_image.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryPlist.h"
#include "FuzzSupport.h"
#include "Program.h"
#include "loom/Log.h"
#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = TG_SOURCE_DIR;

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// --- Particle files ----------------------------------------------------------------------

std::string xmlParticleFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) text.append("  <key>").append(key).append("</key>").append(value).append("\n");
    return text + "</dict>\n</plist>\n";
}

std::string binaryOf(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) throw std::runtime_error("libplist cannot read a seed of ours");
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    std::free(bytes);  // libplist 2.2 has no plist_mem_free
    plist_free(root);
    return binary;
}

void particleSeeds(const fs::path& folder) {
    const auto real = [](const char* value) { return std::string("<real>") + value + "</real>"; };
    const auto integer = [](const char* value) { return std::string("<integer>") + value + "</integer>"; };
    // Every key the reader knows, with a value of each type it takes.
    const std::vector<std::pair<std::string, std::string>> full{
        {"maxParticles", integer("120")},
        {"duration", real("-1")},
        {"particleLifespan", real("2.5")},
        {"particleLifespanVariance", real("0.5")},
        {"angle", real("90")},
        {"angleVariance", real("15")},
        {"speed", "<string>40</string>"},
        {"speedVariance", integer("-3")},
        {"gravityx", real("0")},
        {"gravityy", real("12.5")},
        {"sourcePositionVariancex", real("8")},
        {"sourcePositionVariancey", "<true/>"},
        {"startParticleSize", real("32")},
        {"startParticleSizeVariance", real("4")},
        {"finishParticleSize", real("-1")},
        {"finishParticleSizeVariance", real("2")},
        {"startColorRed", real("1")},
        {"startColorGreen", real("0.5")},
        {"startColorBlue", real("0")},
        {"startColorAlpha", real("0.8")},
        {"startColorVarianceAlpha", real("0.1")},
        {"finishColorRed", real("0.2")},
        {"finishColorAlpha", real("0")},
        {"finishColorVarianceBlue", real("0.3")},
        {"blendFuncSource", integer("770")},
        {"blendFuncDestination", integer("1")},
        {"textureFileName", "<string>steam.png</string>"},
        {"emitterType", integer("0")},
        {"textureImageData", "<data>H4sIAAAAAAAAAwMAAAAAAAAAAAA=</data>"},
        {"configName", "<string>steam</string>"},
    };
    const std::vector<std::pair<std::string, std::string>> shortest{{"duration", real("2")}};
    const std::vector<std::pair<std::string, std::string>> nested{
        {"maxParticles", integer("5")}, {"x", "<array><dict><key>y</key><array><real>1</real><date>2024-01-01T00:00:00Z</date></array></dict></array>"}};
    int n = 0;
    for (const auto* entries : {&full, &shortest, &nested}) {
        const std::string xml = xmlParticleFile(*entries);
        write(folder / ("xml-" + std::to_string(n) + ".plist"), xml);
        write(folder / ("binary-" + std::to_string(n) + ".plist"), binaryOf(xml));
        ++n;
    }
    using namespace binary_plist;
    const std::map<std::string, std::string> built{
        {"nul-in-utf16", particleFileWith("textureFileName", utf16(std::u16string(u"smoke\0.png", 10)))},
        {"utf16-name", particleFileWith("textureFileName", utf16(u"f\u00fcr.png"))},
        {"number-as-string", particleFileWith("speed", ascii("40"))},
        {"not-utf8", particleFileWith("textureFileName", ascii("smoke\xFF.png"))},
        {"shared-references", particleFileOfSharedReferences()},
        {"holds-itself", particleFileWith("x", array({3}))},
        {"long-count", particleFileWith("x", ascii(std::string(20, 'a')))},
    };
    for (const auto& [name, bytes] : built) write(folder / ("built-" + name + ".plist"), bytes);
}

// --- Pictures ----------------------------------------------------------------------------

// A picture with an opaque middle in a transparent border, of the given pixel format.
SDL_Surface* picture(int width, int height, Uint32 format, int border) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    const SDL_Rect middle{border, border, width - 2 * border, height - 2 * border};
    SDL_FillRect(surface, &middle, SDL_MapRGBA(surface->format, 200, 120, 40, 255));
    return surface;
}

void savePng(SDL_Surface* surface, const fs::path& path) {
    if (IMG_SavePNG(surface, path.c_str()) != 0) throw std::runtime_error(IMG_GetError());
    SDL_FreeSurface(surface);
}

void bigEndianInto(std::string& bytes, std::uint32_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

void pictureSeeds(const fs::path& folder) {
    savePng(picture(8, 8, SDL_PIXELFORMAT_ARGB8888, 2), folder / "small.png");
    // Big enough to have its transparent border trimmed when decoded.
    savePng(picture(300, 260, SDL_PIXELFORMAT_ARGB8888, 40), folder / "trimmed.png");
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 12, 10, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 200, 90));
    savePng(rgb, folder / "opaque.png");
    SDL_Surface* jpeg = picture(16, 16, SDL_PIXELFORMAT_RGB888, 3);
    if (IMG_SaveJPG(jpeg, (folder / "small.jpg").c_str(), 80) != 0) throw std::runtime_error(IMG_GetError());
    SDL_FreeSurface(jpeg);
    // A header alone, and one behind the chunk that pictures crushed for iOS have first.
    std::string header = "\x89PNG\r\n\x1a\n";
    bigEndianInto(header, 13, 4);
    header += "IHDR";
    bigEndianInto(header, 640, 4);
    bigEndianInto(header, 1136, 4);
    header += std::string("\x08\x06\0\0\0", 5);
    write(folder / "header.png", header);
    write(folder / "crushed.png", std::string(header).insert(8, std::string("\0\0\0\4CgBI\x50\0\x20\x06\0\0\0\0", 16)));
    // The two smallest of the house's drawings: SDL_image decodes SVG too, which the game must
    // never let it do.
    std::vector<std::pair<std::uintmax_t, fs::path>> drawings;
    if (fs::is_directory(sourceDir / "art" / "svg"))
        for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir / "art" / "svg"))
            if (entry.path().extension() == ".svg") drawings.emplace_back(entry.file_size(), entry.path());
    std::sort(drawings.begin(), drawings.end());
    for (std::size_t i = 0; i < std::min<std::size_t>(2, drawings.size()); ++i)
        write(folder / ("drawing-" + std::to_string(i) + ".svg"), readBytes(drawings[i].second));
}

// --- Scripts -----------------------------------------------------------------------------

void scriptSeeds(const fs::path& folder) {
    std::set<std::string> lines;
    for (const char* name : {"demo.txt", "walkthrough.txt", "screenshots.txt"}) {
        std::istringstream in(readBytes(sourceDir / "scripts" / name));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.insert(line);
    }
    int n = 0;
    for (const std::string& line : lines) write(folder / ("line-" + std::to_string(n++)), line + "\n");
    write(folder / "demo.txt", readBytes(sourceDir / "scripts" / "demo.txt"));
    // The walkthrough in parts of 40 lines, from the game scene as the walkthrough is played:
    // each plays within the target's frame budget.
    std::istringstream walk(readBytes(sourceDir / "scripts" / "walkthrough.txt"));
    std::string part;
    int count = 0;
    n = 0;
    for (std::string line; std::getline(walk, line);) {
        part += line + "\n";
        if (++count % 40 == 0) {
            write(folder / ("walkthrough-" + std::to_string(n++)), std::string(tg_fuzz::gameSceneLine) + "\n" + part);
            part.clear();
        }
    }
    if (!part.empty()) write(folder / ("walkthrough-" + std::to_string(n)), std::string(tg_fuzz::gameSceneLine) + "\n" + part);
}

// --- Saved games -------------------------------------------------------------------------

// The store fuzz target's input: the main file's length, the main file, the log.
std::string storeInput(const std::string& main, const std::string& log) {
    std::string bytes;
    bigEndianInto(bytes, static_cast<std::uint32_t>(main.size()), 4);
    return bytes + main + log;
}

// Played as its header says it is run, quietly: every picture is missing here.
void play(const fs::path& script, const fs::path& store, bool fromGameScene) {
    const std::string scriptPath = script.string(), storePath = store.string();
    std::vector<const char*> argv{"tessel-grove", "--headless", "--script", scriptPath.c_str(), "--store", storePath.c_str(), "--lang", "en"};
    if (fromGameScene) argv.insert(argv.end(), {"--scene", "game"});
    std::istringstream in;
    std::ostringstream out, err;
    loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view, void*) {}, nullptr);
    const int status = runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err, [](const char*) -> const char* { return nullptr; });
    loom::setLogSink(nullptr, nullptr);
    if (status != 0) throw std::runtime_error("playing " + scriptPath + " failed: " + err.str());
}

void storeSeeds(const fs::path& folder) {
    const fs::path work = folder / "work";
    fs::remove_all(work);
    fs::create_directories(work);
    for (const std::string name : {"demo", "walkthrough"}) {
        const fs::path store = work / (name + ".sqlite3");
        play(sourceDir / "scripts" / (name + ".txt"), store, name == "walkthrough");
        const std::string main = readBytes(store);
        write(folder / (name + "-main"), storeInput(main, ""));
        // Later saves, caught in the log while the game still has the file open.
        {
            SqliteSettingsStore open(store);
            for (int step = 0; step < 6; ++step) {
                open.beginStep();
                open.setInt("playTime", 100 + step);
                open.setString("fuzzNote" + std::to_string(step % 3), std::string(static_cast<std::size_t>(20 * step), 'n'));
                open.endStep();
            }
            write(folder / (name + "-with-log"),
                  storeInput(readBytes(store), readBytes(store.native() + "-wal")));
        }
    }
    fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds particles|pictures|script|store FOLDER\n";
        return 2;
    }
    const std::string target = argv[1];
    const fs::path folder = argv[2];
    try {
        fs::create_directories(folder);
        if (target == "particles") particleSeeds(folder);
        else if (target == "pictures") pictureSeeds(folder);
        else if (target == "script") scriptSeeds(folder);
        else if (target == "store") storeSeeds(folder);
        else {
            std::cerr << "fuzz_seeds: no target " << target << "\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "fuzz_seeds: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
