#pragma once
// Short names for the lists the game tests compare, and whether a list holds a value.
#include <algorithm>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

template <class List, class Value> bool contains(const List& list, const Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
