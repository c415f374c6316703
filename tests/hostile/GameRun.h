#pragma once
// The real program run to its end as a child, watched from outside: how it ended, its peak
// resident size, what it said on standard error and, when strace is installed, every file
// name it handed to the system.
//
//     GameRun run = runGame({program, "--headless", "--script", script, "--store", store},
//                           {.timeout = std::chrono::seconds(120), .traced = true});
//     EXPECT_TRUE(run.exitedWith(0)) << run.describe();
//     EXPECT_EQ(countOf(run.errors, "refused"), 1);
//     if (run.traced) EXPECT_FALSE(run.touched("/etc/secret"));  // a path the game never asked for
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProcessSupport.h"

namespace tg_test {

struct RunSettings {
    std::chrono::seconds timeout{120};
    Environment environment;
    // RLIMIT_FSIZE of the child, in bytes.
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
    // Under strace when it is installed: every path given to a file system call is recorded.
    bool traced = false;
};

struct GameRun {
    bool finished = false;  // false: killed after the timeout
    int waitStatus = 0;
    long peakKb = 0;     // ru_maxrss of the child (and what it waited for)
    std::string errors;  // its standard error
    bool traced = false;
    std::string trace;  // strace's lines, when traced

    bool exitedWith(int status) const { return finished && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == status; }
    bool touched(const std::string& text) const { return trace.find(text) != std::string::npos; }
    std::string describe() const {
        std::string what = !finished                 ? "timed out"
                           : WIFSIGNALED(waitStatus) ? "killed by signal " + std::to_string(WTERMSIG(waitStatus))
                                                     : "exit status " + std::to_string(WEXITSTATUS(waitStatus));
        return what + "; standard error:\n" + errors.substr(0, 4000);
    }
};

inline int countOf(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

inline std::string straceProgram() {
    static const std::string found = findProgram("strace");
    return found;
}

// Both outputs go through pipes: a file-size limit applies to regular files only, so it
// limits the game and not what watches it.
inline GameRun runGame(std::vector<std::string> arguments, const RunSettings& settings) {
    GameRun run;
    run.traced = settings.traced && !straceProgram().empty();
    constexpr int traceFd = 3;
    if (run.traced)
        // Only the traced calls stop the game (seccomp), so a window still paces its frames.
        arguments.insert(arguments.begin(), {straceProgram(), "-f", "--seccomp-bpf", "-qq", "-s", "4096", "-e", "trace=%file",
                                             "-o", "/dev/fd/" + std::to_string(traceFd), "--"});
    // Built before the fork: the child of a threaded process must not allocate.
    const std::vector<std::string> environment = environmentWith(settings.environment);
    const std::vector<char*> argv = execList(arguments), envp = execList(environment);

    int errorPipe[2], tracePipe[2];
    if (::pipe(errorPipe) != 0) return run;
    if (::pipe(tracePipe) != 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);  // a timeout then stops the tracer and the game together
        if (settings.fileSizeLimit) {
            const rlimit limit{*settings.fileSizeLimit, *settings.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(errorPipe[1], STDERR_FILENO);
        ::dup2(tracePipe[1], traceFd);
        for (int fd = traceFd + 1; fd < 256; ++fd) ::close(fd);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(errorPipe[1]);
    ::close(tracePipe[1]);
    if (pid < 0) {
        ::close(errorPipe[0]);
        ::close(tracePipe[0]);
        return run;
    }

    auto deadline = std::chrono::steady_clock::now() + settings.timeout;
    pollfd outputs[2] = {{errorPipe[0], POLLIN, 0}, {tracePipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.errors, &run.trace};
    int open = 2;
    bool exited = false;
    rusage usage{};
    char buffer[65536];
    while (open > 0 || !exited) {
        if (std::chrono::steady_clock::now() > deadline) break;
        if (open > 0 && ::poll(outputs, 2, 50) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (outputs[i].fd < 0 || !(outputs[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t got = ::read(outputs[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    into[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    ::close(outputs[i].fd);
                    outputs[i].fd = -1;
                    --open;
                }
            }
        } else if (open == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!exited && ::wait4(pid, &run.waitStatus, WNOHANG, &usage) == pid) {
            exited = true;
            // Whatever it left running may hold the pipes open: not for long.
            deadline = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(10));
        }
    }
    if (!exited) {
        ::kill(-pid, SIGKILL);
        ::wait4(pid, &run.waitStatus, 0, &usage);
    }
    for (const pollfd& output : outputs)
        if (output.fd >= 0) ::close(output.fd);
    run.finished = exited;
    run.peakKb = usage.ru_maxrss;
    return run;
}

}  // namespace tg_test
