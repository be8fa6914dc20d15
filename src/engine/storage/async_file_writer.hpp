#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/storage/file_io.hpp"

namespace engine {

enum class WriteOutcome {
    Written,   // on disk
    Failed,    // not written; the old file is untouched
    Replaced,  // never written: a newer write to the same path took its place while it waited
};

struct WriteReport {
    std::uint64_t job = 0;  // what Write returned
    std::filesystem::path path;
    WriteOutcome outcome = WriteOutcome::Written;
    std::string error;  // why, when it failed
};

// Writes whole files atomically on a thread of its own, so that the caller never waits for the
// disk (nor, with a producer, for encoding what it writes). Jobs run in the order they were queued;
// a job for a path that already has one waiting takes the waiting one's place (only the newest
// bytes of a path are worth writing). Each job's report goes through `post`, which the engine
// points at its main-thread queue. Destruction waits until every queued job has been written.
class AsyncFileWriter {
public:
    using WriteFunction = std::function<bool(const std::filesystem::path&, std::string_view,
                                             const AtomicWriteOptions&, std::string* error)>;
    using Poster = std::function<void(std::function<void()>)>;
    using Done = std::function<void(const WriteReport&)>;
    // Makes a job's bytes on the writer's thread, just before they are written; it must not touch
    // anything the main thread changes meanwhile (give it a snapshot of its own).
    using Producer = std::function<std::string()>;

    explicit AsyncFileWriter(Poster post);
    ~AsyncFileWriter();
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    // Queues a write; `done` (optional) is posted with the outcome. Returns the job's number.
    std::uint64_t Write(std::filesystem::path path, std::string bytes,
                        AtomicWriteOptions options = {}, Done done = {});
    // The same with bytes made on the writer's thread. A producer that throws fails its job.
    std::uint64_t Write(std::filesystem::path path, Producer produce,
                        AtomicWriteOptions options = {}, Done done = {});
    // Blocks until nothing is queued or being written (quitting, tests, benchmarks).
    void WaitIdle();
    // Jobs queued or being written now.
    std::size_t busy() const;
    // Replaces how a file is written (null: WriteFileAtomic); applies to jobs not yet started.
    // Lets tests stand in a failing or held disk.
    void SetWriteFunction(WriteFunction write);

private:
    struct Job {
        std::uint64_t id = 0;
        std::filesystem::path path;
        std::string bytes;
        Producer produce;  // when set, makes `bytes` on the writer's thread
        AtomicWriteOptions options;
        Done done;
    };
    std::uint64_t Queue(Job job);
    void Run();
    void Report(Done done, WriteReport report);

    Poster post_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    WriteFunction write_;
    bool running_ = false;  // a job is being written now
    bool stop_ = false;
    std::uint64_t nextId_ = 1;
    std::thread thread_;  // started with the first job
};

}  // namespace engine
