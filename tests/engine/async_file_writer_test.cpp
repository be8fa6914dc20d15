/*
 * Checks that file writes asked for on the main thread are carried out on another one and reported
 * back in a frame. A replaceable write function lets a test hold the disk or make it fail. The
 * order of calls matters: WaitIdle returns once the writes are done, but their reports run only in
 * a StepFrames after it. Destroying the engine also waits for the queued writes.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/test_game.hpp"
#include "engine/storage/async_file_writer.hpp"
#include "engine/storage/file_io.hpp"

namespace velmora::testing {
namespace {

// A disk that holds every write until opened, so that a test decides what is still waiting.
class HeldDisk {
public:
    // The returned function captures this object, so the disk has to outlive every write made
    // through it.
    engine::AsyncFileWriter::WriteFunction Function() {
        return [this](const std::filesystem::path& path, std::string_view bytes,
                      const engine::AtomicWriteOptions& options, std::string* error) {
            std::unique_lock lock(mutex_);
            // Noted before the wait, so started() also lists a write that is still being held.
            started_.push_back(path.filename().string() + "=" + std::string(bytes));
            changed_.notify_all();
            // Waiting gives up the mutex, which lets the test thread get into WaitForStarts and
            // Open. Once open_ is set, later writes pass without stopping.
            changed_.wait(lock, [this] { return open_; });
            // The real write runs without the mutex, so the other methods are not held up by file
            // access.
            lock.unlock();
            return engine::WriteFileAtomic(path, bytes, options, error);
        };
    }
    // Returns once at least this many writes have begun. There is no timeout: a count that is
    // never reached hangs the test.
    void WaitForStarts(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    bool open_ = false;
};

TEST(AsyncFileWriterTest, NewerBytesReplaceAWaitingWriteAndReportsArriveOnTheMainThread) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    HeldDisk disk;
    engine::AsyncFileWriter& writer = eng.fileWriter();
    writer.SetWriteFunction(disk.Function());
    std::vector<std::string> reports;
    auto record = [&reports](const engine::WriteReport& r) {
        const char* outcome = r.outcome == engine::WriteOutcome::Written    ? "written"
                              : r.outcome == engine::WriteOutcome::Replaced ? "replaced"
                                                                            : "failed";
        reports.push_back(std::to_string(r.job) + " " + r.path.filename().string() + " " + outcome);
    };
    const auto a = dir.path() / "a.dat";
    const auto b = dir.path() / "b.dat";
    const auto first = writer.Write(a, "a1", {}, record);
    disk.WaitForStarts(1);  // "a" is on the disk, held
    // With "a" occupying the writer, both writes to "b" have to queue, and the second takes the
    // place of the first.
    const auto old = writer.Write(b, "b-old", {}, record);
    const auto newer = writer.Write(b, "b-new", {}, record);
    // The two are "a", in progress, and the newer "b"; the replaced job no longer counts.
    EXPECT_EQ(writer.busy(), 2u);
    EXPECT_TRUE(reports.empty()) << "reports run on the main thread, in a frame";
    disk.Open();
    writer.WaitIdle();
    EXPECT_EQ(disk.started(), (std::vector<std::string>{"a.dat=a1", "b.dat=b-new"}));
    EXPECT_EQ(engine::ReadFile(b), "b-new");
    EXPECT_TRUE(reports.empty());
    eng.StepFrames(1);
    // The replaced job reports first, because its outcome was settled while "a" was still held.
    // The other two follow in the order they were written.
    EXPECT_EQ(reports, (std::vector<std::string>{std::to_string(old) + " b.dat replaced",
                                                 std::to_string(first) + " a.dat written",
                                                 std::to_string(newer) + " b.dat written"}));
}

TEST(AsyncFileWriterTest, FailedWriteIsReportedWithItsReason) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    // A write function signals failure by returning false, and the text it puts in error reaches
    // the report unchanged.
    eng.fileWriter().SetWriteFunction([](const std::filesystem::path&, std::string_view,
                                         const engine::AtomicWriteOptions&, std::string* error) {
        *error = "No space left on device";
        return false;
    });
    std::vector<engine::WriteReport> reports;
    eng.fileWriter().Write(dir.path() / "x.dat", "x", {},
                           [&reports](const engine::WriteReport& r) { reports.push_back(r); });
    eng.fileWriter().WaitIdle();
    eng.StepFrames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, engine::WriteOutcome::Failed);
    EXPECT_EQ(reports[0].error, "No space left on device");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.dat"));
}

TEST(AsyncFileWriterTest, ProducerRunsOnTheWriterThreadAndAThrowingOneFailsOnlyItsJob) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    // Set on the writer thread and read here, so the read must stay below WaitIdle.
    std::thread::id madeOn;
    std::vector<engine::WriteReport> reports;
    auto record = [&reports](const engine::WriteReport& r) { reports.push_back(r); };
    eng.fileWriter().Write(
        dir.path() / "made.dat",
        [&madeOn] {
            madeOn = std::this_thread::get_id();
            return std::string("made");
        },
        {}, record);
    eng.fileWriter().Write(
        dir.path() / "broken.dat", []() -> std::string { throw std::runtime_error("no memory"); },
        {}, record);
    eng.fileWriter().WaitIdle();
    // A default-constructed id stands for no thread, so this shows that the producer ran at all.
    EXPECT_NE(madeOn, std::thread::id());
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_EQ(engine::ReadFile(dir.path() / "made.dat"), "made");
    // The producer threw before there were any bytes to write, so no file appears, and the
    // exception's text becomes the report's error.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "broken.dat"));
    eng.StepFrames(1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].outcome, engine::WriteOutcome::Written);
    EXPECT_EQ(reports[1].outcome, engine::WriteOutcome::Failed);
    EXPECT_EQ(reports[1].error, "no memory");
}

TEST(AsyncFileWriterTest, EngineDestructionWaitsForEveryQueuedWrite) {
    TempDir dir;
    const std::string big(1 << 20, 'v');
    {
        engine::Engine eng(TestOptions(dir.path()));
        // The number at the end of each text tells the eight files apart, so bytes written to the
        // wrong path would be noticed.
        for (int i = 0; i < 8; ++i) {
            eng.fileWriter().Write(dir.path() / ("f" + std::to_string(i)), big + std::to_string(i));
        }
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(engine::ReadFile(dir.path() / ("f" + std::to_string(i))), big + std::to_string(i))
            << i;
    }
}

}  // namespace
}  // namespace velmora::testing
