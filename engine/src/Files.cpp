/*
 * Finds files by name under a list of roots and search paths, and reads the pixel size of a PNG or
 * JPEG from its header without decoding the picture. A lookup checks the form of the name, tries
 * candidates on disk in a fixed order and remembers the answer, misses included. Changing the
 * roots or search paths drops the remembered answers, since they depend on both. The size readers
 * take a stream at its first byte and give an empty optional for data that is malformed, cut short
 * or zero in either dimension.
 */
#include "loom/Files.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace loom {

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable path count as "not a file" instead of
// throwing.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Each byte is widened to 32 unsigned bits before the shift, so a first byte of 0x80 or more
// cannot overflow an int. Bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

std::uint16_t bigEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::optional<Size> positiveSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

// Signature, then the IHDR chunk: length, type, width, height. Pictures crushed for iOS put a
// CgBI chunk in front of it, which is skipped.
std::optional<Size> readPngSize(std::istream& in) {
    std::array<unsigned char, 8> signature{};
    if (!in.read(reinterpret_cast<char*>(signature.data()), signature.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (signature != pngSignature) return std::nullopt;
    // At most two chunks are looked at: IHDR alone, or CgBI and then IHDR. A second CgBI fails the
    // type check below.
    for (int chunk = 0; chunk < 2; ++chunk) {
        std::array<unsigned char, 8> chunkHeader{};
        if (!in.read(reinterpret_cast<char*>(chunkHeader.data()), chunkHeader.size())) return std::nullopt;
        const std::uint32_t length = bigEndian32(chunkHeader.data());
        const std::string_view type(reinterpret_cast<const char*>(&chunkHeader[4]), 4);
        if (type == "CgBI" && chunk == 0) {
            if (!in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur)) return std::nullopt;  // data and CRC
            continue;
        }
        // Only the first 8 bytes of IHDR are read, so a shorter chunk is refused and the rest of a
        // longer one is ignored.
        if (type != "IHDR" || length < 8) return std::nullopt;
        std::array<unsigned char, 8> dimensions{};
        if (!in.read(reinterpret_cast<char*>(dimensions.data()), dimensions.size())) return std::nullopt;
        const std::uint32_t width = bigEndian32(&dimensions[0]), height = bigEndian32(&dimensions[4]);
        // PNG limits both to 2^31 - 1.
        if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
        return positiveSize(width, height);
    }
    return std::nullopt;
}

bool isStartOfFrame(unsigned char marker) {
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
std::optional<Size> readJpegSize(std::istream& in) {
    std::array<unsigned char, 2> soi{};
    if (!in.read(reinterpret_cast<char*>(soi.data()), 2) || soi[0] != 0xFF || soi[1] != 0xD8) return std::nullopt;
    for (;;) {
        int byte = in.get();
        if (byte != 0xFF) return std::nullopt;
        while (byte == 0xFF) byte = in.get();  // fill bytes
        if (byte == EOF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(byte);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no payload
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // end or scan before any frame
        std::array<unsigned char, 2> lengthBytes{};
        if (!in.read(reinterpret_cast<char*>(lengthBytes.data()), 2)) return std::nullopt;
        const std::uint16_t length = bigEndian16(lengthBytes.data());
        // The length counts its own two bytes, so less than 2 is malformed and would make the skip
        // below go backwards.
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            std::array<unsigned char, 5> frame{};  // precision, height, width
            // Two length bytes plus the five read here: a frame segment needs a length of at least
            // 7.
            if (length < 2 + frame.size() || !in.read(reinterpret_cast<char*>(frame.data()), frame.size()))
                return std::nullopt;
            // Height is stored before width, hence the swapped offsets: bytes 08 02 58 03 20 mean
            // 800 wide and 600 high.
            return positiveSize(bigEndian16(&frame[3]), bigEndian16(&frame[1]));
        }
        // The length bytes are already consumed: a segment of length 16 has 14 bytes left to skip.
        if (!in.seekg(length - 2, std::ios::cur)) return std::nullopt;
    }
}

}  // namespace

bool isFileName(std::string_view name) {
    // Both separators: a name that works as a path on some system is a path.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

void FileSearch::addRoot(std::string root) {
    roots_.push_back(std::move(root));
    found_.clear();
}

void FileSearch::addSearchPath(std::string relative) {
    paths_.push_back(std::move(relative));
    found_.clear();
}

std::string FileSearch::fullPathFor(const std::string& name) const { return isFileName(name) ? search(name) : std::string(); }

// Checks each part between slashes as a file name of its own, so "a/b.png" passes while "/a",
// "a//b", "a/" and "a/../b" give an empty result without touching the disk.
std::string FileSearch::fullPathForRelative(const std::string& relative) const {
    std::string_view rest = relative;
    for (;;) {
        const std::size_t slash = rest.find('/');
        if (!isFileName(rest.substr(0, slash))) return {};
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return search(relative);
}

// Returns the first match, root by root: with roots A and B and search path x, the order is
// A/x/name, A/name, B/x/name, B/name. An earlier root therefore wins over a later one, whatever
// the search path.
std::string FileSearch::search(const std::string& name) const {
    if (const auto known = found_.find(name); known != found_.end()) return known->second;
    const fs::path asked(name);
    const auto isFile = [this](const fs::path& candidate) {
        // Counts checks on disk, not calls: an answer from found_ adds nothing.
        ++filesLookedFor_;
        return isRegularFile(candidate);
    };
    std::string path;
    // Without a root the working directory is the one root.
    static const std::vector<std::string> workingDirectoryOnly{""};
    for (const std::string& root : roots_.empty() ? workingDirectoryOnly : roots_) {
        const fs::path base(root);
        for (const std::string& relative : paths_) {
            if (const fs::path candidate = base / relative / asked; isFile(candidate)) {
                path = candidate.string();
                break;
            }
        }
        if (!path.empty()) break;
        if (const fs::path candidate = base / asked; isFile(candidate)) {
            path = candidate.string();
            break;
        }
    }
    // A miss is stored as an empty path, so a file created later under this name stays unfound
    // until found_ is cleared.
    found_.emplace(name, path);
    return path;
}

// Needed after files appear, move or vanish while the roots stay the same, as remembered paths are
// not checked again.
void FileSearch::forgetFoundFiles() { found_.clear(); }

void FileSearch::clear() {
    roots_.clear();
    paths_.clear();
    found_.clear();
}

std::optional<Size> readPictureSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Peeking picks the format by content, not by extension, and leaves the byte in the stream for
    // the reader, which checks the signature from the start.
    const int first = in.peek();
    if (first == 0x89) return readPngSize(in);
    if (first == 0xFF) return readJpegSize(in);
    return std::nullopt;
}

}  // namespace loom
