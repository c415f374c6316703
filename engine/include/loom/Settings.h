#pragma once
// The key-value settings store: one integer or one string per key. Writes are durable
// when they return (the implementation flushes); absent keys read 0 or "".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace loom {

using StoredValue = std::variant<int, std::string>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int getInt(std::string_view key) = 0;
    virtual std::string getString(std::string_view key) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void erase(std::string_view key) = 0;
    virtual void flush() = 0;
    // Every key with its value, in key order.
    virtual void forEach(const std::function<void(const std::string& key, const StoredValue& value)>& visit) = 0;
};

// A store that lives in memory only (tests, and the fallback when no file can be opened).
class MemorySettingsStore : public SettingsStore {
public:
    int getInt(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void flush() override {}
    void forEach(const std::function<void(const std::string&, const StoredValue&)>& visit) override;

private:
    std::unordered_map<std::string, StoredValue> values_;
};

// Reading rules shared by every store: a string that is a whole decimal number reads as
// that integer, any other mismatch reads as 0 / "".
int storedAsInt(const StoredValue& value);
std::string storedAsString(const StoredValue& value);

}  // namespace loom
