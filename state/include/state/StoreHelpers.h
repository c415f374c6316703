#pragma once
// The one-line store helpers that the scene classes carry: inherit this, handing it the store
// the scene was made with, to get them. Every write goes to that store at once (saved with the
// step it belongs to); absent keys read 0 or "".
#include <string>
#include <string_view>

#include "state/BXData.h"

class StoreHelpers {
public:
    explicit StoreHelpers(BXData data) : data_(data) {}

    std::string strKey(const std::string& key) const;
    std::string strKey(const char* key) const;
    void setStr(const std::string& key, std::string_view value) const;
    void setStr(const char* key, std::string_view value) const;
    int itKey(const std::string& key) const;
    int itKey(const char* key) const;
    void setIt(const std::string& key, int value) const;
    void setIt(const char* key, int value) const;
    // A flag is set when it reads anything but 0 (a stage value such as 2 too), as the hotspot
    // conditions and the hint chain read it; No is exactly !Yes, so an absent key, 0 or a text
    // that is no number is No.
    bool Yes(const std::string& key) const;
    bool Yes(const char* key) const;
    bool No(const std::string& key) const;
    bool No(const char* key) const;

    // The saved game these helpers act on, to hand to the scenes and layers this one makes.
    const BXData& data() const { return data_; }

private:
    BXData data_;
};
