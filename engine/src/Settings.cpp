/*
 * Reads and writes settings held as either an int or a string, converting on the way out. Each
 * getter looks up its key and hands the value to storedAsInt or storedAsString, so a missing key
 * and an unconvertible value both come back as 0 or an empty string. Conversion goes one way: text
 * can be read as a number, but a number is not turned into text.
 */
#include "loom/Settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace loom {

namespace {

// Whole decimal numbers only: an optional minus sign and digits, nothing around them.
bool parseWholeNumber(std::string_view text, int& number) {
    if (text.empty()) return false;
    const std::size_t digitsFrom = text.front() == '-' ? 1 : 0;
    if (digitsFrom == text.size()) return false;
    for (std::size_t i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number too large for int, such as 2147483648, passes the digit check but makes from_chars
    // report an error, so it is refused rather than cut short.
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int storedAsInt(const StoredValue& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    int parsed = 0;
    return parseWholeNumber(std::get<std::string>(value), parsed) ? parsed : 0;
}

std::string storedAsString(const StoredValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

int MemorySettingsStore::getInt(std::string_view key) {
    const auto found = values_.find(std::string(key));
    return found == values_.end() ? 0 : storedAsInt(found->second);
}

std::string MemorySettingsStore::getString(std::string_view key) {
    const auto found = values_.find(std::string(key));
    return found == values_.end() ? std::string() : storedAsString(found->second);
}

void MemorySettingsStore::setInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

void MemorySettingsStore::erase(std::string_view key) { values_.erase(std::string(key)); }

void MemorySettingsStore::forEach(const std::function<void(const std::string&, const StoredValue&)>& visit) {
    // A sorted copy: the visitor may write to the store while it runs.
    std::vector<std::pair<std::string, StoredValue>> entries(values_.begin(), values_.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // An entry the visitor erases or changes is still visited with its old value, and one it adds
    // is not visited.
    for (const auto& [key, value] : entries) visit(key, value);
}

}  // namespace loom
