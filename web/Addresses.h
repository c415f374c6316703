#pragma once
// What the page hands to the browser to open in a new tab: web addresses, and the game's own
// walkthrough pages, which lie beside the page (kept by its service worker for offline play).
#include <string_view>

// Only absolute http and https addresses with a host part, and no blanks, quotes or control
// characters, are handed to the browser.
bool isOpenableAddress(std::string_view url);

// A walkthrough page as the hint screen asks for it ("walkthrough/07/index.html"): a relative
// address under the walkthrough folder, of letters, digits and . _ - / only, with no ".."
// part, ending in ".html". The browser opens it relative to the page.
bool isWalkthroughPage(std::string_view url);
