/*
 * Runs a table of byte strings through the UTF-8 decoder and compares the resulting code points,
 * covering sequences of one to four bytes and several malformed ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "loom/Utf8.h"

namespace {

// Every byte of a bad text is still shown: what cannot be decoded stands for itself.
TEST(Utf8, DecodesWellFormedSequencesAndKeepsEachMalformedByteAsOneCodePoint) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;
    };
    // A truncated "\xE3\x81" comes back as U+00E3 and U+0081, one code point for each byte. The
    // literal before "A" is split because a hex escape would otherwise take the A as another
    // digit.
    const Case cases[] = {
        {"empty", "", U""},
        {"ascii", "Go\n", U"Go\n"},
        {"two bytes", "caf\xC3\xA9", U"café"},
        {"three bytes", "\xE3\x81\x82\xE3\x81\x84", U"あい"},
        {"four bytes", "\xF0\x9F\x8E\x89!", U"🎉!"},
        {"cut short at the end", "a\xE3\x81", U"a\u00E3\u0081"},
        {"a lead without its continuation", "\xC3"
                                            "A",
         U"\u00C3A"},
        {"a lone continuation byte", "\x80x", U"\u0080x"},
        {"no sequence is five bytes long", "\xF8\x88\x80\x80\x80", U"\u00F8\u0088\u0080\u0080\u0080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loom::decodeUtf8(c.text), c.codePoints);
    }
}

}  // namespace
