#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "loom/Numbers.h"

namespace {

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Same number to the bit (so -0 is not 0), or both refused.
void expectSame(const std::optional<double>& got, const std::optional<double>& expected, const std::string& text) {
    ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"';
    if (got) {
        EXPECT_EQ(bitsOf(*got), bitsOf(*expected)) << '"' << text << "\": " << *got << " instead of " << *expected;
    }
}

TEST(ParseDecimalTest, ReadsWhatFromCharsReadsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"007", 7.0},
        {"1.", 1.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1.e5", 1e5},
        {"1E5", 1e5},
        {"1e+5", 1e5},
        {"1e0001", 10.0},
        {"-5.5", -5.5},
        {"0.1", 0x1.999999999999ap-4},
        {"120.25", 120.25},
        {"1e-5", 0x1.4f8b588e368f1p-17},
        {"123456789012345678901234567890", 0x1.8ee90ff6c373ep+96},
        {"1.7976931348623157e308", 0x1.fffffffffffffp+1023},
        {"1.797693134862315807e308", 0x1.fffffffffffffp+1023},
        {"4.9e-324", 0x0.0000000000001p-1022},
        {"3e-324", 0x0.0000000000001p-1022},
        {"1e-320", 0x0.00000000007e8p-1022},
        {"0e99999999999", 0.0},
        {"0.000e-99999", 0.0},
        // Beyond the largest double, or rounding to zero though not zero.
        {"1.7976931348623159e308", std::nullopt},
        {"1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"2e-324", std::nullopt},
        {"-1e-400", std::nullopt},
        {"1e-2147483649", std::nullopt},
        // Not the form.
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"+1", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1ee5", std::nullopt},
        {"e5", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"1_0", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"nan(1)", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const Case& c : cases) expectSame(loom::parseDecimal(c.text), c.value, c.text);
    expectSame(loom::parseDecimal(std::string_view("1\0", 2)), std::nullopt, "1\\0");
}

// The decimal digits of factor * 5^power, exactly: factor * 2^-power is that times 10^-power.
std::string timesFiveToThe(int factor, int power) {
    std::vector<int> digits{factor};  // least significant first
    for (int i = 0; i < power; ++i) {
        int carry = 0;
        for (int& digit : digits) {
            const int product = digit * 5 + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
    }
    std::string text;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) text += static_cast<char>('0' + *digit);
    return text;
}

// 1 + 2^-53, halfway between 1 and the next double, written out exactly.
constexpr const char* halfwayAfterOne = "1.00000000000000011102230246251565404236316680908203125";

TEST(ParseDecimalTest, RoundsHalfwayToEvenAndLooksAtEveryDigit) {
    const double next = 0x1.0000000000001p+0;
    expectSame(loom::parseDecimal(halfwayAfterOne), 1.0, "halfway");
    expectSame(loom::parseDecimal(std::string(halfwayAfterOne) + "1"), next, "above halfway");
    // Far past the digits the conversion keeps: one nonzero digit there still counts.
    const std::string zeros(2000, '0');
    expectSame(loom::parseDecimal(std::string(halfwayAfterOne) + zeros), 1.0, "halfway with zeros");
    expectSame(loom::parseDecimal(std::string(halfwayAfterOne) + zeros + "1"), next, "a digit far past halfway");
    expectSame(loom::parseDecimal(std::string(halfwayAfterOne) + zeros + "1e-0"), next, "the same with an exponent");
    expectSame(loom::parseDecimal("1.000000000000000111022302462515654042363166809082031249" + zeros + "9"), 1.0, "below halfway");
    // Halfway between the two smallest subnormals (3 * 2^-1075): to the even one; halfway
    // between zero and the smallest (2^-1075): to zero, so refused; just above it: kept.
    expectSame(loom::parseDecimal(timesFiveToThe(3, 1075) + "e-1075"), 0x0.0000000000002p-1022, "3 * 2^-1075");
    expectSame(loom::parseDecimal(timesFiveToThe(1, 1075) + "e-1075"), std::nullopt, "2^-1075");
    expectSame(loom::parseDecimal(timesFiveToThe(1, 1075) + "1e-1076"), 0x0.0000000000001p-1022, "past 2^-1075");
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the C++ library reads doubles itself, the two agree on every text tried.
std::optional<double> fromChars(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

TEST(ParseDecimalTest, AgreesWithFromCharsOnRandomTextsAndNearHalfways) {
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Short texts of the characters that matter, zeros and nines more often.
    constexpr char alphabet[] = "0123456789.eE-+000111999";
    for (int i = 0; i < 60000; ++i) {
        std::string text;
        for (auto length = 1 + next() % 12; length > 0; --length) text += alphabet[next() % (sizeof alphabet - 1)];
        expectSame(loom::parseDecimal(text), fromChars(text), text);
    }
    // Halfway between two neighbouring doubles of every size, and shortest forms.
    std::vector<char> buffer(1500);
    for (int i = 0; i < 4000; ++i) {
        double x = 0;
        const std::uint64_t bits = next();
        std::memcpy(&x, &bits, sizeof x);
        x = std::fabs(x);
        const double y = std::nextafter(x, INFINITY);
        if (!std::isfinite(y)) continue;
        const long double halfway = (static_cast<long double>(x) + y) / 2;
        for (const int digits : {16, 30, 60, 780}) {
            std::snprintf(buffer.data(), buffer.size(), "%.*Le", digits, halfway);
            expectSame(loom::parseDecimal(buffer.data()), fromChars(buffer.data()), buffer.data());
        }
        std::snprintf(buffer.data(), buffer.size(), "%.17g", x);
        expectSame(loom::parseDecimal(buffer.data()), fromChars(buffer.data()), buffer.data());
        std::snprintf(buffer.data(), buffer.size(), "%.30f", -x);
        expectSame(loom::parseDecimal(buffer.data()), fromChars(buffer.data()), buffer.data());
    }
}
#endif

// The float nearest the exact value, from the widest floating type there is.
float nearestSine(float x) { return static_cast<float>(std::sin(static_cast<long double>(x))); }
float nearestCosine(float x) { return static_cast<float>(std::cos(static_cast<long double>(x))); }

TEST(SinCosTest, NearestFloatOverTheParticleAnglesAndBeyond) {
    int wrong = 0;
    const auto check = [&wrong](float x) {
        if (loom::sinOf(x) != nearestSine(x) && ++wrong < 10) ADD_FAILURE() << "sin " << std::hexfloat << x;
        if (loom::cosOf(x) != nearestCosine(x) && ++wrong < 10) ADD_FAILURE() << "cos " << std::hexfloat << x;
    };
    // The fire's and the smoke's angles (80 to 100 degrees), every 16th float.
    int step = 0;
    for (float x = 1.39f; x < 1.75f; x = std::nextafter(x, 2.0f))
        if (step++ % 16 == 0) check(x);
    // Every quadrant, both signs, tiny angles, and the far edge of the accurate range.
    std::uint32_t state = 12345;
    for (int i = 0; i < 100000; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float unit = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        check((unit * 2 - 1) * 7);
        check((unit * 2 - 1) * 999999);
        check(std::ldexp(unit, -static_cast<int>(state % 40)));
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(bitsOf(loom::sinOf(0.0f)), bitsOf(0.0f));
    EXPECT_EQ(bitsOf(loom::sinOf(-0.0f)), bitsOf(-0.0f));
    EXPECT_EQ(loom::cosOf(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(loom::sinOf(INFINITY)));
    EXPECT_TRUE(std::isnan(loom::cosOf(NAN)));
}

}  // namespace
