#include "state/Keys.h"

#include <cstdio>

namespace keys {

std::string partsKey(int index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, partsFormat, index);
    return buffer;
}

}  // namespace keys

std::string itemKeyOfPicture(std::string_view entry) {
    constexpr std::size_t prefix = 1, suffix = 4;  // "p" ... ".png"
    if (entry.size() < prefix + suffix) return {};
    return std::string(entry.substr(prefix, entry.size() - prefix - suffix));
}

std::string pictureOfItemKey(std::string_view key) {
    // Same result as formatting with keys::pictureFormat, without a length limit.
    std::string picture = "p";
    picture.append(key);
    picture.append(".png");
    return picture;
}
