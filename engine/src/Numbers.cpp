#include "loom/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace loom {

namespace {

// A natural number in base 2^32, least significant limb first: just what an exactly rounded
// conversion needs.
class Natural {
public:
    explicit Natural(std::uint32_t value) {
        if (value != 0) limbs_.push_back(value);
    }

    // *this = *this * factor + add
    void multiplyAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void shiftLeft(int bits) {
        if (limbs_.empty() || bits <= 0) return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    int bitLength() const {
        if (limbs_.empty()) return 0;
        int bits = static_cast<int>(limbs_.size() - 1) * 32;
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
        return bits;
    }

    bool isZero() const { return limbs_.empty(); }

    // -1, 0 or 1 as *this is less than, equal to or greater than other.
    int compare(const Natural& other) const {
        if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
        return 0;
    }

    // *this -= other, where other <= *this.
    void subtract(const Natural& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t difference = std::int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0) difference += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(difference);
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

private:
    std::vector<std::uint32_t> limbs_;
};

void multiplyByPowerOfTen(Natural& number, int exponent) {
    for (; exponent >= 9; exponent -= 9) number.multiplyAdd(1000000000u, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    number.multiplyAdd(rest, 0);
}

// Every midpoint between two doubles has at most 767 significant decimal digits: digits
// beyond these many can only tell whether the number lies above the cut, which one nonzero
// digit after it keeps.
constexpr std::size_t keptDigits = 800;
// Beyond these the number is surely out of range, whatever its digits.
constexpr long largestDecimalExponent = 310, smallestDecimalExponent = -326;

// digits (no leading zeros, at least one, not all zero) times 10^exponent, rounded to the
// nearest double with ties to even; nothing when that is infinite or zero.
std::optional<double> roundedValue(std::string_view digits, long exponent) {
    // The first digit stands for 10^(exponent + size - 1).
    const long leading = exponent + static_cast<long>(digits.size()) - 1;
    if (leading > largestDecimalExponent || leading < smallestDecimalExponent) return std::nullopt;

    // Few digits and a small power of ten: both exact as doubles, so one operation rounds once.
    constexpr double exactPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits.size() <= 15 && exponent >= -22 && exponent <= 22) {
        std::uint64_t whole = 0;
        for (const char c : digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        const auto value = static_cast<double>(whole);  // below 10^15 < 2^53: exact
        return exponent >= 0 ? value * exactPowers[exponent] : value / exactPowers[-exponent];
    }

    // value = numerator / denominator * 2^binary, exactly.
    Natural numerator(0), denominator(1);
    for (const char c : digits) numerator.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (exponent >= 0) multiplyByPowerOfTen(numerator, static_cast<int>(exponent));
    else multiplyByPowerOfTen(denominator, static_cast<int>(-exponent));

    // Scaled so that the quotient has 53 bits: 2^52 <= numerator / denominator < 2^53.
    int binary = 0;
    const int shift = 53 - (numerator.bitLength() - denominator.bitLength());
    if (shift > 0) numerator.shiftLeft(shift);
    else denominator.shiftLeft(-shift);
    binary = -shift;
    Natural limit = denominator;
    limit.shiftLeft(53);
    if (numerator.compare(limit) >= 0) {
        denominator.shiftLeft(1);
        ++binary;
    } else {
        Natural floor = denominator;
        floor.shiftLeft(52);
        if (numerator.compare(floor) < 0) {
            numerator.shiftLeft(1);
            --binary;
        }
    }
    // Below the normal range fewer bits are kept: the quotient becomes a subnormal's.
    constexpr int smallestBinary = -1074, largestBinary = 971;
    if (binary < smallestBinary) {
        denominator.shiftLeft(smallestBinary - binary);
        binary = smallestBinary;
    }

    // The quotient, one bit at a time; the numerator is left holding the remainder.
    std::uint64_t quotient = 0;
    for (int bit = 52; bit >= 0; --bit) {
        Natural part = denominator;
        part.shiftLeft(bit);
        if (numerator.compare(part) >= 0) {
            numerator.subtract(part);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    // Nearest, ties to even: compare twice the remainder with the denominator.
    numerator.shiftLeft(1);
    const int half = numerator.isZero() ? -1 : numerator.compare(denominator);
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) ++quotient;
    if (quotient == std::uint64_t{1} << 53) {
        quotient >>= 1;
        ++binary;
    }
    if (quotient == 0 || binary > largestBinary) return std::nullopt;
    // A power of two times a whole number below 2^53: exact.
    return std::ldexp(static_cast<double>(quotient), binary);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;

    // The significant digits (from the first nonzero one, at most keptDigits of them and a
    // sticky 1 for what lies beyond) and where the decimal point falls among them.
    std::string digits;
    long pointShift = 0;  // the value is digits * 10^pointShift before the exponent
    bool anyDigit = false, beyondKept = false;
    const auto takeDigit = [&](char c, bool afterPoint) {
        anyDigit = true;
        if (digits.empty() && c == '0') {
            if (afterPoint) --pointShift;
            return;
        }
        if (digits.size() < keptDigits) {
            digits.push_back(c);
            if (afterPoint) --pointShift;
        } else {
            if (c != '0') beyondKept = true;
            if (!afterPoint) ++pointShift;
        }
    };
    for (; at < text.size() && isDigit(text[at]); ++at) takeDigit(text[at], false);
    if (at < text.size() && text[at] == '.') {
        ++at;
        for (; at < text.size() && isDigit(text[at]); ++at) takeDigit(text[at], true);
    }
    if (!anyDigit) return std::nullopt;

    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
        if (at == text.size() || !isDigit(text[at])) return std::nullopt;
        // Saturated: far beyond any double's range either way.
        constexpr long saturated = 100000000;
        for (; at < text.size() && isDigit(text[at]); ++at) exponent = std::min(saturated, exponent * 10 + (text[at] - '0'));
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;

    if (digits.empty()) return negative ? -0.0 : 0.0;
    if (beyondKept) {
        digits.push_back('1');
        --pointShift;
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++pointShift;
    }
    const std::optional<double> value = roundedValue(digits, exponent + pointShift);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

namespace {

// pi/2 in three parts: the first two of 33 significant bits, so that k times them is exact
// for |k| < 2^20; the third takes pi/2 to about 2^-122.
constexpr double halfPi1 = 0x1.921fb544p+0;
constexpr double halfPi2 = 0x1.0b4611a6p-34;
constexpr double halfPi3 = 0x1.3198a2e037073p-69;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
constexpr double twoPi = 0x1.921fb54442d18p+2;

// Taylor series on [-pi/4, pi/4], by Horner's rule; the first term left out is below 10^-19
// of the value. The coefficients are 1/n!, each division rounded once when compiled.
double sineNear(double r) {
    const double r2 = r * r;
    double sum = -1.0 / 121645100408832000.0;
    sum = sum * r2 + 1.0 / 355687428096000.0;
    sum = sum * r2 - 1.0 / 1307674368000.0;
    sum = sum * r2 + 1.0 / 6227020800.0;
    sum = sum * r2 - 1.0 / 39916800.0;
    sum = sum * r2 + 1.0 / 362880.0;
    sum = sum * r2 - 1.0 / 5040.0;
    sum = sum * r2 + 1.0 / 120.0;
    sum = sum * r2 - 1.0 / 6.0;
    return r + r * r2 * sum;
}

double cosineNear(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 2432902008176640000.0;
    sum = sum * r2 - 1.0 / 6402373705728000.0;
    sum = sum * r2 + 1.0 / 20922789888000.0;
    sum = sum * r2 - 1.0 / 87178291200.0;
    sum = sum * r2 + 1.0 / 479001600.0;
    sum = sum * r2 - 1.0 / 3628800.0;
    sum = sum * r2 + 1.0 / 40320.0;
    sum = sum * r2 - 1.0 / 720.0;
    sum = sum * r2 + 1.0 / 24.0;
    sum = sum * r2 - 1.0 / 2.0;
    return 1.0 + r2 * sum;
}

// radians - quadrant * pi/2, in [-pi/4, pi/4] (a little beyond where rounding puts it).
double reduced(double x, int& quadrant) {
    // Far out k * halfPi1 would no longer be exact; fmod is exact, so still the same everywhere.
    if (!(std::fabs(x) < 1e6)) x = std::fmod(x, twoPi);
    const double k = std::floor(x * twoOverPi + 0.5);
    quadrant = static_cast<int>(k) & 3;
    return ((x - k * halfPi1) - k * halfPi2) - k * halfPi3;
}

}  // namespace

float sinOf(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    if (radians == 0) return radians;  // the sign of zero, which the series' sum loses
    int quadrant = 0;
    const double r = reduced(radians, quadrant);
    switch (quadrant) {
        case 0: return static_cast<float>(sineNear(r));
        case 1: return static_cast<float>(cosineNear(r));
        case 2: return static_cast<float>(-sineNear(r));
        default: return static_cast<float>(-cosineNear(r));
    }
}

float cosOf(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    int quadrant = 0;
    const double r = reduced(radians, quadrant);
    switch (quadrant) {
        case 0: return static_cast<float>(cosineNear(r));
        case 1: return static_cast<float>(-sineNear(r));
        case 2: return static_cast<float>(-cosineNear(r));
        default: return static_cast<float>(sineNear(r));
    }
}

}  // namespace loom
