/*
 * Judges addresses by their text alone, in two independent tests; openInNewTab refuses an address
 * that fails both.
 */
#include "Addresses.h"

#include <string>

#include "screens/HintStages.h"

bool isOpenableAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) rest = url.substr(8);
    else if (url.starts_with("http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;
    // The cast keeps UTF-8 bytes from 0x80 up from turning negative, and so counting as blanks,
    // where char is signed.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>') return false;
    return true;
}

bool isWalkthroughPage(std::string_view url) {
    const std::string folder = std::string(walkthroughFolder) + "/";
    if (!url.starts_with(folder) || !url.ends_with(".html")) return false;
    for (const char c : url) {
        // With % refused, an encoded "%2e%2e" never reaches the comparison with ".." below.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '/';
        if (!plain) return false;
    }
    // No part that climbs out of the folder or names nothing.
    for (std::size_t start = 0; start <= url.size();) {
        // At the last part find gives npos, cut to the size, so start ends one past it: for "a/b"
        // it runs 0, 2, 4.
        const std::size_t end = std::min(url.find('/', start), url.size());
        const std::string_view part = url.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
