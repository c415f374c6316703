#pragma once
// The exploring threads: each holds a game of its own (a Runner, made on its thread, as the
// engine is one per thread) and takes the states of a batch one at a time.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "Runner.h"

namespace prove {

// The threads a proof explores on: as asked, or one per processor it may run on.
inline unsigned threadsFor(const Options& options) {
    if (options.threads > 0) return options.threads;
    unsigned processors = std::thread::hardware_concurrency();
#ifdef __linux__
    // The processors this process may run on: under taskset, fewer than the machine has.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::clamp(processors, 1u, maxThreads);
}

// Threads that each hold a game of their own and take the states of a batch one by one;
// the calling thread works with its own game too.
class Crew {
public:
    using Work = std::function<void(Runner&, std::size_t)>;
    Crew(const Explorer& explorer, unsigned helpers) {
        for (unsigned i = 0; i < helpers; ++i)
            threads_.emplace_back([this, &explorer] {
                Runner runner(explorer);
                serve(runner);
            });
    }
    ~Crew() {
        {
            const std::scoped_lock lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // work(runner, i) for every i below count, begun on the other threads: the calling
    // thread may do something else first, then must finish().
    void start(std::size_t count, Work work) {
        {
            const std::scoped_lock lock(mutex_);
            work_ = std::move(work);
            count_ = count;
            next_ = done_ = 0;
            ++batch_;
        }
        wake_.notify_all();
    }
    // The calling thread works too, returning once all are done.
    void finish(Runner& own) {
        takeAll(own);
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done_ == count_; });
        work_ = nullptr;
    }

private:
    void serve(Runner& runner) {
        std::size_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
                if (stopping_) return;
                seen = batch_;
            }
            takeAll(runner);
        }
    }
    void takeAll(Runner& runner) {
        for (;;) {
            const Work* work = nullptr;
            std::size_t item = 0;
            {
                const std::scoped_lock lock(mutex_);
                if (!work_ || next_ >= count_) return;
                work = &work_;
                item = next_++;
            }
            (*work)(runner, item);
            const std::scoped_lock lock(mutex_);
            if (++done_ == count_) finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    Work work_;  // the batch's; replaced only once every item of the last one is done
    std::size_t count_ = 0, next_ = 0, done_ = 0, batch_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace prove
