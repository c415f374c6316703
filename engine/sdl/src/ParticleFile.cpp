#include "ParticleFile.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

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

}  // namespace

std::optional<ParticleSettings> readParticleFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
