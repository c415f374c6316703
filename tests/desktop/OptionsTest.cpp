/*
 * Checks how the command line and the environment become the program's options. The small parsers
 * for language and frame size are tried on tables of cases, and whole command lines go through a
 * helper that supplies the program name and a Japanese environment. A good line yields options; a
 * refused one yields none, with status 2 and a message that starts with "error: ". Help and
 * version are run through the whole program, since what counts there is its output and exit
 * status.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Options.h"
#include "ProgramRun.h"
#include "TempFolder.h"

namespace {

using loom::Language;

// LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty variable counts as unset. The
// first one with a value decides alone: LC_ALL "C" gives English even with a Japanese LANG.
// Without any of them the answer is English.
TEST(OptionsTest, LanguageFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        Language language;
    };
    const Case cases[] = {
        {.environment = {}, .language = Language::english},
        {.environment = {{"LANG", "ja_JP.UTF-8"}}, .language = Language::japanese},
        {.environment = {{"LANG", "en_US.UTF-8"}}, .language = Language::english},
        {.environment = {{"LANG", "ja"}}, .language = Language::japanese},
        {.environment = {{"LC_MESSAGES", "ja_JP"}, {"LANG", "en_US"}}, .language = Language::japanese},
        {.environment = {{"LC_ALL", "en_GB"}, {"LC_MESSAGES", "ja_JP"}}, .language = Language::english},
        {.environment = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP"}}, .language = Language::japanese},
        {.environment = {{"LC_ALL", "C"}, {"LANG", "ja_JP"}}, .language = Language::english},
        {.environment = {{"LANG", "jv_ID"}}, .language = Language::english},
    };
    for (const Case& c : cases) {
        // Answers null for a name that is not in the table, as getenv does for an unset variable.
        const Language found = languageFromEnvironment([&](const char* name) -> const char* {
            const auto entry = c.environment.find(name);
            return entry == c.environment.end() ? nullptr : entry->second.c_str();
        });
        EXPECT_EQ(found, c.language) << testing::PrintToString(c.environment);
    }
}

TEST(OptionsTest, FrameSizes) {
    struct Case {
        const char* text;
        std::optional<loom::Size> size;
    };
    // Each side runs from 1 to 16384, so 16385 is one too many. Only digits around a single small
    // "x" pass; a sign, a space, a fraction or a third number refuses the text.
    const Case cases[] = {
        {.text = "640x1136", .size = loom::Size{640, 1136}},
        {.text = "1x1", .size = loom::Size{1, 1}},
        {.text = "16384x16384", .size = loom::Size{16384, 16384}},
        {.text = "16385x100", .size = std::nullopt},
        {.text = "0x100", .size = std::nullopt},
        {.text = "640X1136", .size = std::nullopt},
        {.text = "640x", .size = std::nullopt},
        {.text = "x1136", .size = std::nullopt},
        {.text = "-640x1136", .size = std::nullopt},
        {.text = "+640x1136", .size = std::nullopt},
        {.text = "640.5x1136", .size = std::nullopt},
        {.text = "640x1136x2", .size = std::nullopt},
        {.text = "640 x 1136", .size = std::nullopt},
        {.text = "", .size = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFrameSize(c.text), c.size);
    }
}

// Parses the words as if typed after the program name, in an environment where only LANG is set,
// to Japanese. What goes to standard output is dropped; the error text is handed back if asked
// for.
CommandLine parse(std::vector<std::string> words, std::string* errors = nullptr) {
    words.insert(words.begin(), "tessel-grove");
    std::vector<const char*> argv;
    argv.reserve(words.size());
    // These pointers reach into the strings, so the words must not change from here until parsing
    // is done.
    for (const std::string& word : words) argv.push_back(word.c_str());
    std::ostringstream out, err;
    CommandLine result = parseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err,
                                          [](const char* name) -> const char* { return std::string_view(name) == "LANG" ? "ja_JP.UTF-8" : nullptr; });
    if (errors) *errors = err.str();
    return result;
}

TEST(OptionsTest, Defaults) {
    const CommandLine line = parse({});
    // Stops the test here if there are no options, because the next line dereferences them.
    ASSERT_TRUE(line.options);
    const DesktopOptions& o = *line.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.script);
    EXPECT_FALSE(o.store);
    // Japanese comes from the helper's LANG and is not a fixed default.
    EXPECT_EQ(o.language, Language::japanese);
    EXPECT_EQ(o.platform, loom::Platform::other);
    EXPECT_EQ(o.frameSize, (loom::Size{640, 1136}));
    EXPECT_TRUE(o.assets.empty());
    EXPECT_EQ(o.firstScene, FirstScene::standard);
    EXPECT_FALSE(o.adsReady);
    EXPECT_FALSE(o.showHotspots);
}

TEST(OptionsTest, EveryOption) {
    TempFolder first, second;
    // Asset folders have to exist to be accepted, hence the temporary ones. The option may be
    // repeated.
    const CommandLine line = parse({"--headless", "--script", "-", "--store", "/tmp/x.sqlite3", "--lang", "en", "--platform",
                                    "iphone", "--frame", "640x960", "--assets", first.path().string(), "--assets",
                                    second.path().string(), "--scene", "game", "--ads-ready", "--show-hotspots"});
    ASSERT_TRUE(line.options);
    const DesktopOptions& o = *line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.store, std::filesystem::path("/tmp/x.sqlite3"));
    // The option overrides the Japanese of the environment.
    EXPECT_EQ(o.language, Language::english);
    EXPECT_EQ(o.platform, loom::Platform::iphone);
    EXPECT_EQ(o.frameSize, (loom::Size{640, 960}));
    // The folders keep the order in which they were given.
    EXPECT_EQ(o.assets, (std::vector<std::filesystem::path>{first.path(), second.path()}));
    EXPECT_EQ(o.firstScene, FirstScene::game);
    EXPECT_TRUE(o.adsReady);
    EXPECT_TRUE(o.showHotspots);
}

// Covers unknown values, a missing or empty value, an unknown option and a stray word. In the last
// two cases an empty value after "=" must be refused as it stands and not filled with the word
// that follows.
TEST(OptionsTest, BadValuesAreRefused) {
    // clang-format off: a table laid out by hand
    const std::vector<std::vector<std::string>> cases{
        {"--lang", "fr"},       {"--platform", "windows"}, {"--frame", "640"},  {"--frame", "0x0"},
        {"--scene", "title"},   {"--assets", "/no/such/folder/anywhere"},     {"--script"},
        {"--script", ""},       {"--store", ""},           {"--no-such-option"}, {"stray"},
        {"--store=", "--headless"}, {"--headless", "--script=", "--store", "x.sqlite3"},
    };
    // clang-format on
    for (const auto& words : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        std::string errors;
        const CommandLine line = parse(words, &errors);
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.exitStatus, 2);
        EXPECT_TRUE(errors.starts_with("error: ")) << errors;
    }
}

// If the empty word were skipped in the second case, "--headless" would be taken as the file name.
// The exact message shows that the empty path itself was noticed.
TEST(OptionsTest, AnEmptyStorePathIsSaidToBeEmptyHoweverItIsWritten) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--headless", "--store", ""}, {"--store", "", "--headless"}, {"--headless", "--store=", "--script", "-"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        std::string errors;
        EXPECT_FALSE(parse(words, &errors).options);
        EXPECT_EQ(errors, "error: --store needs a file name (the path given is empty)\n");
    }
}

TEST(OptionsTest, HelpListsTheOptions) {
    const ProgramRun run = runTesselGrove({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--headless", "--script", "--store", "--lang", "--platform", "--frame", "--assets", "--scene",
                               "--ads-ready", "--show-hotspots", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(OptionsTest, VersionNamesTheReleaseAndTheCommitAndStartsNothing) {
    const ProgramRun run = runTesselGrove({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The version macro is a string literal that the compiler joins to its neighbours. Matching at
    // position 0 makes this a prefix check, as the commit differs between builds.
    EXPECT_EQ(run.out.rfind("tessel-grove " TG_PROJECT_VERSION " (commit ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.back(), '\n');
#ifdef TG_FROM_GIT_CHECKOUT
    // The commit may be unknown in other builds, so this is compiled in only where git could
    // supply it.
    EXPECT_EQ(run.out.find("(commit unknown)"), std::string::npos) << "built from a git checkout: " << run.out;
#endif
    // The run has no display, and one that went on to open a window would have failed with status
    // 1 and an error.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

}  // namespace
