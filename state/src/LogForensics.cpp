/*
 * Checks the raw bytes of a store and of its "-wal" log with plain file reads, without calling
 * SQLite. The log check replays the checksum chain: the header's sums seed the first frame, and
 * each accepted frame's sums seed the next. After the first rejected frame it stops summing and
 * only looks for a later commit frame that carries the header's salts. The file check compares
 * length, magic and page size. Both return nothing when their file cannot be opened.
 */
#include "LogForensics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <vector>

#include "StoreFiles.h"

namespace fs = std::filesystem;

namespace storage {

namespace {

// The big-endian 32-bit word at bytes[at].
std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// SQLite's log checksum, continued over bytes (a multiple of 8) from sums.
void logChecksum(const unsigned char* bytes, std::size_t size, bool bigEndianWords, std::array<std::uint32_t, 2>& sums) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t first = bigEndian(bytes + i), second = bigEndian(bytes + i + 4);
        if (!bigEndianWords) {
            first = __builtin_bswap32(first);
            second = __builtin_bswap32(second);
        }
        // The second sum takes in the first one just updated, so these two lines cannot be
        // swapped. From sums 0 and 0, the words 1 and 2 give 1 and then 3.
        sums[0] += first + sums[1];
        sums[1] += second + sums[0];
    }
}

}  // namespace

std::optional<std::string> logDamage(const fs::path& path) {
    std::FILE* log = std::fopen(withSuffix(path, "-wal").c_str(), "rb");
    if (!log) return std::nullopt;
    struct Closer {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{log};
    constexpr std::size_t headerBytes = 32, frameHeaderBytes = 24;
    std::array<unsigned char, headerBytes> header{};
    if (std::fread(header.data(), 1, header.size(), log) < header.size()) return std::nullopt;
    const std::uint32_t magic = bigEndian(header.data()), pageBytes = bigEndian(header.data() + 8);
    // The lowest bit is masked off because it only tells the byte order of the checksum words:
    // 0x377f0682 means little-endian, 0x377f0683 big-endian.
    const bool knownMagic = (magic & ~1u) == 0x377f0682u;
    const bool bigEndianWords = magic & 1u;
    const bool pageSizeOk = pageBytes >= 512 && pageBytes <= 65536 && (pageBytes & (pageBytes - 1)) == 0;
    std::array<std::uint32_t, 2> sums{};
    if (knownMagic) logChecksum(header.data(), 24, bigEndianWords, sums);
    const bool headerOk = knownMagic && pageSizeOk && bigEndian(header.data() + 4) == 3007000 &&
                          sums[0] == bigEndian(header.data() + 24) && sums[1] == bigEndian(header.data() + 28);
    // With an unusable page size the largest is assumed: 24 + 65536 = 65560 bytes must then follow
    // the header to count as a whole frame.
    std::vector<unsigned char> frame(frameHeaderBytes + (pageSizeOk ? pageBytes : 65536));
    if (!headerOk) {
        // SQLite ignores a log whose header is damaged; any whole frame in it is lost.
        if (std::fread(frame.data(), 1, frame.size(), log) == frame.size()) return "the header of its log is damaged";
        return std::nullopt;
    }
    const std::uint32_t salt1 = bigEndian(header.data() + 16), salt2 = bigEndian(header.data() + 20);
    bool reading = true;
    // A partial frame at the end of the log fails the size test and ends the loop, so it is not
    // reported.
    for (std::size_t index = 0; std::fread(frame.data(), 1, frame.size(), log) == frame.size(); ++index) {
        const bool ours = bigEndian(frame.data() + 8) == salt1 && bigEndian(frame.data() + 12) == salt2;
        const bool endsTransaction = bigEndian(frame.data() + 4) != 0;
        if (reading) {
            std::array<std::uint32_t, 2> next = sums;
            // The sum covers the first 8 bytes of the frame header and the page, leaving out the
            // salts and the stored sums themselves.
            logChecksum(frame.data(), 8, bigEndianWords, next);
            logChecksum(frame.data() + frameHeaderBytes, pageBytes, bigEndianWords, next);
            if (ours && bigEndian(frame.data()) != 0 && next[0] == bigEndian(frame.data() + 16) &&
                next[1] == bigEndian(frame.data() + 20)) {
                sums = next;
                continue;
            }
            // This frame breaks the chain but is not itself reported, even if it ends a
            // transaction, as it may be the torn tail. Only a frame after it can count as a lost
            // save.
            reading = false;
            continue;
        }
        if (ours && endsTransaction)
            return "frame " + std::to_string(index + 1) + " of its log ends a save that cannot be read";
    }
    return std::nullopt;
}

std::optional<std::string> shortFileDamage(const fs::path& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    if (ec) return std::nullopt;  // absent: a new store
    if (bytes == 0) {
        const auto logBytes = fs::file_size(withSuffix(path, "-wal"), ec);
        if (!ec && logBytes > 0) return "the file is empty but its log is not";
        return std::nullopt;
    }
    constexpr std::size_t headerBytes = 100;
    std::array<unsigned char, headerBytes> header{};
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        const std::size_t got = std::fread(header.data(), 1, header.size(), file);
        std::fclose(file);
        if (got < headerBytes) return "the file is cut short (" + std::to_string(bytes) + " bytes)";
    } else {
        return std::nullopt;  // unreadable: SQLite will say why
    }
    constexpr char magic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    if (!std::equal(std::begin(magic), std::end(magic), header.begin())) return "the file is not a database";
    // Bytes 16 and 17: the page size, big-endian, where 1 stands for 65536.
    const unsigned stored = header[16] << 8 | header[17];
    // Bytes 0x02 0x00 give 512; bytes 0x00 0x01 give 1 and so 65536. The file must hold at least
    // this first page.
    const std::uintmax_t page = stored == 1 ? 65536 : stored;
    if (bytes < page) return "the file is cut short (" + std::to_string(bytes) + " bytes)";
    return std::nullopt;
}

}  // namespace storage
