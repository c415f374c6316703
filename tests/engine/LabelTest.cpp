/*
 * Checks the size a label reports for its text, first under the built-in rule and then under an
 * installed measurer. A table of cases drives the built-in rule through contentSize, covering
 * glyph widths, line breaks, wrapping and fixed boxes. The last test swaps the measurer, which is
 * shared by all labels, and has to put the built-in rule back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "loom/Label.h"

namespace {

struct MeasureCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* label;
    std::string text;
    // A fixedWidth of 0 means no wrapping, and a lineHeight of 0 gives lines of 1.2 times the font
    // size.
    float fontSize, fixedWidth, lineHeight;
    loom::Size expected;
    // Comes last with a default so that rows without a fixed box can leave it out.
    float fixedHeight = 0;
};

class DefaultMeasure : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(DefaultMeasure, GivesTheTextBlockSize) {
    const MeasureCase& c = GetParam();
    auto label = loom::Label::createWithSystemFont(c.text, "Arial", c.fontSize);
    label->setFixedWidth(c.fixedWidth);
    label->setLineHeight(c.lineHeight);
    if (c.fixedHeight > 0) label->setDimensions(c.fixedWidth, c.fixedHeight);
    const loom::Size size = label->contentSize();
    EXPECT_FLOAT_EQ(size.width, c.expected.width);
    EXPECT_FLOAT_EQ(size.height, c.expected.height);
}

// Narrow glyphs take half the font size and wide ones all of it: "5個" at 10 is 5 + 10 = 15 wide. A
// wrapped block reports the fixed width, not its longest line: at width 25 five wide glyphs break
// 2 + 2 + 1, giving 25 by 36. A fixed box overrides the lines altogether, so two lines of 150
// still report 500.
INSTANTIATE_TEST_SUITE_P(
    Texts, DefaultMeasure,
    ::testing::Values(MeasureCase{"latin", "cut the tape.", 20, 0, 0, {130, 24}},
                      MeasureCase{"japanese", "テープを切った。", 20, 0, 0, {160, 24}},
                      MeasureCase{"mixed", "5個", 10, 0, 0, {15, 12}},
                      MeasureCase{"twoByteScript", "ñé", 10, 0, 0, {10, 12}},  // below U+0800: narrow
                      MeasureCase{"newline", "ab\nabcd", 10, 0, 0, {20, 24}},
                      MeasureCase{"trailingNewline", "ab\n", 10, 0, 15, {10, 30}},
                      MeasureCase{"wrapped", "abcdefghij", 10, 22, 0, {22, 3 * 12}},  // 4 + 4 + 2 glyphs
                      MeasureCase{"wrappedJapanese", "あいうえお", 10, 25, 0, {25, 3 * 12}},
                      MeasureCase{"wrapNarrowerThanAGlyph", "あい", 10, 5, 0, {5, 2 * 12}},
                      MeasureCase{"wrapWithNewline", "abcd\nab", 10, 10, 0, {10, 3 * 12}},
                      MeasureCase{"empty", "", 10, 0, 0, {0, 0}},
                      MeasureCase{"fixedBox", "ab\nabcd", 10, 500, 150, {500, 500}, 500},
                      MeasureCase{"emptyFixedBox", "", 10, 500, 0, {500, 500}, 500}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LabelMeasurer, InstalledMeasurerReplacesTheRuleAndChangesAreMeasuredAgain) {
    auto label = loom::Label::createWithFontFile("abc", "HelveticaNeueUltraLight.ttf", 10);
    EXPECT_EQ(label->fontKind(), loom::FontKind::file);
    EXPECT_FLOAT_EQ(label->contentSize().width, 15);
    // This rule gives one unit per byte, so "abc" measures 3 where the built-in rule gave 15.
    loom::setTextMeasurer([](const loom::Label& measured) {
        return loom::Size{static_cast<float>(measured.text().size()), 1};
    });
    // The label itself has not changed since it measured 15, so installing a measurer must be
    // enough to make it measure again.
    EXPECT_FLOAT_EQ(label->contentSize().width, 3);
    const auto before = label->revision();
    label->setText("abcdef");
    EXPECT_GT(label->revision(), before);
    EXPECT_FLOAT_EQ(label->contentSize().width, 6);
    // An empty function brings back the built-in rule: six narrow glyphs of 5 make 30. Left
    // installed, the measurer would also apply to labels in later tests.
    loom::setTextMeasurer({});
    EXPECT_FLOAT_EQ(label->contentSize().width, 30);
}

}  // namespace
