// The windowed game walks through every room of the house with real art and stays under its
// memory ceiling: the texture purge keeps only the pictures in use. The art is the game's own,
// drawn by the build beside the program; a build without it writes a stand-in of the size the
// placeholder rule gives for every name of the manifest. The window draws every frame under a
// virtual X server while the walkthrough script plays in it (--window).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProcessSupport.h"
#include "app/Placeholders.h"

namespace {

namespace fs = std::filesystem;

// What the game may hold resident at its peak, in MB.
constexpr long ceilingMb = 150;

std::vector<std::string> manifestNames() {
    std::ifstream file(TG_MANIFEST);
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.front() != '#') names.push_back(line);
    return names;
}

#ifndef TG_ART_DIR
// The manifest's pictures and those the placeholder rule names outside the house (the
// title's and the ending's backgrounds, the banners, the numbered store icons): the whole art
// of the game.
std::vector<std::string> artNames(std::vector<std::string> names) {
    for (std::string& name : placeholderRuleNames()) names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::uint32_t hashOf(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// A picture that compresses like art: shaded, patterned, coloured after its name. A ".jpg"
// is opaque; a ".png" is transparent around a shape, as overlays and item pictures are.
bool writeArt(const fs::path& path, loom::Size size) {
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    const bool jpeg = path.extension() == ".jpg";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const std::uint32_t hash = hashOf(path.filename().string());
    const int red = static_cast<int>(hash & 0xff), green = static_cast<int>((hash >> 8) & 0xff),
              blue = static_cast<int>((hash >> 16) & 0xff);
    std::uint32_t noise = hash | 1u;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = static_cast<int>(noise & 15);
            const int stripe = ((x / 37 + y / 53) & 1) * 24;
            const int r = std::clamp(red / 2 + x * 96 / width + grain + stripe, 0, 255);
            const int g = std::clamp(green / 2 + y * 96 / height + grain, 0, 255);
            const int b = std::clamp(blue / 2 + (x + y) * 48 / (width + height) + grain, 0, 255);
            int alpha = 255;
            if (!jpeg) {
                const double dx = (x - width / 2.0) / (width * 0.35), dy = (y - height / 2.0) / (height * 0.3);
                const double distance = dx * dx + dy * dy;
                alpha = distance <= 1 ? 255 : (distance <= 1.2 ? static_cast<int>((1.2 - distance) / 0.2 * 255) : 0);
            }
            row[x] = static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(r) << 16 |
                     static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
        }
    }
    const bool saved = jpeg ? IMG_SaveJPG(surface, path.c_str(), 85) == 0 : IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// Every picture of the manifest, written by a few threads; the number that could not be.
int writeAllArt(const fs::path& folder, const std::vector<std::string>& names) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    workers.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back([&] {
            for (std::size_t at; (at = next++) < names.size();)
                if (!writeArt(folder / names[at], placeholderSizeFor(names[at]))) ++failed;
        });
    for (std::thread& worker : workers) worker.join();
    return failed;
}
#endif

struct ChildRun {
    int status = -1;          // wait status
    std::string out;          // standard output
    long peakResidentKb = 0;  // the child's peak resident size
};

// Runs the program to its end with the environment plus `extra`, its errors to `errorLog`.
ChildRun runMeasured(const std::vector<std::string>& arguments, const tg_test::Environment& extra, const fs::path& errorLog) {
    const std::vector<std::string> environment = tg_test::environmentWith(extra);
    const std::vector<char*> argv = tg_test::execList(arguments), envp = tg_test::execList(environment);

    ChildRun run;
    int output[2];
    if (::pipe(output) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    rusage usage{};
    if (::wait4(pid, &run.status, 0, &usage) == pid) run.peakResidentKb = usage.ru_maxrss;
    return run;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

constexpr bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

class WindowMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(TG_GAME_PROGRAM)) GTEST_SKIP() << "the game program is not built";
        // Measured figures under the sanitizer say nothing about the game (its shadow memory
        // alone is over the ceiling), and its frames are too slow for a walk of two minutes.
        if (sanitized()) GTEST_SKIP() << "memory is not measured under the sanitizer";
        // The game's own 640x1136 window fits this screen whole.
        display_ = server_.start("1024x1400x24");
        if (display_.empty()) {
            const char* given = std::getenv("DISPLAY");
            if (!given || !*given) GTEST_SKIP() << "no display: Xvfb is not installed (./dev installs it) and DISPLAY is not set";
            display_ = given;
        }
        folder_ = fs::temp_directory_path() / ("tg-memory-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "art");
        fs::create_directories(folder_ / "home");
    }
    void TearDown() override {
        if (!folder_.empty() && !HasFailure()) fs::remove_all(folder_);
    }

    // The walkthrough on a new store: in the window, or headless; with the stand-in art when
    // there is no art of the build's own.
    ChildRun walk(const std::string& name, bool window, bool standIns) {
        std::vector<std::string> arguments{TG_GAME_PROGRAM, window ? "--window" : "--headless", "--script",
                                           TG_WALKTHROUGH_SCRIPT, "--store", (folder_ / (name + ".sqlite3")).string(),
                                           "--lang", "en", "--scene",
                                           "game"};
        if (standIns) arguments.insert(arguments.end(), {"--assets", (folder_ / "art").string()});
        const tg_test::Environment environment{{"DISPLAY", display_},
                                               {"SDL_VIDEODRIVER", "x11"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"HOME", (folder_ / "home").string()},
                                               {"XDG_PICTURES_DIR", (folder_ / "home").string()}};
        return runMeasured(arguments, environment, folder_ / (name + ".log"));
    }

    tg_test::VirtualDisplay server_;
    std::string display_;
    fs::path folder_;
};

TEST_F(WindowMemoryTest, TheWindowedWalkthroughWithRealArtStaysUnderTheCeilingAndPlaysAsHeadless) {
    const std::vector<std::string> names = manifestNames();
    ASSERT_GT(names.size(), 500u) << "the manifest " << TG_MANIFEST << " is missing or short";
#ifdef TG_ART_DIR
    constexpr bool standIns = false;
    const fs::path art = TG_ART_DIR;
#else
    constexpr bool standIns = true;
    const fs::path art = folder_ / "art";
    ASSERT_EQ(writeAllArt(art, artNames(names)), 0) << IMG_GetError();
#endif
    // Spot checks that the art is what the placeholder rule says.
    for (const std::string name : {"titleFull.jpg", "00_00.jpg", "_btnGear.png"}) {
        SDL_Surface* read = IMG_Load((art / name).c_str());
        ASSERT_NE(read, nullptr) << name << ": " << IMG_GetError();
        EXPECT_EQ(read->w, static_cast<int>(placeholderSizeFor(name).width)) << name;
        EXPECT_EQ(read->h, static_cast<int>(placeholderSizeFor(name).height)) << name;
        SDL_FreeSurface(read);
    }

    const ChildRun windowed = walk("window", true, standIns);
    ASSERT_TRUE(WIFEXITED(windowed.status) && WEXITSTATUS(windowed.status) == 0)
        << "the windowed walk failed (status " << windowed.status << "); see " << (folder_ / "window.log");
    const ChildRun headless = walk("headless", false, standIns);
    ASSERT_TRUE(WIFEXITED(headless.status) && WEXITSTATUS(headless.status) == 0) << "see " << (folder_ / "headless.log");

    // The same game went on in the window: every dump as headless, the last in the ending.
    const std::vector<std::string> windowDumps = linesOf(windowed.out), headlessDumps = linesOf(headless.out);
    ASSERT_FALSE(headlessDumps.empty());
    ASSERT_EQ(windowDumps.size(), headlessDumps.size());
    for (std::size_t i = 0; i < windowDumps.size(); ++i) EXPECT_EQ(windowDumps[i], headlessDumps[i]) << "dump " << i + 1;
    EXPECT_NE(windowDumps.back().find("\"scene\":\"end\""), std::string::npos) << windowDumps.back();
    // Every picture was real art: none was missing or unreadable; with the build's own art,
    // every sound was there too.
    std::vector<const char*> troubles{"missing picture", "unreadable picture", "cannot decode picture"};
    if (!standIns) troubles.push_back("missing sound");
    std::ifstream log(folder_ / "window.log");
    for (std::string line; std::getline(log, line);)
        for (const char* trouble : troubles) EXPECT_EQ(line.find(trouble), std::string::npos) << line;

    const long peakMb = windowed.peakResidentKb / 1024;
    std::cout << "peak resident size of the windowed walk with real art: " << peakMb << " MB (headless: "
              << headless.peakResidentKb / 1024 << " MB)\n";
    ASSERT_GT(windowed.peakResidentKb, 0);
    EXPECT_LT(peakMb, ceilingMb) << "the windowed game held " << peakMb << " MB at its peak";
}

}  // namespace
