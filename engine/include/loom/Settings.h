#pragma once
// The key-value settings store: one integer or one string per key; absent keys read 0 or "".
//
// Writes are grouped in steps: everything written between beginStep() and the matching
// endStep() is saved together or not at all, and reads inside a step see its own writes. The
// director makes each frame and each delivered touch phase a step, and other code (tests,
// tools) holds one, always through a StoreStep. A write made outside any step is a step of
// its own.
#include <concepts>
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

    // Steps nest; the outermost endStep() saves the step. An endStep() with no step open does
    // nothing, so that a step may end on a store that replaced the one it began on.
    virtual void beginStep() {}
    virtual void endStep() {}
    // Makes every saved step survive a power cut or an operating-system crash, not only the
    // end of the process (which a saved step survives at once).
    virtual void sync() {}
    // False when what is saved here is lost at the end of the run (the player is told so).
    virtual bool keepsProgress() const { return true; }
    // False while the progress does not reach the file: it is not kept, or saving fails now
    // (a full disk) and waits to be tried again (the player is told so while it lasts).
    virtual bool savesProgressNow() const { return keepsProgress(); }
};

// What a step may be opened on besides a store: something that holds one and may replace it
// during the step (the director, whose reset installs a fresh store).
template <class T>
concept StoreHolder = requires(T& holder) {
    { holder.settings() } -> std::same_as<SettingsStore&>;
};

// The one way a step is opened: held open for the guard's lifetime, and ended however the
// scope is left, an exception included, so that a step never stays open behind it.
//   { const loom::StoreStep step(store); saveTheChoice(); }   // the store outlives the step
//   { const loom::StoreStep step(loom::director()); ... }      // the holder's store at each end
// On a holder, the step ends on the store the holder has at the end; when that is another
// one than it began on, ending it does nothing there (and the replaced store ended its open
// step when it closed).
class StoreStep {
public:
    explicit StoreStep(SettingsStore& store) : StoreStep(&store, [](void* held) -> SettingsStore& { return *static_cast<SettingsStore*>(held); }) {}
    template <StoreHolder Holder>
    explicit StoreStep(Holder& holder) : StoreStep(&holder, [](void* held) -> SettingsStore& { return static_cast<Holder*>(held)->settings(); }) {}
    ~StoreStep() { storeOf_(held_).endStep(); }
    StoreStep(const StoreStep&) = delete;
    StoreStep& operator=(const StoreStep&) = delete;

private:
    using StoreOf = SettingsStore& (*)(void* held);
    StoreStep(void* held, StoreOf storeOf) : held_(held), storeOf_(storeOf) { storeOf_(held_).beginStep(); }

    void* held_;
    StoreOf storeOf_;
};

// A store that lives in memory only (tests, and the fallback when no file can be opened).
// Its steps need nothing: nothing of it outlives the process anyway.
class MemorySettingsStore : public SettingsStore {
public:
    // keepsProgress false: the fallback of a run whose progress cannot be saved.
    explicit MemorySettingsStore(bool keepsProgress = true) : keepsProgress_(keepsProgress) {}
    int getInt(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void flush() override {}
    void forEach(const std::function<void(const std::string&, const StoredValue&)>& visit) override;
    bool keepsProgress() const override { return keepsProgress_; }

private:
    std::unordered_map<std::string, StoredValue> values_;
    bool keepsProgress_;
};

// Reading rules shared by every store: a string that is a whole decimal number reads as
// that integer, any other mismatch reads as 0 / "".
int storedAsInt(const StoredValue& value);
std::string storedAsString(const StoredValue& value);

}  // namespace loom
