#pragma once
// The one-line store helpers that the scene classes carry: inherit this to get them.
// Every write goes to the settings store at once (saved with the step it belongs to); absent
// keys read 0 or "".
#include <string>
#include <string_view>

struct StoreHelpers {
    static std::string strKey(const std::string& key);
    static std::string strKey(const char* key);
    static void setStr(const std::string& key, std::string_view value);
    static void setStr(const char* key, std::string_view value);
    static int itKey(const std::string& key);
    static int itKey(const char* key);
    static void setIt(const std::string& key, int value);
    static void setIt(const char* key, int value);
    // A flag is set when it reads anything but 0 (a stage value such as 2 too), as the hotspot
    // conditions and the hint chain read it; No is exactly !Yes, so an absent key, 0 or a text
    // that is no number is No.
    static bool Yes(const std::string& key);
    static bool Yes(const char* key);
    static bool No(const std::string& key);
    static bool No(const char* key);
};
