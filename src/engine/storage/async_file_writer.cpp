/*
 * Carries out whole-file writes one at a time on a background thread. Both Write forms build a job
 * for Queue, which numbers it, places it in the queue and wakes Run; Run takes the front job,
 * writes it with the lock released and hands the report to the poster. One mutex guards the queue,
 * the write function, the counter and the two flags.
 */
#include "engine/storage/async_file_writer.hpp"

#include <algorithm>
#include <exception>

namespace engine {

AsyncFileWriter::AsyncFileWriter(Poster post) : post_(std::move(post)) {}

AsyncFileWriter::~AsyncFileWriter() {
    {
        // Set under the lock so that Run cannot miss it between testing its condition and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Not joinable when no job was ever queued, as the thread starts with the first one.
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::uint64_t AsyncFileWriter::Write(std::filesystem::path path, std::string bytes,
                                     AtomicWriteOptions options, Done done) {
    return Queue(
        Job{0, std::move(path), std::move(bytes), {}, std::move(options), std::move(done)});
}

std::uint64_t AsyncFileWriter::Write(std::filesystem::path path, Producer produce,
                                     AtomicWriteOptions options, Done done) {
    return Queue(
        Job{0, std::move(path), {}, std::move(produce), std::move(options), std::move(done)});
}

std::uint64_t AsyncFileWriter::Queue(Job job) {
    // Kept outside the locked block so that the replaced job's report is posted after the mutex is
    // released; a poster that calls back into the writer would otherwise deadlock.
    Done replaced;
    WriteReport replacedReport;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = job.id = nextId_++;
        // The job being written has already left the queue, so a new write to its path waits
        // separately. With A and B waiting, a new A gives the order new A, B.
        auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                    [&job](const Job& queued) { return queued.path == job.path; });
        if (waiting != queue_.end()) {
            replaced = std::move(waiting->done);
            replacedReport = {waiting->id, waiting->path, WriteOutcome::Replaced, {}};
            *waiting = std::move(job);  // keeps the waiting one's place in the order
        } else {
            queue_.push_back(std::move(job));
        }
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
    Report(std::move(replaced), std::move(replacedReport));
    return id;
}

void AsyncFileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    // running_ is needed too, because a job leaves the queue before it is written.
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

std::size_t AsyncFileWriter::busy() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
}

void AsyncFileWriter::SetWriteFunction(WriteFunction write) {
    std::lock_guard lock(mutex_);
    write_ = std::move(write);
}

void AsyncFileWriter::Report(Done done, WriteReport report) {
    if (!done) {
        return;
    }
    post_([done = std::move(done), report = std::move(report)] { done(report); });
}

void AsyncFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;  // stopping, and everything has been written
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        // Copied under the lock, so SetWriteFunction can change the member while this job runs
        // unlocked.
        WriteFunction write = write_;
        lock.unlock();

        WriteReport report{job.id, job.path, WriteOutcome::Written, {}};
        bool ok = false;
        try {
            if (job.produce) {
                job.bytes = job.produce();
            }
            ok = write ? write(job.path, job.bytes, job.options, &report.error)
                       : WriteFileAtomic(job.path, job.bytes, job.options, &report.error);
        } catch (const std::exception& e) {
            report.error = e.what();  // the job fails, the thread lives on
        }
        if (!ok) {
            report.outcome = WriteOutcome::Failed;
        }
        // Posted before running_ is cleared, so when WaitIdle returns, the reports of finished
        // jobs have already been handed to the poster.
        Report(std::move(job.done), std::move(report));

        lock.lock();
        running_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace engine
