// CMakePresets.json against the list of ARM processors and the toolchain files: a build
// configured by hand and one configured by ./dev share their folder, and every processor
// ./dev test-arm builds has its presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "TreeFiles.h"

namespace {

using nlohmann::json;

// The file is read and parsed anew for each test, since gtest builds a fresh fixture object per
// test. A missing or malformed file throws while the fixture is built, so the test fails before
// its body runs.
class Presets : public ::testing::Test {
protected:
    json presets = json::parse(readTreeFile("CMakePresets.json"));

    // The pointer returned leads into the presets member, so it holds as long as the fixture lives
    // and the JSON is not changed. No match gives nullptr, but a missing array of that kind throws
    // from at().
    const json* preset(const char* kind, const std::string& name) const {
        for (const json& each : presets.at(kind))
            if (each.at("name") == name) return &each;
        return nullptr;
    }
    // A field of a configure preset, its own or the first of the presets it inherits.
    std::optional<std::string> field(const std::string& name, const char* key) const {
        // The search goes depth first: a preset's own value wins, then the whole ancestry of its
        // first parent is tried before the second parent. This follows CMake, where the earlier of
        // two inherited presets takes precedence.
        const json* p = preset("configurePresets", name);
        if (!p) return std::nullopt;
        if (p->contains(key)) return p->at(key).get<std::string>();
        if (!p->contains("inherits")) return std::nullopt;
        const json& parents = p->at("inherits");
        // CMake lets inherits be one name or an array of names, so both shapes are followed.
        if (parents.is_string()) return field(parents.get<std::string>(), key);
        for (const json& parent : parents)
            if (auto found = field(parent.get<std::string>(), key)) return found;
        return std::nullopt;
    }
    // The ${sourceDir} macro stays unexpanded because the test compares the text as written in the
    // JSON.
    static std::string toolchainOf(const std::string& triplet) { return "${sourceDir}/cmake/toolchains/" + triplet + ".cmake"; }
};

TEST_F(Presets, EveryConfigurePresetIsMadeByNinja) {
    for (const json& each : presets.at("configurePresets")) {
        // Hidden presets exist to be inherited from and cannot be configured by themselves, so
        // they may leave the generator out.
        if (each.value("hidden", false)) continue;
        const std::string name = each.at("name");
        EXPECT_EQ(field(name, "generator").value_or("(none)"), "Ninja") << name;
    }
}

TEST_F(Presets, EveryListedProcessorHasItsPresetsOnItsToolchain) {
    const auto architectures = armArchitectures();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(architectures.empty());
    for (const Architecture& a : architectures) {
        SCOPED_TRACE(a.name);
        ASSERT_NE(preset("configurePresets", a.name), nullptr);
        EXPECT_EQ(field(a.name, "toolchainFile").value_or("(none)"), toolchainOf(a.triplet));
        EXPECT_EQ(field(a.name, "binaryDir").value_or("(none)"), "${sourceDir}/build/" + a.name);
        for (const char* kind : {"buildPresets", "testPresets"}) {
            const json* p = preset(kind, a.name);
            ASSERT_NE(p, nullptr) << kind;
            EXPECT_EQ(p->value("configurePreset", ""), a.name) << kind;
        }
        const std::string toolchain = readTreeFile("cmake/toolchains/" + a.triplet + ".cmake");
        // The closing parenthesis is part of the search, so a longer triplet cannot pass for a
        // shorter one: arm-linux-gnueabi) is not found in arm-linux-gnueabihf).
        EXPECT_NE(toolchain.find("set(TG_CROSS_TRIPLET " + a.triplet + ")"), std::string::npos);
        EXPECT_NE(toolchain.find("set(TG_CROSS_QEMU " + a.qemu + ")"), std::string::npos);
        EXPECT_NE(toolchain.find("debian-cross.cmake"), std::string::npos);
    }
}

TEST_F(Presets, EveryPresetOnADebianCrossToolchainIsListed) {
    std::set<std::string> listed;
    for (const Architecture& a : armArchitectures()) listed.insert(a.name);
    const std::string prefix = "${sourceDir}/";
    for (const json& each : presets.at("configurePresets")) {
        const std::string name = each.at("name");
        const auto toolchain = field(name, "toolchainFile");
        // rfind with position 0 matches at the start alone. What follows the prefix is the path
        // readTreeFile takes: ${sourceDir}/cmake/x.cmake becomes cmake/x.cmake.
        if (!toolchain || toolchain->rfind(prefix, 0) != 0) continue;
        if (readTreeFile(toolchain->substr(prefix.size())).find("debian-cross.cmake") == std::string::npos) continue;
        EXPECT_TRUE(listed.contains(name)) << name << " is not in cmake/arm-architectures.txt";
    }
}

TEST(ArchitectureList, TakesThreeFieldsALineAndLeavesOutCommentsAndBlankLines) {
    // The last line mixes a double space and a tab, as fields may be parted by whitespace of
    // either kind.
    const auto list = architecturesIn("# a comment\n\narm64 aarch64-linux-gnu qemu-aarch64\narmhf  arm-linux-gnueabihf\tqemu-arm\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "armhf");
    EXPECT_EQ(list[1].triplet, "arm-linux-gnueabihf");
    EXPECT_EQ(list[1].qemu, "qemu-arm");
    // One line is a field short and the other a field too long; both must throw.
    for (const char* bad : {"arm64 aarch64-linux-gnu\n", "arm64 aarch64-linux-gnu qemu-aarch64 more\n"})
        EXPECT_THROW(architecturesIn(bad), std::runtime_error) << bad;
}

}  // namespace
