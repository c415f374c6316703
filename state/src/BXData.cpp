#include "state/BXData.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "loom/Director.h"
#include "state/Keys.h"
#include "state/Text.h"

namespace {

// A null key names nothing: it reads as absent and is never written.
std::string_view keyOf(const char* key) { return key ? std::string_view(key) : std::string_view(); }

struct PlayTimeWords {
    const char* second;
    const char* minute;
    const char* hour;
    const char* day;  // carries its own trailing blank
};
constexpr PlayTimeWords japaneseWords{"秒", "分", "時間", "日 "};
constexpr PlayTimeWords otherWords{"s", "min", "h", "d "};

}  // namespace

std::string BXData::strKey(const char* key) const { return key ? store().getString(keyOf(key)) : std::string(); }

void BXData::setStr(const char* key, std::string_view value) const {
    if (!key) return;
    store().setString(keyOf(key), value);
    store().flush();
}

int BXData::itKey(const char* key) const { return key ? store().getInt(keyOf(key)) : 0; }

void BXData::setIt(const char* key, int value) const {
    if (!key) return;
    store().setInt(keyOf(key), value);
    store().flush();
}

void BXData::countUp(const char* key) const {
    const int count = itKey(key);
    if (count < std::numeric_limits<int>::max()) setIt(key, count + 1);
}

std::vector<std::string> BXData::getPartsArray() const {
    // The count may be damaged (negative, or far beyond what was ever saved): read only the
    // entries that are really there, and never more than the cap.
    const int count = std::min(itKey(keys::arrPartsSize), maxPartsEntries);
    std::vector<std::string> parts;
    for (int i = 0; i < count; ++i) {
        std::string entry = strKey(keys::partsKey(i).c_str());
        if (entry.empty()) break;  // absent: no picture name
        parts.push_back(std::move(entry));
    }
    return parts;
}

int BXData::getPartsArrayCount() const { return static_cast<int>(getPartsArray().size()); }

void BXData::savePartsArray(const std::vector<std::string>& parts) const {
    const auto count = static_cast<int>(parts.size());
    for (int i = 0; i < count; ++i) setStr(keys::partsKey(i).c_str(), parts[static_cast<std::size_t>(i)]);
    // The count goes last, so an interrupted save never counts an entry it did not write.
    setIt(keys::arrPartsSize, count);
}

void BXData::addPartsToPartsArray(std::string_view name) const {
    auto parts = getPartsArray();
    parts.emplace_back(name);
    savePartsArray(parts);
}

void BXData::removePartsAtIndex(int index) const {
    auto parts = getPartsArray();
    if (index < 0 || index >= static_cast<int>(parts.size())) return;
    parts.erase(parts.begin() + index);
    savePartsArray(parts);
}

void BXData::replacePartsAtIndex(int index, std::string_view name) const {
    auto parts = getPartsArray();
    if (index < 0 || index >= static_cast<int>(parts.size())) return;
    const std::string old = parts[static_cast<std::size_t>(index)];
    std::replace(parts.begin(), parts.end(), old, std::string(name));
    savePartsArray(parts);
}

void BXData::removeAllArray() const {
    auto parts = getPartsArray();
    parts.clear();
    savePartsArray(parts);
}

std::string BXData::CalculatePlayTime() const {
    // A damaged negative count would format as nonsense; it counts as no play yet.
    const int s = std::max(itKey(keys::totalSecond), 0);
    const auto& w = text::japanese() ? japaneseWords : otherWords;
    const int sec = s % 60, mTotal = s / 60, min = mTotal % 60, hTotal = mTotal / 60, hour = hTotal % 24,
              days = hTotal / 24;
    char text[128];
    if (s <= 59)
        std::snprintf(text, sizeof text, "%d%s", s, w.second);
    else if (mTotal <= 59)
        std::snprintf(text, sizeof text, "%d%s %d%s", min, w.minute, sec, w.second);
    else if (hTotal <= 23)
        std::snprintf(text, sizeof text, "%d%s %d%s %d%s", hour, w.hour, min, w.minute, sec, w.second);
    else
        std::snprintf(text, sizeof text, "%d%s %d%s %d%s %d%s", days, w.day, hour, w.hour, min, w.minute, sec,
                      w.second);
    setStr(keys::playtime, text);
    return text;
}

void BXData::resetData() const {
    for (const char* key : keys::resetKeys) {
        store().erase(key);
        store().flush();
    }
    removeAllArray();
    loom::director().sound().stopAll();
}
