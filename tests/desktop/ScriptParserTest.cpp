/*
 * Checks the parser one line at a time, without a driver or a scene. parseScriptLine() has three
 * outcomes: a command, neither command nor error for a blank or comment line, or an error with no
 * command. The tables below pair a line with the exact command or message expected, so a change of
 * wording in the parser has to be made here too. The last test covers framesForSeconds(), which
 * turns the seconds of a wait into frames.
 */
#include <gtest/gtest.h>

#include "ScriptDriver.h"

namespace {

using Kind = ScriptCommand::Kind;

// Leaves the other fields at their defaults. The tests compare whole commands, so the parser must
// also leave alone the fields a command does not use.
ScriptCommand command(Kind kind) {
    ScriptCommand result;
    result.kind = kind;
    return result;
}

ScriptCommand at(Kind kind, float x, float y) {
    ScriptCommand result = command(kind);
    result.point = {x, y};
    return result;
}

TEST(ScriptParserTest, ReadsEveryCommand) {
    struct Case {
        const char* line;
        ScriptCommand expected;
    };
    ScriptCommand wait = command(Kind::wait);
    wait.seconds = 1.5;
    ScriptCommand frames = command(Kind::frames);
    frames.frames = 12;
    ScriptCommand screenshot = command(Kind::screenshot);
    // The path runs to the end of the line, so a space inside it is kept rather than starting a
    // second argument.
    screenshot.path = "out/my shot.png";
    // The odd spacings are deliberate: leading blanks, tabs between words and a trailing carriage
    // return, as in a file with Windows line endings, are all skipped. Numbers may be negative or
    // have an exponent, so 1e2 is 100.
    const Case cases[] = {
        {.line = "tap 320 400", .expected = at(Kind::tap, 320, 400)},
        {.line = "  tap\t-5.5   1e2  ", .expected = at(Kind::tap, -5.5f, 100)},
        {.line = "down 1 2", .expected = at(Kind::down, 1, 2)},
        {.line = "move 3.25 4", .expected = at(Kind::move, 3.25f, 4)},
        {.line = "up 5 6\r", .expected = at(Kind::up, 5, 6)},
        {.line = "wait 1.5", .expected = wait},
        {.line = "frames 12", .expected = frames},
        {.line = "dump", .expected = command(Kind::dump)},
        {.line = "tree", .expected = command(Kind::tree)},
        {.line = "screenshot out/my shot.png", .expected = screenshot},
        {.line = "quit", .expected = command(Kind::quit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptLine parsed = parseScriptLine(c.line);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // An assertion, not an expectation, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.command.has_value());
        EXPECT_EQ(*parsed.command, c.expected);
    }
}

TEST(ScriptParserTest, SkipsBlankAndCommentLines) {
    // The # may follow blanks and needs no space after it, so "#tap 1 2" is a comment and not an
    // unknown command.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#tap 1 2"}) {
        SCOPED_TRACE(line);
        const ScriptLine parsed = parseScriptLine(line);
        EXPECT_TRUE(parsed.ok());
        EXPECT_FALSE(parsed.command.has_value());
    }
}

TEST(ScriptParserTest, AnErrorEchoesAtMostTheFirstEightyBytesOfAWordCutWhereACharacterBegins) {
    struct Case {
        std::string line, echoed;
    };
    std::string accented = "a";
    // One byte for the "a" and two for each accented letter put the letters at odd offsets. The
    // one at offset 79 would be split by a cut at 80, so the echo stops after 79 bytes: the "a"
    // and 39 whole letters.
    for (int i = 0; i < 100; ++i) accented += "\u00e9";
    // The dots stand outside the closing quote and appear only when something was cut: a word of
    // exactly 80 bytes has none. The last case shows that the limit holds for a bad number as well
    // as for an unknown command.
    const Case cases[] = {
        {.line = std::string(1 << 20, 'x'), .echoed = "unknown command \"" + std::string(80, 'x') + "\"..."},
        {.line = std::string(80, 'y'), .echoed = "unknown command \"" + std::string(80, 'y') + "\""},
        {.line = accented, .echoed = "unknown command \"" + accented.substr(0, 79) + "\"..."},
        {.line = "tap 1 " + std::string(5000, '9') + "z", .echoed = "\"" + std::string(80, '9') + "\"... is not a number"},
    };
    for (const Case& c : cases) {
        // Shortened because the first line is a megabyte long and would fill the trace of a
        // failure.
        SCOPED_TRACE(c.line.substr(0, 20));
        EXPECT_EQ(parseScriptLine(c.line).error, c.echoed);
    }
}

TEST(ScriptParserTest, RejectsBadLinesSayingWhy) {
    struct Case {
        const char* line;
        const char* error;
    };
    // A word that is no number and a number beyond the limits get different messages: "inf", "nan"
    // and "+1" are refused as numbers, while 1e300 is one but out of range. The limits of wait and
    // frames agree, as 86400 seconds at 60 frames each are 5184000 frames. A count too large for
    // 32 bits still gets the range message, and ".png" alone fails for want of a name before it.
    const Case cases[] = {
        {.line = "jump 1 2", .error = "unknown command \"jump\""},
        {.line = "TAP 1 2", .error = "unknown command \"TAP\""},
        {.line = "tap 12abc 4", .error = "\"12abc\" is not a number"},
        {.line = "tap 1 4x", .error = "\"4x\" is not a number"},
        {.line = "tap 1", .error = "tap needs two numbers, X and Y"},
        {.line = "tap 1 2 3", .error = "tap needs two numbers, X and Y"},
        {.line = "down inf 2", .error = "\"inf\" is not a number"},
        {.line = "down 1 1e300", .error = "\"1e300\" is out of range (coordinates lie within ±100000)"},
        {.line = "tap -100001 5", .error = "\"-100001\" is out of range (coordinates lie within ±100000)"},
        {.line = "move nan 2", .error = "\"nan\" is not a number"},
        {.line = "up +1 2", .error = "\"+1\" is not a number"},
        {.line = "wait", .error = "wait needs one number of seconds"},
        {.line = "wait 1s", .error = "\"1s\" is not a number"},
        {.line = "wait -1", .error = "wait needs seconds from 0 to 86400"},
        {.line = "wait 100000", .error = "wait needs seconds from 0 to 86400"},
        {.line = "frames 1.5", .error = "\"1.5\" is not a whole number"},
        {.line = "frames -3", .error = "\"-3\" is not a whole number"},
        {.line = "frames 99999999999", .error = "frames needs a count from 0 to 5184000"},
        {.line = "frames", .error = "frames needs one whole number"},
        {.line = "dump now", .error = "dump takes no arguments"},
        {.line = "tree 1", .error = "tree takes no arguments"},
        {.line = "quit 0", .error = "quit takes no arguments"},
        {.line = "screenshot", .error = "screenshot needs a file name ending in .png"},
        {.line = "screenshot shot.jpg", .error = "screenshot needs a file name ending in .png"},
        {.line = "screenshot .png", .error = "screenshot needs a file name ending in .png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptLine parsed = parseScriptLine(c.line);
        EXPECT_FALSE(parsed.ok());
        EXPECT_FALSE(parsed.command.has_value());
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ScriptParserTest, WaitRoundsToWholeFrames) {
    struct Case {
        double seconds;
        std::uint64_t frames;
    };
    // Seconds times 60, rounded to the nearest whole: 0.005 gives 0.3 and so no frame, 0.01 gives
    // 0.6 and so one, and 0.025 gives 1.5, which goes up to 2.
    const Case cases[] = {
        {.seconds = 0, .frames = 0},
        {.seconds = 0.005, .frames = 0},
        {.seconds = 0.01, .frames = 1},
        {.seconds = 1.0 / 60, .frames = 1},
        {.seconds = 0.025, .frames = 2},
        {.seconds = 0.5, .frames = 30},
        {.seconds = 1, .frames = 60},
        {.seconds = 2.2, .frames = 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(framesForSeconds(c.seconds), c.frames);
    }
}

}  // namespace
