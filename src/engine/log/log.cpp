/*
 * Sends a line to standard error, an optional file and any registered sinks, with one mutex
 * guarding the state they share. The console level filters standard error alone; the file and the
 * sinks get lines of every level. ScopedLogCapture is such a sink: it registers itself on
 * construction, applies its own minimum level and unregisters on destruction.
 */
#include "engine/log/log.hpp"

#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel consoleLevel = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later sink.
    int nextSink = 1;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Silent:
            break;
    }
    return "?";
}

}  // namespace

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    if (s.file.is_open()) {
        s.file.close();
    }
    // A failure to create the directory lands in ec instead of throwing; if the open then fails
    // too, Write finds no open file and skips it.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file.is_open()) {
        State().file.close();
    }
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(State().mutex);
        auto& s = State();
        if (level >= s.consoleLevel) {
            std::cerr << "[" << LevelName(level) << "] " << text << '\n';
        }
        if (s.file.is_open()) {
            s.file << "[" << LevelName(level) << "] " << text << '\n';
            // Flushed line by line so that the last lines before a crash reach the file.
            s.file.flush();
        }
        // The sinks are copied and called after the lock is released: the mutex is not recursive,
        // so a sink that logs or adds or removes sinks would otherwise deadlock.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) {
        sink(level, text);
    }
}

ScopedLogCapture::ScopedLogCapture(LogLevel minimum) : minimum_(minimum) {
    // The sink holds this, which is why the class cannot be copied and why the destructor must
    // remove it.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        if (level >= minimum_) {
            lines_.emplace_back(text);
        }
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(id_);
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
