/*
 * Answers the game's calls to its platform on a desktop. The DesktopHost methods that stand for
 * such a call first pass its name and arguments to record() as a JSON array, and takeCalls() hands
 * over what has gathered in calls_. Sharing then tries the clipboard, while openUrl() and
 * showWeb() meet in openInBrowser(), which accepts a web address or the name of a page among the
 * game's assets, turns the latter into a file URL and gives the result to launcher_.
 * startProgram() is the piece that runs another program without waiting for it to finish.
 */
#include "DesktopHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "loom/Director.h"
#include "loom/Files.h"
#include "loom/Log.h"

extern char** environ;

namespace {

constexpr std::string_view logTag = "host";

// Null becomes JSON null, so the record tells a missing argument from an empty one.
nlohmann::ordered_json text(const char* value) { return value ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The files execvp would try for a program name, in its order: the name itself when it has a
// slash, else each folder of PATH. Worked out before the fork, where allocation is still safe.
std::vector<std::string> programCandidates(const std::string& name) {
    if (name.find('/') != std::string::npos) return {name};
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/bin:/usr/bin";
    std::vector<std::string> candidates;
    // An empty entry means the working directory: "/a::/b" gives /a/name, ./name and /b/name, and
    // a trailing colon adds ./name last.
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        candidates.push_back((folder.empty() ? std::string(".") : std::string(folder)) + "/" + name);
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return candidates;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // The host part, without user information and port.
    std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    // A bracketed IPv6 host has colons of its own, so it runs to the bracket: "[::1]:80" gives
    // "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty, hence
    // refused.
    host = host.substr(0, host.starts_with('[') ? host.find(']') + 1 : host.find(':'));
    return !host.empty();
}

// A colon is not among the allowed characters, so nothing with a scheme passes. Each piece between
// slashes must also be a file name by itself: "help/en.html" is checked as "help", then "en.html".
bool isLocalPageAddress(std::string_view address) {
    for (const char c : address)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != '/') return false;
    for (std::string_view rest = address;;) {
        const std::size_t slash = rest.find('/');
        if (!loom::isFileName(rest.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

std::string fileUrlOf(std::string_view absolutePath) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
            continue;
        }
        url += '%';
        url += hex[byte >> 4];
        url += hex[byte & 0x0F];
    }
    return url;
}

// Empty when the address is refused, when no asset folder has the page, or when no absolute path
// can be formed.
std::string localPageUrl(std::string_view address) {
    if (!isLocalPageAddress(address)) return {};
    const std::string found = loom::director().files().fullPathForRelative(std::string(address));
    if (found.empty()) return {};
    // Asset folders given on the command line may be relative to the working directory.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(found, error);
    return error ? std::string() : fileUrlOf(absolute.lexically_normal().string());
}

// True means that the exec succeeded, not that the program did its work. The caller blocks only
// until the exec is settled.
bool startProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) return false;
    const std::vector<std::string> candidates = programCandidates(arguments.front());
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // Whether the program started comes back through a pipe that its exec closes. posix_spawn
    // reports a failed exec through memory it shares with the child, which qemu-user does not
    // share, so there a missing program looked started.
    int report[2];
    // The flag is set as the pipe is made, so a program started by another thread at that moment
    // cannot inherit the write end and hold it open.
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only system calls from here: the game may have other threads.
        close(report[0]);
        // Standard output belongs to the script driver.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        // As in execvp, a file that may not be run is remembered while later folders are still
        // tried; ENOENT is reported only if nothing else was met.
        int error = ENOENT;
        for (const std::string& candidate : candidates) {
            execve(candidate.c_str(), argv.data(), environ);
            if (errno == EACCES) error = errno;
            else if (errno != ENOENT && errno != ENOTDIR) {
                error = errno;
                break;
            }
        }
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        // Skips the exit handlers and the flushing of stream buffers, which are copies of the
        // parent's.
        _exit(127);
    }
    // While the parent kept its own write end open, the read below would never see the end of the
    // pipe after a successful exec.
    close(report[1]);
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // Zero bytes means that exec closed the pipe. Otherwise the child is already exiting and is
    // reaped here, so no zombie stays.
    if (got != 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    // Reaped in the background: a browser helper may take its time, the game must not wait.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

nlohmann::ordered_json DesktopHost::takeCalls() {
    nlohmann::ordered_json taken = std::move(calls_);
    // A moved-from JSON value is null; the fresh array makes a take with no calls in between give
    // [] again.
    calls_ = nlohmann::ordered_json::array();
    return taken;
}

void DesktopHost::showInterstitial() { record(nlohmann::ordered_json::array({"showInterstitial"})); }

// The images are only recorded. A null text is recorded as null but shared as an empty string.
void DesktopHost::sendTweet(const char* shareText, const char* image, const char* titleImage) {
    record(nlohmann::ordered_json::array({"sendTweet", text(shareText), text(image), text(titleImage)}));
    const std::string message = shareText ? shareText : "";
    if (clipboard_ && clipboard_(message))
        loom::log(loom::LogPriority::info, logTag, "the share text is on the clipboard: " + message);
    else
        loom::log(loom::LogPriority::info, logTag, "sharing is not available here; the share text: " + message);
}

void DesktopHost::openUrl(const char* url) {
    record(nlohmann::ordered_json::array({"openUrl", text(url)}));
    openInBrowser(url);
}

void DesktopHost::showWeb(const char* url, const char* title) {
    record(nlohmann::ordered_json::array({"showWeb", text(url), text(title)}));
    openInBrowser(url);
}

// The address is checked before opensBrowser_ is consulted, so a refusal is logged even where no
// browser may open.
void DesktopHost::openInBrowser(const char* url) {
    const std::string address = url ? url : "";
    const bool web = isWebAddress(address);
    if (!web && !isLocalPageAddress(address)) {
        loom::log(loom::LogPriority::warning, logTag, "refused to open \"" + address + "\": not an http or https address, nor a page of the game's own");
        return;
    }
    if (!opensBrowser_) return;
    const std::string target = web ? address : localPageUrl(address);
    if (target.empty()) {
        loom::log(loom::LogPriority::warning, logTag, "no asset folder has the page " + address);
        return;
    }
    if (!launcher_ || !launcher_({"xdg-open", target}))
        loom::log(loom::LogPriority::warning, logTag, "could not start xdg-open for " + target);
}

void DesktopHost::unityAdsInitialize(const char* gameId, bool flag) { record(nlohmann::ordered_json::array({"UnityAdsInitialize", text(gameId), flag})); }

// The answer is the host's adsReady_ setting, whatever the placement.
bool DesktopHost::unityAdsIsReady(const char* placementId) {
    record(nlohmann::ordered_json::array({"UnityAdsIsReady", text(placementId)}));
    return adsReady_;
}

void DesktopHost::unityAdsShow(const char* placementId) {
    record(nlohmann::ordered_json::array({"UnityAdsShow", text(placementId)}));
    loom::log(loom::LogPriority::info, logTag, "a rewarded video would play here");
}

// Recording is the whole effect; no view is created.
void DesktopHost::createAdViewTop(const char* apiKey, const char* spotId, bool flag) {
    record(nlohmann::ordered_json::array({"createAdViewTop", text(apiKey), text(spotId), flag}));
}
