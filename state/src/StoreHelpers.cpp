#include "state/StoreHelpers.h"

#include "state/BXData.h"

std::string StoreHelpers::strKey(const std::string& key) { return BXData::shared().strKey(key.c_str()); }
std::string StoreHelpers::strKey(const char* key) { return BXData::shared().strKey(key); }
void StoreHelpers::setStr(const std::string& key, std::string_view value) { BXData::shared().setStr(key.c_str(), value); }
void StoreHelpers::setStr(const char* key, std::string_view value) { BXData::shared().setStr(key, value); }
int StoreHelpers::itKey(const std::string& key) { return BXData::shared().itKey(key.c_str()); }
int StoreHelpers::itKey(const char* key) { return BXData::shared().itKey(key); }
void StoreHelpers::setIt(const std::string& key, int value) { BXData::shared().setIt(key.c_str(), value); }
void StoreHelpers::setIt(const char* key, int value) { BXData::shared().setIt(key, value); }
bool StoreHelpers::Yes(const std::string& key) { return itKey(key) != 0; }
bool StoreHelpers::Yes(const char* key) { return itKey(key) != 0; }
bool StoreHelpers::No(const std::string& key) { return !Yes(key); }
bool StoreHelpers::No(const char* key) { return !Yes(key); }
