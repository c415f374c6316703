#pragma once
// Binary property lists built byte by byte, for particle files a text editor cannot write:
// strings holding a NUL, arrays that refer to the same object many times, or to themselves.
//
//   using namespace binary_plist;
//   const std::string file = build({dictionary({{1, 2}}), ascii("textureFileName"), ascii(std::string("a\0b", 3))});
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace binary_plist {

inline void bigEndianInto(std::string& bytes, std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// An object's marker with its count: in the low nibble, or as an integer object after it.
inline std::string marker(int kind, std::size_t count) {
    std::string bytes;
    if (count < 15) return bytes += static_cast<char>((kind << 4) | static_cast<int>(count)), bytes;
    bytes += static_cast<char>((kind << 4) | 0xF);
    bytes += static_cast<char>(0x13);  // an eight-byte integer
    bigEndianInto(bytes, count, 8);
    return bytes;
}

inline std::string ascii(const std::string& text) { return marker(0x5, text.size()) + text; }

// UTF-16, big-endian: the parser turns it into UTF-8 with every unit, a NUL among them.
inline std::string utf16(const std::u16string& text) {
    std::string bytes = marker(0x6, text.size());
    for (const char16_t unit : text) bigEndianInto(bytes, unit, 2);
    return bytes;
}

inline std::string integer(std::uint8_t value) { return std::string("\x10", 1) + static_cast<char>(value); }

// Object references are two bytes wide.
inline std::string array(const std::vector<int>& refs) {
    std::string bytes = marker(0xA, refs.size());
    for (const int ref : refs) bigEndianInto(bytes, static_cast<std::uint64_t>(ref), 2);
    return bytes;
}

inline std::string dictionary(const std::vector<std::pair<int, int>>& keyValueRefs) {
    std::string bytes = marker(0xD, keyValueRefs.size());
    for (const auto& [key, value] : keyValueRefs) bigEndianInto(bytes, static_cast<std::uint64_t>(key), 2);
    for (const auto& [key, value] : keyValueRefs) bigEndianInto(bytes, static_cast<std::uint64_t>(value), 2);
    return bytes;
}

// The whole file: the objects in order (object 0 the top), the offset table, the trailer.
inline std::string build(const std::vector<std::string>& objects) {
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::uint64_t table = bytes.size();
    for (const std::uint64_t offset : offsets) bigEndianInto(bytes, offset, 4);
    bytes += std::string(6, '\0');
    bytes += static_cast<char>(4);  // offset size
    bytes += static_cast<char>(2);  // reference size
    bigEndianInto(bytes, offsets.size(), 8);
    bigEndianInto(bytes, 0, 8);
    bigEndianInto(bytes, table, 8);
    return bytes;
}

// A particle file {maxParticles: 9, key: value} whose value is the object `value` (at index 3),
// with `more` objects after it.
inline std::string particleFileWith(const std::string& key, const std::string& value, const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects{dictionary({{1, 2}, {4, 3}}), ascii("maxParticles"), integer(9), value, ascii(key)};
    objects.insert(objects.end(), more.begin(), more.end());
    return build(objects);
}

// A file of a few kilobytes that parses into a million strings: the value is an array of a
// thousand references to one array of a thousand references to one string.
inline std::string particleFileOfSharedReferences() {
    return particleFileWith("x", array(std::vector<int>(1000, 5)), {array(std::vector<int>(1000, 6)), ascii("smoke")});
}

}  // namespace binary_plist
