#include "ScriptDriver.h"

#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "DesktopHost.h"
#include "game/SceneNames.h"
#include "loom/Button.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "loom/Numbers.h"
#include "loom/Sprite.h"

#include "game/BXGame.h"

#ifdef TG_HAVE_SDL
#include "loom_sdl/Window.h"
#endif

namespace {

using Kind = ScriptCommand::Kind;
using Json = nlohmann::ordered_json;

enum class Arguments {
    none,
    point,
    seconds,
    count,
    path
};

struct CommandForm {
    std::string_view name;
    Kind kind;
    Arguments arguments;
};

constexpr std::array commandForms{
    CommandForm{.name = "tap", .kind = Kind::tap, .arguments = Arguments::point},
    CommandForm{.name = "down", .kind = Kind::down, .arguments = Arguments::point},
    CommandForm{.name = "move", .kind = Kind::move, .arguments = Arguments::point},
    CommandForm{.name = "up", .kind = Kind::up, .arguments = Arguments::point},
    CommandForm{.name = "wait", .kind = Kind::wait, .arguments = Arguments::seconds},
    CommandForm{.name = "frames", .kind = Kind::frames, .arguments = Arguments::count},
    CommandForm{.name = "dump", .kind = Kind::dump, .arguments = Arguments::none},
    CommandForm{.name = "tree", .kind = Kind::tree, .arguments = Arguments::none},
    CommandForm{.name = "screenshot", .kind = Kind::screenshot, .arguments = Arguments::path},
    CommandForm{.name = "quit", .kind = Kind::quit, .arguments = Arguments::none},
};

// Far outside any screen, and well inside what a float holds exactly enough.
constexpr double maxCoordinate = 100000;

const std::uint64_t maxFrames = static_cast<std::uint64_t>(maxWaitSeconds * 60);

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    while (true) {
        text = trim(text);
        if (text.empty()) return result;
        std::size_t end = 0;
        while (end < text.size() && !isSpace(text[end])) ++end;
        result.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// A script line can be any length; an error shows no more than its first 80 bytes, cut
// where a character begins.
std::string inQuotes(std::string_view text) {
    constexpr std::size_t shown = 80;
    if (text.size() <= shown) return "\"" + std::string(text) + "\"";
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "\"...";
}

// The whole word must be a finite decimal number; "12abc", "inf" and "" are not.
std::optional<double> parseNumber(std::string_view word) { return loom::parseDecimal(word); }

std::optional<std::uint64_t> parseCount(std::string_view word) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Bytes that are not UTF-8 (a damaged store value, say) print as U+FFFD instead of failing.
std::string oneLine(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

ScriptLine failure(std::string what) { return {.command = std::nullopt, .error = std::move(what)}; }

}  // namespace

ScriptLine parseScriptLine(std::string_view line) {
    const std::string_view text = trim(line);
    if (text.empty() || text.front() == '#') return {};
    const std::vector<std::string_view> parts = words(text);
    const std::string_view name = parts.front();

    const CommandForm* form = nullptr;
    for (const CommandForm& candidate : commandForms)
        if (candidate.name == name) form = &candidate;
    if (!form) return failure("unknown command " + inQuotes(name));

    ScriptCommand command;
    command.kind = form->kind;
    const std::size_t given = parts.size() - 1;
    const std::string commandName(name);
    switch (form->arguments) {
        case Arguments::none:
            if (given != 0) return failure(commandName + " takes no arguments");
            break;
        case Arguments::point: {
            if (given != 2) return failure(commandName + " needs two numbers, X and Y");
            float coordinates[2] = {};
            for (int i = 0; i < 2; ++i) {
                const std::string_view word = parts[static_cast<std::size_t>(i) + 1];
                const auto value = parseNumber(word);
                if (!value) return failure(inQuotes(word) + " is not a number");
                if (std::fabs(*value) > maxCoordinate)
                    return failure(inQuotes(word) + " is out of range (coordinates lie within ±" +
                                   std::to_string(static_cast<int>(maxCoordinate)) + ")");
                coordinates[i] = static_cast<float>(*value);
            }
            command.point = {coordinates[0], coordinates[1]};
            break;
        }
        case Arguments::seconds: {
            if (given != 1) return failure("wait needs one number of seconds");
            const auto seconds = parseNumber(parts[1]);
            if (!seconds) return failure(inQuotes(parts[1]) + " is not a number");
            if (*seconds < 0 || *seconds > maxWaitSeconds)
                return failure("wait needs seconds from 0 to " + std::to_string(static_cast<int>(maxWaitSeconds)));
            command.seconds = *seconds;
            break;
        }
        case Arguments::count: {
            if (given != 1) return failure("frames needs one whole number");
            const auto count = parseCount(parts[1]);
            if (!count) return failure(inQuotes(parts[1]) + " is not a whole number");
            if (*count > maxFrames) return failure("frames needs a count from 0 to " + std::to_string(maxFrames));
            command.frames = *count;
            break;
        }
        case Arguments::path: {
            // The rest of the line, so that file names may contain spaces.
            const std::string_view path = trim(text.substr(name.size()));
            if (path.size() <= 4 || !path.ends_with(".png")) return failure("screenshot needs a file name ending in .png");
            command.path = std::string(path);
            break;
        }
    }
    return {.command = std::move(command), .error = {}};
}

std::uint64_t framesForSeconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<std::uint64_t>(std::llround(seconds * 60));
}

double roundedForDump(double value) {
    const double rounded = std::round(value * 1000) / 1000;
    return rounded == 0 ? 0.0 : rounded;
}

std::string writeScreenshot([[maybe_unused]] const std::string& path) {
#ifdef TG_HAVE_SDL
    return loom::sdl::saveScreenshot(path) ? std::string() : "could not write the screenshot " + inQuotes(path);
#else
    return "screenshots need the SDL back end, which this build does not have";
#endif
}

ScriptDriver::ScriptDriver(std::ostream& out, std::ostream& err, DesktopHost* host)
    : out_(out), err_(err), host_(host), screenshot_(writeScreenshot) {}

void ScriptDriver::printLine(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
}

int ScriptDriver::run(std::istream& script) {
    std::string line;
    for (std::uint64_t number = 1; std::getline(script, line); ++number) {
        const ScriptLine parsed = parseScriptLine(line);
        if (!parsed.ok()) {
            err_ << "error: line " << number << ": " << parsed.error << '\n';
            return 2;
        }
        if (!parsed.command) continue;
        if (parsed.command->kind == Kind::quit) return 0;
        if (const std::string failed = execute(*parsed.command); !failed.empty()) {
            err_ << "error: line " << number << ": " << failed << '\n';
            return 1;
        }
    }
    if (script.bad()) {
        err_ << "error: the script could not be read to its end\n";
        return 2;
    }
    return 0;
}

void ScriptDriver::runFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) loom::director().drawFrame(frameSeconds);
}

std::string ScriptDriver::execute(const ScriptCommand& command) {
    loom::Director& director = loom::director();
    switch (command.kind) {
        case Kind::tap:
            director.touchBegan(command.point);
            director.touchEnded(command.point);
            runFrames(1);
            break;
        case Kind::down:
            director.touchBegan(command.point);
            runFrames(1);
            break;
        case Kind::move:
            director.touchMoved(command.point);
            runFrames(1);
            break;
        case Kind::up:
            director.touchEnded(command.point);
            runFrames(1);
            break;
        case Kind::wait: runFrames(framesForSeconds(command.seconds)); break;
        case Kind::frames: runFrames(command.frames); break;
        case Kind::dump: printLine(oneLine(dump())); break;
        case Kind::tree: printLine(oneLine(tree())); break;
        case Kind::screenshot: return screenshot_ ? screenshot_(command.path) : "screenshots are not available";
        case Kind::quit: break;
    }
    return {};
}

namespace {

Json number(double value) { return roundedForDump(value); }

Json rectJson(const loom::Rect& rect) {
    return Json::array({number(rect.minX()), number(rect.minY()), number(rect.maxX()), number(rect.maxY())});
}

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
        if (!child->visible()) continue;
        if (const std::string_view reported = reportedLayerName(child->name()); !reported.empty())
            layers.push_back(std::string(reported));
        collectLayers(*child, layers);
    }
}

std::optional<DriverView> gameView(const loom::Ref<loom::Scene>& scene) {
    if (!scene) return std::nullopt;
    const loom::Ref<loom::Node> base = scene->childByName("base");
    if (const auto* game = dynamic_cast<const BXGame*>(base.get())) return game->driverView();
    return std::nullopt;
}

void addGameFields(Json& dump, const std::optional<DriverView>& view) {
    if (!view) {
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
