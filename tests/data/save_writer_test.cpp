/*
 * Follows a change of the player's record to the disk: changes made in a frame are handed over
 * together at its end, the writer's thread stores them as data.dat and errordata.json, and the
 * outcome comes back in a later frame, where a failure shows a notice and starts a retry delay.
 * The tests replace the write function to count attempts and to make the disk fail, and step frame
 * by frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "data/data_test.hpp"
#include "data/save_notice.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/ui/graphic.hpp"

namespace velmora::testing {
namespace {

// The save as the player's machine sees it: the writer's thread, a disk that can be made to fail.
class SaveWriterTest : public DataTest {
protected:
    void SetUp() override {
        BootData();
        eng().fileWriter().SetWriteFunction(
            [this](const std::filesystem::path& path, std::string_view bytes,
                   const engine::AtomicWriteOptions& options, std::string* error) {
                // Counted before the disk is asked, so failed attempts are in the number as well.
                ++attempts_;
                if (diskFull_) {
                    *error = "No space left on device";
                    return false;
                }
                return engine::WriteFileAtomic(path, bytes, options, error);
            });
    }
    std::filesystem::path File(const char* name) { return eng().paths().persistentDataPath / name; }
    // One frame, then the writer's thread is let finish whatever the frame handed it.
    void FrameAndDisk(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Waiting after each frame makes the counts exact: by the next frame the outcome of
            // this one's write is settled.
            eng().fileWriter().WaitIdle();
        }
    }
    // -1 stands for a missing file and cannot be mistaken for a coin count the tests store.
    int SavedCoin() {
        auto bytes = engine::ReadFile(File("data.dat"));
        return bytes ? GameData::FromJson(
                           DataController::DecodeRecord(*bytes, DataController::BuildKey()))
                           .coin
                     : -1;
    }
    SaveNotice& notice() {
        SaveNotice* n = data().gameObject().GetComponentInChildren<SaveNotice>();
        EXPECT_NE(n, nullptr);
        return *n;
    }

    // Atomic because the write function runs on the writer's thread while the test reads and sets
    // them.
    std::atomic<int> attempts_{0};
    std::atomic<bool> diskFull_{false};
};

TEST_F(SaveWriterTest, ChangesOfAFrameAreWrittenOnceAtItsEnd) {
    data().SetCoin(10);
    data().AddCoin(5);
    data().SetGem(3);
    eng().fileWriter().WaitIdle();
    EXPECT_EQ(attempts_, 0) << "SaveData itself never touches the disk";
    EXPECT_FALSE(std::filesystem::exists(File("data.dat")));
    FrameAndDisk();
    EXPECT_EQ(attempts_, 2) << "one record: data.dat and errordata.json";
    EXPECT_EQ(SavedCoin(), 15);
    EXPECT_EQ(engine::ReadFile(File("errordata.json")), record().ToJson());
    FrameAndDisk(3);
    EXPECT_EQ(attempts_, 2) << "nothing changed, nothing written";

    data().SetCoin(20);
    FrameAndDisk();
    EXPECT_EQ(SavedCoin(), 20);
    // The second write kept the file it replaced: the backup holds 15 while data.dat holds 20.
    auto backup = engine::ReadFile(File("data.dat.bak"));
    ASSERT_TRUE(backup.has_value());
    EXPECT_EQ(
        GameData::FromJson(DataController::DecodeRecord(*backup, DataController::BuildKey())).coin,
        15);
}

TEST_F(SaveWriterTest, FailedWriteIsLoggedShownAndRetriedUntilOneSucceeds) {
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    diskFull_ = true;
    data().SetCoin(40);
    FrameAndDisk();  // handed over and failed on the writer's thread
    EXPECT_FALSE(data().isSaveFailing()) << "the outcome arrives in the next frame";
    FrameAndDisk();
    EXPECT_TRUE(data().isSaveFailing());
    EXPECT_TRUE(notice().shown());
    EXPECT_TRUE(log.Contains("progress could not be saved (No space left on device)"));
    EXPECT_EQ(attempts_, 2);
    // Never in the way: nothing in the badge can be hit by a tap.
    for (engine::Graphic* g : notice().badge()->GetComponentsInChildren<engine::Graphic>()) {
        EXPECT_FALSE(g->IsRaycastable()) << g->gameObject().name();
    }

    data().SetCoin(41);  // changes while failing wait for the next attempt
    // 178 frames fall just short of the three-second delay and the two after them reach it, which
    // fits frames of a sixtieth of a second: 3 * 60 = 180.
    FrameAndDisk(178);
    EXPECT_EQ(attempts_, 2) << "no attempt before the retry delay";
    FrameAndDisk(2);
    EXPECT_EQ(attempts_, 4) << "retried after three seconds of real time";
    FrameAndDisk();
    EXPECT_TRUE(notice().shown());

    diskFull_ = false;
    FrameAndDisk(178);
    EXPECT_EQ(attempts_, 4);
    EXPECT_TRUE(notice().shown());
    FrameAndDisk(2);
    EXPECT_EQ(attempts_, 6);
    FrameAndDisk();
    EXPECT_FALSE(data().isSaveFailing());
    EXPECT_FALSE(notice().shown());
    // The retry writes the record as it is now, with 41; the 40 of the first failure is out of
    // date.
    EXPECT_EQ(SavedCoin(), 41);
    FrameAndDisk(300);
    EXPECT_EQ(attempts_, 6) << "a written record is not written again";
}

TEST_F(SaveWriterTest, TimeScaleZeroDoesNotHoldTheRetry) {
    diskFull_ = true;
    data().SetCoin(7);
    FrameAndDisk(2);
    ASSERT_TRUE(data().isSaveFailing());
    diskFull_ = false;
    eng().time().SetTimeScale(0);  // a frozen game still keeps the player's progress
    // 180 frames of retry delay and one more in which the outcome arrives.
    FrameAndDisk(181);
    EXPECT_FALSE(data().isSaveFailing());
    EXPECT_EQ(SavedCoin(), 7);
}

TEST_F(SaveWriterTest, QuittingWritesTheLastChangeAndWaitsForIt) {
    data().SetCoin(1);
    FrameAndDisk();
    data().SetCoin(777);  // no frame ends after this change
    Restart();
    // Read without a WaitIdle: quitting must have waited already. A 1 here would mean that the
    // last change was lost.
    EXPECT_EQ(SavedCoin(), 777);
}

}  // namespace
}  // namespace velmora::testing
