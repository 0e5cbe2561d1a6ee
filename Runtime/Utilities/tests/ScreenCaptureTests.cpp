// Screen capture against a recording backend that renders a synthetic frame: every pixel
// holds its column, its row and the number of the render pass that drew it. Files are
// real PNG files in a temporary folder, read back with libpng.
#include "Utilities/ScreenCapture.h"

#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Utilities/UtilitiesModule.h"

#include <gtest/gtest.h>
#include <png.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A camera as the backend sees it, plus a record of what the capture did to it. The 4 x 2 target
// makes the expected offsets exact binary fractions.
struct FakeCamera {
    Rectf viewport{0.0f, 0.0f, 1.0f, 1.0f};
    Rectf target{0.0f, 0.0f, 4.0f, 2.0f};
    bool orthographic = false;
    bool exists = true;
    // While set, GetProjectionMatrix returns the last matrix that was set. A pass that skipped the
    // reset would thus build on the previous offset and show up in setProjections.
    bool explicitProjection = false;
    Matrix4x4f projection{};
    std::vector<Matrix4x4f> setProjections;
    int resets = 0;
};

struct FakeTexture {
    float bias = 0.5f;
    bool mipMaps = true;
    // The bias in force at each ApplyTextureSettings call, so a bias that was changed but not
    // applied leaves no trace here.
    std::vector<float> appliedBiases;
};

class RecordingBackend : public ScreenCaptureBackend {
public:
    Rectf window{0.0f, 0.0f, 3.0f, 2.0f};
    bool readbackFails = false;
    int passes = 0;
    int readbacks = 0;
    int anisoMin = 1, anisoMax = 4;
    std::vector<std::pair<int, int>> anisoSets;
    std::map<int, FakeCamera> cameras;
    std::map<int, FakeTexture> textures;
    // Runs inside RenderCameras, after the pass is counted, which lets a test change the scene in
    // the middle of a capture.
    std::function<void()> onRender;
    std::vector<std::string> steps; // every render step and read-back, in order

    Rectf GetWindowRect() override { return window; }
    bool ReadbackPixels(int x, int y, int width, int height, std::uint8_t* rgba) override {
        // Counted and logged before the failure check, so failed attempts are visible as well.
        ++readbacks;
        steps.push_back("readback");
        if (readbackFails)
            return false;
        for (int k = 0; k < height; ++k)
            for (int l = 0; l < width; ++l) {
                // Rows are tightly packed and k = 0 is the bottom one, as the backend interface
                // requires.
                std::uint8_t* p = rgba + (k * width + l) * 4;
                p[0] = static_cast<std::uint8_t>(x + l);
                p[1] = static_cast<std::uint8_t>(y + k);
                // The pass number is 0 when nothing was rendered. It is cut to eight bits, so pass
                // 256 of a factor 16 capture would read as 0; the colour checks use smaller
                // factors.
                p[2] = static_cast<std::uint8_t>(passes);
                p[3] = 200;
            }
        return true;
    }
    std::vector<int> GetCameraIDs() override {
        // The map iterates in ascending ID order, which keeps the order of cameras the same from
        // run to run.
        std::vector<int> ids;
        for (auto& [id, camera] : cameras)
            ids.push_back(id);
        return ids;
    }
    // A destroyed camera is only flagged and stays in the map, so a test can still inspect what
    // was recorded for it. An ID that was never added makes at() throw.
    bool CameraExists(int id) override { return cameras.at(id).exists; }
    Rectf GetNormalizedViewportRect(int id) override { return cameras.at(id).viewport; }
    void SetNormalizedViewportRect(int id, const Rectf& r) override { cameras.at(id).viewport = r; }
    void ResetToImplicitProjection(int id) override {
        cameras.at(id).explicitProjection = false;
        ++cameras.at(id).resets;
    }
    Rectf GetCameraTargetRect(int id) override { return cameras.at(id).target; }
    Matrix4x4f GetProjectionMatrix(int id) override {
        FakeCamera& c = cameras.at(id);
        if (c.explicitProjection)
            return c.projection;
        // The implicit projection is the identity, whose elements 8, 9, 12 and 13 are 0. The
        // recorded matrices therefore hold the bare offsets.
        Matrix4x4f p;
        p.SetIdentity();
        return p;
    }
    bool IsOrthographic(int id) override { return cameras.at(id).orthographic; }
    void SetProjectionMatrix(int id, const Matrix4x4f& p) override {
        FakeCamera& c = cameras.at(id);
        c.projection = p;
        c.explicitProjection = true;
        c.setProjections.push_back(p);
    }
    std::vector<int> GetTextureIDs() override {
        std::vector<int> ids;
        for (auto& [id, texture] : textures)
            ids.push_back(id);
        return ids;
    }
    bool TextureExists(int id) override { return textures.count(id) != 0; }
    float GetMipBias(int id) override { return textures.at(id).bias; }
    void SetMipBias(int id, float bias) override { textures.at(id).bias = bias; }
    bool HasMipMaps(int id) override { return textures.at(id).mipMaps; }
    void ApplyTextureSettings(int id) override {
        textures.at(id).appliedBiases.push_back(textures.at(id).bias);
    }
    void GetAnisoLimits(int& minimum, int& maximum) override {
        minimum = anisoMin;
        maximum = anisoMax;
    }
    void SetAnisoLimits(int minimum, int maximum) override {
        anisoSets.emplace_back(minimum, maximum);
        anisoMin = minimum;
        anisoMax = maximum;
    }
    void RenderCameras() override {
        // Counted before the read-back, so the first pass stamps its pixels with 1.
        ++passes;
        steps.push_back("cameras");
        if (onRender)
            onRender();
    }
    void RenderOverlayCanvases() override { steps.push_back("overlays"); }
    void RepaintGUI() override { steps.push_back("gui"); }
};

struct PngPixels {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgb; // top row first
};

// Returns ok = false when the file is absent or cannot be decoded, so tests can also use it to
// show that nothing was written.
PngPixels ReadPng(const std::string& path) {
    PngPixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format. Asking
    // for RGB gives three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    out.width = image.width;
    out.height = image.height;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the index arithmetic in the tests relies
    // on.
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return out;
}

// The utilities module booted for every test with the recording backend installed; the
// engine log is captured from before the boot (the writer thread logs too).
class ScreenCaptureTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&UtilitiesModule()};
        // The slot receives the address of a fixture member, which lives until after TearDown has
        // run.
        options.installServices = [this] { ScreenCaptureBackendSlot().Install(&backend); };
        return options;
    }
    void SetUp() override {
        // The process ID and test name keep tests that run in parallel out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("ondra-capture-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        EngineWorldTest::SetUp();
    }
    void TearDown() override {
        // A writer may still be creating a file, so it is joined before the folder is deleted.
        WaitForScreenCaptureThread();
        EngineWorldTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string PathOf(const char* name) { return (folder / name).string(); }
    int CountLogs(const std::string& text) { return log.CountExact(text); }

    EngineLogCapture log;
    std::filesystem::path folder;
    RecordingBackend backend;
};

TEST_F(ScreenCaptureTest, IdleWithoutRequest) {
    EXPECT_FALSE(HasPendingScreenshot());
    CaptureScreenshot();
    EXPECT_EQ(backend.readbacks, 0);
}

// Every factor below 2 takes the plain path: one read-back of the frame already drawn.
TEST_F(ScreenCaptureTest, FactorOneWritesTheWindowAsPng) {
    for (int factor : {1, 0, -3}) {
        // Adding 3 keeps the number in the name from being negative: the files are shot4, shot3
        // and shot0.
        const std::string path = PathOf(("shot" + std::to_string(factor + 3) + ".png").c_str());
        backend.readbacks = 0;
        QueueScreenshot(path.c_str(), factor);
        EXPECT_TRUE(HasPendingScreenshot());
        CaptureScreenshot();
        EXPECT_FALSE(HasPendingScreenshot());
        // The file is complete only once the writer has been joined.
        WaitForScreenCaptureThread();
        EXPECT_EQ(backend.readbacks, 1);
        EXPECT_EQ(backend.passes, 0); // no re-rendering
        const PngPixels png = ReadPng(path);
        ASSERT_TRUE(png.ok) << path;
        ASSERT_EQ(png.width, 3u);
        ASSERT_EQ(png.height, 2u);
        // The top PNG row is the last read-back row; alpha is dropped.
        for (unsigned row = 0; row < 2; ++row)
            for (unsigned column = 0; column < 3; ++column) {
                const std::uint8_t* p = &png.rgb[(row * 3 + column) * 3];
                EXPECT_EQ(p[0], column);
                // Read-back row 0 is the bottom of the window, while PNG row 0 is the top, so
                // green runs 1, 0 down the file.
                EXPECT_EQ(p[1], 1 - row);
                EXPECT_EQ(p[2], 0);
            }
    }
}

TEST_F(ScreenCaptureTest, FactorTwoRendersFourOffsetPassesAndInterleaves) {
    backend.cameras[10] = FakeCamera{};
    FakeCamera ortho;
    ortho.orthographic = true;
    // A viewport other than the default, so that a wrong restore can be told from the fake's
    // initial value.
    ortho.viewport = Rectf(0.25f, 0.0f, 0.5f, 1.0f);
    backend.cameras[12] = ortho;
    // Exists when the IDs are recorded and through the first projection change, then vanishes
    // during the first render.
    FakeCamera doomed;
    backend.cameras[14] = doomed;
    backend.textures[30] = FakeTexture{};
    FakeTexture flat;
    flat.mipMaps = false;
    backend.textures[31] = flat;
    // A camera destroyed after the recording is skipped from then on.
    backend.onRender = [&] { backend.cameras[14].exists = false; };

    const std::string path = PathOf("super.png");
    QueueScreenshot(path.c_str(), 2);
    CaptureScreenshot();
    WaitForScreenCaptureThread();
    EXPECT_FALSE(HasPendingScreenshot());
    EXPECT_EQ(backend.passes, 4);
    EXPECT_EQ(backend.readbacks, 4);

    // Perspective: elements 8 and 9 gain dx, dy; orthographic: 12 and 13 lose them.
    // Target 4 x 2: dx in {-0.25, 0}, dy in {-0.5, 0}; passes go row by row.
    const float dxs[] = {-0.25f, 0.0f, -0.25f, 0.0f};
    const float dys[] = {-0.5f, -0.5f, 0.0f, 0.0f};
    const FakeCamera& perspective = backend.cameras[10];
    const FakeCamera& orthographic = backend.cameras[12];
    // The sizes are asserted first because the loop below indexes all four passes.
    ASSERT_EQ(perspective.setProjections.size(), 4u);
    ASSERT_EQ(orthographic.setProjections.size(), 4u);
    // Only the first pass set a projection, because the camera was gone before the second.
    EXPECT_EQ(backend.cameras[14].setProjections.size(), 1u);
    for (int pass = 0; pass < 4; ++pass) {
        EXPECT_FLOAT_EQ(perspective.setProjections[pass][8], dxs[pass]);
        EXPECT_FLOAT_EQ(perspective.setProjections[pass][9], dys[pass]);
        EXPECT_FLOAT_EQ(orthographic.setProjections[pass][12], -dxs[pass]);
        EXPECT_FLOAT_EQ(orthographic.setProjections[pass][13], -dys[pass]);
    }
    // Everything is restored.
    EXPECT_FALSE(perspective.explicitProjection);
    // The viewport recorded before the first pass has to be in place again after the last.
    EXPECT_FLOAT_EQ(orthographic.viewport.x, 0.25f);
    EXPECT_FLOAT_EQ(orthographic.viewport.width, 0.5f);
    ASSERT_EQ(backend.anisoSets.size(), 2u);
    // Both limits are raised to 16 for the passes, then the fake's initial 1 and 4 come back.
    EXPECT_EQ(backend.anisoSets[0], std::make_pair(16, 16));
    EXPECT_EQ(backend.anisoSets[1], std::make_pair(1, 4));
    // With n = 2 the drop is 1 + log2(2) = 2, so 0.5 becomes -1.5 for the passes and is then put
    // back. The texture without mip maps keeps 0.5, yet its settings are applied both times.
    EXPECT_EQ(backend.textures[30].appliedBiases, (std::vector<float>{-1.5f, 0.5f}));
    EXPECT_EQ(backend.textures[31].appliedBiases, (std::vector<float>{0.5f, 0.5f}));

    const PngPixels png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 6u);
    ASSERT_EQ(png.height, 4u);
    // Output pixel (l * 2 + j, k * 2 + i) comes from pass (i, j), number i * 2 + j + 1.
    for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 3; ++l)
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    // For example, window pixel l = 1, k = 0 in pass i = 1, j = 0 goes to column 2
                    // and PNG row 3 - 1 = 2, and its blue value is 1 * 2 + 0 + 1 = 3.
                    const int column = l * 2 + j;
                    const int row = 3 - (k * 2 + i); // PNG rows run top first
                    const std::uint8_t* p =
                        &png.rgb[static_cast<std::size_t>(row * 6 + column) * 3];
                    EXPECT_EQ(p[0], l);
                    EXPECT_EQ(p[1], k);
                    EXPECT_EQ(p[2], i * 2 + j + 1) << column << "," << row;
                }
}

// Each pass draws what the player's frame draws, in its order: the overlay canvases over the
// cameras and the immediate-mode GUI over both; factor 1 reads the frame as it was drawn.
TEST_F(ScreenCaptureTest, EachPassDrawsInThePlayersFrameOrder) {
    const std::vector<std::string> pass = {"cameras", "overlays", "gui", "readback"};
    struct Case {
        int factor;
        int passes;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 4}, Case{3, 9}}) {
        // The backend is shared by the three cases, so the steps of the previous one are cleared.
        backend.steps.clear();
        // The temporary string dies at the end of this statement; that is enough, because
        // QueueScreenshot copies the path.
        QueueScreenshot(PathOf(("order" + std::to_string(c.factor) + ".png").c_str()).c_str(),
                        c.factor);
        CaptureScreenshot();
        WaitForScreenCaptureThread();
        // A factor n repeats the four steps n * n times: factor 2 expects 16 steps and factor 3
        // expects 36.
        std::vector<std::string> expected;
        for (int i = 0; i < c.passes; ++i)
            expected.insert(expected.end(), pass.begin(), pass.end());
        if (c.passes == 0)
            expected = {"readback"};
        EXPECT_EQ(backend.steps, expected) << c.factor;
    }
}

// A failed read-back drops the image before a job is made, so no writer starts, no file appears
// and the error is the capture one, not the store one.
TEST_F(ScreenCaptureTest, ReadbackFailureLogsAndConsumesTheRequest) {
    backend.readbackFails = true;
    const std::string path = PathOf("failed.png");
    QueueScreenshot(path.c_str(), 1);
    CaptureScreenshot();
    WaitForScreenCaptureThread();
    EXPECT_FALSE(HasPendingScreenshot());
    EXPECT_EQ(CountLogs("Failed to capture screen shot"), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenCaptureTest, AFactorPastTheBoundFailsWithoutRendering) {
    struct Case {
        float width, height;
        int factor;
        bool captured;
    };
    // Factor 16 on a 3 x 2 window needs 256 passes and gives 48 x 32 pixels. With factor 8 the
    // side limit is 16384 / 8 = 2048, so 2049 fails in either direction.
    const Case cases[] = {
        {3, 2, kMaxScreenshotSuperSize, true},
        {3, 2, kMaxScreenshotSuperSize + 1, false},
        {3, 2, std::numeric_limits<int>::max(), false}, // n * n and n * width overflow
        {2048, 1, 8, true},                             // exactly the widest side
        {2049, 1, 8, false},
        {1, 2049, 8, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const std::string path = PathOf(("bound" + std::to_string(index++) + ".png").c_str());
        backend.window = Rectf(0.0f, 0.0f, c.width, c.height);
        backend.passes = 0;
        // The log keeps growing over the cases, so each one is compared with the count taken just
        // before it.
        const int failures = CountLogs("Failed to capture screen shot");
        QueueScreenshot(path.c_str(), c.factor);
        CaptureScreenshot();
        WaitForScreenCaptureThread();
        EXPECT_FALSE(HasPendingScreenshot()); // consumed either way
        EXPECT_EQ(CountLogs("Failed to capture screen shot"), failures + (c.captured ? 0 : 1));
        EXPECT_EQ(backend.passes, c.captured ? c.factor * c.factor : 0);
        const PngPixels png = ReadPng(path);
        // A rejected capture leaves no file, which ReadPng reports as not ok.
        EXPECT_EQ(png.ok, c.captured);
        if (c.captured) {
            EXPECT_EQ(png.width, static_cast<unsigned>(c.width) * static_cast<unsigned>(c.factor));
            EXPECT_EQ(png.height,
                      static_cast<unsigned>(c.height) * static_cast<unsigned>(c.factor));
        }
    }
}

// Here the capture itself succeeds and only the write fails, because the folder does not exist.
// The error is logged by the writer, so the join has to come before the count.
TEST_F(ScreenCaptureTest, UnwritablePathLogsOnTheWriterThread) {
    const std::string path = PathOf("missing-folder/shot.png");
    QueueScreenshot(path.c_str(), 1);
    CaptureScreenshot();
    WaitForScreenCaptureThread();
    EXPECT_EQ(CountLogs("Failed to store screen shot"), 1);
}

// In a child process: every new thread asks for a 1 GiB stack by default and the address
// space is limited to a little above what the process uses, so the writer cannot start.
int CaptureWhoseWriterCannotStart(const std::string& path, const EngineLogCapture& log) {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first number in statm is the total size of the process's address space, in pages.
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages == 0)
        return 2;
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t(1) << 30);
    const bool defaultSet = pthread_setattr_default_np(&huge) == 0;
    pthread_attr_destroy(&huge);
    if (!defaultSet)
        return 3;
    // 64 MiB above the current size leaves room for the small image and its job, but not for a 1
    // GiB stack, so creating the thread fails.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    rlimit rl{limit, limit};
    // The limits hold for the whole process from here on, which is why this runs in a child.
    if (setrlimit(RLIMIT_AS, &rl) != 0)
        return 4;
    QueueScreenshot(path.c_str(), 1);
    CaptureScreenshot();
    WaitForScreenCaptureThread(); // nothing to join: returns at once
    if (HasPendingScreenshot())
        return 5;
    // The store error has to come from CaptureScreenshot itself, as no writer ran to log it.
    if (log.CountExact("Failed to store screen shot") != 1)
        return 6;
    return std::filesystem::exists(path) ? 7 : 0;
}

TEST_F(ScreenCaptureTest, AWriterThatCannotStartFailsTheCaptureWithItsError) {
    const std::string path = PathOf("never.png");
    // EXPECT_EXIT runs the statement in a child process. _Exit ends that child with the returned
    // code without running destructors or exit handlers, which would otherwise work under the
    // tight memory limit.
    EXPECT_EXIT(std::_Exit(CaptureWhoseWriterCannotStart(path, log)), ::testing::ExitedWithCode(0),
                "");
}

// The first file is read with no explicit wait after it: the join inside the second
// CaptureScreenshot is what guarantees it is complete. The second file still needs its own join.
TEST_F(ScreenCaptureTest, SecondCaptureWaitsForTheFirstWrite) {
    const std::string first = PathOf("first.png");
    const std::string second = PathOf("second.png");
    QueueScreenshot(first.c_str(), 1);
    CaptureScreenshot();
    // The second capture joins the first writer before starting its own.
    QueueScreenshot(second.c_str(), 1);
    CaptureScreenshot();
    EXPECT_TRUE(ReadPng(first).ok);
    WaitForScreenCaptureThread();
    EXPECT_TRUE(ReadPng(second).ok);
}

} // namespace
