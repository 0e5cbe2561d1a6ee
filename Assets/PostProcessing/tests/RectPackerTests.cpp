/*
 * Tests RectPacker::Fit, which reads sizes in pixels and overwrites the same rectangles with
 * places and sizes as fractions of the atlas, whose pixel size comes back through two int
 * references. Hand-worked cases pin down growth, truncation and empty sides; seeded random sets
 * then turn the fractions back into pixels to check bounds and overlap.
 */
#include "PostProcessing/RectPacker.h"

#include "Foundation/Logging/EngineLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using OndraEngine::Rect;
using PostProcessing::RectPacker;

namespace {

// The float comparison allows a few units in the last place, so fractions such as 51 * (1 / 101)
// need not match bit for bit.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x(), x);
    EXPECT_FLOAT_EQ(r.y(), y);
    EXPECT_FLOAT_EQ(r.width(), w);
    EXPECT_FLOAT_EQ(r.height(), h);
}

// Collects what the packer logs through the engine's debug log.
class LoggedErrors {
public:
    LoggedErrors() : m_Saved(Vorn::Diagnostics::GetEngineLog()) {
        // Starts from a copy of the current log and swaps one callback, so the other settings stay
        // in force.
        Vorn::Diagnostics::EngineLog log = m_Saved;
        // The callback holds this object's address, which is why copying is deleted and the
        // destructor puts the saved log back.
        log.debugLog = [this](Vorn::Diagnostics::LogType, const std::string& message,
                              const System::Object*) { m_Messages.push_back(message); };
        Vorn::Diagnostics::SetEngineLog(std::move(log));
    }
    ~LoggedErrors() { Vorn::Diagnostics::SetEngineLog(m_Saved); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;
    // Counts messages, not occurrences: a message holding the part twice adds one.
    int Count(const std::string& part) const {
        int count = 0;
        for (const std::string& message : m_Messages)
            count += message.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    Vorn::Diagnostics::EngineLog m_Saved;
    std::vector<std::string> m_Messages;
};

} // namespace

TEST(RectPacker, EmptyInputGivesNoAtlas) {
    std::vector<Rect> rects;
    // Starting from 7 proves that Fit writes the zeros itself.
    int w = 7, h = 7;
    RectPacker::Fit(rects, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(RectPacker, OneRectangleFillsTheAtlas) {
    std::vector<Rect> rects{Rect(0, 0, 64, 32)};
    int w = 0, h = 0;
    RectPacker::Fit(rects, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    ExpectRect(rects[0], 0, 0, 1, 1);
}

struct PackCase {
    std::vector<Rect> input;
    int width, height;
};

TEST(RectPacker, DocumentedGrowthCases) {
    // A second block goes below the first after one pixel: 50 + 1 + 50 = 101, 100 + 1 + 50 = 151
    // and 30 + 1 + 30 = 61. In the last case fractions of a pixel are cut off, so 10.9 by 10.2
    // gives 10 by 10.
    const PackCase cases[] = {
        {{Rect(0, 0, 100, 50), Rect(0, 0, 50, 50)}, 100, 101},
        {{Rect(0, 0, 50, 100), Rect(0, 0, 50, 50)}, 50, 151},
        {{Rect(0, 0, 30, 30), Rect(0, 0, 30, 30)}, 30, 61},
        {{Rect(0, 0, 10.9f, 10.2f)}, 10, 10},
    };
    for (const PackCase& c : cases) {
        std::vector<Rect> rects = c.input;
        int w = 0, h = 0;
        RectPacker::Fit(rects, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

// A side of 0 pixels gives 0 on that axis, never a place that is not a number.
TEST(RectPacker, AnAtlasWithoutWidthReportsFinitePlaces) {
    // A width of 0.5 is cut to 0 and so behaves like the first input, while the height of 5 still
    // fills its axis and reads 1.
    for (const Rect& input : {Rect(0, 0, 0, 5), Rect(0, 0, 0.5f, 5)}) {
        std::vector<Rect> rects{input};
        int w = -1, h = -1;
        RectPacker::Fit(rects, w, h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 5);
        ExpectRect(rects[0], 0, 0, 0, 1);
    }
}

TEST(RectPacker, SecondBlockGrowsDownwards) {
    std::vector<Rect> rects{Rect(0, 0, 100, 50), Rect(0, 0, 50, 50)};
    int w = 0, h = 0;
    RectPacker::Fit(rects, w, h);
    ExpectRect(rects[0], 0, 0, 100.0f / 100, 50.0f * (1.0f / 101));
    // The 51 is the first block's height of 50 plus the gap of one pixel.
    ExpectRect(rects[1], 0, 51.0f * (1.0f / 101), 50.0f / 100, 50.0f * (1.0f / 101));
}

TEST(RectPacker, CompareSortsLongestSideFirst) {
    RectPacker::Block a{0, 10, 40, nullptr}, b{1, 30, 20, nullptr};
    // The longest sides are 40 and 30, so the result is -10, and a negative value puts a first.
    EXPECT_EQ(RectPacker::Compare(a, b), 30 - 40);
    EXPECT_LT(RectPacker::Compare(a, b), 0);
}

// Generated sets: every rectangle placed, inside the atlas, no two overlapping (the one-pixel
// gaps included).
TEST(RectPacker, GeneratedSetsDoNotOverlapAndStayInBounds) {
    // The fixed seed lets a failing round be repeated.
    std::mt19937 random(46);
    LoggedErrors logs;
    for (int round = 0; round < 50; ++round) {
        const int count = 1 + static_cast<int>(random() % 40);
        std::vector<Rect> sizes;
        for (int i = 0; i < count; ++i)
            sizes.emplace_back(0.0f, 0.0f, static_cast<float>(1 + random() % 200),
                               static_cast<float>(1 + random() % 200));
        // Fit overwrites its input, so the pixel sizes are kept apart for the checks below.
        std::vector<Rect> rects = sizes;
        int w = 0, h = 0;
        RectPacker::Fit(rects, w, h);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        struct Pixel {
            int x, y, w, h;
        };
        std::vector<Pixel> placed;
        for (int i = 0; i < count; ++i) {
            // Rounding matters: a place of 51 pixels may come back as slightly less than 51 after
            // the division and multiplication, and a plain cast would make it 50.
            const Pixel p{static_cast<int>(std::lround(rects[i].x() * w)),
                          static_cast<int>(std::lround(rects[i].y() * h)),
                          static_cast<int>(sizes[i].width()), static_cast<int>(sizes[i].height())};
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + p.w, w);
            EXPECT_LE(p.y + p.h, h);
            // Comparing with the earlier rectangles only tests each pair once.
            for (const Pixel& q : placed) {
                const bool apart = p.x + p.w < q.x + 1 || q.x + q.w < p.x + 1 ||
                                   p.y + p.h < q.y + 1 || q.y + q.h < p.y + 1;
                EXPECT_TRUE(apart) << "round " << round << " rectangle " << i;
            }
            placed.push_back(p);
        }
    }
    // The log capture spans all the rounds, so one check here covers them all.
    EXPECT_EQ(logs.Count("could not be placed"), 0);
}
