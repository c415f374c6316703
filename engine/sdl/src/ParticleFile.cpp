/*
 * Reads a particle effect from a property list, XML or binary, into ParticleSettings. The file's
 * size is bounded first, then refusal() judges the raw bytes, and only what passes is handed to
 * libplist, since parsing could recurse deeply or copy shared objects many times over. The parsed
 * dictionary has its strings checked before number(), read() and readColor() pick out values by
 * key; a missing or unusable value leaves the default in place. The order of these steps matters:
 * BinaryExpansion relies on the offset table that binaryContainers has checked, and number() on
 * strings without NUL bytes. A file that cannot be used yields nullopt.
 */
#include "ParticleFile.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "loom/Log.h"
#include "loom/Utf8.h"

namespace loom::sdl {

namespace {

// Keys of the editors' format.
namespace key {
constexpr const char* maxParticles = "maxParticles";
constexpr const char* duration = "duration";
constexpr const char* lifespan = "particleLifespan";
constexpr const char* lifespanVariance = "particleLifespanVariance";
constexpr const char* angle = "angle";
constexpr const char* angleVariance = "angleVariance";
constexpr const char* speed = "speed";
constexpr const char* speedVariance = "speedVariance";
constexpr const char* gravityX = "gravityx";
constexpr const char* gravityY = "gravityy";
constexpr const char* sourceVarianceX = "sourcePositionVariancex";
constexpr const char* sourceVarianceY = "sourcePositionVariancey";
constexpr const char* startSize = "startParticleSize";
constexpr const char* startSizeVariance = "startParticleSizeVariance";
constexpr const char* finishSize = "finishParticleSize";
constexpr const char* finishSizeVariance = "finishParticleSizeVariance";
constexpr const char* blendDestination = "blendFuncDestination";
constexpr const char* textureName = "textureFileName";
}  // namespace key

// Colour keys are the prefix followed by "Red", "Green", "Blue", "Alpha", each 0..1.
constexpr const char* startColor = "startColor";
constexpr const char* startColorVariance = "startColorVariance";
constexpr const char* finishColor = "finishColor";
constexpr const char* finishColorVariance = "finishColorVariance";

// A destination factor of GL_ONE makes the colours add up.
constexpr double glOne = 1;
// Editors write -1 for "as big as at the start".
constexpr float sameAsStart = -1;

// plist_t is a plain void pointer, hence the unique_ptr to void. Freeing the root frees its whole
// tree, so nodes got from a dictionary are borrowed: they must not be freed and do not outlive the
// root.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// A string node as the bytes it holds, read with its length (plist_get_string_val asserts on
// a NUL byte inside).
std::string stringOf(plist_t node) {
    // The pointer leads into the node itself: it is copied here and not freed.
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

// Takes a number in whichever form the file stores it: real, integer, boolean or text. A missing
// key, another node type or text that does not start with a number gives nullopt. The result may
// be infinite or NaN, as strtod accepts those words, so callers that need a finite value test for
// it.
std::optional<double> number(plist_t dictionary, const char* name) {
    plist_t value = plist_dict_get_item(dictionary, name);
    if (!value) return std::nullopt;
    switch (plist_get_node_type(value)) {
        case PLIST_REAL: {
            double real = 0;
            plist_get_real_val(value, &real);
            return real;
        }
        case PLIST_UINT: {
            uint64_t integer = 0;
            plist_get_uint_val(value, &integer);
            return static_cast<double>(static_cast<int64_t>(integer));  // negative integers come back two's complement
        }
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(value, &flag);
            return flag ? 1.0 : 0.0;
        }
        case PLIST_STRING: {
            // Every string was checked to hold no NUL, so it ends where the parser ends it.
            const std::string text = stringOf(value);
            char* end = nullptr;
            const double read = std::strtod(text.c_str(), &end);
            // strtod leaves end at the start when it could read nothing: "12px" gives 12, "px"
            // gives nullopt.
            if (end != text.c_str()) return read;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Leaves the target as it was when the key is missing or its value is not finite, so the caller
// puts the default there first.
void read(plist_t dictionary, const char* name, float& into) {
    if (const auto value = number(dictionary, name); value && std::isfinite(*value)) into = static_cast<float>(*value);
}

// Clamped before narrowing, as a byte would wrap: 1.2 becomes 306 and then 255, where the bare
// cast would give 50. 0.5 becomes 128.
std::uint8_t colorByte(double unit) { return static_cast<std::uint8_t>(std::clamp(std::lround(unit * 255), 0l, 255l)); }

// The two arrays run in step, so their order must match. Each channel is read on its own: a file
// with only the red key changes red and keeps the other three.
void readColor(plist_t dictionary, const std::string& prefix, Color4& into) {
    std::uint8_t* channels[] = {&into.r, &into.g, &into.b, &into.a};
    const char* names[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i)
        if (const auto value = number(dictionary, (prefix + names[i]).c_str()); value && std::isfinite(*value)) *channels[i] = colorByte(*value);
}

// Stops at the first character that is not a letter, so attributes, a slash or the closing bracket
// do not become part of the name. Declarations and comments give an empty name, since they start
// with a question or exclamation mark. The start must not lie beyond the end of the bytes, or
// substr throws.
std::string_view tagName(std::string_view bytes, std::size_t from) {
    std::size_t end = from;
    while (end < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
    return bytes.substr(from, end - from);
}

// Deepest nesting of arrays and dictionaries in an XML property list, counted from the tags
// alone (a tag inside a comment counts too, which only errs on the safe side).
int xmlNesting(std::string_view bytes) {
    int depth = 0, deepest = 0;
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        const bool closing = at + 1 < bytes.size() && bytes[at + 1] == '/';
        const std::string_view name = tagName(bytes, at + (closing ? 2 : 1));
        if (name != "array" && name != "dict") continue;
        const std::size_t end = bytes.find('>', at);
        // A tag that is never closed ends the count; what was found up to there still stands.
        if (end == std::string_view::npos) break;
        if (closing) {
            --depth;
        } else if (bytes[end - 1] != '/') {
            // Self-closing tags do not get here, as they open no level. A dict holding an empty
            // self-closed array and then an array with its own end tag goes 1, 2, 1, 0 and gives
            // 2.
            deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

// Reads without a bounds check: the caller makes sure that at + width lies within the bytes, and
// more than 8 bytes would lose the highest ones. The bytes 01 02 give 258.
std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A binary property list nests no deeper than it has containers (arrays, sets, dictionaries),
// which its offset table lists without any parsing; nullopt when the table is not sound.
std::optional<int> binaryContainers(std::string_view bytes) {
    constexpr std::size_t headerSize = 8, trailerSize = 32;
    if (bytes.size() < headerSize + trailerSize) return std::nullopt;
    const std::size_t trailer = bytes.size() - trailerSize;
    // The trailer is the last 32 bytes: byte 6 holds the width of an offset, byte 7 the width of a
    // reference, and from bytes 8, 16 and 24 on come the object count, the top object and the
    // start of the offset table, 8 bytes each.
    const std::size_t offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    const std::uint64_t objects = bigEndian(bytes, trailer + 8, 8), table = bigEndian(bytes, trailer + 24, 8);
    // The table's start is compared first, so that trailer - table cannot wrap below zero.
    // Dividing instead of multiplying keeps a huge object count from overflowing: with the table
    // at 100, the trailer at 140 and offsets of 2 bytes, at most 20 objects fit.
    if (offsetSize < 1 || offsetSize > 8 || table > trailer || objects > (trailer - table) / offsetSize) return std::nullopt;
    int containers = 0;
    for (std::uint64_t i = 0; i < objects; ++i) {
        const std::uint64_t offset = bigEndian(bytes, static_cast<std::size_t>(table + i * offsetSize), offsetSize);
        // Objects lie between the header and the table. This bound keeps the marker read below,
        // and the one in BinaryExpansion::of, inside the bytes.
        if (offset < headerSize || offset >= table) return std::nullopt;
        // The high half of the marker byte is the object's type; the four counted here are the
        // container types.
        const int kind = static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset)]) >> 4;
        if (kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD) ++containers;
    }
    return containers;
}

// What parsing a binary property list would make: objects and bytes of strings and data,
// counted over every reference as the parser copies them.
struct Expansion {
    std::uint64_t objects = 0, bytes = 0;
};

// Walks the objects from the top one along their references and adds up what each would become
// once copied out. An object's total is remembered, so a shared one is walked once but counted at
// every reference. Ten arrays in a chain, each referring twice to the next and the last twice to
// one number, are 11 objects in the file but 2047 when parsed. Only for bytes that
// binaryContainers has accepted; they are viewed, not copied, and must outlive this object.
class BinaryExpansion {
public:
    explicit BinaryExpansion(std::string_view bytes) : bytes_(bytes) {}

    // nullopt with why_ set when the file is damaged or refers to itself.
    std::optional<Expansion> ofTop() {
        constexpr std::size_t trailerSize = 32;
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
        refSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
        objects_ = bigEndian(bytes_, trailer + 8, 8);
        table_ = bigEndian(bytes_, trailer + 24, 8);
        const std::uint64_t top = bigEndian(bytes_, trailer + 16, 8);
        // This also refuses an empty table, where no index is below the object count.
        if (refSize_ < 1 || refSize_ > 8 || top >= objects_) return damaged("its top object is not in its offset table");
        // The object count was checked against the room for the offset table, so these allocations
        // stay in proportion to the file's size.
        known_.assign(static_cast<std::size_t>(objects_), {});
        state_.assign(static_cast<std::size_t>(objects_), 0);
        return of(top);
    }
    const std::string& why() const { return why_; }

private:
    std::optional<Expansion> damaged(std::string why) {
        why_ = std::move(why);
        return std::nullopt;
    }
    static std::uint64_t capped(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t cap = std::uint64_t{1} << 62;
        return std::min(cap, a + b);
    }
    // The count after a marker whose low nibble is 0xF: an integer object follows.
    std::optional<std::uint64_t> count(std::size_t& at, int info) {
        // Counts up to 14 sit in the marker itself. Otherwise the position moves past the integer,
        // on to the contents: after marker 0x5F, the bytes 0x10 0x14 mean an integer of 1 byte
        // with value 20, and the position advances by 2.
        if (info != 0xF) return static_cast<std::uint64_t>(info);
        if (at >= table_) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes_[at]);
        const std::size_t width = std::size_t{1} << (marker & 0x3);
        if ((marker >> 4) != 0x1 || at + 1 + width > table_) return std::nullopt;
        const std::uint64_t value = bigEndian(bytes_, at + 1, width);
        at += 1 + width;
        return value;
    }
    // The total of an object and all it refers to. The index must be below objects_, which ofTop
    // and the loop below check before they call. Each container still being counted is a different
    // one, so the recursion goes no deeper than the number of containers, which refusal() has
    // limited beforehand.
    std::optional<Expansion> of(std::uint64_t object) {
        const auto index = static_cast<std::size_t>(object);
        if (state_[index] == 2) return known_[index];
        // Still being counted means that the walk came back to an object it is inside of;
        // following it would never end.
        if (state_[index] == 1) return damaged("an array or dictionary in it holds itself");
        state_[index] = 1;
        std::size_t at = static_cast<std::size_t>(bigEndian(bytes_, static_cast<std::size_t>(table_ + object * offsetSize_), offsetSize_));
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        const int kind = marker >> 4, info = marker & 0xF;
        Expansion expansion{.objects = 1, .bytes = 0};
        // Types without a count get 0 rather than nullopt, which is kept for a damaged count. They
        // add one object and no bytes.
        const std::optional<std::uint64_t> n = (kind >= 0x4 && kind <= 0x6) || kind == 0xA || kind == 0xC || kind == 0xD ? count(at, info) : 0;
        if (!n) return damaged("a length in it runs past its objects");
        if (kind == 0x4 || kind == 0x5) expansion.bytes = *n;
        if (kind == 0x6) expansion.bytes = capped(*n, *n) * 2;  // UTF-16 becomes up to three bytes a unit
        if (kind == 0xA || kind == 0xC || kind == 0xD) {
            // A dictionary lists all its keys and then all its values: 3 entries make 6
            // references.
            const std::uint64_t refs = kind == 0xD ? capped(*n, *n) : *n;
            // The position is at most table_ here, so the difference cannot wrap, and the reads in
            // the loop stay before the table.
            if (refs > (table_ - at) / refSize_) return damaged("an array or dictionary in it runs past its objects");
            for (std::uint64_t r = 0; r < refs; ++r) {
                const std::uint64_t child = bigEndian(bytes_, at + static_cast<std::size_t>(r) * refSize_, refSize_);
                if (child >= objects_) return damaged("it refers to an object its offset table does not hold");
                const std::optional<Expansion> inner = of(child);
                // The inner call has already set why_.
                if (!inner) return std::nullopt;
                expansion.objects = capped(expansion.objects, inner->objects);
                expansion.bytes = capped(expansion.bytes, inner->bytes);
                // Past the limits the rest cannot make it smaller.
                if (expansion.objects > particleFileObjectLimit || expansion.bytes > particleFileExpandedByteLimit) break;
            }
        }
        state_[index] = 2;
        known_[index] = expansion;
        return expansion;
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0, refSize_ = 0;
    std::uint64_t objects_ = 0, table_ = 0;
    // An entry means something only where state_ is 2.
    std::vector<Expansion> known_;
    std::vector<char> state_;  // 0 unseen, 1 being counted, 2 counted
    std::string why_;
};

// Why the bytes are not handed to the parser, or "" when they may be.
std::string refusal(std::string_view bytes) {
    // Bytes without this prefix are measured as XML. For binary ones the container count comes
    // first: it proves the offset table that BinaryExpansion reads through and bounds its
    // recursion.
    constexpr std::string_view binaryMagic = "bplist";
    if (bytes.starts_with(binaryMagic)) {
        const std::optional<int> containers = binaryContainers(bytes);
        if (!containers) return "its binary offset table is damaged";
        if (*containers > particleFileNestingLimit)
            return "it holds " + std::to_string(*containers) + " arrays or dictionaries, over the limit of " +
                   std::to_string(particleFileNestingLimit);
        BinaryExpansion expansion(bytes);
        const std::optional<Expansion> parsed = expansion.ofTop();
        if (!parsed) return expansion.why();
        if (parsed->objects > particleFileObjectLimit)
            return "parsed, it would make over " + std::to_string(particleFileObjectLimit) + " objects (its arrays refer to the same objects again and again)";
        if (parsed->bytes > particleFileExpandedByteLimit)
            return "parsed, it would make over " + std::to_string(particleFileExpandedByteLimit) + " bytes of strings and data";
        return "";
    }
    if (const int nesting = xmlNesting(bytes); nesting > particleFileNestingLimit)
        return "it nests " + std::to_string(nesting) + " levels deep, over the limit of " + std::to_string(particleFileNestingLimit);
    return "";
}

// Why a string of the dictionary cannot be used as text, or "" when every one can.
std::string unsafeString(plist_t dictionary) {
    // Looks only at values directly in this dictionary, which is where the settings are read from;
    // strings nested deeper are passed over.
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(dictionary, &iterator);
    std::string why;
    for (;;) {
        // No key is asked for: plist_get_key_val asserts on a NUL inside one too.
        plist_t value = nullptr;
        plist_dict_next_item(dictionary, iterator, nullptr, &value);
        if (!value) break;
        if (plist_get_node_type(value) != PLIST_STRING) continue;
        const std::string text = stringOf(value);
        if (text.find('\0') != std::string::npos) why = "a string in it holds a NUL byte";
        else if (!isValidUtf8(text)) why = "a string in it is not UTF-8";
        if (!why.empty()) break;
    }
    // The iterator is the caller's to free, so the loop is left by break and not by return.
    std::free(iterator);
    return why;
}

void logRefused(const std::string& path, const std::string& why) {
    logWarning("particle file " + path + " refused: " + why + "; the built-in effect is used");
}

}  // namespace

// Says nothing in the log when the file is missing or cannot be opened; every later failure leaves
// a warning.
std::optional<ParticleSettings> readParticleFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    if (size > particleFileByteLimit) {
        logRefused(path, std::to_string(size) + " bytes, over the limit of " + std::to_string(particleFileByteLimit));
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // At most one byte over the limit, should the file have grown since.
    std::string bytes(particleFileByteLimit + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer makes the read fail at its end, so the count of bytes read
    // decides and not the stream's state.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > particleFileByteLimit) {
        logRefused(path, "over " + std::to_string(particleFileByteLimit) + " bytes");
        return std::nullopt;
    }
    if (const std::string why = refusal(bytes); !why.empty()) {
        logRefused(path, why);
        return std::nullopt;
    }
    plist_t parsed = nullptr;
    // Empty input is not parsed; the root stays null and is reported as not a particle file.
    if (!bytes.empty()) plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        logWarning("not a particle file: " + path);
        return std::nullopt;
    }
    plist_t dictionary = root.get();
    if (const std::string why = unsafeString(dictionary); !why.empty()) {
        logRefused(path, why);
        return std::nullopt;
    }

    ParticleSettings settings;
    // Passes through a float because read() fills floats. The result is rounded and kept in range:
    // 250.6 gives 251, -5 gives 0, 1000000 gives 100000.
    float maxParticles = static_cast<float>(settings.maxParticles);
    read(dictionary, key::maxParticles, maxParticles);
    settings.maxParticles = std::clamp(static_cast<int>(std::lround(maxParticles)), 0, 100000);
    read(dictionary, key::duration, settings.duration);
    if (settings.duration < 0) settings.duration = -1;  // any negative duration burns for ever
    read(dictionary, key::lifespan, settings.lifespan);
    read(dictionary, key::lifespanVariance, settings.lifespanVariance);
    read(dictionary, key::angle, settings.angle);
    read(dictionary, key::angleVariance, settings.angleVariance);
    read(dictionary, key::speed, settings.speed);
    read(dictionary, key::speedVariance, settings.speedVariance);
    read(dictionary, key::gravityX, settings.gravity.x);
    read(dictionary, key::gravityY, settings.gravity.y);
    read(dictionary, key::sourceVarianceX, settings.sourcePositionVariance.x);
    read(dictionary, key::sourceVarianceY, settings.sourcePositionVariance.y);
    read(dictionary, key::startSize, settings.startSize);
    read(dictionary, key::startSizeVariance, settings.startSizeVariance);
    read(dictionary, key::finishSize, settings.finishSize);
    read(dictionary, key::finishSizeVariance, settings.finishSizeVariance);
    // Any negative size becomes the one marker value, and the std::min below leaves it alone, as
    // it only lowers sizes.
    if (settings.finishSize < 0) settings.finishSize = sameAsStart;
    constexpr float half = particleSizeLimit / 2;
    for (float* size : {&settings.startSize, &settings.finishSize}) *size = std::min(*size, half);
    // Size and variance get half the limit each, so that their sum stays within particleSizeLimit.
    for (float* variance : {&settings.startSizeVariance, &settings.finishSizeVariance}) *variance = std::clamp(*variance, -half, half);
    readColor(dictionary, startColor, settings.startColor);
    readColor(dictionary, startColorVariance, settings.startColorVariance);
    readColor(dictionary, finishColor, settings.finishColor);
    readColor(dictionary, finishColorVariance, settings.finishColorVariance);
    // Without the key the default stays; any factor other than 1 switches adding off.
    if (const auto destination = number(dictionary, key::blendDestination)) settings.additive = *destination == glOne;
    // A texture name that is not a string is ignored. unsafeString has already checked this one
    // for NUL bytes and UTF-8.
    if (plist_t texture = plist_dict_get_item(dictionary, key::textureName); texture && plist_get_node_type(texture) == PLIST_STRING)
        settings.textureName = stringOf(texture);
    return settings;
}

}  // namespace loom::sdl
