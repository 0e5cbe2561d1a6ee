// The media kit over real movie files, made for each run by FFmpeg's command-line tool.
#include "Media/MediaFile.h"
#include "Media/MovieAudio.h"
#include "Media/testing/TestMovies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Tarnwick::Platform;

namespace {

// The movies are made once for the whole suite and shared by the tests through static members, so
// a test must leave them as they are and write its own variants under other names, as the refusal
// and damage tests do.
class MediaFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps two runs at the same time out of each other's folder,
        // which TearDownTestSuite deletes whole.
        folder = fs::temp_directory_path() / ("media-kit-tests-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Two seconds at two frames a second, 16 x 8 pixels.
        made = Testing::MakeTestMovie(Movie().string(), 16, 8, 2, 2) && fs::exists(Movie());
        // Kept apart from `made`, because SetUp looks only at the silent movie; a test that needs
        // the tone has to check `toned` itself.
        toned = Testing::MakeTestMovieWithTone(Toned().string(), 16, 8, 2, 2, 500);
    }
    static void TearDownTestSuite() {
        // With an error_code, remove_all reports trouble there instead of throwing, so a failed
        // cleanup does not fail the run.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A skip in SetUp keeps the test body from running, so without the tool the fixture's tests
    // count as skipped, not failed.
    void SetUp() override {
        if (!made)
            GTEST_SKIP()
                << "ffmpeg could not make the test movie (scripts/install-deps installs it)";
    }
    static fs::path Movie() { return folder / "steps.mp4"; }
    static fs::path Toned() { return folder / "toned.mp4"; }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The unnamed stream closes at the end of its statement, so the bytes are in the file before
    // the path is handed to a reader.
    static fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static int Luma(const VideoFrame& frame) {
        // Byte offset of the centre pixel, four bytes to a pixel and rows without padding. For 16
        // x 8 that is (4 * 16 + 8) * 4 = 288, and green is byte 289.
        const std::size_t centre =
            (std::size_t(frame.height / 2) * frame.width + frame.width / 2) * 4;
        return frame.bgra[centre + 1]; // grey: green stands for all three
    }

    static inline fs::path folder;
    static inline bool made = false;
    static inline bool toned = false;
};

TEST_F(MediaFileTest, DecodesEveryFrameAtItsPresentationTime) {
    std::string error;
    auto file = MediaFile::Open(Movie().string(), error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->Info().naturalWidth, 16);
    EXPECT_EQ(file->Info().naturalHeight, 8);
    EXPECT_NEAR(file->Info().duration, 2.0, 0.01);
    EXPECT_DOUBLE_EQ(file->Info().frameRate, 2.0);
    EXPECT_FALSE(file->Info().hasAudio);

    std::vector<VideoFrame> frames;
    VideoFrame frame;
    while (file->ReadFrame(frame))
        frames.push_back(frame);
    EXPECT_TRUE(file->Error().empty()) << file->Error();
    ASSERT_EQ(frames.size(), 4u);
    // Two frames a second for two seconds give four frames, at 0, 0.5, 1.0 and 1.5 seconds.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].time, 0.5 * double(i), 1e-6) << i;
        EXPECT_EQ(frames[i].width, 16);
        EXPECT_EQ(frames[i].height, 8);
        ASSERT_EQ(frames[i].bgra.size(), 16u * 8u * 4u);
        EXPECT_EQ(frames[i].bgra[3], 255); // opaque
        // Neighbouring frames are made 60 luma steps apart; asking for more than 30 leaves room
        // for lossy coding and colour conversion, yet still catches a repeated or swapped frame.
        if (i > 0) {
            EXPECT_GT(Luma(frames[i]), Luma(frames[i - 1]) + 30) << i;
        }
    }
    EXPECT_FALSE(file->ReadFrame(frame)); // the end stays the end

    ASSERT_TRUE(file->Seek(1.0));
    ASSERT_TRUE(file->ReadFrame(frame));
    EXPECT_NEAR(frame.time, 1.0, 1e-6); // every frame is a key frame here
    // Frame 2 is the one stamped 1.0, and decoding it again must give the very same value, so no
    // tolerance is needed.
    EXPECT_EQ(Luma(frame), Luma(frames[2]));
}

TEST_F(MediaFileTest, RefusesWhatIsNoMovieWithAReason) {
    // The first 40 bytes of a real movie make the case of a file that starts properly and then
    // breaks off.
    const std::string movie = Bytes(Movie());
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", (folder / "absent.mp4").string()},
        {"text", Write("notes.mp4", "just some text, no movie\n").string()},
        {"empty", Write("empty.mp4", "").string()},
        {"header only", Write("cut.mp4", movie.substr(0, 40)).string()},
        {"a protocol name", "concat:" + Movie().string() + "|" + Movie().string()},
        {"no name", ""},
    };
    // The concat case names a movie that exists twice over, so it would play if the text were
    // taken as an FFmpeg protocol and not as a file path.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(MediaFile::Open(c.path, error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(MediaFileTest, ADamagedTrackEndsWithoutHarm) {
    std::string movie = Bytes(Movie());
    // Garbage over the second half of the file, where the frames' data sits.
    for (std::size_t i = movie.size() / 2; i < movie.size(); i += 3)
        movie[i] = static_cast<char>(i * 37);
    const fs::path damaged = Write("damaged.mp4", movie);
    std::string error;
    auto file = MediaFile::Open(damaged.string(), error);
    // Either outcome is accepted: a refusal that gives its reason, or a file that opens and whose
    // frames come to an end.
    if (file == nullptr) {
        EXPECT_FALSE(error.empty());
        return;
    }
    VideoFrame frame;
    int frames = 0;
    // The undamaged movie has four frames, so the bound of 100 only stops a reader that never
    // reports the end, and the check below then fails.
    while (file->ReadFrame(frame) && frames < 100)
        ++frames;
    EXPECT_LT(frames, 100);
}

TEST(MediaFileURLTest, OnlyLocalFileURLsNameAPath) {
    const struct {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///data/intro.mp4", "/data/intro.mp4"},
        {"file://localhost/data/intro.mp4", "/data/intro.mp4"},
        {"file:///data/my%20movie.mp4", "/data/my movie.mp4"},
        {"file:///data/bad%zz.mp4", "/data/bad%zz.mp4"},
        {"file://server/share/intro.mp4", ""},
        {"file:///data/a%00b.mp4", ""},
        {"https://cdn.example/intro.mp4", ""},
        {"/data/intro.mp4", ""},
    };
    // An empty path means the URL names no local file. Escapes are decoded (%20 becomes a space),
    // a malformed one stays as written, and an encoded zero byte rejects the whole URL.
    for (const auto& c : cases)
        EXPECT_EQ(FileURLPath(c.url), c.path) << c.url;
}

TEST(PlayerClockTest, RunsAtItsRateFromWhereItWasSet) {
    SetMediaTimeForTesting(10.0);
    PlayerClock clock;
    EXPECT_DOUBLE_EQ(clock.Now(), 0.0);
    SetMediaTimeForTesting(11.0);
    EXPECT_DOUBLE_EQ(clock.Now(), 0.0); // stopped
    // Time counts only from here: 13.5 - 11 gives 2.5. The seek to 1.0 plus half a second gives
    // 1.5, rate 0 holds that, and one second at rate 2 adds 2 to reach 3.5.
    clock.SetRate(1.0f);
    SetMediaTimeForTesting(13.5);
    EXPECT_DOUBLE_EQ(clock.Now(), 2.5);
    clock.Seek(1.0);
    SetMediaTimeForTesting(14.0);
    EXPECT_DOUBLE_EQ(clock.Now(), 1.5);
    clock.SetRate(0.0f);
    SetMediaTimeForTesting(20.0);
    EXPECT_DOUBLE_EQ(clock.Now(), 1.5);
    clock.SetRate(2.0f);
    SetMediaTimeForTesting(21.0);
    EXPECT_DOUBLE_EQ(clock.Now(), 3.5);
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached even
    // then.
    ReleaseMediaTimeForTesting();
}

} // namespace

// The sound track comes out as float stereo at the rate asked for, stamped from the movie's
// start: two seconds of a 500 Hz tone (1,000 crossings of zero upwards, both channels alike),
// again from a second in after a seek; a movie without sound has no track to open.
TEST_F(MediaFileTest, TheSoundTrackDecodesAtTheMixingRate) {
    ASSERT_TRUE(toned);
    std::string error;
    // The tone is stored at 48,000 frames a second, so asking for 44,100 makes the reader
    // resample.
    auto audio = MovieAudio::Open(Toned().string(), 44100, error);
    ASSERT_NE(audio, nullptr) << error;
    EXPECT_EQ(audio->Rate(), 44100);
    std::vector<float> stereo;
    // -1 marks that no chunk has been read yet; `time` is overwritten by each read, while `stereo`
    // keeps growing.
    double first = -1, time = 0;
    while (audio->Read(stereo, time)) {
        if (first < 0)
            first = time;
    }
    EXPECT_TRUE(audio->Error().empty()) << audio->Error();
    EXPECT_NEAR(first, 0.0, 0.03);
    const double seconds = double(stereo.size() / 2) / 44100;
    EXPECT_NEAR(seconds, 2.0, 0.05);
    int crossings = 0;
    float peak = 0;
    // Starts at the second stereo frame, since each left sample is compared with the one a frame
    // earlier, two floats back.
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        EXPECT_FLOAT_EQ(stereo[i], stereo[i + 1]);
        if (stereo[i - 2] < 0 && stereo[i] >= 0)
            ++crossings;
        peak = std::max(peak, std::abs(stereo[i]));
    }
    EXPECT_NEAR(crossings, 1000, 10);
    EXPECT_GT(peak, 0.05f);
    ASSERT_TRUE(audio->Seek(1.0));
    // Read appends, so the samples from the first pass have to go first.
    stereo.clear();
    ASSERT_TRUE(audio->Read(stereo, time));
    EXPECT_NEAR(time, 1.0, 0.05);

    EXPECT_EQ(MovieAudio::Open(Movie().string(), 44100, error), nullptr);
    // Has to be checked before the next Open, which is given the same `error`.
    EXPECT_NE(error.find("no audio track"), std::string::npos) << error;
    EXPECT_EQ(MovieAudio::Open(Toned().string(), 100, error), nullptr);
    EXPECT_EQ(MovieAudio::OpenURL("ftp://host/a.mp4", 44100, error), nullptr);
    EXPECT_EQ(MovieAudio::Open((folder / "none.mp4").string(), 44100, error), nullptr);
}
