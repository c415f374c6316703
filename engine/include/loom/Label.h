#pragma once
// Text. Headless runs measure text with a fixed, deterministic rule; a window back end
// may install a real measurer (see TextMeasurer).
#include <functional>
#include <string>

#include "loom/Node.h"

namespace loom {

enum class TextAlign {
    left,
    center,
    right
};

enum class FontKind {
    system,  // a font family name such as "Arial-BoldMT"
    file,    // a TTF file name found through the search paths
};

class Label : public Node {
public:
    static Ref<Label> createWithSystemFont(std::string text, std::string fontName, float fontSize);
    static Ref<Label> createWithFontFile(std::string text, std::string fontFile, float fontSize);
    std::string_view kind() const override { return "label"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    FontKind fontKind() const { return fontKind_; }
    const std::string& font() const { return font_; }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    TextAlign alignment() const { return align_; }
    void setAlignment(TextAlign align) {
        align_ = align;
        changed();
    }
    // 0 = no limit; otherwise lines wrap at this width.
    float fixedWidth() const { return fixedWidth_; }
    void setFixedWidth(float width);
    // 0 = as high as its lines; otherwise the label is a box this high with the text at its top.
    float fixedHeight() const { return fixedHeight_; }
    void setDimensions(float width, float height);
    // 0 = the font's own line height.
    float lineHeight() const { return lineHeight_; }
    void setLineHeight(float height);
    bool shadow() const { return shadow_; }
    void enableShadow(Color4 color = {0, 0, 0, 128}, Vec2 offset = {2, -2});
    Color4 shadowColor() const { return shadowColor_; }
    Vec2 shadowOffset() const { return shadowOffset_; }
    // Bumped on every change that needs the text drawn again (back ends cache by it).
    std::uint64_t revision() const { return revision_; }

    Size contentSize() const override;

protected:
    Label() { setAnchor({0.5f, 0.5f}); }

private:
    void changed();
    std::string text_, font_;
    FontKind fontKind_ = FontKind::system;
    float fontSize_ = 12, fixedWidth_ = 0, fixedHeight_ = 0, lineHeight_ = 0;
    TextAlign align_ = TextAlign::left;
    bool shadow_ = false;
    Color4 shadowColor_{0, 0, 0, 128};
    Vec2 shadowOffset_{2, -2};
    std::uint64_t revision_ = 0;
    mutable Size measured_{};
    mutable std::uint64_t measuredRevision_ = ~0ull;
    mutable std::uint64_t measuredGeneration_ = ~0ull;
};

// Measures a label's text block. The default rule: a code point below U+0800 is
// 0.5 × font size wide, wider scripts 1.0 ×; a line is 1.2 × font size high (or the line height).
// "\n" starts a new line; with a fixed width, a code point that would overflow the line starts
// the next one (greedy, at least one per line) and the block is the fixed width wide. An empty
// text has no lines.
using TextMeasurer = std::function<Size(const Label&)>;
void setTextMeasurer(TextMeasurer measurer);  // empty restores the default
Size defaultTextMeasure(const Label& label);

}  // namespace loom
