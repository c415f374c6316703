#include "RunMemo.h"

namespace prove {
namespace {

std::string codeOf(const loom::StoredValue& value) {
    if (const int* integer = std::get_if<int>(&value)) return 'i' + std::to_string(*integer);
    return 's' + std::get<std::string>(value);
}

}  // namespace

int KeyNumbers::of(std::string_view key) {
    {
        const std::shared_lock lock(mutex_);
        if (const auto found = numbers_.find(std::string(key)); found != numbers_.end()) return found->second;
    }
    const std::unique_lock lock(mutex_);
    const auto [at, added] = numbers_.try_emplace(std::string(key), static_cast<int>(names_.size()));
    if (added) names_.emplace_back(key);
    return at->second;
}

const std::string& KeyNumbers::name(int number) const {
    const std::shared_lock lock(mutex_);
    return names_.at(static_cast<std::size_t>(number));
}

std::size_t KeyNumbers::size() const {
    const std::shared_lock lock(mutex_);
    return names_.size();
}

ValueNumber ValueNumbers::of(const loom::StoredValue& value) {
    const std::string code = codeOf(value);
    {
        const std::shared_lock lock(mutex_);
        if (const auto found = numbers_.find(code); found != numbers_.end()) return found->second;
    }
    const std::unique_lock lock(mutex_);
    const auto [at, added] = numbers_.try_emplace(code, static_cast<ValueNumber>(values_.size()));
    if (added) values_.push_back(value);
    return at->second;
}

const loom::StoredValue& ValueNumbers::value(ValueNumber number) const {
    const std::shared_lock lock(mutex_);
    return values_.at(number);
}

int KeySets::of(const std::vector<int>& keys) {
    {
        const std::shared_lock lock(mutex_);
        if (const auto found = numbers_.find(keys); found != numbers_.end()) return found->second;
    }
    const std::unique_lock lock(mutex_);
    const auto [at, added] = numbers_.try_emplace(keys, static_cast<int>(sets_.size()));
    if (added) sets_.push_back(keys);
    return at->second;
}

const std::vector<int>& KeySets::keys(int set) const {
    const std::shared_lock lock(mutex_);
    return sets_.at(static_cast<std::size_t>(set));
}

Flat::Flat(const StoreSnapshot& keys, KeyNumbers& keyNumbers, ValueNumbers& valueNumbers, const KeySets& sets)
    : sets_(sets) {
    for (const auto& [key, value] : keys) {
        const auto number = static_cast<std::size_t>(keyNumbers.of(key));
        if (number >= values_.size()) values_.resize(number + 1, absentValue);
        values_[number] = valueNumbers.of(value);
    }
}

std::size_t Flat::hashOf(int set) const {
    const auto at = static_cast<std::size_t>(set);
    if (at >= hashed_.size()) {
        hashed_.resize(at + 1, 0);
        hashes_.resize(at + 1, 0);
    }
    if (!hashed_[at]) {
        std::uint64_t hash = 0x9e3779b97f4a7c15u;
        for (const int key : sets_.keys(set)) hash = (hash ^ this->at(key)) * 0x100000001b3u;
        hashes_[at] = static_cast<std::size_t>(hash ^ (hash >> 29));
        hashed_[at] = 1;
    }
    return hashes_[at];
}

bool Flat::same(int set, const std::vector<ValueNumber>& values) const {
    const std::vector<int>& keys = sets_.keys(set);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (values[i] != at(keys[i])) return false;
    return true;
}

int TextNumbers::of(const std::string& text) {
    const std::scoped_lock lock(mutex_);
    return numbers_.try_emplace(text, static_cast<int>(numbers_.size())).first->second;
}

std::uint32_t LineNumbers::of(const std::string& line) {
    {
        const std::shared_lock lock(mutex_);
        if (const auto found = numbers_.find(line); found != numbers_.end()) return found->second;
    }
    const std::unique_lock lock(mutex_);
    const auto [at, added] = numbers_.try_emplace(line, static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(line);
    return at->second;
}

const std::string& LineNumbers::text(std::uint32_t number) const {
    const std::shared_lock lock(mutex_);
    return texts_.at(number);
}

int Ways::of(const Lines& lines) {
    const std::string key(reinterpret_cast<const char*>(lines.data()), lines.size() * sizeof(std::uint32_t));
    {
        const std::shared_lock lock(mutex_);
        if (const auto found = numbers_.find(key); found != numbers_.end()) return found->second;
    }
    const std::unique_lock lock(mutex_);
    return numbers_.try_emplace(key, static_cast<int>(numbers_.size())).first->second;
}

}  // namespace prove
