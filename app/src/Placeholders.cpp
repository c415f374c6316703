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
            if (name.size() <= rule.pattern.size() + extension.size()) return false;
            const std::string_view digits = name.substr(rule.pattern.size(), name.size() - rule.pattern.size() - extension.size());
            return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        }
    }
    return false;
}

loom::Size placeholderSizeFor(std::string_view name) {
    for (const PlaceholderRule& rule : placeholderRules)
        if (nameMatches(rule, name)) return rule.size;
    return fallbackPlaceholderSize;
}

void installPlaceholderSizes() {
    loom::director().textures().setPlaceholderSize([](const std::string& name) { return placeholderSizeFor(name); });
}
