// The run log: one plain line per notable step, flushed at once, safe to call
// from any thread. A log that cannot be written is skipped silently.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kveldor {

// Starts this run's log, replacing the previous run's; called once at
// program start. Lines written before it open the log themselves.
void OtevriLog();
void ZapisDoLogu(std::string_view text);
// printf-style convenience for the lines with a duration or a number.
void ZapisDoLoguF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Where the log of this process goes (empty when it could not be opened).
std::string CestaLogu();
// While one lives, the lines of its thread are dropped: work that must not
// log (the thumbnail runs) calls the logging readers under it.
class TTichyLog {
public:
    TTichyLog();
    ~TTichyLog();
    TTichyLog(const TTichyLog&) = delete;
    TTichyLog& operator=(const TTichyLog&) = delete;
};

// High-resolution stopwatch for the logged durations.
class Stopky {
public:
    Stopky() : start_(std::chrono::steady_clock::now()) {}
    void Restart() { start_ = std::chrono::steady_clock::now(); }
    double Ms() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace kveldor
