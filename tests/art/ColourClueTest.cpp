// Colour is never the only carrier of a clue. Each colour clue's picture is drawn from its
// recipe as the build draws it and seen in grey: elements that mean different things must
// differ in silhouette or, being of one shape, in grey by 3:1 (WCAG's contrast of relative
// luminances), and each must stand out from its ground by 3:1. The elements are marked in
// the sources by ids "clue-<meaning>-<n>", one meaning for those that mean the same (two
// dishes naming one frame); a piece drawn from another file is marked on the <use> that draws
// it, the only id of it librsvg can address.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Build.h"
#include "Recipes.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr double leastContrast = 3.0;  // WCAG's least contrast for the parts of a graphic
constexpr double oneShape = 0.9;       // silhouettes that share this much of their union are one shape
constexpr int edgeWidth = 3;           // pixels at the size the game lays the picture: the ground around an element, each band within it
constexpr int edgeBands = 3;           // bands within the edge: a dark outline on a dark ground still shows the shape when what it holds stands out

// ---- seeing in grey ----

// Relative luminance of a pixel as the JPEG keeps it: premultiplied, that is over black.
double luminance(std::uint32_t pixel) {
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[(pixel >> 16) & 255] + 0.7152 * linear[(pixel >> 8) & 255] + 0.0722 * linear[pixel & 255];
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// An overlay as the game lays it over its panel.
art::Image laidOver(const art::Image& top, const art::Image& under) {
    art::Image out = top;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint32_t t = top.pixels[i], u = under.pixels[i], keep = 255 - (t >> 24);
        std::uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8)
            pixel |= std::min<std::uint32_t>(255, ((t >> shift) & 255) + (((u >> shift) & 255) * keep + 127) / 255) << shift;
        out.pixels[i] = pixel;
    }
    return out;
}

// The element shows at a pixel it covers by half or more where the picture is the element laid
// over something: where something opaque is drawn over it, it does not.
bool shows(std::uint32_t layer, std::uint32_t seen) {
    constexpr int rounding = 3;  // of cairo's premultiplied channels
    const int alpha = static_cast<int>(layer >> 24);
    if (alpha < 128) return false;
    for (int shift = 0; shift < 24; shift += 8) {
        const int below = static_cast<int>((seen >> shift) & 255) - static_cast<int>((layer >> shift) & 255);
        if (below < -rounding || below > 255 - alpha + rounding) return false;
    }
    return true;
}

std::size_t cellAt(int x, int y, int width) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); }

// Chamfer distances, 3 a step and 4 a diagonal, from each cell to the nearest cell of `to`.
std::vector<int> distances(const std::vector<bool>& to, int width, int height) {
    constexpr int far = 1 << 20;
    std::vector<int> d(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) d[i] = to[i] ? 0 : far;
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= width || y >= height ? far : d[cellAt(x, y, width)]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int& here = d[cellAt(x, y, width)];
            here = std::min({here, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            int& here = d[cellAt(x, y, width)];
            here = std::min({here, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
        }
    return d;
}

// ---- the marked elements of a picture ----

struct Mark {
    std::string id, meaning;
};

std::vector<Mark> marksIn(const fs::path& source) {
    std::ifstream file(source);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const std::regex mark(R"re(\sid="(clue-([a-z0-9]+(?:-[a-z0-9]+)*)-[a-z0-9]+)")re");
    std::vector<Mark> marks;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) marks.push_back({(*it)[1].str(), (*it)[2].str()});
    return marks;
}

// What the player sees of one marked element.
struct Element {
    std::string id, meaning, picture;
    std::vector<std::int64_t> shape;  // the pixels that show, about their centre, sorted
    double grey = 0;                  // median luminance of those
    double standsOut = 0;             // the best contrast of a band within its edge with the ground just outside
};

Element elementOf(const Mark& mark, const std::string& picture, const art::Image& layer, const art::Image& seen) {
    Element element;
    element.id = mark.id, element.meaning = mark.meaning, element.picture = picture;
    const int width = seen.width, height = seen.height, margin = edgeBands * edgeWidth + 1;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const std::size_t i = cellAt(x, y, width); shows(layer.pixels[i], seen.pixels[i])) {
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return element;
    left = std::max(0, left - margin), top = std::max(0, top - margin);
    right = std::min(width - 1, right + margin), bottom = std::min(height - 1, bottom + margin);
    const int w = right - left + 1, h = bottom - top + 1;
    std::vector<bool> inside(cellAt(0, h, w)), outside(inside.size());
    std::vector<double> grey(inside.size());
    double sumX = 0, sumY = 0;
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = cellAt(left + x, top + y, width), cell = cellAt(x, y, w);
            inside[cell] = shows(layer.pixels[i], seen.pixels[i]);
            outside[cell] = !inside[cell];
            grey[cell] = luminance(seen.pixels[i]);
            if (inside[cell]) sumX += x, sumY += y, pixels.emplace_back(x, y);
        }
    const std::vector<int> toOutside = distances(outside, w, h), toInside = distances(inside, w, h);
    std::vector<double> all, ground;
    std::array<std::vector<double>, edgeBands> bands;
    for (std::size_t cell = 0; cell < inside.size(); ++cell) {
        if (!inside[cell]) {
            if (toInside[cell] <= 3 * edgeWidth) ground.push_back(grey[cell]);
            continue;
        }
        all.push_back(grey[cell]);
        if (const int band = (toOutside[cell] - 1) / (3 * edgeWidth); band < edgeBands) bands[static_cast<std::size_t>(band)].push_back(grey[cell]);
    }
    element.grey = median(all);
    if (!ground.empty())
        for (const std::vector<double>& band : bands)
            if (!band.empty()) element.standsOut = std::max(element.standsOut, contrast(median(band), median(ground)));
    const int centreX = static_cast<int>(std::lround(sumX / static_cast<double>(pixels.size())));
    const int centreY = static_cast<int>(std::lround(sumY / static_cast<double>(pixels.size())));
    for (const auto& [x, y] : pixels) element.shape.push_back(static_cast<std::int64_t>(y - centreY) * 100000 + (x - centreX));
    std::sort(element.shape.begin(), element.shape.end());
    return element;
}

// The share of their union two silhouettes have in common, laid on each other by their centres.
double shared(const Element& a, const Element& b) {
    std::size_t common = 0;
    for (auto i = a.shape.begin(), j = b.shape.begin(); i != a.shape.end() && j != b.shape.end();) {
        if (*i < *j) ++i;
        else if (*j < *i) ++j;
        else ++common, ++i, ++j;
    }
    return static_cast<double>(common) / static_cast<double>(a.shape.size() + b.shape.size() - common);
}

// ---- the verdict on a clue ----

// One picture as the player sees it: an overlay over the panel the game lays it on.
struct Shown {
    std::string name;
    art::RenderJob job;
    std::optional<art::RenderJob> under;
};

// A source that cannot be drawn; a mark drawn in no picture, or fewer than two meanings marked;
// an element wholly under what is drawn over it; one too faint against its ground; two of
// different meanings that look alike in grey.
enum class Fault {
    unreadable,
    unmarked,
    covered,
    faint,
    lookAlike
};

struct Finding {
    std::vector<Element> elements;
    std::vector<std::pair<Fault, std::string>> faults;
    double faintest = INFINITY;      // the least contrast of an element with its ground
    double mostShared = 0;           // the closest two silhouettes of different meanings
    double closestGreys = INFINITY;  // the least grey contrast of two of one shape and different meanings
    std::set<Fault> kinds() const {
        std::set<Fault> kinds;
        for (const auto& [fault, what] : faults) kinds.insert(fault);
        return kinds;
    }
    std::string report() const {
        std::string text;
        for (const auto& [fault, what] : faults) text += "  " + what + "\n";
        return text;
    }
};

std::string ratio(double value) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << value << ":1";
    return text.str();
}

Finding examine(const std::vector<Shown>& pictures) {
    Finding finding;
    std::map<std::string, bool> drawn;  // each mark of the sources: shown in some picture
    std::map<std::string, art::Image> unders;
    for (const Shown& shown : pictures) {
        const std::vector<Mark> marks = marksIn(shown.job.source);
        std::vector<std::string> ids;
        for (const Mark& mark : marks) ids.push_back(mark.id), drawn.emplace(mark.id, false);
        art::Drawing drawing = art::draw(shown.job, ids);
        if (!drawing.error.empty()) {
            finding.faults.emplace_back(Fault::unreadable, shown.name + ": " + drawing.error);
            continue;
        }
        art::Image seen = std::move(drawing.picture);
        if (shown.under) {
            const std::string key = shown.under->source.string() + "|" + shown.under->css;
            if (!unders.contains(key)) unders[key] = art::draw(*shown.under).picture;
            seen = laidOver(seen, unders[key]);
        }
        for (std::size_t m = 0; m < marks.size(); ++m) {
            if (drawing.layers[m].pixels.empty()) continue;  // a state this picture does not show
            drawn[marks[m].id] = true;
            Element element = elementOf(marks[m], shown.name, drawing.layers[m], seen);
            const std::string where = element.id + " in " + shown.name;
            if (element.shape.empty()) {
                finding.faults.emplace_back(Fault::covered, where + " is covered by what is drawn over it");
                continue;
            }
            finding.faintest = std::min(finding.faintest, element.standsOut);
            if (element.standsOut < leastContrast) finding.faults.emplace_back(Fault::faint, where + " stands out from its ground by only " + ratio(element.standsOut));
            finding.elements.push_back(std::move(element));
        }
    }
    for (const auto& [id, shown] : drawn)
        if (!shown) finding.faults.emplace_back(Fault::unmarked, id + " is drawn in none of the pictures");
    std::set<std::string> meanings;
    for (const Element& element : finding.elements) meanings.insert(element.meaning);
    if (meanings.size() < 2) finding.faults.emplace_back(Fault::unmarked, "fewer than two meanings are marked");
    for (std::size_t i = 0; i < finding.elements.size(); ++i)
        for (std::size_t j = i + 1; j < finding.elements.size(); ++j) {
            const Element &a = finding.elements[i], &b = finding.elements[j];
            if (a.meaning == b.meaning) continue;
            const double common = shared(a, b);
            finding.mostShared = std::max(finding.mostShared, common);
            if (common < oneShape) continue;
            const double apart = contrast(a.grey, b.grey);
            finding.closestGreys = std::min(finding.closestGreys, apart);
            if (apart < leastContrast)
                finding.faults.emplace_back(Fault::lookAlike, a.id + " (" + a.picture + ") and " + b.id + " (" + b.picture + ") are of one shape (" +
                                                                  std::to_string(static_cast<int>(common * 100)) + "% shared) and their greys only " + ratio(apart) + " apart");
        }
    return finding;
}

// The pictures a plan draws whose names match a recipe's name, "%a" and "%b" standing for any number.
std::vector<Shown> shownBy(const art::Plan& plan, std::string_view pictures, std::string_view under) {
    std::string pattern;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i] == '%' && i + 1 < pictures.size() && (pictures[i + 1] == 'a' || pictures[i + 1] == 'b')) {
            pattern += "[0-9]+";
            ++i;
        } else {
            if (!std::isalnum(static_cast<unsigned char>(pictures[i]))) pattern += '\\';
            pattern += pictures[i];
        }
    }
    const std::regex name(pattern);
    std::optional<art::RenderJob> panel;
    for (const art::Planned& planned : plan.pictures)
        if (planned.name == under) panel = planned.job;
    std::vector<Shown> shown;
    for (const art::Planned& planned : plan.pictures)
        if (std::regex_match(planned.name, name)) shown.push_back({planned.name, planned.job, panel});
    return shown;
}

// ---- the measure itself, on samples of the test's own ----

// A white field for the samples' shapes.
constexpr std::string_view field = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <style>.outline { stroke: #1e2027; stroke-width: 1.5; }</style>
  <rect width="100" height="100" fill="#ffffff"/>
)";

struct Sample {
    std::string_view name;
    std::string_view shapes;  // drawn in the field
    std::set<Fault> faults;
};
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

class ColourClueMeasure : public ::testing::TestWithParam<Sample> {};

TEST_P(ColourClueMeasure, FindsExactlyTheFaultsOfTheSample) {
    const TempFolder folder;
    writeBytes(folder / "sample.svg", std::string(field) + std::string(GetParam().shapes) + "</svg>\n");
    const art::Picture pictures[] = {{.name = "d99sample.jpg", .source = "sample.svg"}};
    const art::Group group{.name = "samples", .pictures = pictures, .families = {}};
    const art::Group* groups[] = {&group};
    const Finding finding = examine(shownBy(art::plan(groups, folder.path(), folder / "out", {}), "d99sample.jpg", ""));
    EXPECT_EQ(finding.kinds(), GetParam().faults) << finding.report();
}

// clang-format off: a table laid out by hand
INSTANTIATE_TEST_SUITE_P(Samples, ColourClueMeasure, ::testing::Values(
    // one shape, told apart by hue alone
    Sample{"hues", R"(<rect id="clue-red-1" class="outline" x="10" y="30" width="30" height="30" fill="#c8372d"/>
                      <rect id="clue-green-1" class="outline" x="60" y="30" width="30" height="30" fill="#3f9a4a"/>)", {Fault::lookAlike}},
    // one shape, far apart in grey
    Sample{"lightness", R"(<rect id="clue-dark-1" class="outline" x="10" y="30" width="30" height="30" fill="#2f5fb8"/>
                           <rect id="clue-light-1" class="outline" x="60" y="30" width="30" height="30" fill="#f6dd3c"/>)", {}},
    // one hue, told apart by shape
    Sample{"shapes", R"(<rect id="clue-square-1" class="outline" x="10" y="30" width="30" height="30" fill="#c8372d"/>
                        <circle id="clue-round-1" class="outline" cx="75" cy="45" r="17" fill="#c8372d"/>)", {}},
    // yellow on white without an outline, and with one
    Sample{"bare", R"(<rect id="clue-square-1" x="10" y="30" width="30" height="30" fill="#f6dd3c"/>
                      <circle id="clue-round-1" cx="75" cy="45" r="17" fill="#f6dd3c"/>)", {Fault::faint}},
    Sample{"outlined", R"(<rect id="clue-square-1" class="outline" x="10" y="30" width="30" height="30" fill="#f6dd3c"/>
                          <circle id="clue-round-1" class="outline" cx="75" cy="45" r="17" fill="#f6dd3c"/>)", {}},
    // the square hidden under the field's white: one meaning left to see
    Sample{"covered", R"(<rect id="clue-square-1" class="outline" x="10" y="30" width="30" height="30" fill="#c8372d"/>
                         <circle id="clue-round-1" class="outline" cx="75" cy="45" r="17" fill="#c8372d"/>
                         <rect x="5" y="25" width="40" height="40" fill="#ffffff"/>)", {Fault::covered, Fault::unmarked}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- the house's colour clues ----

struct Case {
    std::string_view pictures;  // a recipe's picture, or a family's name with %a and %b
    std::string_view under;     // for overlays, the picture the game lays them on
    std::string_view tells;     // what the marked elements tell apart
};
void PrintTo(const Case& clue, std::ostream* out) { *out << clue.pictures << ": " << clue.tells; }

// Not here, colour telling nothing in them: the values of the right kitchen door's tubes
// (d13doorRR…) are the heights of their balls, the tubes told by their tags (d13doorR_R_btn);
// the log ends (d61wood, d61doorRD…) are all of wood, told by outline alone; the cocoa's
// dice (d13cup2) are black on white.
// clang-format off: a table laid out by hand
constexpr Case cases[] = {
    {"d00plate.jpg",       "", "the dishes, each in a frame's colour and shape"},
    {"d01picture.jpg",     "", "the four frames, by the colour and shape of their symbols"},
    {"d11book.jpg",        "", "the books, by the colour and symbol of a cupboard button"},
    {"d13doorL_btn.jpg",   "", "the cupboard's three buttons, by colour and symbol"},
    {"d13doorLR_dish.jpg", "", "the side of each dish's red mark: a triangle left, a square right"},
    {"d10drawerR_Btn.jpg", "", "the drawer's two buttons, by the side and shape of their dish's mark"},
    {"d11galileo1.jpg",    "", "the thermometer's balls, by the coloured, numbered tags under them"},
    {"d13doorR_R_btn.jpg", "", "the door's tubes, by the same tags"},
    {"d61wine.jpg",        "", "the five kinds of wine, by capsule colour and label"},
    {"d61doorR%a_%b.png",  "d61doorR_btn.jpg", "the bottles each of the twelve dials turns through"},
    {"d61fruits.jpg",      "", "the four kinds of fruit in the bowl"},
    {"d61doorL_Btn.jpg",   "", "the fruit beside each digit wheel"},
};
// clang-format on

class ColourClue : public ::testing::TestWithParam<Case> {
protected:
    static const art::Plan& house() {
        static const art::Plan plan = art::plan(art::allGroups(), TG_SVG_DIR, fs::temp_directory_path() / "tg-colour-clues-unused", {});
        return plan;
    }
};

TEST_P(ColourClue, TellsItsElementsApartInGreyAndShowsEachAgainstItsGround) {
    const std::vector<Shown> shown = shownBy(house(), GetParam().pictures, GetParam().under);
    ASSERT_FALSE(shown.empty()) << "no recipe draws " << GetParam().pictures;
    ASSERT_EQ(shown.front().under.has_value(), !GetParam().under.empty()) << "no recipe draws " << GetParam().under;
    const Finding finding = examine(shown);
    EXPECT_EQ(finding.report(), "") << GetParam().pictures << ", " << GetParam().tells;
    RecordProperty("elements", static_cast<int>(finding.elements.size()));
    RecordProperty("faintest", ratio(finding.faintest));
    RecordProperty("mostShared", std::to_string(finding.mostShared));
    RecordProperty("closestGreys", std::isinf(finding.closestGreys) ? "none of one shape" : ratio(finding.closestGreys));
}

INSTANTIATE_TEST_SUITE_P(TheHouse, ColourClue, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name;
    for (const char c : info.param.pictures.substr(0, info.param.pictures.find('.')))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

}  // namespace
