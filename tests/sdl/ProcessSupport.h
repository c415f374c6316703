#pragma once
// Child processes for the tests that run the real program: Xvfb, the game, xdotool.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tg_test {

inline std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

using Environment = std::map<std::string, std::string>;

// This process's environment with `extra` set over it, as NAME=value lines for a child.
inline std::vector<std::string> environmentWith(const Environment& extra) {
    std::vector<std::string> lines;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (!extra.contains(line.substr(0, line.find('=')))) lines.push_back(line);
    }
    for (const auto& [name, value] : extra) lines.push_back(std::string(name).append("=").append(value));
    return lines;
}

// An argument or environment list as exec takes it: pointers into `lines`, then a null.
inline std::vector<char*> execList(const std::vector<std::string>& lines) {
    std::vector<char*> list;
    list.reserve(lines.size() + 1);
    for (const std::string& line : lines) list.push_back(const_cast<char*>(line.c_str()));
    list.push_back(nullptr);
    return list;
}

// A started child; stopped (and reaped) when this goes away.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts the program with the current environment plus `extra`; the child's standard
    // output goes to `outputFd` when given (or to /dev/null), its errors to the log file.
    bool start(const std::vector<std::string>& arguments, const Environment& extra = {}, int outputFd = -1,
               const std::string& errorLog = "/dev/null", int keepFd = -1) {
        // Built before the fork: the child of a threaded process must not allocate.
        const std::vector<std::string> environment = environmentWith(extra);
        const std::vector<char*> argv = execList(arguments), envp = execList(environment);
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(outputFd >= 0 ? outputFd : null, STDOUT_FILENO);
            const int log = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(log >= 0 ? log : null, STDERR_FILENO);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd) ::close(fd);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return true;
    }

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitStatus_ = status;
            pid_ = -1;
            return false;
        }
        return true;
    }
    // Asks the child to end and waits for it; its wait status, or nullopt when it had to be killed.
    std::optional<int> stop(std::chrono::seconds patience = std::chrono::seconds(10)) {
        if (pid_ <= 0) return exitStatus_;
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!running()) return exitStatus_;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        exitStatus_.reset();
        return std::nullopt;
    }
    // Resident memory in kB from /proc; 0 when unknown.
    long residentKb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
        return 0;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
};

// Runs a program to its end; its standard output, or nullopt when it failed.
inline std::optional<std::string> runCapture(const std::vector<std::string>& arguments, const Environment& extra = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    Child child;
    if (!child.start(arguments, extra, pipeFds[1])) return std::nullopt;
    ::close(pipeFds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    while (child.running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::optional<int> status = child.stop();
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
    return output;
}

// An X server of its own on a free display, for as long as this lives.
class VirtualDisplay {
public:
    // Empty when Xvfb is not installed or does not come up.
    std::string start(const std::string& screen = "1024x1400x24") {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) return "";
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return "";
        // Xvfb picks a free display and writes its number to the descriptor.
        if (!server_.start({xvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {}, -1,
                           "/dev/null", pipeFds[1])) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            return "";
        }
        ::close(pipeFds[1]);
        std::string number;
        pollfd waiting{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&waiting, 1, 20000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeFds[0]);
        if (number.empty()) {
            server_.stop();
            return "";
        }
        display_ = ":" + number;
        return display_;
    }
    const std::string& display() const { return display_; }

private:
    Child server_;
    std::string display_;
};

}  // namespace tg_test
