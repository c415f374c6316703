#pragma once
// The accessor of the saved state: the inventory array, the play-time text and the reset of
// a game. It holds nothing but the store it was handed, like a view: copies act on the same
// store, and every operation (const ones too) reads and writes that store at once.
#include <string>
#include <string_view>
#include <vector>

namespace loom {
class SettingsStore;
}

class BXData {
public:
    // The store must outlive every copy; the scenes get the director's, which outlives them.
    explicit BXData(loom::SettingsStore& store) : store_(&store) {}
    loom::SettingsStore& store() const { return *store_; }

    std::string strKey(const char* key) const;
    void setStr(const char* key, std::string_view value) const;
    int itKey(const char* key) const;
    void setIt(const char* key, int value) const;
    // Adds one to a counter ("touchCnt", "helpWatch"); it stays at the largest int once there.
    void countUp(const char* key) const;

    // The inventory array, in slot order.
    std::vector<std::string> getPartsArray() const;
    int getPartsArrayCount() const;
    // Replaces the stored array; entries above the new count are left in the store.
    void savePartsArray(const std::vector<std::string>& parts) const;
    void addPartsToPartsArray(std::string_view name) const;
    // Removes entry index; later entries move up. An index outside the array does nothing.
    void removePartsAtIndex(int index) const;
    // Replaces every entry equal to entry index by name. An index outside the array does nothing.
    void replacePartsAtIndex(int index, std::string_view name) const;
    void removeAllArray() const;

    // Formats "totalSecond" as the play time, saves it under "playtime" and returns it.
    std::string CalculatePlayTime() const;
    // A new game: deletes the progress keys, empties the inventory, stops all sound effects.
    void resetData() const;

    // Never more entries than this are read, whatever "arrPartsSize" says.
    static constexpr int maxPartsEntries = 64;

private:
    loom::SettingsStore* store_;
};
