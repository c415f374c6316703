/*
 * Runs whole scripts through ScriptDriver and checks the status it returns, its error text and the
 * JSON it prints, one value to a line. A test builds nodes under the fixture's scene, passes a
 * script to play() as one string, then reads err or outputLines(). Scene, settings and sounds sit
 * behind the global loom::director(), so freshStart() runs before and after each fixture test.
 * Status 0 means the script reached its end or quit, 2 that a line did not parse, 1 that a
 * screenshot could not be written.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "ScriptDriver.h"
#include "app/FreshStart.h"
#include "loom/Button.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "loom/Sprite.h"

namespace {

using Json = nlohmann::ordered_json;

// GoogleTest builds a new fixture for each test and constructs its members before SetUp(), so the
// driver exists before the view and the scene do. It has to look up the running scene when a
// command runs, not when it is constructed.
class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the view and scene made below are not part of what it resets.
        freshStart();
        loom::director().createView("test", {640, 1136});
        scene = loom::Scene::create();
        scene->setName("title");
        loom::director().runWithScene(scene);
    }
    void TearDown() override { freshStart(); }

    // Both streams are emptied first, so the checks after a second play() see that run alone. The
    // driver object is kept, but its line numbers start again at 1.
    int play(const std::string& script) {
        out.str("");
        err.str("");
        std::istringstream in(script);
        return driver.run(in);
    }
    std::vector<Json> outputLines() const {
        std::vector<Json> lines;
        std::istringstream in(out.str());
        // Json::parse throws on text that is not JSON, so a stray line in the output fails the
        // test. Json is the ordered variant, which keeps the fields in printed order.
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    loom::Ref<loom::Scene> scene;
    DesktopHost host;
    std::ostringstream out, err;
    // Declared last because members are constructed in order: the streams and the host must exist
    // before the driver that is given them, and they are destroyed after it.
    ScriptDriver driver{out, err, &host};
};

TEST_F(ScriptDriverTest, ABadLineStopsTheRunWithItsLineNumber) {
    EXPECT_EQ(play("dump\n\n# comment\nfrobnicate 1\ndump\n"), 2);
    EXPECT_EQ(err.str(), "error: line 4: unknown command \"frobnicate\"\n");
    EXPECT_EQ(outputLines().size(), 1u);

    EXPECT_EQ(play("wait 1\ntap 12abc 3\n"), 2);
    EXPECT_EQ(err.str(), "error: line 2: \"12abc\" is not a number\n");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ScriptDriverTest, QuitEndsTheRun) {
    EXPECT_EQ(play("dump\nquit\ndump\n"), 0);
    EXPECT_EQ(outputLines().size(), 1u);
    EXPECT_TRUE(err.str().empty());
}

TEST_F(ScriptDriverTest, VirtualTimeMovesOnlyByCommands) {
    // At 60 frames a second, wait 0.5 is 30 frames (0.5) and frames 3 makes 33 (0.55). The tap
    // adds one frame, 34/60 = 0.567; wait 0.004 rounds to no frame; the move adds another, 35/60 =
    // 0.583. The dumps themselves take no time.
    ASSERT_EQ(play("dump\nwait 0.5\ndump\nframes 3\ndump\ntap 1 1\ndump\nwait 0.004\ndump\nmove 2 2\ndump\n"), 0);
    std::vector<double> times;
    for (const Json& line : outputLines()) times.push_back(line["t"].get<double>());
    EXPECT_EQ(times, (std::vector<double>{0, 0.5, 0.55, 0.567, 0.567, 0.583}));
}

TEST_F(ScriptDriverTest, TouchCommandsReachTheSceneAtDesignPoints) {
    auto button = loom::ImageButton::create("button.png");
    button->setPosition(100, 200);
    // The anchor centres the button on (100, 200), so the points one unit away hit it and (400,
    // 400) misses.
    button->setAnchor({0.5f, 0.5f});
    std::vector<loom::TouchPhase> phases;
    button->setHandler([&](loom::Node&, loom::TouchPhase phase) { phases.push_back(phase); });
    scene->addChild(button);

    // The first tap lands off the button and adds no phase. Down, move and up give began, moved
    // and ended; the last tap gives began and ended by itself.
    ASSERT_EQ(play("tap 400 400\ndown 100 200\nmove 101 201\nup 101 201\ntap 99 199\n"), 0);
    using P = loom::TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::began, P::moved, P::ended, P::began, P::ended}));
}

TEST_F(ScriptDriverTest, DumpOutsideTheGameScene) {
    auto layer = loom::Layer::create();
    scene->addChild(layer);
    auto confirm = loom::Layer::create();
    // A hidden layer must not be listed, so "confirm" is missing from the expected layers.
    confirm->setVisible(false);
    layer->addChild(confirm, 5, std::string("confirm"));
    auto settings = loom::Layer::create();
    layer->addChild(settings, 1011, std::string("set"));
    auto howTo = loom::Layer::create();
    settings->addChild(howTo, 0, std::string("howto"));
    auto closeUp = loom::Layer::create();
    // The dump reports this node name as "closeup", not as it stands. The how-to above is nested
    // inside the settings layer, so the search has to go deeper than one level.
    layer->addChild(closeUp, 2000, std::string("ModalPartsView"));

    loom::director().settings().setInt("touchCnt", 12);
    loom::director().settings().setString("newRoom", "room00");
    loom::director().sound().play("fClick_01.mp3");
    host.openUrl("https://example.com/store");

    // Two dumps in one run: the second shows which fields are emptied once they have been
    // reported.
    ASSERT_EQ(play("dump\ndump\n"), 0);
    const std::vector<Json> dumps = outputLines();
    ASSERT_EQ(dumps.size(), 2u);
    const Json& first = dumps[0];
    std::vector<std::string> fields;
    for (const auto& [key, value] : first.items()) fields.push_back(key);
    // Compares the order of the fields as well as their names, so adding or moving a field in the
    // dump means changing this list.
    EXPECT_EQ(fields, (std::vector<std::string>{"t", "scene", "layers", "picture", "message", "nav", "inventory", "selected",
                                                "showing", "closeup", "hotspots", "labels", "parts", "keys", "sounds",
                                                "host"}));
    EXPECT_EQ(first["scene"], "title");
    EXPECT_EQ(first["layers"], Json::parse(R"(["set","howto","closeup"])"));
    // Outside the game scene these fields are present but null, so a reader of the dump finds the
    // same keys in either case.
    for (const char* field : {"picture", "message", "nav", "inventory", "selected", "showing", "closeup", "hotspots", "labels", "parts"})
        EXPECT_TRUE(first[field].is_null()) << field;
    // The values keep their stored types, a string and a number, and newRoom comes first although
    // touchCnt was set before it.
    EXPECT_EQ(first["keys"], Json::parse(R"({"newRoom":"room00","touchCnt":12})"));
    EXPECT_EQ(first["sounds"], Json::parse(R"(["play fClick_01.mp3"])"));
    EXPECT_EQ(first["host"], Json::parse(R"([["openUrl","https://example.com/store"]])"));
    // Sounds and host calls are reported once.
    EXPECT_EQ(dumps[1]["sounds"], Json::array());
    EXPECT_EQ(dumps[1]["host"], Json::array());
}

TEST_F(ScriptDriverTest, TextThatIsNotUtf8StillPrints) {
    loom::director().settings().setString("damaged", "a\xff");
    ASSERT_EQ(play("dump\n"), 0);
    // The byte 0xFF cannot occur in UTF-8, so the dump puts U+FFFD (EF BF BD) in its place instead
    // of failing. The raw output is searched to check the exact bytes.
    EXPECT_NE(out.str().find("\"damaged\":\"a\xEF\xBF\xBD\""), std::string::npos) << out.str();
}

TEST_F(ScriptDriverTest, SceneNames) {
    struct Case {
        const char* name;
        const char* reported;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.name = "load", .reported = "load"}, {.name = "title", .reported = "title"}, {.name = "game", .reported = "game"},
        {.name = "hint", .reported = "hint"}, {.name = "end", .reported = "end"},     {.name = "", .reported = "other"},
        {.name = "Game", .reported = "other"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto next = loom::Scene::create();
        next->setName(c.name);
        loom::director().runWithScene(next);
        // Calls dump() directly, with no script. Names are matched exactly: "Game" differs from
        // "game" in case and, like the empty name, is reported as "other".
        EXPECT_EQ(driver.dump()["scene"], c.reported);
    }
}

TEST_F(ScriptDriverTest, TreeOfASmallScene) {
    auto layer = loom::Layer::create();
    scene->addChild(layer);
    auto sprite = loom::Sprite::create("box.png");
    sprite->setPosition(100, 200);
    sprite->setTag(7);
    layer->addChild(sprite, 3);
    auto label = loom::Label::createWithSystemFont("hello", "Arial", 20);
    label->setName("greeting");
    label->setPosition(320, 500);
    label->setOpacity(128);
    label->setVisible(false);
    // Added after the sprite but with a lower z, so the order of the children shows whether the
    // tree sorts by z or by insertion.
    layer->addChild(label, 1);

    ASSERT_EQ(play("tree\n"), 0);
    const std::vector<Json> lines = outputLines();
    ASSERT_EQ(lines.size(), 1u);
    const Json& root = lines[0];
    EXPECT_EQ(root["kind"], "scene");
    EXPECT_EQ(root["name"], "title");
    ASSERT_EQ(root["children"].size(), 1u);
    const Json& layerJson = root["children"][0];
    EXPECT_EQ(layerJson["kind"], "layer");
    EXPECT_EQ(layerJson["size"], Json::parse("[640.0,1136.0]"));
    ASSERT_EQ(layerJson["children"].size(), 2u);

    // Drawing order: the label (z 1) before the sprite (z 3).
    const Json& labelJson = layerJson["children"][0];
    EXPECT_EQ(labelJson["kind"], "label");
    EXPECT_EQ(labelJson["name"], "greeting");
    EXPECT_EQ(labelJson["text"], "hello");
    EXPECT_EQ(labelJson["visible"], false);
    EXPECT_EQ(labelJson["opacity"], 128);
    EXPECT_EQ(labelJson["z"], 1);
    EXPECT_FALSE(labelJson.contains("picture"));

    const Json& spriteJson = layerJson["children"][1];
    const loom::Rect bounds = sprite->worldBounds();
    EXPECT_EQ(spriteJson["kind"], "sprite");
    EXPECT_EQ(spriteJson["picture"], "box.png");
    EXPECT_EQ(spriteJson["tag"], 7);
    EXPECT_EQ(spriteJson["z"], 3);
    // "pos" is the lower left corner of the world bounds, not the (100, 200) given to
    // setPosition(), so the expected values come from worldBounds() with the dump's own rounding.
    EXPECT_EQ(spriteJson["pos"], Json::array({roundedForDump(bounds.minX()), roundedForDump(bounds.minY())}));
    EXPECT_EQ(spriteJson["size"], Json::array({roundedForDump(bounds.size.width), roundedForDump(bounds.size.height)}));
    EXPECT_GT(bounds.size.width, 0);
    EXPECT_EQ(spriteJson["children"], Json::array());
}

TEST_F(ScriptDriverTest, ScreenshotFailureStopsTheRun) {
    std::vector<std::string> written;
    // The writer returns an empty string for success and the error text otherwise; the driver adds
    // the line number to that text.
    driver.setScreenshotWriter([&](const std::string& path) {
        written.push_back(path);
        return path == "bad.png" ? std::string("could not write bad.png") : std::string();
    });
    EXPECT_EQ(play("screenshot good.png\nscreenshot bad.png\ndump\n"), 1);
    EXPECT_EQ(written, (std::vector<std::string>{"good.png", "bad.png"}));
    EXPECT_EQ(err.str(), "error: line 2: could not write bad.png\n");
    EXPECT_TRUE(out.str().empty());
}

#ifndef TG_HAVE_SDL
// Built only without SDL, where the function returns its message as the error text instead of
// writing a picture.
TEST(ScreenshotTest, WithoutTheWindowBackEndSaysSo) {
    EXPECT_EQ(writeScreenshot("x.png"), "screenshots need the SDL back end, which this build does not have");
}
#endif

TEST(DumpNumbersTest, RoundToThreeDecimals) {
    EXPECT_EQ(roundedForDump(1.0 / 60), 0.017);
    EXPECT_EQ(roundedForDump(2.0004), 2.0);
    // Compared as text because -0.0 == 0.0 holds: a negative zero would pass a numeric check and
    // still print as "-0.0".
    EXPECT_EQ(Json(roundedForDump(-0.0001)).dump(), "0.0");
}

}  // namespace
