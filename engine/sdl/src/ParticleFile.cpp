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

#include "loom/Log.h"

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

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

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
            char* text = nullptr;
            plist_get_string_val(value, &text);
            std::optional<double> parsed;
            if (text) {
                char* end = nullptr;
                const double read = std::strtod(text, &end);
                if (end != text) parsed = read;
                std::free(text);
            }
            return parsed;
        }
        default:
            return std::nullopt;
    }
}

void read(plist_t dictionary, const char* name, float& into) {
    if (const auto value = number(dictionary, name); value && std::isfinite(*value)) into = static_cast<float>(*value);
}

std::uint8_t colorByte(double unit) { return static_cast<std::uint8_t>(std::clamp(std::lround(unit * 255), 0l, 255l)); }

void readColor(plist_t dictionary, const std::string& prefix, Color4& into) {
    std::uint8_t* channels[] = {&into.r, &into.g, &into.b, &into.a};
    const char* names[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i)
        if (const auto value = number(dictionary, (prefix + names[i]).c_str()); value && std::isfinite(*value)) *channels[i] = colorByte(*value);
}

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
        if (end == std::string_view::npos) break;
        if (closing) {
            --depth;
        } else if (bytes[end - 1] != '/') {
            deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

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
    const std::size_t offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    const std::uint64_t objects = bigEndian(bytes, trailer + 8, 8), table = bigEndian(bytes, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table > trailer || objects > (trailer - table) / offsetSize) return std::nullopt;
    int containers = 0;
    for (std::uint64_t i = 0; i < objects; ++i) {
        const std::uint64_t offset = bigEndian(bytes, static_cast<std::size_t>(table + i * offsetSize), offsetSize);
        if (offset < headerSize || offset >= table) return std::nullopt;
        const int kind = static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset)]) >> 4;
        if (kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD) ++containers;
    }
    return containers;
}

// Why the bytes are not handed to the parser, or "" when they may be.
std::string refusal(std::string_view bytes) {
    constexpr std::string_view binaryMagic = "bplist";
    if (bytes.starts_with(binaryMagic)) {
        const std::optional<int> containers = binaryContainers(bytes);
        if (!containers) return "its binary offset table is damaged";
        if (*containers > particleFileNestingLimit)
            return "it holds " + std::to_string(*containers) + " arrays or dictionaries, over the limit of " +
                   std::to_string(particleFileNestingLimit);
        return "";
    }
    if (const int nesting = xmlNesting(bytes); nesting > particleFileNestingLimit)
        return "it nests " + std::to_string(nesting) + " levels deep, over the limit of " + std::to_string(particleFileNestingLimit);
    return "";
}

void logRefused(const std::string& path, const std::string& why) {
    logWarning("particle file " + path + " refused: " + why + "; the built-in effect is used");
}

}  // namespace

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
    if (!bytes.empty()) plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        logWarning("not a particle file: " + path);
        return std::nullopt;
    }
    plist_t dictionary = root.get();

    ParticleSettings settings;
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
    if (settings.finishSize < 0) settings.finishSize = sameAsStart;
    readColor(dictionary, startColor, settings.startColor);
    readColor(dictionary, startColorVariance, settings.startColorVariance);
    readColor(dictionary, finishColor, settings.finishColor);
    readColor(dictionary, finishColorVariance, settings.finishColorVariance);
    if (const auto destination = number(dictionary, key::blendDestination)) settings.additive = *destination == glOne;
    if (plist_t texture = plist_dict_get_item(dictionary, key::textureName); texture && plist_get_node_type(texture) == PLIST_STRING) {
        char* name = nullptr;
        plist_get_string_val(texture, &name);
        if (name) {
            settings.textureName = name;
            std::free(name);
        }
    }
    return settings;
}

}  // namespace loom::sdl
