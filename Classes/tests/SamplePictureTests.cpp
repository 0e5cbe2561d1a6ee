// The player's main job end to end: the data-folder writer writes the sample folder, the player
// runs it headless on Mesa's software rasteriser through the OpenGL ES 3.0 device and writes a
// screenshot of its last frame. The PNG matches the reference image within a per-channel
// tolerance, and the engine log holds no error line except those of modules and script classes
// not built yet, listed here (each goes when what answers it lands).
#include "PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Lines the sample run logs today that nothing in the player's boot can answer yet.
const char* const kExpected[] = {
    // Named by the bridge's lookup list, defined nowhere: stay logged.
    "OndraEngine.SkeletonBone",
    "OndraEngine.CacheIndex",
};

// The driver's extension names ("GL_KHR_no_error") are not messages.
std::string WithoutExtensionNames(const std::string& line) {
    std::istringstream words(line);
    std::string kept;
    for (std::string word; words >> word;)
        if (word.rfind("GL_", 0) != 0)
            kept += word + " ";
    return kept;
}

bool IsErrorLine(const std::string& line) {
    const std::string lower = Lower(WithoutExtensionNames(line));
    return lower.find("error") != std::string::npos ||
           lower.find("corrupted") != std::string::npos ||
           lower.find("could not be loaded") != std::string::npos ||
           lower.find("unable to find") != std::string::npos;
}

bool IsExpected(const std::string& line) {
    return std::any_of(std::begin(kExpected), std::end(kExpected),
                       [&line](const char* part) { return line.find(part) != std::string::npos; });
}

TEST(SamplePicture, TheLastFrameMatchesTheReferenceAndTheLogHasNoUnexpectedError) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("tarnwick-picture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "documents");
    const std::string writer = TARNWICK_DATA_FOLDER_WRITER;
    const std::string player = TARNWICK_PLAYER;
    ASSERT_EQ(std::system(("'" + writer + "' '" + (work / "app").string() + "' 2>'" +
                           (work / "writer.txt").string() + "'")
                              .c_str()),
              0);
    const std::string run = "cd '" + work.string() +
                            "' && LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 '" + player +
                            "' -datafolder app -documentsfolder documents -frames 4 " +
                            "-screenshot shot.png >stdout.txt 2>stderr.txt";
    ASSERT_EQ(std::system(run.c_str()), 0) << ReadText(work / "stderr.txt");

    std::vector<std::string> unexpected;
    for (const char* log : {"writer.txt", "stderr.txt"}) {
        std::istringstream lines(ReadText(work / log));
        for (std::string line; std::getline(lines, line);)
            if (IsErrorLine(line) && !IsExpected(line))
                unexpected.push_back(std::string(log) + ": " + line);
    }
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);

    const RgbPng shot = ReadRgbPng((work / "shot.png").string());
    const RgbPng reference = ReadRgbPng(TARNWICK_PICTURES "/sample-level.png");
    ASSERT_TRUE(shot.ok);
    ASSERT_TRUE(reference.ok);
    ASSERT_EQ(shot.width, reference.width);
    ASSERT_EQ(shot.height, reference.height);
    constexpr int kTolerance = 6;
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < shot.rgb.size(); ++i) {
        const int d = std::abs(int(shot.rgb[i]) - int(reference.rgb[i]));
        worst = std::max(worst, d);
        if (d > kTolerance)
            ++differing;
    }
    EXPECT_EQ(differing, 0u) << "largest channel difference " << worst;
    // A picture, not a clear: more than a handful of distinct colours.
    std::vector<uint32_t> colors;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3 * 97)
        colors.push_back(uint32_t(shot.rgb[i]) << 16 | uint32_t(shot.rgb[i + 1]) << 8 |
                         shot.rgb[i + 2]);
    std::sort(colors.begin(), colors.end());
    colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
    EXPECT_GT(colors.size(), 20u);
    if (!HasFailure())
        std::filesystem::remove_all(work);
}

// The filter itself: error lines are recognised whatever their case, listed ones pass.
TEST(SamplePicture, TheLogFilterKnowsErrorsAndTheExpectedList) {
    EXPECT_TRUE(IsErrorLine("The file 'x' is corrupted! Remove it"));
    EXPECT_TRUE(IsErrorLine("Shader ERROR: bad"));
    EXPECT_TRUE(IsErrorLine("Unable to find type [OndraEngine.dll]OndraEngine.Light"));
    EXPECT_FALSE(IsErrorLine("Creating OpenGL ES 3.0 graphics device"));
    EXPECT_FALSE(IsErrorLine("GL_EXT_texture_sRGB_RG8 GL_KHR_no_error GL_OES_geometry_shader"));
    EXPECT_TRUE(IsErrorLine("GL_KHR_no_error GL error 0x502 after draw"));
    EXPECT_TRUE(IsExpected("Unable to find type [OndraEngine.dll]OndraEngine.CacheIndex"));
    EXPECT_FALSE(IsExpected("Unable to find type [OndraEngine.dll]OndraEngine.Light"));
}

} // namespace
