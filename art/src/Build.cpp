/*
 * Turns groups of recipes into a list of pictures and draws those that are out of date. plan()
 * gives each picture a render job, a recipe line and the list of files it depends on, and gathers
 * errors and missing names on the way instead of stopping. build() then compares that recipe line
 * with the stamp kept from the last run, and file times with the drawn picture, and hands what
 * differs to worker threads. The stamps are read first and written back once the drawing is over.
 */
#include "Build.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "Recipes.h"
#include "Stamps.h"
#include "Workers.h"
#include "app/Placeholders.h"

namespace art {
namespace fs = std::filesystem;
namespace {

// Bumped when the way a picture is drawn changes, so that every picture is drawn again.
constexpr std::string_view drawingVersion = "1";
constexpr std::string_view stampFile = ".art-stamps";

// One pass from left to right: "d10drwrL%a%b.png" with a = 2, b = 0 gives "d10drwrL20.png". A "%"
// before any other character is kept. The numbers are not padded, so "%a%b" gives "111" both for
// 1, 11 and for 11, 1, which plan() reports as a name drawn twice.
std::string replaced(std::string_view pattern, int a, int b) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'a' || pattern[i + 1] == 'b')) {
            out += std::to_string(pattern[i + 1] == 'a' ? a : b);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The style laid over a source: the state groups it shows.
std::string cssShowing(std::string_view show) {
    // "dial2 v2-0" becomes two rules, one for each id; !important lets them win over an ordinary
    // display rule in the source. An empty list gives an empty string.
    std::string css;
    std::istringstream ids{std::string(show)};
    for (std::string id; ids >> id;) css += "#" + id + "{display:inline !important}\n";
    return css;
}

// The files a source refers to (style sheets, pieces used from other sources), found
// transitively; only files beside it can be referred to.
std::vector<fs::path> inputsOf(const fs::path& source, std::map<fs::path, std::vector<fs::path>>& known) {
    if (auto it = known.find(source); it != known.end()) return it->second;
    known[source] = {source};  // a source that refers to itself ends here
    std::set<fs::path> inputs{source};
    std::ifstream file(source);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The capture stops before "#" or the closing quote, so href="parts.svg#knob" yields
    // "parts.svg". A slash is not in the character set, which keeps out paths into other folders.
    static const std::regex reference(R"re(href\s*=\s*"([A-Za-z0-9_.\-]+\.(svg|css))[#"])re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
        const fs::path referred = source.parent_path() / (*it)[1].str();
        // A file that is not there must stay out of the list: isOutOfDate() takes an input without
        // a readable time as changed, so the picture would be drawn on each run.
        if (referred == source || !fs::exists(referred)) continue;
        for (const fs::path& input : inputsOf(referred, known)) inputs.insert(input);
    }
    std::vector<fs::path> list(inputs.begin(), inputs.end());
    known[source] = list;
    return list;
}

// The recipe is compared first, then the times. A picture file that is gone counts as out of date
// even if its stamp matches.
bool isOutOfDate(const Planned& picture, const std::map<std::string, std::string>& stamps) {
    const auto stamp = stamps.find(picture.name);
    if (stamp == stamps.end() || stamp->second != picture.recipe) return true;
    std::error_code error;
    const auto drawn = fs::last_write_time(picture.job.out, error);
    if (error) return true;
    return std::any_of(picture.inputs.begin(), picture.inputs.end(), [&](const fs::path& input) {
        std::error_code inputError;
        const auto changed = fs::last_write_time(input, inputError);
        // Only a strictly later time counts as a change; an input with the same time as the
        // picture does not.
        return inputError || changed > drawn;
    });
}

}  // namespace

std::vector<std::string> wantedNames(const fs::path& manifest) {
    std::vector<std::string> names;
    std::ifstream file(manifest);
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.front() != '#') names.push_back(line);
    // The two lists may share names; sorting brings equal ones together, as std::unique drops only
    // neighbours.
    for (const std::string& name : placeholderRuleNames()) names.push_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

Plan plan(std::span<const Group* const> groups, const fs::path& svgFolder, const fs::path& outFolder, const std::vector<std::string>& wanted, int jpegQuality) {
    Plan result;
    std::set<std::string> drawnNames;
    // Shared by all pictures of the plan, so that a source used by a whole family is read and
    // searched once.
    std::map<fs::path, std::vector<fs::path>> known;
    auto add = [&](const Group& group, const std::string& name, std::string_view source, std::string_view show, std::string_view element, loom::Size size) {
        // The name is claimed before its source is checked, so a picture whose source is absent is
        // reported as an error and not a second time as missing.
        if (!drawnNames.insert(name).second) return result.errors.push_back(std::string(group.name) + ": " + name + " is drawn twice");
        const fs::path path = svgFolder / source;
        if (!fs::exists(path)) return result.errors.push_back(std::string(group.name) + ": " + name + ": no source " + path.string());
        Planned picture{.name = name,
                        .job = {.source = path, .css = cssShowing(show), .element = std::string(element), .size = size.width > 0 ? size : placeholderSizeFor(name), .out = outFolder / name, .jpegQuality = jpegQuality},
                        .recipe = {},
                        .inputs = inputsOf(path, known)};
        std::ostringstream recipe;
        // Gives for example "1 door.svg 40x30 [open] #leaf". Anything that changes the picture
        // without touching an input file has to be in this line, or the old picture is kept.
        recipe << drawingVersion << ' ' << source << ' ' << picture.job.size.width << 'x' << picture.job.size.height << " [" << show << "] #" << element;
        if (picture.job.out.extension() == ".jpg") recipe << " q" << jpegQuality;
        picture.recipe = recipe.str();
        result.pictures.push_back(std::move(picture));
    };
    for (const Group* group : groups) {
        for (const Picture& picture : group->pictures)
            if (!picture.name.empty()) add(*group, std::string(picture.name), picture.source, picture.show, picture.element, picture.size);
        // With a = 2 and b = 3 a family adds six pictures, numbered from 0. The empty size passed
        // for each makes add() use the placeholder rule's.
        for (const Family& family : group->families) {
            if (family.name.empty()) continue;
            for (int a = 0; a < family.a; ++a)
                for (int b = 0; b < family.b; ++b)
                    add(*group, replaced(family.name, a, b), family.source, replaced(family.show, a, b), replaced(family.element, a, b), {});
        }
    }
    for (const std::string& name : wanted)
        if (!drawnNames.contains(name)) result.missing.push_back(name);
    return result;
}

BuildResult build(const Plan& plan, const fs::path& outFolder, unsigned threads, std::ostream& log) {
    BuildResult result;
    fs::create_directories(outFolder);
    std::map<std::string, std::string> stamps = readStamps(outFolder, stampFile);
    std::set<std::string> planned;
    for (const Planned& picture : plan.pictures) planned.insert(picture.name);
    result.removed += removeUnmade(outFolder, stamps, planned);
    std::vector<const Planned*> due;
    for (const Planned& picture : plan.pictures) {
        // Points into plan.pictures, so the plan must stay unchanged until the drawing is done.
        if (isOutOfDate(picture, stamps)) due.push_back(&picture);
        else ++result.upToDate;
    }
    std::mutex lock;
    art::makeOnThreads(due.size(), threads, [&](std::size_t at) {
        const Planned& picture = *due[at];
        const std::string error = render(picture.job);
        // Taken only after render() returns, so pictures are drawn side by side; it guards stamps,
        // result and log, which the threads share.
        const std::lock_guard guard(lock);
        if (error.empty()) {
            stamps[picture.name] = picture.recipe;
            ++result.drawn;
        } else {
            // Without its stamp the picture is due again on the next run, even if an older drawing
            // of it is still in the folder.
            stamps.erase(picture.name);
            result.failures.push_back(picture.name + ": " + error);
            log << "art: " << picture.name << ": " << error << '\n';
        }
    });
    writeStamps(outFolder, stampFile, stamps);
    return result;
}

}  // namespace art
