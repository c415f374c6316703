#include "WebHost.h"

#include <emscripten.h>

#include <string>

#include "loom/Log.h"

// noopener: the opened page gets no handle on the game's. The clipboard may be refused (no
// user gesture, no permission): the share text is in the log either way.
EM_JS(void, openInBrowserTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, copyToClipboard, (const char* text), {
    if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function(){});
});

namespace {

constexpr const char* logTag = "host";

void openInNewTab(const char* url) {
    const std::string address = url ? url : "";
    if (!isOpenableAddress(address)) {
        loom::log(loom::LogPriority::warning, logTag, "refused to open \"" + address + "\": not an http or https address");
        return;
    }
    openInBrowserTab(address.c_str());
}

}  // namespace

bool isOpenableAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) rest = url.substr(8);
    else if (url.starts_with("http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>') return false;
    return true;
}

void WebHost::sendTweet(const char* text, const char*, const char*) {
    const std::string message = text ? text : "";
    copyToClipboard(message.c_str());
    loom::log(loom::LogPriority::info, logTag, "the share text: " + message);
}

void WebHost::openUrl(const char* url) { openInNewTab(url); }

void WebHost::showWeb(const char* url, const char*) { openInNewTab(url); }
