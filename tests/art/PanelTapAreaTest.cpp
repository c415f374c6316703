// Every lock panel's tap areas lie where its buttons and dials are drawn. Each element's own
// picture (a dial's overlay, a button's pressed picture, a frame's pressed panel) is drawn
// from its recipe as the build draws it, and the box of what it draws is set against the
// element's tap area from the lock's layout: the tap area holds the drawn element and is
// centred on it across, to half a unit, where the art centres it. Up and down a pressed button
// sinks, so there the element only has to lie inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Build.h"
#include "LockRows.h"
#include "Recipes.h"
#include "state/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr float side = 640;  // design units of a panel picture
// A drawn box is found to a pixel (640/750 of a unit) at each edge; its centre to half that.
constexpr float centring = 0.5f;
constexpr float overhang = 2;  // a pressed, sunk button may reach this far past its area

// Panels whose art draws each element off the middle of its tap area on purpose.
struct OffCentre {
    locks::Id lock;
    const char* why;
};
constexpr OffCentre offCentre[] = {
    {.lock = locks::pictureFrames, .why = "a pressed frame swings aside"},
    {.lock = locks::drawerLDials, .why = "the die face sits in the well's light side"},
    {.lock = locks::cookerDials, .why = "a dial's mark lies off its knob's middle"},
    {.lock = locks::doorRRDials, .why = "the ball is drawn at its height in the tube, right of the tube's middle"},
    {.lock = locks::partsPanel, .why = "a part lies on its mark, left of the slot's middle"},
    {.lock = locks::drawerButtons, .why = "the two pressed buttons lean towards each other"},
};

bool drawnCentred(int lock) {
    return std::none_of(std::begin(offCentre), std::end(offCentre), [&](const OffCentre& row) { return row.lock == lock; });
}

struct Box {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float centreX() const { return (x1 + x2) / 2; }
    float centreY() const { return (y1 + y2) / 2; }
};

const art::Plan& house() {
    static const art::Plan plan = art::plan(art::allGroups(), TG_SVG_DIR, fs::temp_directory_path() / "tg-panel-taps-unused", {});
    return plan;
}

const art::Planned* recipeOf(const std::string& name) {
    const auto& pictures = house().pictures;
    const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const art::Planned& p) { return p.name == name; });
    return found == pictures.end() ? nullptr : &*found;
}

// The box, in design units (origin lower left), of the pixels a picture draws: those with any
// opacity, or, given the picture it is laid over, those that differ from it.
std::optional<Box> drawnBox(const art::Image& image, const art::Image* under) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
            const std::uint32_t pixel = image.pixels[at];
            const bool drawn = under ? pixel != under->pixels[at] : (pixel >> 24) != 0;
            if (!drawn) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return std::nullopt;
    const float unitX = side / static_cast<float>(image.width), unitY = side / static_cast<float>(image.height);
    return Box{.x1 = static_cast<float>(left) * unitX,
               .y1 = side - static_cast<float>(bottom + 1) * unitY,
               .x2 = static_cast<float>(right + 1) * unitX,
               .y2 = side - static_cast<float>(top) * unitY};
}

// The rectangle of element i as the lock lays it (the layout's grid).
Box tapArea(const locks::Grid& grid, int element) {
    const int firstRow = grid.firstRow > 0 ? grid.firstRow : grid.columns;
    const int row = element < firstRow ? 0 : 1 + (element - firstRow) / grid.columns;
    const int column = element < firstRow ? element : (element - firstRow) % grid.columns;
    const float x = grid.x + static_cast<float>(column) * grid.colStepX + static_cast<float>(row) * grid.rowStepX;
    const float y = grid.y + static_cast<float>(row) * grid.rowStepY + static_cast<float>(column) * grid.colStepY;
    return {.x1 = x, .y1 = y, .x2 = x + grid.w, .y2 = y + grid.h};
}

// The picture that shows element i alone, and the picture it is laid over when it is a whole
// panel of its own; empty when the panel draws its elements only as labels.
struct ElementPicture {
    std::string name;
    std::string under{};
};

ElementPicture elementPicture(const locks::LockRow& row, const locks::PanelLayout& layout, int element) {
    if (layout.overlay) {
        const int value = row.kind == locks::Kind::partSlot ? 1 : 0;  // an empty slot draws nothing
        return {.name = (layout.valueFirst ? text::format(layout.overlay, value, element) : text::format(layout.overlay, element, value)) + ".png"};
    }
    if (!layout.press) return {};
    const std::string pressed = text::format("%s%d", layout.press, layout.pressFrom + element);
    if (layout.pressJpg) return {.name = pressed + ".jpg", .under = std::string(layout.picture) + ".jpg"};
    return {.name = pressed + ".png"};
}

art::Image drawn(const art::Planned& recipe) {
    const art::Drawing drawing = art::draw(recipe.job);
    EXPECT_EQ(drawing.error, "") << recipe.name;
    return drawing.picture;
}

class PanelTapAreas : public ::testing::TestWithParam<locks::LockRow> {};

}  // namespace

// A failing case names its lock rather than the row's bytes.
namespace locks {
void PrintTo(const LockRow& row, std::ostream* out) { *out << "lock " << row.id << " (" << layoutOf(row.id)->picture << ")"; }
}  // namespace locks

namespace {

TEST_P(PanelTapAreas, HoldEachDrawnElementCentredOnIt) {
    const locks::LockRow& row = GetParam();
    const locks::PanelLayout* layout = locks::layoutOf(row.id);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < row.elements; ++i) {
        const Box tap = tapArea(layout->grid, i);
        const ElementPicture picture = elementPicture(row, *layout, i);
        if (picture.name.empty()) {
            // A wheel of letters or digits is its label, laid by the lock inside the tap area.
            EXPECT_GT(layout->label.dx, 0) << row.id;
            continue;
        }
        const art::Planned* recipe = recipeOf(picture.name);
        ASSERT_NE(recipe, nullptr) << "no recipe draws " << picture.name;
        std::optional<art::Image> under;
        if (!picture.under.empty()) {
            const art::Planned* base = recipeOf(picture.under);
            ASSERT_NE(base, nullptr) << "no recipe draws " << picture.under;
            under = drawn(*base);
        }
        const std::optional<Box> element = drawnBox(drawn(*recipe), under ? &*under : nullptr);
        ASSERT_TRUE(element.has_value()) << picture.name << " draws nothing";
        const std::string what = picture.name + " (element " + std::to_string(i) + ")";
        EXPECT_GE(element->x1, tap.x1 - overhang) << what;
        EXPECT_LE(element->x2, tap.x2 + overhang) << what;
        EXPECT_GE(element->y1, tap.y1 - overhang) << what;
        EXPECT_LE(element->y2, tap.y2 + overhang) << what;
        if (drawnCentred(row.id)) {
            EXPECT_NEAR(element->centreX(), tap.centreX(), centring) << what;
        }
    }
}

TEST(PanelTapAreaExceptions, NameOnlyLocksWhosePanelsDrawTheirElements) {
    for (const OffCentre& row : offCentre) {
        const locks::PanelLayout* layout = locks::layoutOf(row.lock);
        ASSERT_NE(layout, nullptr) << row.lock;
        EXPECT_TRUE(layout->overlay || layout->press) << row.lock << ": " << row.why;
    }
}

INSTANTIATE_TEST_SUITE_P(TheHouse, PanelTapAreas, ::testing::ValuesIn(locks::lockRows().begin(), locks::lockRows().end()),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = locks::layoutOf(info.param.id)->picture; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
