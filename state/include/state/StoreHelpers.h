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
    // True when the key reads exactly 1.
    static bool Yes(const std::string& key);
    static bool Yes(const char* key);
    // True when the key reads exactly 0 (also when absent).
    static bool No(const std::string& key);
    static bool No(const char* key);
};
