#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `Silent` is only a console level: above every line, for fuzzers and benchmarks that would
// otherwise print one line per run.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

// Process-wide log: lines go to standard error (at or above the console level) and, once a file is
// set, to the log file. Sinks let tests and the headless driver observe what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetConsoleLevel(LogLevel level);
    static void SetFile(const std::filesystem::path& path);
    static void CloseFile();
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Debug(const Args&... args) {
        Write(LogLevel::Debug, Join(args...));
    }
    template <class... Args>
    static void Info(const Args&... args) {
        Write(LogLevel::Info, Join(args...));
    }
    template <class... Args>
    static void Warn(const Args&... args) {
        Write(LogLevel::Warning, Join(args...));
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(LogLevel::Error, Join(args...));
    }

    template <class... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

// Collects log lines while alive; tests use it to assert that something was (or was not) logged.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(LogLevel minimum = LogLevel::Debug);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    int id_ = 0;
    LogLevel minimum_;
    std::vector<std::string> lines_;
};

}  // namespace engine
