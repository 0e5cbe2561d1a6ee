// The headless host's waits for log lines: only lines added after the start count, a line is
// taken once, a line still being written waits for its end.
#include "Classes/HeadlessAwait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;

class HeadlessLogWaitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path =
            (fs::temp_directory_path() / ("tarnwick-await-" + std::to_string(::getpid()))).string();
        Append("push player-1 Old\n");
        waits.Watch(path);
    }
    void TearDown() override { fs::remove(path); }
    void Append(const std::string& text) {
        std::ofstream(path, std::ios::app | std::ios::binary) << text;
    }
    std::string path;
    HeadlessLogWaits waits;
};

TEST_F(HeadlessLogWaitsTest, OnlyLinesAddedAfterTheStartAreTakenEachOnce) {
    EXPECT_FALSE(waits.Take(path, "push player-1")); // there before the start
    Append("message gmgq\npush player-1 Season\nrequest player-1 Claim passed\n");
    EXPECT_TRUE(waits.Take(path, "push player-1"));
    EXPECT_FALSE(waits.Take(path, "push player-1")); // taken
    EXPECT_TRUE(waits.Take(path, "Claim passed"));   // read on from the line taken
    EXPECT_EQ(waits.LastLine(path), "request player-1 Claim passed");
    Append("push player-1 Season\n");
    EXPECT_TRUE(waits.Take(path, "push player-1"));
}

TEST_F(HeadlessLogWaitsTest, ALineStillBeingWrittenWaitsForItsEnd) {
    Append("push play");
    EXPECT_FALSE(waits.Take(path, "push player-2"));
    Append("er-2 Season\n");
    EXPECT_TRUE(waits.Take(path, "push player-2"));
}

TEST(HeadlessLogWaitsFileTest, AFileMadeAfterTheStartIsReadFromItsBeginning) {
    const std::string path =
        (fs::temp_directory_path() / ("tarnwick-await-new-" + std::to_string(::getpid()))).string();
    fs::remove(path);
    HeadlessLogWaits waits;
    waits.Watch(path);
    EXPECT_FALSE(waits.Take(path, "ready"));
    EXPECT_EQ(waits.LastLine(path), "");
    std::ofstream(path) << "ready: /w\n";
    EXPECT_TRUE(waits.Take(path, "ready"));
    fs::remove(path);
}

} // namespace TARNWICK_TEST_UNIT
