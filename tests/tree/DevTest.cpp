// ./dev's help against what it does: every command it runs is in the head's list and in the
// usage line, and each test command's help names the ctest labels it selects or leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TreeFiles.h"

namespace {

// What readDev gathers from the script's text. A block and the body at the same index belong to
// one case branch, so the two vectors must grow together.
struct Dev {
    std::map<std::string, std::string> help;       // command -> its lines in the head
    std::vector<std::vector<std::string>> blocks;  // the commands of each case branch
    std::vector<std::string> bodies;               // each branch's lines
    std::set<std::string> usage;                   // the usage line's commands
    std::string defaultCommand;
};

// "a|b|c" as its words.
std::vector<std::string> wordsBetweenBars(const std::string& all) {
    std::vector<std::string> words;
    // The bound includes the end, so an empty last word is kept: "a|" gives "a" and "", and an
    // empty text gives one empty word. With no bar left, the end is clamped to the text's size and
    // the next start lies past it, which stops the loop.
    for (std::size_t at = 0; at <= all.size();) {
        const std::size_t bar = std::min(all.find('|', at), all.size());
        words.push_back(all.substr(at, bar - at));
        at = bar + 1;
    }
    return words;
}

Dev readDev(const std::string& text) {
    Dev dev;
    const std::vector<std::string> lines = linesOf(text);
    // A command's help starts with three spaces after the hash; lines with at least ten continue
    // it.
    const std::regex entry(R"(^#   \./dev ([a-z-]+)(.*)$)"), more(R"(^# {10,}(.*)$)");
    // A branch label sits at exactly two spaces and holds only lowercase letters, hyphens and
    // bars, so more deeply indented cases and the catch-all star are not taken for commands.
    const std::regex label(R"(^  ([a-z|-]+)\)$)"), usage(R"(usage: \./dev ([a-z|-]+))"), fallback(R"(cmd=\$\{1:-([a-z-]+)\})");
    std::string current;
    bool inCase = false;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, entry)) {
            current = m[1];
            dev.help[current] = m[2];
        } else if (!current.empty() && std::regex_search(line, m, more)) {
            // The pieces are joined with a space so that words on either side of a line break do
            // not run together.
            dev.help[current] += " " + m[1].str();
        } else {
            // The first line that fits neither pattern ends the entry, so a later deeply indented
            // comment is not added to it.
            current.clear();
        }
        if (std::regex_search(line, m, fallback)) dev.defaultCommand = m[1];
        if (line == R"(case "$cmd" in)") inCase = true;
        if (inCase && line == "esac") inCase = false;
        if (inCase && std::regex_match(line, m, label)) {
            dev.blocks.push_back(wordsBetweenBars(m[1]));
            // An empty body is added with each label, and the lines that follow go to the last
            // one. Lines between the case line and the first label have no body and are dropped.
            dev.bodies.emplace_back();
        } else if (inCase && !dev.bodies.empty()) {
            dev.bodies.back() += line + "\n";
        }
        // Looked for on every line, inside the case or out, since the usage text may stand
        // anywhere in the script.
        if (std::regex_search(line, m, usage)) {
            for (const std::string& name : wordsBetweenBars(m[1])) dev.usage.insert(name);
        }
    }
    return dev;
}

// The ctest labels a branch selects (-L) or leaves out (-LE).
std::set<std::string> labelsIn(const std::string& body) {
    std::set<std::string> labels;
    // The match cannot cross a line end, so an option counts only on the same line as its ctest.
    // Quotes are optional, and -LE "soak|long" yields both soak and long.
    const std::regex option(R"re(ctest [^\n]*-LE? "?([a-z|]+)"?)re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), option); it != std::sregex_iterator(); ++it) {
        for (const std::string& label : wordsBetweenBars((*it)[1])) labels.insert(label);
    }
    return labels;
}

class DevScript : public ::testing::Test {
protected:
    Dev dev = readDev(readTreeFile("dev"));
};

TEST_F(DevScript, EveryCommandIsInTheHelpAndTheUsageLine) {
    std::set<std::string> commands;
    for (const auto& block : dev.blocks)
        for (const std::string& name : block) commands.insert(name);
    // Guards the comparisons below: if the script's layout changed and the reader found nothing,
    // empty sets would agree with each other.
    ASSERT_GE(commands.size(), 10u);
    std::set<std::string> helped;
    for (const auto& [name, text] : dev.help) helped.insert(name);
    EXPECT_EQ(helped, commands);
    EXPECT_EQ(dev.usage, commands);
}

TEST_F(DevScript, TheCommandRunWithoutOneSaysSoInItsHelp) {
    // Checked first because the lookup on the next line would quietly add an empty entry for an
    // unknown command.
    ASSERT_TRUE(dev.help.contains(dev.defaultCommand)) << dev.defaultCommand;
    EXPECT_NE(dev.help[dev.defaultCommand].find("./dev alone"), std::string::npos);
}

TEST_F(DevScript, EachTestCommandsHelpNamesTheLabelsItSelectsOrLeavesOut) {
    int checked = 0;
    for (std::size_t b = 0; b < dev.blocks.size(); ++b) {
        std::string help;
        // Commands sharing a branch pool their help, so a label named under one of them is enough.
        // A command without help adds only a space.
        for (const std::string& name : dev.blocks[b]) help += dev.help[name] + " ";
        for (const std::string& label : labelsIn(dev.bodies[b])) {
            ++checked;
            // The word boundaries keep a label from being found inside a longer word, as long
            // would be in longer.
            EXPECT_TRUE(std::regex_search(help, std::regex("\\b" + label + "\\b"))) << dev.blocks[b].front() << " does not name " << label;
        }
    }
    // Without a minimum, a label pattern that stopped matching would leave the loop with nothing
    // to check and the test would pass.
    EXPECT_GE(checked, 10);
}

TEST_F(DevScript, EveryDevCommandTheGuidesCiteIsOneItHas) {
    std::set<std::string> commands;
    for (const auto& block : dev.blocks)
        for (const std::string& name : block) commands.insert(name);
    // The name must begin with a letter, so a placeholder or an option after ./dev is not taken
    // for a command.
    const std::regex cited(R"(\./dev ([a-z][a-z-]*))");
    for (const char* guide : {"README.md", "CONTRIBUTING.md", ".ci/run"}) {
        const std::string text = readTreeFile(guide);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), cited); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(commands.contains((*it)[1])) << guide << " cites ./dev " << (*it)[1];
    }
}

TEST(DevReader, FindsTheLabelsOfEveryCtestLine) {
    // Covers both options, quoted and bare, on two lines; the labels come back merged and sorted
    // because they are a set.
    EXPECT_EQ(labelsIn("ctest --preset release -j 4 -LE \"soak|long\"\nctest --preset release -L memory\n"),
              (std::set<std::string>{"long", "memory", "soak"}));
    EXPECT_TRUE(labelsIn("cmake --build --preset release\n").empty());
}

}  // namespace
