#pragma once
// The art and sound builds make their files on several threads: each takes the next file due
// until none is left, so a slow picture never holds the others back.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace art {

// Calls make(i) once for each i below count, on at most `threads` threads (at least one);
// make must guard what it shares.
template <typename Make>
void makeOnThreads(std::size_t count, unsigned threads, Make make) {
    std::atomic<std::size_t> next{0};
    threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(count, 1)));
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t at; (at = next++) < count;) make(at);
        });
    for (std::thread& worker : workers) worker.join();
}

}  // namespace art
