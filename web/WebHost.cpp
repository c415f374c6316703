#include "WebHost.h"

#include <emscripten.h>

#include <string>

#include "Addresses.h"
#include "loom/Log.h"

// noopener: the opened page gets no handle on the game's. A relative address (a walkthrough
// page) is the page's own, beside it. The share sheet or the clipboard may be refused (no
// user gesture, no permission, the sheet dismissed): the share text is in the log either way.
EM_JS(void, openInBrowserTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, shareText, (const char* text), {
    const message = UTF8ToString(text);
    const copy = function() {
        if (navigator.clipboard) navigator.clipboard.writeText(message).catch(function(){});
    };
    if (navigator.share) navigator.share({text : message}).catch(function(error) {
        if (!error || error.name != "AbortError") copy();
    });
    else copy();
});

namespace {

constexpr const char* logTag = "host";

void openInNewTab(const char* url) {
    const std::string address = url ? url : "";
    if (!isOpenableAddress(address) && !isWalkthroughPage(address)) {
        loom::log(loom::LogPriority::warning, logTag, "refused to open \"" + address + "\": neither an http or https address nor a walkthrough page");
        return;
    }
    openInBrowserTab(address.c_str());
}

}  // namespace

void WebHost::sendTweet(const char* text, const char*, const char*) {
    const std::string message = text ? text : "";
    shareText(message.c_str());
    loom::log(loom::LogPriority::info, logTag, "the share text: " + message);
}

void WebHost::openUrl(const char* url) { openInNewTab(url); }

void WebHost::showWeb(const char* url, const char*) { openInNewTab(url); }
