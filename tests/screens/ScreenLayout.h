#pragma once
// A screen written out one line per node: what it shows, where it sits and how it is stacked,
// so that a layout test compares a whole screen with a table of lines.
//
//   EXPECT_EQ(describeChildren(layer), (std::vector<std::string>{
//       "sprite titleFull.jpg at (0, 0) anchor (0, 0) scale 0.853 z 0", ...}));
//
// Lines follow the drawing order (z-order, then order of arrival). Only what differs from a
// node's usual look is written: a scale other than 1, a colour other than white, an
// opacity other than 255, a tag when there is one.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Sprite.h"

namespace screen_layout {

// Three decimals at most, no trailing zeros.
inline std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(static_cast<double>(value) * 1000) / 1000);
    return text;
}
inline std::string point(loom::Vec2 p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }
inline std::string size(loom::Size s) { return number(s.width) + "x" + number(s.height); }

// The lines of a row of store-link icons whose first icon has tag firstTag.
inline std::vector<std::string> storeIconLines(int count, float spacing, int firstTag) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string picture = "icon" + std::to_string(i) + ".png";
        std::string line = "menuItem ";
        line += picture;
        line += '/';
        line += picture;
        line += " at (";
        line += number(spacing * static_cast<float>(i));
        line += ", 0) anchor (0, 0) z 0 tag ";
        line += std::to_string(firstTag + i);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace screen_layout

inline std::string describe(const loom::Node& node) {
    using namespace screen_layout;
    std::string line(node.kind());
    if (const auto* label = dynamic_cast<const loom::Label*>(&node)) {
        line += " \"" + label->text() + "\" " + label->font() + " " + number(label->fontSize());
        if (label->alignment() == loom::TextAlign::center) line += " centred";
        if (label->alignment() == loom::TextAlign::right) line += " right";
        if (label->fixedWidth() > 0) line += " width " + number(label->fixedWidth());
        if (label->fixedHeight() > 0) line += " height " + number(label->fixedHeight());
        if (label->lineHeight() > 0) line += " line " + number(label->lineHeight());
        if (label->shadow()) {
            const loom::Color4 c = label->shadowColor();
            line += " shadow " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                    std::to_string(c.a) + " " + point(label->shadowOffset());
        }
    } else if (const auto* button = dynamic_cast<const loom::ImageButton*>(&node)) {
        line += " " + button->pictureName();
        if (button->nineSlice()) line += " 9-slice " + size(button->contentSize());
        if (!button->title().empty()) line += " \"" + button->title() + "\" " + number(button->titleFontSize());
    } else if (const auto* item = dynamic_cast<const loom::MenuItemImage*>(&node)) {
        line += " " + item->pictureName() + "/" + item->selectedPictureName();
    } else if (const auto* sprite = dynamic_cast<const loom::Sprite*>(&node)) {
        line += " " + sprite->pictureName();
    } else if (dynamic_cast<const loom::ColorLayer*>(&node)) {
        line += " " + size(node.contentSize());
    }
    line += " at " + point(node.position()) + " anchor " + point(node.anchor());
    if (node.scaleX() != 1 || node.scaleY() != 1)
        line += " scale " + (node.scaleX() == node.scaleY() ? number(node.scaleX()) : number(node.scaleX()) + "," + number(node.scaleY()));
    const loom::Color3 c = node.color();
    if (c.r != 255 || c.g != 255 || c.b != 255)
        line += " colour " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    if (node.opacity() != 255) line += " opacity " + std::to_string(node.opacity());
    line += " z " + std::to_string(node.zOrder());
    if (node.tag() != loom::noTag) line += " tag " + std::to_string(node.tag());
    return line;
}

inline std::vector<std::string> describeChildren(const loom::Ref<loom::Node>& node) {
    std::vector<std::string> lines;
    if (node)
        for (const loom::Ref<loom::Node>& child : node->children()) lines.push_back(describe(*child));
    return lines;
}
