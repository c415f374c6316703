/*
 * Holds a label's text and style and works out its size only when asked. Setters bump a revision
 * and report a changed look; contentSize() measures again when that revision or the process-wide
 * measurer has changed since the last measurement. The measurer is the installed one, or a simple
 * estimate by glyph count when there is none.
 */
#include "loom/Label.h"

#include <algorithm>

#include "loom/Utf8.h"

namespace loom {

namespace {

// The back end's measurer, installed once per process by the back end; setTextMeasurer
// replaces it.
TextMeasurer installedMeasurer;
// Bumped when the measurer changes, so that cached sizes are measured again. Never reset:
// only a change matters.
std::uint64_t measurerGeneration = 0;

}  // namespace

Ref<Label> Label::createWithSystemFont(std::string text, std::string fontName, float fontSize) {
    Ref<Label> label = makeNode<Label>();
    label->text_ = std::move(text);
    label->font_ = std::move(fontName);
    label->fontKind_ = FontKind::system;
    label->fontSize_ = fontSize;
    return label;
}

Ref<Label> Label::createWithFontFile(std::string text, std::string fontFile, float fontSize) {
    Ref<Label> label = createWithSystemFont(std::move(text), std::move(fontFile), fontSize);
    label->fontKind_ = FontKind::file;
    return label;
}

// Setters that affect the look or size must end here: without the new revision contentSize() would
// go on returning the old measurement.
void Label::changed() {
    ++revision_;
    lookChanged();
}

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    changed();
}

void Label::setFixedWidth(float width) {
    fixedWidth_ = std::max(0.0f, width);
    changed();
}

// The height is stored directly because setFixedWidth() then calls changed(), so both values count
// as one revision.
void Label::setDimensions(float width, float height) {
    fixedHeight_ = std::max(0.0f, height);
    setFixedWidth(width);
}

void Label::setLineHeight(float height) {
    lineHeight_ = std::max(0.0f, height);
    changed();
}

void Label::enableShadow(Color4 color, Vec2 offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    changed();
}

// The two stamps are written only after measuring, so a measurer that asked this label for its
// contentSize() would recurse without end.
Size Label::contentSize() const {
    if (measuredRevision_ != revision_ || measuredGeneration_ != measurerGeneration) {
        measured_ = installedMeasurer ? installedMeasurer(*this) : defaultTextMeasure(*this);
        measuredRevision_ = revision_;
        measuredGeneration_ = measurerGeneration;
    }
    return measured_;
}

void setTextMeasurer(TextMeasurer measurer) {
    installedMeasurer = std::move(measurer);
    ++measurerGeneration;
}

// Estimates the size without font data. At font size 20, "abc" is 3 x 10 = 30 wide and 24 high;
// with a fixed width of 25 the "c" wraps, giving 25 by 48.
Size defaultTextMeasure(const Label& label) {
    const std::string& text = label.text();
    // Empty text has no line at all, so without a fixed height it is 0 high rather than one line.
    if (text.empty()) return {label.fixedWidth(), label.fixedHeight()};
    const float size = label.fontSize();
    const float wrapWidth = label.fixedWidth();
    int lines = 1;
    float lineWidth = 0, widest = 0;
    for (const char32_t codePoint : decodeUtf8(text)) {
        if (codePoint == U'\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
            continue;
        }
        // Half an em for code points below 0x800, a full em for the others, CJK characters among
        // them.
        const float width = codePoint < 0x800 ? 0.5f * size : 1.0f * size;
        // Greedy: a glyph that does not fit starts the next line (a line holds at least one).
        if (wrapWidth > 0 && lineWidth > 0 && lineWidth + width > wrapWidth) {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
        }
        lineWidth += width;
    }
    widest = std::max(widest, lineWidth);
    const float lineHeight = label.lineHeight() > 0 ? label.lineHeight() : 1.2f * size;
    // A fixed height replaces the height of the lines, even when they need more.
    const float height = label.fixedHeight() > 0 ? label.fixedHeight() : static_cast<float>(lines) * lineHeight;
    return {wrapWidth > 0 ? wrapWidth : widest, height};
}

}  // namespace loom
