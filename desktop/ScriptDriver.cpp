/*
 * Plays a text script of commands against the running engine and prints the state it reads back as
 * single-line JSON. run() parses each line and passes the command to execute(), which offers it to
 * playInput() first and then handles the reporting commands itself. dump() gathers a summary of
 * the current scene, the game's view, the settings, sounds and host calls, while tree() walks the
 * raw node graph. Both read the shared director, so a report shows what the commands before it
 * left behind. Errors travel up as strings, empty meaning success, and become exit statuses in
 * run().
 */
#include "ScriptDriver.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "DesktopHost.h"
#include "game/SceneNames.h"
#include "loom/Button.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "loom/Sprite.h"

#include "game/GameView.h"

#ifdef TG_HAVE_SDL
#include "loom_sdl/Window.h"
#endif

namespace {

using Kind = ScriptCommand::Kind;
using Json = nlohmann::ordered_json;

// Bytes that are not UTF-8 (a damaged store value, say) print as U+FFFD instead of failing.
std::string oneLine(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// Scales by 1000, rounds and scales back, so 1.23456 becomes 1.235. A value like -0.0004 rounds to
// -0.0, which compares equal to 0 and is replaced by plain 0.0.
double roundedForDump(double value) {
    const double rounded = std::round(value * 1000) / 1000;
    return rounded == 0 ? 0.0 : rounded;
}

// The path is read only in the SDL branch, hence maybe_unused. In the other branch the returned
// text makes a screenshot command end the script with status 1.
std::string writeScreenshot([[maybe_unused]] const std::string& path) {
#ifdef TG_HAVE_SDL
    return loom::sdl::saveScreenshot(path) ? std::string() : "could not write the screenshot " + quotedForError(path);
#else
    return "screenshots need the SDL back end, which this build does not have";
#endif
}

// The streams are kept by reference and the host by bare pointer, so they must outlive the driver.
// A null host is allowed: dump() then reports an empty array for it.
ScriptDriver::ScriptDriver(std::ostream& out, std::ostream& err, DesktopHost* host)
    : out_(out), err_(err), host_(host), screenshot_(writeScreenshot) {}

void ScriptDriver::printLine(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
}

int ScriptDriver::run(std::istream& script) {
    std::string line;
    // The count also advances on lines that are skipped, so the number in an error matches the
    // line in the script.
    for (std::uint64_t number = 1; std::getline(script, line); ++number) {
        const ScriptLine parsed = parseScriptLine(line);
        if (!parsed.ok()) {
            err_ << "error: line " << number << ": " << parsed.error << '\n';
            return 2;
        }
        // A line can parse without error and still hold no command.
        if (!parsed.command) continue;
        if (parsed.command->kind == Kind::quit) return 0;
        if (const std::string failed = execute(*parsed.command); !failed.empty()) {
            err_ << "error: line " << number << ": " << failed << '\n';
            return 1;
        }
    }
    // getline fails both at the end of the input and on a read error; only the bad bit tells a
    // broken read from a finished script.
    if (script.bad()) {
        err_ << "error: the script could not be read to its end\n";
        return 2;
    }
    return 0;
}

std::string ScriptDriver::execute(const ScriptCommand& command) {
    // True means the command was input and is already done, so only the others reach the switch.
    if (playInput(command)) return {};
    switch (command.kind) {
        case Kind::dump: printLine(oneLine(dump())); break;
        case Kind::tree: printLine(oneLine(tree())); break;
        // An empty std::function would throw when called, so a cleared writer becomes an ordinary
        // error text.
        case Kind::screenshot: return screenshot_ ? screenshot_(command.path) : "screenshots are not available";
        case Kind::tap:
        case Kind::down:
        case Kind::move:
        case Kind::up:
        case Kind::wait:
        case Kind::frames:
        case Kind::quit: break;
    }
    return {};
}

namespace {

Json number(double value) { return roundedForDump(value); }

Json rectJson(const loom::Rect& rect) {
    return Json::array({number(rect.minX()), number(rect.minY()), number(rect.maxX()), number(rect.maxY())});
}

// Only the listed names are passed through; a missing scene and an unlisted name both give
// "other".
std::string sceneName(const loom::Ref<loom::Scene>& scene) {
    if (!scene) return "other";
    for (const std::string_view known :
         {scene_names::load, scene_names::title, scene_names::game, scene_names::hint, scene_names::end})
        if (scene->name() == known) return std::string(known);
    return "other";
}

// The name a modal layer is reported by; empty for any other node.
std::string_view reportedLayerName(const std::string& name) {
    for (const layer_names::Reported& known : layer_names::all)
        if (name == known.nodeName) return known.reportedAs;
    return {};
}

// Depth-first in drawing order: the first found lies lowest.
void collectLayers(const loom::Node& node, Json& layers) {
    for (const loom::Ref<loom::Node>& child : node.children()) {
        // Skipping a hidden child skips its whole subtree, so a visible layer below a hidden
        // parent is not reported.
        if (!child->visible()) continue;
        if (const std::string_view reported = reportedLayerName(child->name()); !reported.empty())
            layers.push_back(std::string(reported));
        // The search goes on below a reported layer too, so nested layers follow the one that
        // holds them.
        collectLayers(*child, layers);
    }
}

// Empty both when there is no scene and when the scene offers no GameView.
std::optional<DriverView> gameView(const loom::Ref<loom::Scene>& scene) {
    if (!scene) return std::nullopt;
    if (const std::optional<GameView> game = GameView::of(*scene)) return game->shown();
    return std::nullopt;
}

void addGameFields(Json& dump, const std::optional<DriverView>& view) {
    if (!view) {
        // The same keys in the same order as the filled case below, so the shape of a dump does
        // not depend on the scene. A new field belongs in both places.
        for (const char* field : {"picture", "message", "nav", "inventory", "selected", "showing", "closeup", "hotspots",
                                  "labels", "parts"})
            dump[field] = nullptr;
        return;
    }
    dump["picture"] = view->picture;
    dump["message"] = view->message;
    dump["nav"] = Json{{"left", view->leftVisible}, {"back", view->backVisible}, {"right", view->rightVisible}};
    dump["inventory"] = view->inventory;
    dump["selected"] = view->selected;
    dump["showing"] = view->showing;
    dump["closeup"] = view->closeup ? Json(*view->closeup) : Json(nullptr);
    Json hotspots = Json::array();
    for (const DriverHotspot& hotspot : view->hotspots)
        hotspots.push_back(Json{{"tag", hotspot.tag}, {"kind", hotspot.kind}, {"rect", rectJson(hotspot.rect)}});
    dump["hotspots"] = std::move(hotspots);
    Json labels = Json::array();
    for (const DriverLabel& label : view->labels) labels.push_back(Json{{"tag", label.tag}, {"text", label.text}});
    dump["labels"] = std::move(labels);
    dump["parts"] = view->parts;
}

// Recurses through the whole subtree. Hidden nodes are kept and marked by "visible", and positions
// are world coordinates, not relative to the parent.
Json nodeJson(const loom::Node& node) {
    Json json;
    json["kind"] = std::string(node.kind());
    json["name"] = node.name();
    json["tag"] = node.tag();
    json["z"] = node.zOrder();
    const loom::Rect bounds = node.worldBounds();
    json["pos"] = Json::array({number(bounds.minX()), number(bounds.minY())});
    json["size"] = Json::array({number(bounds.size.width), number(bounds.size.height)});
    json["visible"] = node.visible();
    json["opacity"] = node.opacity();
    // These casts are independent tests, not a chain: a node that matches none has no "picture" or
    // "text" key, and one that matches several keeps the value written last.
    if (const auto* sprite = dynamic_cast<const loom::Sprite*>(&node)) json["picture"] = sprite->pictureName();
    if (const auto* button = dynamic_cast<const loom::ImageButton*>(&node)) {
        json["picture"] = button->pictureName();
        json["text"] = button->title();
    }
    if (const auto* item = dynamic_cast<const loom::MenuItemImage*>(&node)) json["picture"] = item->pictureName();
    if (const auto* control = dynamic_cast<const loom::ControlButton*>(&node); control && control->background())
        json["picture"] = control->background()->pictureName();
    if (const auto* label = dynamic_cast<const loom::Label*>(&node)) json["text"] = label->text();
    Json children = Json::array();
    for (const loom::Ref<loom::Node>& child : node.children()) children.push_back(nodeJson(*child));
    json["children"] = std::move(children);
    return json;
}

}  // namespace

Json ScriptDriver::dump() {
    loom::Director& director = loom::director();
    const loom::Ref<loom::Scene> scene = director.currentScene();
    Json dump;
    dump["t"] = number(director.time());
    dump["scene"] = sceneName(scene);
    Json layers = Json::array();
    if (scene) collectLayers(*scene, layers);
    dump["layers"] = std::move(layers);
    addGameFields(dump, gameView(scene));

    // Starts as an object so that empty settings print as {} and not as null.
    Json keys = Json::object();
    director.settings().forEach([&keys](const std::string& key, const loom::StoredValue& value) {
        if (const int* integer = std::get_if<int>(&value)) keys[key] = *integer;
        else keys[key] = std::get<std::string>(value);
    });
    dump["keys"] = std::move(keys);
    dump["sounds"] = director.sound().takeHistory();
    dump["host"] = host_ ? host_->takeCalls() : Json::array();
    return dump;
}

Json ScriptDriver::tree() {
    const loom::Ref<loom::Scene> scene = loom::director().currentScene();
    return scene ? nodeJson(*scene) : Json(nullptr);
}
