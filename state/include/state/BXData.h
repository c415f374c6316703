#pragma once
// The accessor of the saved state: the inventory array, the play-time text and the reset of
// a game. It holds nothing itself; every operation acts on the engine's settings store.
#include <string>
#include <string_view>
#include <vector>

class BXData {
public:
    static BXData& shared();

    std::string strKey(const char* key);
    void setStr(const char* key, std::string_view value);
    int itKey(const char* key);
    void setIt(const char* key, int value);
    // Adds one to a counter ("touchCnt", "helpWatch"); it stays at the largest int once there.
    void countUp(const char* key);

    // The inventory array, in slot order.
    std::vector<std::string> getPartsArray();
    int getPartsArrayCount();
    // Replaces the stored array; entries above the new count are left in the store.
    void savePartsArray(const std::vector<std::string>& parts);
    void addPartsToPartsArray(std::string_view name);
    // Removes entry index; later entries move up. An index outside the array does nothing.
    void removePartsAtIndex(int index);
    // Replaces every entry equal to entry index by name. An index outside the array does nothing.
    void replacePartsAtIndex(int index, std::string_view name);
    void removeAllArray();

    // Formats "totalSecond" into the global playtime and the key "playtime".
    void CalculatePlayTime();
    // A new game: deletes the progress keys, empties the inventory, stops all sound effects.
    void resetData();

    // Never more entries than this are read, whatever "arrPartsSize" says.
    static constexpr int maxPartsEntries = 64;

private:
    BXData() = default;
};
