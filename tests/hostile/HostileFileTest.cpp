// Files that are not what they claim, put where the game reads them, and the real program
// played over them, headless and in a window under a virtual X server. Every row must end
// as a normal run does: no crash, no hang, no more than half again a normal run's peak
// memory, its one message said exactly once, the saved game kept, and no file name outside
// the asset folders handed to the system.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "BinaryPlist.h"
#include "GameRun.h"
#include "TempFolder.h"
#include "state/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using tg_test::countOf;
using tg_test::GameRun;
using tg_test::RunSettings;

// In a folder next to the assets: any path the game looks up there came from data.
constexpr const char* outsideFolder = "outside-tg-sentinel";
constexpr double allowedPeakRatio = 1.5;
constexpr std::chrono::seconds headlessTimeout{300}, windowTimeout{600};

// --- Generated files -----------------------------------------------------------------------

void bigEndianInto(std::string& bytes, std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    bigEndianInto(chunk, data.size(), 4);
    const std::string body = type + data;
    chunk += body;
    bigEndianInto(chunk, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())), 4);
    return chunk;
}

std::string pngHeaderChunk(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType) {
    std::string header;
    bigEndianInto(header, width, 4);
    bigEndianInto(header, height, 4);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colorType);
    header += std::string(3, '\0');  // deflate, adaptive filters, not interlaced
    return pngChunk("IHDR", header);
}

const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);

// A complete, valid black PNG of any size: one bit a pixel, every row filtered "none", the
// all-zero rows deflated in one stream as they are made (a few kilobytes a thousand rows).
std::string blackPng(std::uint32_t width, std::uint32_t height) {
    const std::vector<Bytef> row(1 + (width + 7) / 8, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string compressed;
    std::vector<Bytef> out(1 << 16);
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return pngSignature + pngHeaderChunk(width, height, 1, 0) + pngChunk("IDAT", compressed) + pngChunk("IEND", "");
}

// A baseline JPEG as far as its first scan, claiming the size, and scan bytes after it.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::string bytes("\xFF\xD8", 2);
    bytes += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');  // one quantisation table
    bytes += std::string("\xFF\xC0\x00\x0B\x08", 5);
    bigEndianInto(bytes, height, 2);
    bigEndianInto(bytes, width, 2);
    bytes += std::string("\x01\x01\x11\x00", 4);  // one component
    bytes += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    bytes += std::string(std::size_t{64} * 1024, '\0');
    return bytes + std::string("\xFF\xD9", 2);
}

// The start of a JPEG whose first frame is 257 x 257 (with no zero byte, which would end
// SDL_image's search for "<svg"), then an SVG picture of side x side.
std::string jpegHeaderBeforeAnSvg(int side) {
    const std::string header("\xFF\xD8\xFF\xC0\x01\x11\x08\x01\x01\x01\x01\x03", 12), size = std::to_string(side);
    return header + "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size + "\"><rect width=\"" + size +
           "\" height=\"" + size + "\" fill=\"red\"/></svg>";
}

std::string particleFile(const std::string& extraKeys) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>80</integer><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>2</real><key>speed</key><real>30</real><key>angle</key><real>90</real>
<key>startParticleSize</key><real>24</real>)" +
           extraKeys + "</dict></plist>\n";
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// --- The rows ------------------------------------------------------------------------------

// What a row plays: the start of a game, or the walkthrough as far as the pot boiling
// (the only particle file of the house), with a frame drawn in each.
enum class Play {
    gameStart,
    potBoiling
};

struct Place {
    fs::path assets, outside, store;
};

struct HostileCase {
    const char* label;
    Play play;
    std::function<void(const Place&)> prepare;
    const char* message;   // said exactly once
    bool headless = true;  // headless play reads no particle file: the built-in smoke is its own
    bool window = true;    // drawing matters
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.label; }

// A name that climbs from any asset folder up to the root and down to the sentinel.
std::string climbingTo(const fs::path& absolute) { return repeated("../", 32) + absolute.relative_path().string(); }

void putInventoryEntry(const Place& place, const std::string& entry) {
    SqliteSettingsStore store(place.store);
    store.setString("parts0", entry);
    store.setInt("arrPartsSize", 1);
}

const HostileCase hostileCases[] = {
    {.label = "hugeCompletePngAsTheSlotFrame",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "_frame0.png", blackPng(24000, 24000)); },
     .message = "its header says 24000 x 24000 pixels, over the limit of 4096"},
    {.label = "jpegClaiming30000SquareAsTheFirstRoom",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "00_00.jpg", jpegClaiming(30000, 30000)); },
     .message = "its header says 30000 x 30000 pixels"},
    {.label = "jpegClaiming65500SquareAsTheFirstRoom",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "00_00.jpg", jpegClaiming(65500, 65500)); },
     .message = "its header says 65500 x 65500 pixels"},
    {.label = "emptyJpegAsTheFirstRoom",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "00_00.jpg", ""); },
     .message = "00_00.jpg: no PNG or JPEG header with a size"},
    {.label = "pngCutInsideItsHeader",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "_frame0.png", blackPng(90, 90).substr(0, 20)); },
     .message = "_frame0.png: no PNG or JPEG header with a size"},
    {.label = "pngWithASoundHeaderAndNoPictureData",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "_frame0.png", pngSignature + pngHeaderChunk(90, 90, 8, 6)); },
     .message = "cannot decode picture"},
    // Found by fuzzing: the header check read the JPEG's small frame, and SDL_image, which
    // picks its decoder by the bytes, drew the SVG after it.
    {.label = "jpegHeaderBeforeAnSvgOf20000Square",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { writeBytes(p.assets / "_frame0.png", jpegHeaderBeforeAnSvg(20000)); },
     .message = "cannot decode picture"},
    {.label = "inventoryEntryClimbingOutOfTheAssets",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { putInventoryEntry(p, climbingTo(p.outside / "p_secret.png")); },
     .message = "a path, not a file name"},
    {.label = "inventoryEntryThatIsAnAbsolutePath",
     .play = Play::gameStart,
     .prepare = [](const Place& p) { putInventoryEntry(p, (p.outside / "p_secret.png").string()); },
     .message = "a path, not a file name"},
    {.label = "particleFileNestedSixtyThousandDeep",
     .play = Play::potBoiling,
     .prepare =
         [](const Place& p) {
             writeBytes(p.assets / "smoke.plist", particleFile("<key>x</key>" + repeated("<array>", 60000) + repeated("</array>", 60000)));
         },
     .message = "nests 60001 levels deep",
     .headless = false},
    {.label = "particleFileOf600Megabytes",
     .play = Play::potBoiling,
     .prepare =
         [](const Place& p) {
             // Sparse: the size is there, the disk blocks are not.
             writeBytes(p.assets / "smoke.plist", particleFile(""));
             fs::resize_file(p.assets / "smoke.plist", 600ull * 1024 * 1024);
         },
     .message = "629145600 bytes, over the limit of 1048576",
     .headless = false},
    {.label = "particleFileWithANulInsideItsTextureName",
     .play = Play::potBoiling,
     .prepare =
         [](const Place& p) {
             writeBytes(p.assets / "smoke.plist", binary_plist::particleFileWith("textureFileName", binary_plist::utf16(std::u16string(u"smoke\0.png", 10))));
         },
     .message = "a string in it holds a NUL byte",
     .headless = false},
    {.label = "particleFileWhoseArraysReferToTheSameObjectsAThousandTimes",
     .play = Play::potBoiling,
     .prepare = [](const Place& p) { writeBytes(p.assets / "smoke.plist", binary_plist::particleFileOfSharedReferences()); },
     .message = "parsed, it would make over 10000 objects",
     .headless = false},
    {.label = "particleTextureThatIsAnAbsolutePath",
     .play = Play::potBoiling,
     .prepare =
         [](const Place& p) {
             writeBytes(p.assets / "smoke.plist",
                        particleFile("<key>textureFileName</key><string>" + (p.outside / "p_secret.png").string() + "</string>"));
         },
     .message = "a path, not a file name",
     .headless = false},
    {.label = "particleTextureClimbingOutOfTheAssets",
     .play = Play::potBoiling,
     .prepare =
         [](const Place& p) {
             writeBytes(p.assets / "smoke.plist",
                        particleFile("<key>textureFileName</key><string>" + climbingTo(p.outside / "p_secret.png") + "</string>"));
         },
     .message = "a path, not a file name",
     .headless = false},
    // Under a limit of a kilobyte the store still saves (its log folded back each time); under
    // one smaller than a page of the log no step fits at all.
    {.label = "storeUnderAFileSizeLimit",
     .play = Play::gameStart,
     .prepare = [](const Place&) {},
     .message = "could not save",
     .window = false,
     .fileSizeLimit = 512},
};

// --- Running them --------------------------------------------------------------------------

std::string scriptFor(Play play, const fs::path& shot) {
    std::string script;
    if (play == Play::potBoiling) {
        std::ifstream walkthrough(TG_WALKTHROUGH_SCRIPT);
        bool boiling = false;
        for (std::string line; std::getline(walkthrough, line);) {
            script += line + "\n";
            if (line == "# boil it") boiling = true;
            else if (boiling) break;  // the tap after it
        }
        // The smoke starts a second after the tap and lasts until the view changes.
        script += "wait 1.5\nscreenshot " + shot.string() + "\nwait 1.5\ndump\n";
    } else {
        script = "wait 0.5\nscreenshot " + shot.string() + "\nwait 0.5\ndump\n";
    }
    return script;
}

std::map<std::string, std::string> storeContents(const fs::path& path) {
    std::map<std::string, std::string> contents;
    if (!fs::exists(path)) return contents;
    SqliteSettingsStore store(path);
    store.forEach([&](const std::string& key, const loom::StoredValue& value) {
        contents[key] = std::visit([](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return "s:" + v;
            else return "i:" + std::to_string(v);
        },
                                   value);
    });
    return contents;
}

bool hasDamagedCopy(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

enum class Mode {
    headless,
    window
};

void PrintTo(Mode mode, std::ostream* out) { *out << (mode == Mode::window ? "window" : "headless"); }

class PlayedFolder {
public:
    explicit PlayedFolder(Mode mode) : mode_(mode) {}

    // Plays the case's script in a fresh folder; the folder outlives the run for the checks.
    GameRun play(Play play, const std::function<void(const Place&)>& prepare, std::optional<rlim_t> fileSizeLimit,
                 const std::string& display) {
        place_.assets = folder_.path() / "assets";
        place_.outside = folder_.path() / outsideFolder;
        place_.store = folder_.path() / "save" / "settings.sqlite3";
        fs::create_directories(place_.assets);
        fs::create_directories(place_.outside);
        fs::create_directories(place_.store.parent_path());
        writeBytes(place_.outside / "p_secret.png", blackPng(16, 16));
        if (fileSizeLimit) {
            // A game already under way: its store has something to keep.
            const fs::path script = folder_.path() / "first.txt";
            writeBytes(script, "tap 60 145\nwait 0.5\ndump\n");
            tg_test::runGame({TG_GAME_PROGRAM, "--headless", "--scene", "game", "--lang", "en", "--store", place_.store.string(),
                              "--script", script.string()},
                             {.timeout = headlessTimeout, .environment = environment("")});
        }
        prepare(place_);
        before_ = storeContents(place_.store);
        const fs::path script = folder_.path() / "script.txt";
        writeBytes(script, scriptFor(play, folder_.path() / "shot.png"));
        std::vector<std::string> arguments{TG_GAME_PROGRAM, mode_ == Mode::window ? "--window" : "--headless", "--scene", "game",
                                           "--lang", "en", "--store", place_.store.string(), "--assets", place_.assets.string(),
                                           "--script", script.string()};
        const GameRun run = tg_test::runGame(arguments, {.timeout = mode_ == Mode::window ? windowTimeout : headlessTimeout,
                                                         .environment = environment(display),
                                                         .fileSizeLimit = fileSizeLimit,
                                                         .traced = true});
        after_ = storeContents(place_.store);
        return run;
    }

    const Place& place() const { return place_; }
    const std::map<std::string, std::string>& before() const { return before_; }
    const std::map<std::string, std::string>& after() const { return after_; }
    bool keptStoreIntact() const { return !hasDamagedCopy(place_.store.parent_path()); }

private:
    static tg_test::Environment environment(const std::string& display) {
        tg_test::Environment environment{{"LANG", "C.UTF-8"}, {"SDL_AUDIODRIVER", "dummy"},
                                         // Leak checking stops every thread with ptrace, which strace already holds.
                                         {"ASAN_OPTIONS", "detect_leaks=0"}};
        if (!display.empty()) environment["DISPLAY"] = display;
        return environment;
    }

    Mode mode_;
    TempFolder folder_;
    Place place_;
    std::map<std::string, std::string> before_, after_;
};

// A normal run of the same play in the same mode (no hostile file), once per process.
struct Baseline {
    long peakKb = 0;
    std::map<std::string, std::string> written;  // what the game itself saves
};

const Baseline& baselineFor(Play play, Mode mode, const std::string& display) {
    static std::map<std::pair<Play, Mode>, Baseline> baselines;
    const auto key = std::make_pair(play, mode);
    if (const auto found = baselines.find(key); found != baselines.end()) return found->second;
    PlayedFolder run(mode);
    const GameRun normal = run.play(play, [](const Place&) {}, std::nullopt, display);
    EXPECT_TRUE(normal.exitedWith(0)) << "the normal run: " << normal.describe();
    return baselines[key] = Baseline{.peakKb = normal.peakKb, .written = run.after()};
}

class HostileFile : public ::testing::TestWithParam<std::tuple<HostileCase, Mode>> {
protected:
    void SetUp() override {
        if (std::get<1>(GetParam()) == Mode::window) {
            display_ = xvfb_.start("800x1200x24");
            if (display_.empty()) GTEST_SKIP() << "Xvfb is not available";
        }
    }
    tg_test::VirtualDisplay xvfb_;
    std::string display_;
};

TEST_P(HostileFile, IsRefusedOnceWhilePlayGoesOnAsInANormalRun) {
    const auto& [hostile, mode] = GetParam();
    const Baseline& normal = baselineFor(hostile.play, mode, display_);
    PlayedFolder run(mode);
    const GameRun game = run.play(hostile.play, hostile.prepare, hostile.fileSizeLimit, display_);

    // No crash, no hang.
    ASSERT_TRUE(game.exitedWith(0)) << game.describe();
    // Said once.
    EXPECT_EQ(countOf(game.errors, hostile.message), 1) << game.describe();
    // Memory as a normal run's.
    RecordProperty("peak_kb", std::to_string(game.peakKb));
    RecordProperty("normal_peak_kb", std::to_string(normal.peakKb));
    EXPECT_LE(static_cast<double>(game.peakKb), allowedPeakRatio * static_cast<double>(normal.peakKb))
        << "peak " << game.peakKb << " kB, a normal run's " << normal.peakKb << " kB";
    // The saved game: nothing set aside as damaged, and every saved value the game does not
    // write itself still there as it was (a damaged inventory entry included).
    EXPECT_TRUE(run.keptStoreIntact());
    for (const auto& [key, value] : run.before()) {
        if (normal.written.count(key) && !hostile.fileSizeLimit) continue;
        const auto kept = run.after().find(key);
        ASSERT_NE(kept, run.after().end()) << key << " is gone";
        if (!hostile.fileSizeLimit) {
            EXPECT_EQ(kept->second, value) << key;
        }
    }
    // Nothing outside the asset folders asked for; the trace is proven to see the lookups
    // inside them.
    if (game.traced) {
        EXPECT_TRUE(game.touched(run.place().assets.string())) << "the trace holds no lookup in the asset folder";
        EXPECT_FALSE(game.touched(outsideFolder)) << "a file outside the asset folders was looked up";
    } else {
        std::cerr << "strace is not installed: the files the game opens are not checked\n";
    }
}

std::vector<std::tuple<HostileCase, Mode>> rows() {
    std::vector<std::tuple<HostileCase, Mode>> rows;
    for (const HostileCase& hostile : hostileCases) {
        if (hostile.headless) rows.emplace_back(hostile, Mode::headless);
        if (hostile.window) rows.emplace_back(hostile, Mode::window);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFile, ::testing::ValuesIn(rows()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == Mode::window ? "_InAWindow" : "_Headless");
                         });

}  // namespace
