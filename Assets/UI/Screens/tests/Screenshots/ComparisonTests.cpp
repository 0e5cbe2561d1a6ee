// The reference check itself, over real PNG files: a bounded mismatch fraction passes, one
// pixel more fails and leaves a diff picture marking exactly the differing pixels, a size
// change or a missing reference fails with a message naming it, and the rewrite switch writes
// the reference.
#include "ScreenshotComparison.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace fs = std::filesystem;

// Appends three bytes for each pixel in row order, so rgb ends up with width * height * 3 bytes,
// the layout SetPixel indexes into.
Picture Flat(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i)
        picture.rgb.insert(picture.rgb.end(), {r, g, b});
    return picture;
}

// The offset is row-major with three bytes a pixel: in a 4 pixel wide picture, (3, 0) starts at
// byte 9 and (0, 1) at byte 12. The coordinates are not checked, so they have to lie inside the
// picture.
void SetPixel(Picture& picture, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

class ComparisonTest : public ::testing::Test {
protected:
    // Starts with the rewrite switch cleared: in a run started to rewrite references,
    // CheckAgainstReference would otherwise write the reference and report success where these
    // tests expect a failure.
    void SetUp() override {
        // The switch of the whole run is put back afterwards.
        if (const char* value = std::getenv(kRewriteVariable))
            saved = value;
        ::unsetenv(kRewriteVariable);
        // The process id keeps test processes running side by side out of each other's files;
        // emptying the folder first drops what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("tarnwick-comparison-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (saved.empty())
            ::unsetenv(kRewriteVariable);
        else
            ::setenv(kRewriteVariable, saved.c_str(), 1);
        fs::remove_all(folder);
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
    fs::path folder;
    // Empty when the switch was not set before the test, in which case TearDown unsets it again.
    std::string saved;
};

// The single red corner makes the orientation visible: a vertical flip would move it to row 2 and
// a mirrored row to column 0, and either would break the byte comparison.
TEST_F(ComparisonTest, PicturesSurviveTheFileTopRowFirst) {
    Picture picture = Flat(4, 3, 10, 20, 30);
    SetPixel(picture, 3, 0, 255, 0, 0); // top right
    ASSERT_TRUE(WritePicture(Path("a.png"), picture));
    Picture back;
    ASSERT_TRUE(ReadPicture(Path("a.png"), back));
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgb, picture.rgb);
    EXPECT_FALSE(ReadPicture(Path("missing.png"), back));
}

// 100 pixels, 2 allowed to differ: within the channel tolerance nothing differs; two pixels
// past it pass, a third fails.
TEST_F(ComparisonTest, TheMismatchFractionBoundsTheDifferingPixels) {
    // The tolerance is 8 levels a channel and the fraction 0.02, so 2 of the 100 pixels may
    // differ.
    const Bounds bounds{8, 0.02};
    const Picture reference = Flat(10, 10, 100, 100, 100);
    ASSERT_TRUE(WritePicture(Path("reference.png"), reference));
    // How many pixels change, by how much their green channel rises, and the verdict. {5, 8}
    // passes although five is more than two, since a rise of exactly 8 is within the tolerance; at
    // 9 the pixels count, so two pass and three fail.
    struct Row {
        int changed;
        int by;
        bool matches;
    } rows[] = {{0, 0, true}, {5, 8, true}, {2, 9, true}, {3, 9, false}, {100, 200, false}};
    for (const Row& row : rows) {
        Picture shot = reference;
        // Fills pixels row by row, so i = 12 is column 2 of row 1. The cap at 155 keeps green
        // within a byte: 100 + 200 would wrap round to 44, while the capped value gives 255.
        for (int i = 0; i < row.changed; ++i)
            SetPixel(shot, i % 10, i / 10, 100, uint8_t(100 + std::min(row.by, 155)), 100);
        const Comparison comparison = Compare(shot, reference, bounds.tolerance);
        EXPECT_EQ(comparison.Matches(bounds), row.matches) << row.changed << " by " << row.by;
        ASSERT_TRUE(WritePicture(Path("shot.png"), shot));
        // The last two rows both fail, so a diff left by the first of them would satisfy the
        // existence check of the second.
        fs::remove(Path("diff.png"));
        const std::string failure = CheckAgainstReference(Path("shot.png"), Path("reference.png"),
                                                          Path("diff.png"), bounds);
        EXPECT_EQ(failure.empty(), row.matches) << failure;
        EXPECT_EQ(fs::exists(Path("diff.png")), !row.matches);
    }
}

TEST_F(ComparisonTest, TheDiffMarksTheDifferingPixelsRed) {
    const Picture reference = Flat(3, 2, 90, 60, 30);
    Picture shot = reference;
    SetPixel(shot, 2, 1, 0, 0, 0);
    ASSERT_TRUE(WritePicture(Path("reference.png"), reference));
    ASSERT_TRUE(WritePicture(Path("shot.png"), shot));
    // A fraction of 0.0 allows no differing pixel at all, so the one changed pixel of the 3x2
    // picture is enough to fail.
    const std::string failure =
        CheckAgainstReference(Path("shot.png"), Path("reference.png"), Path("diff.png"), {8, 0.0});
    EXPECT_NE(failure.find("1 of 6 pixels differ"), std::string::npos) << failure;
    EXPECT_NE(failure.find(Path("diff.png")), std::string::npos) << failure;
    Picture diff;
    ASSERT_TRUE(ReadPicture(Path("diff.png"), diff));
    // Matching pixels come out at a third of their brightness, 90, 60, 30 becoming 30, 20, 10, so
    // that the pure red of the differing one stands out.
    Picture want = Flat(3, 2, 30, 20, 10);
    SetPixel(want, 2, 1, 255, 0, 0);
    EXPECT_EQ(diff.rgb, want.rgb);
}

TEST_F(ComparisonTest, ASizeChangeOrAMissingReferenceFailsWithWhatIsWrong) {
    ASSERT_TRUE(WritePicture(Path("reference.png"), Flat(4, 4, 1, 2, 3)));
    ASSERT_TRUE(WritePicture(Path("shot.png"), Flat(4, 5, 1, 2, 3)));
    EXPECT_EQ(CheckAgainstReference(Path("shot.png"), Path("reference.png"), Path("diff.png"), {}),
              "the screenshot is 4x5, the reference 4x4");
    const std::string missing =
        CheckAgainstReference(Path("shot.png"), Path("none.png"), Path("diff.png"), {});
    EXPECT_NE(missing.find("no reference picture " + Path("none.png")), std::string::npos)
        << missing;
    EXPECT_NE(missing.find(kRewriteVariable), std::string::npos) << missing;
    EXPECT_NE(CheckAgainstReference(Path("none.png"), Path("reference.png"), Path("diff.png"), {})
                  .find("cannot be read"),
              std::string::npos);
}

TEST_F(ComparisonTest, TheRewriteSwitchWritesTheReference) {
    const Picture shot = Flat(2, 2, 200, 100, 50);
    ASSERT_TRUE(WritePicture(Path("shot.png"), shot));
    ASSERT_TRUE(WritePicture(Path("reference.png"), Flat(2, 2, 0, 0, 0)));
    ::setenv(kRewriteVariable, "0", 1);
    // A switch set to "0" counts as off, so the check below still compares, and fails on the black
    // reference.
    EXPECT_FALSE(RewriteRequested());
    EXPECT_NE(CheckAgainstReference(Path("shot.png"), Path("reference.png"), Path("diff.png"), {}),
              "");
    ::setenv(kRewriteVariable, "1", 1);
    // With the switch on, the check succeeds by writing the shot to the reference path. The "new"
    // folder does not exist yet, so the check has to create it as well.
    EXPECT_TRUE(RewriteRequested());
    EXPECT_EQ(
        CheckAgainstReference(Path("shot.png"), Path("new/reference.png"), Path("diff.png"), {}),
        "");
    ::unsetenv(kRewriteVariable);
    Picture written;
    ASSERT_TRUE(ReadPicture(Path("new/reference.png"), written));
    EXPECT_EQ(written.rgb, shot.rgb);
    // With the switch off again this is a true comparison, which passes because the reference now
    // holds the shot's own pixels.
    EXPECT_EQ(
        CheckAgainstReference(Path("shot.png"), Path("new/reference.png"), Path("diff.png"), {}),
        "");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Screenshots
