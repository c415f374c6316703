/*
 * Forwards string and integer access by key to data_ and reads integers as yes or no flags. Each
 * call takes a std::string or a C string; the former is passed through c_str(), so a key ends at
 * its first NUL byte.
 */
#include "state/StoreHelpers.h"

std::string StoreHelpers::strKey(const std::string& key) const { return data_.strKey(key.c_str()); }
std::string StoreHelpers::strKey(const char* key) const { return data_.strKey(key); }
void StoreHelpers::setStr(const std::string& key, std::string_view value) const { data_.setStr(key.c_str(), value); }
void StoreHelpers::setStr(const char* key, std::string_view value) const { data_.setStr(key, value); }
int StoreHelpers::itKey(const std::string& key) const { return data_.itKey(key.c_str()); }
int StoreHelpers::itKey(const char* key) const { return data_.itKey(key); }
void StoreHelpers::setIt(const std::string& key, int value) const { data_.setIt(key.c_str(), value); }
void StoreHelpers::setIt(const char* key, int value) const { data_.setIt(key, value); }
// Any nonzero value is a yes, so 1 and -1 both count; No is the exact negation.
bool StoreHelpers::Yes(const std::string& key) const { return itKey(key) != 0; }
bool StoreHelpers::Yes(const char* key) const { return itKey(key) != 0; }
bool StoreHelpers::No(const std::string& key) const { return !Yes(key); }
bool StoreHelpers::No(const char* key) const { return !Yes(key); }
