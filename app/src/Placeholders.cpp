/*
 * Decides how a picture without its art is drawn: how large, in which look and with which caption,
 * all worked out from the texture's name and, for the look, its pixel size. Sizes come from the
 * placeholderRules table, which is searched from the top with nameMatches. installPlaceholderStyle
 * hands the three decisions to the director's texture cache as callbacks, and placeholderRuleNames
 * turns the same table back into concrete file names.
 */
#include "app/Placeholders.h"

#include <algorithm>
#include <string>

#include "loom/Director.h"

bool nameMatches(const PlaceholderRule& rule, std::string_view name) {
    switch (rule.match) {
        case NameMatch::exact: return name == rule.pattern;
        case NameMatch::prefix: return name.starts_with(rule.pattern);
        case NameMatch::suffix: return name.ends_with(rule.pattern);
        case NameMatch::numberedPng: {
            constexpr std::string_view extension = ".png";
            if (!name.starts_with(rule.pattern) || !name.ends_with(extension)) return false;
            // Demands at least one digit, since all_of accepts an empty range. It also keeps the
            // unsigned subtraction below from wrapping when the pattern and the extension overlap
            // in a short name.
            if (name.size() <= rule.pattern.size() + extension.size()) return false;
            // With the pattern "ab", the name "ab12.png" has 8 characters, so 8 - 2 - 4 leaves the
            // two digits "12". A name such as "ab1x.png" reaches the check below and fails on the
            // x.
            const std::string_view digits = name.substr(rule.pattern.size(), name.size() - rule.pattern.size() - extension.size());
            return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        }
    }
    return false;
}

std::vector<std::string> placeholderRuleNames() {
    std::vector<std::string> names;
    // Prefix and suffix rules add nothing, as they describe open-ended sets of names. A numbered
    // rule yields its pattern with 0 up to numberedPictureCount - 1, without leading zeros.
    for (const PlaceholderRule& rule : placeholderRules) {
        if (rule.match == NameMatch::exact) names.emplace_back(rule.pattern);
        if (rule.match == NameMatch::numberedPng)
            for (int number = 0; number < numberedPictureCount; ++number) names.push_back(std::string(rule.pattern) + std::to_string(number) + ".png");
    }
    return names;
}

loom::Size placeholderSizeFor(std::string_view name) {
    // The first matching rule wins, so a narrow rule has to stand above a broader one that also
    // fits the name.
    for (const PlaceholderRule& rule : placeholderRules)
        if (nameMatches(rule, name)) return rule.size;
    return fallbackPlaceholderSize;
}

loom::PlaceholderLook placeholderLookFor(const loom::Texture& texture) {
    const std::string& name = texture.name();
    // Tested before the overlay case, so an item picture is a tile even if its extension and size
    // would also make it an outline.
    if (name.starts_with(itemPicturePrefix)) return loom::PlaceholderLook::tile;
    // Both conditions are needed: a picture with the overlay extension but another size stays
    // flat.
    if (name.ends_with(overlayPictureExtension) && texture.pixelSize() == overlayPictureSize) return loom::PlaceholderLook::outline;
    return loom::PlaceholderLook::flat;
}

std::string placeholderCaptionFor(std::string_view name) {
    if (name.starts_with(itemPicturePrefix)) name.remove_prefix(itemPicturePrefix.size());
    // Cuts at the last dot, so "a.b.png" becomes "a.b". Without a dot rfind gives npos and substr
    // keeps the whole name.
    return std::string(name.substr(0, name.rfind('.')));
}

void installPlaceholderStyle() {
    loom::TextureCache& textures = loom::director().textures();
    textures.setPlaceholderSize([](const std::string& name) { return placeholderSizeFor(name); });
    // This callback takes the texture rather than its name because the look also depends on the
    // pixel size.
    textures.setPlaceholderLook([](const loom::Texture& texture) { return placeholderLookFor(texture); });
    textures.setPlaceholderCaption([](const std::string& name) { return placeholderCaptionFor(name); });
}
