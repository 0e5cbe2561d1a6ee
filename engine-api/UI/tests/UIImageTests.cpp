// Images on real sprites: simple quads and aspect keeping by pivot; nine-sliced borders, their
// shrinking and the missing centre; tiles clipped in proportion and the 100-tile cap; filled
// bars and radial sweeps as a table of expected corners; the setters' rules, stored-value
// repair, native size, layout sizes and the alpha hit test.
#include "UIDrawingTest.h"

#include "engine-api/UI/Image.h"
#include "engine-api/Values/Vector3.h"

#include <cmath>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::UIVertex;
using OndraEngine::Vector2;
using OndraEngine::UI::Image;
using OndraEngine::UI::ImageFillMethod;
using OndraEngine::UI::ImageType;

using Verts = std::vector<UIVertex>;

// Each quad is four vertices in the order bottom-left, top-left, top-right, bottom-right, so v[4n]
// and v[4n+2] are opposite corners of quad n. The tests index vertices by that rule; a change of
// winding or quad order in Image breaks them even when the picture stays the same.
class UIImageTest : public UIDrawingTest {
protected:
    // An image of the given size and pivot under the canvas.
    Ref<Image> NewImage(float w, float h, Vector2 pivot = Vector2{0.5f, 0.5f}) {
        Ref<OndraEngine::GameObject> go = Child(root.Get(), "image", w, h);
        // Filled positions are relative to the pivot: a width of 100 runs from -50 to 50 with the
        // default pivot and from 0 to 100 with a pivot of 0. The tests below pick the pivot that
        // makes their expected numbers simplest.
        go->GetComponent<OndraEngine::RectTransform>()->set_pivot(pivot);
        return go->AddComponent<Image>();
    }
    // Positions are in canvas units and uvs are fractions of the texture, hence the looser
    // tolerance for positions.
    static void ExpectCorner(const UIVertex& v, float x, float y, float u, float uvv) {
        EXPECT_NEAR(v.position.x, x, 1e-3f);
        EXPECT_NEAR(v.position.y, y, 1e-3f);
        EXPECT_NEAR(v.uv0.x, u, 1e-5f);
        EXPECT_NEAR(v.uv0.y, uvv, 1e-5f);
    }
    // The callback gives a texel's alpha, so this texture is fully opaque and the alpha hit test
    // has no part in the geometry tests.
    Texture2D* Opaque(int w, int h) {
        return MakeTexture(w, h, [](int, int) { return 255; });
    }
};

// Without a sprite there are no pixels to measure or to test: the image still draws its whole rect
// with uvs 0 to 1, asks for no preferred width and accepts the raycast.
TEST_F(UIImageTest, NoSpriteDrawsTheGraphicQuad) {
    Ref<Image> image = NewImage(100.0f, 50.0f);
    const Verts v = Fill(image.Get());
    ASSERT_EQ(v.size(), 4u);
    ExpectCorner(v[0], -50.0f, -25.0f, 0.0f, 0.0f);
    ExpectCorner(v[2], 50.0f, 25.0f, 1.0f, 1.0f);
    EXPECT_EQ(image->get_preferredWidth(), 0.0f);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{0.0f, 0.0f}, nullptr));
}

TEST_F(UIImageTest, SimpleQuadWithTheOuterUVs) {
    Ref<Image> image = NewImage(100.0f, 50.0f);
    // The sprite covers half the texture each way, 128 of 256 and 64 of 128, so the outer uvs must
    // end at 0.5. Uvs that ignored the sprite's rect would end at 1.
    image->set_sprite(MakeSprite(Opaque(256, 128), Rectf(0, 0, 128, 64), 100.0f).Get());
    image->set_color(OndraEngine::Color{1.0f, 0.0f, 0.0f, 0.5f});
    const Verts v = Fill(image.Get());
    ASSERT_EQ(v.size(), 4u);
    ExpectCorner(v[0], -50.0f, -25.0f, 0.0f, 0.0f);
    ExpectCorner(v[1], -50.0f, 25.0f, 0.0f, 0.5f);
    ExpectCorner(v[2], 50.0f, 25.0f, 0.5f, 0.5f);
    ExpectCorner(v[3], 50.0f, -25.0f, 0.5f, 0.0f);
    EXPECT_EQ(v[0].color.r, 255);
    // An alpha of 0.5 is 127.5 in bytes and is expected as 127, so a conversion that rounds the
    // half up fails here.
    EXPECT_EQ(v[0].color.a, 127);
}

TEST_F(UIImageTest, PreserveAspectPlacesAWideSpriteByThePivot) {
    // The 2:1 sprite in a 100 x 200 rect is limited by the width and becomes 100 x 50. The pivot's
    // share of that height lies below zero: bottom = -50 * pivotY, so 0.5 gives -25 to 25 and 1
    // gives -50 to 0.
    const struct {
        float pivotY, bottom, top;
    } cases[] = {{0.0f, 0.0f, 50.0f}, {0.5f, -25.0f, 25.0f}, {1.0f, -50.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pivotY);
        Ref<Image> image = NewImage(100.0f, 200.0f, Vector2{0.5f, c.pivotY});
        image->set_sprite(MakeSprite(Opaque(128, 64), Rectf(0, 0, 128, 64), 100.0f).Get());
        image->set_preserveAspect(true);
        const Verts v = Fill(image.Get());
        ASSERT_EQ(v.size(), 4u);
        ExpectCorner(v[0], -50.0f, c.bottom, 0.0f, 0.0f);
        ExpectCorner(v[2], 50.0f, c.top, 1.0f, 1.0f);
    }
}

TEST_F(UIImageTest, SlicedBordersCentreAndShrinking) {
    Ref<Image> image = NewImage(100.0f, 50.0f, Vector2{0.0f, 0.0f});
    // The border is given as left, bottom, right, top. On the 100 x 50 image the centre therefore
    // runs from (16, 8) to (100 - 32, 50 - 16) = (68, 34), and its uvs from 16/128 and 8/64 to
    // 96/128 and 48/64.
    image->set_sprite(
        MakeSprite(Opaque(128, 64), Rectf(0, 0, 128, 64), 100.0f, Vector4f(16, 8, 32, 16)).Get());
    image->set_type(ImageType::Sliced);
    Verts v = Fill(image.Get());
    // Nine pieces of four vertices each.
    ASSERT_EQ(v.size(), 36u);
    // Column 1, row 1 (the fifth quad) is the centre.
    ExpectCorner(v[16], 16.0f, 8.0f, 0.125f, 0.125f);
    ExpectCorner(v[18], 68.0f, 34.0f, 0.75f, 0.75f);
    // Column 0, row 0: the bottom-left corner piece.
    ExpectCorner(v[0], 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectCorner(v[2], 16.0f, 8.0f, 0.125f, 0.125f);

    image->set_fillCenter(false);
    // Only the centre piece is left out; the eight border pieces remain.
    EXPECT_EQ(Fill(image.Get()).size(), 32u);

    // 24 x 12 is smaller than both border pairs (48 and 24): they shrink by half.
    image->set_fillCenter(true);
    // Left and bottom become 8 and 4, right and top 16 and 8, which use up all of 24 x 12. The
    // centre collapses to the point (8, 4), while its uvs still span the unshrunk borders, 0.125
    // to 0.75.
    image->get_rectTransform()->set_sizeDelta(Vector2{24.0f, 12.0f});
    v = Fill(image.Get());
    ASSERT_EQ(v.size(), 36u) << "the empty centre is still emitted";
    ExpectCorner(v[16], 8.0f, 4.0f, 0.125f, 0.125f);
    ExpectCorner(v[18], 8.0f, 4.0f, 0.75f, 0.75f);

    // Without borders: a simple quad, aspect not kept.
    image->set_sprite(MakeSprite(Opaque(128, 128), Rectf(0, 0, 128, 128), 100.0f).Get());
    // With the aspect kept, the square sprite would fill only 12 x 12 of the 24 x 12 rect. The
    // corner at (24, 12) shows that a sliced image ignores the flag.
    image->set_preserveAspect(true);
    v = Fill(image.Get());
    ASSERT_EQ(v.size(), 4u);
    ExpectCorner(v[2], 24.0f, 12.0f, 1.0f, 1.0f);
}

TEST_F(UIImageTest, TilesClipTheLastOneAndStopAtOneHundredPerAxis) {
    // Tiles are 16 x 16 units. 40 wide is 2.5 tiles, so three quads with the last one cut at u =
    // 0.5. At 4000 wide, 250 columns pass the cap and both tile sizes are recomputed, to 40 x
    // 0.48, which gives 100 x 100 quads although the height alone needed just 3 rows.
    const struct {
        float w, h;
        std::size_t quads;
        float lastU, lastV;
    } cases[] = {
        {48.0f, 32.0f, 6, 1.0f, 1.0f},       // whole tiles
        {40.0f, 16.0f, 3, 0.5f, 1.0f},       // half a tile left over
        {4000.0f, 48.0f, 10000, 1.0f, 1.0f}, // 250 x 3 tiles: both sizes a hundredth
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        Ref<Image> image = NewImage(c.w, c.h, Vector2{0.0f, 0.0f});
        image->set_sprite(MakeSprite(Opaque(16, 16), Rectf(0, 0, 16, 16), 100.0f).Get());
        image->set_type(ImageType::Tiled);
        const Verts v = Fill(image.Get());
        ASSERT_EQ(v.size(), c.quads * 4);
        const UIVertex& last = v[v.size() - 2]; // top-right of the last quad
        EXPECT_NEAR(last.position.x, c.w, 1e-2f);
        EXPECT_NEAR(last.position.y, c.h, 1e-2f);
        // The capped row is checked by its quad count and final position alone; its lastU and
        // lastV are not compared.
        if (c.quads < 100) {
            EXPECT_NEAR(last.uv0.x, c.lastU, 1e-5f);
            EXPECT_NEAR(last.uv0.y, c.lastV, 1e-5f);
        }
    }
}

TEST_F(UIImageTest, TiledBordersAroundTheCentre) {
    Ref<Image> image = NewImage(64.0f, 64.0f, Vector2{0.0f, 0.0f});
    // Borders of 8 leave a 16 x 16 middle in the 32-texel sprite and 48 x 48 inside the 64-unit
    // image, so three tiles fit along each side.
    image->set_sprite(
        MakeSprite(Opaque(32, 32), Rectf(0, 0, 32, 32), 100.0f, Vector4f(8, 8, 8, 8)).Get());
    image->set_type(ImageType::Tiled);
    // Tile 16 x 16 over the 48 x 48 inside: 9 centre tiles, 3 rows x 2 sides, 3 columns x 2
    // sides, 4 corners.
    EXPECT_EQ(Fill(image.Get()).size(), (9u + 6u + 6u + 4u) * 4u);
    // The nine centre tiles go, but the edges stay tiled and the corners stay single.
    image->set_fillCenter(false);
    EXPECT_EQ(Fill(image.Get()).size(), (6u + 6u + 4u) * 4u);
}

// An empty corner list means that nothing may be drawn. A point listed twice within a quad is a
// quad folded into a triangle, which is how a radial cut through one quad comes out.
struct FillCase {
    const char* name;
    ImageFillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<std::array<float, 2>> corners; // positions, 4 per quad
};

TEST_F(UIImageTest, FilledBarsAndRadialSweeps) {
    // A quarter of a 90-degree sweep is 22.5 degrees. Measured from the left edge about the
    // bottom-left corner, its cut line meets the top edge at x = 41.42; at half the sweep it is 45
    // degrees and meets the corner (100, 100).
    const float t = 41.421356f; // tan 22.5 degrees of 100
    const std::vector<FillCase> cases = {
        {"tiny", ImageFillMethod::Radial360, 0, true, 0.0005f, {}},
        {"tiny bar", ImageFillMethod::Horizontal, 0, true, 0.0005f, {}},
        {"whole radial",
         ImageFillMethod::Radial90,
         0,
         true,
         1.0f,
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"radial90 half",
         ImageFillMethod::Radial90,
         0,
         true,
         0.5f,
         {{0, 0}, {0, 100}, {100, 100}, {100, 100}}},
        {"radial90 quarter",
         ImageFillMethod::Radial90,
         0,
         true,
         0.25f,
         {{0, 0}, {0, 100}, {t, 100}, {t, 100}}},
        {"radial90 origin 5 as 1",
         ImageFillMethod::Radial90,
         5,
         true,
         0.5f,
         {{100, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"radial360 quarter",
         ImageFillMethod::Radial360,
         0,
         true,
         0.25f,
         {{0, 0}, {0, 50}, {50, 50}, {50, 0}}},
        {"radial180 bottom half",
         ImageFillMethod::Radial180,
         0,
         true,
         0.5f,
         {{0, 0}, {0, 100}, {50, 100}, {50, 0}}},
        {"horizontal from the right",
         ImageFillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{75, 0}, {75, 100}, {100, 100}, {100, 0}}},
        {"vertical from the bottom",
         ImageFillMethod::Vertical,
         0,
         true,
         0.25f,
         {{0, 0}, {0, 25}, {100, 25}, {100, 0}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Size 100 with the pivot at the bottom-left makes a position equal to a percentage of the
        // sprite, so the expected uv is simply the corner divided by 100.
        Ref<Image> image = NewImage(100.0f, 100.0f, Vector2{0.0f, 0.0f});
        image->set_sprite(MakeSprite(Opaque(128, 128), Rectf(0, 0, 128, 128), 100.0f).Get());
        image->set_type(ImageType::Filled);
        image->set_fillMethod(c.method);
        image->set_fillOrigin(c.origin);
        image->set_fillClockwise(c.clockwise);
        image->set_fillAmount(c.amount);
        const Verts v = Fill(image.Get());
        // This must stop the test on a mismatch, because the loop below indexes both lists by v's
        // size.
        ASSERT_EQ(v.size(), c.corners.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(v[i].position.x, c.corners[i][0], 1e-3f);
            EXPECT_NEAR(v[i].position.y, c.corners[i][1], 1e-3f);
            // The uvs are cut with the positions: the texture is not distorted.
            EXPECT_NEAR(v[i].uv0.x, c.corners[i][0] / 100.0f, 1e-5f);
            EXPECT_NEAR(v[i].uv0.y, c.corners[i][1] / 100.0f, 1e-5f);
        }
    }
}

TEST_F(UIImageTest, RadialPiecesStayAtMostFourQuads) {
    Ref<Image> image = NewImage(100.0f, 100.0f);
    image->set_sprite(MakeSprite(Opaque(128, 128), Rectf(0, 0, 128, 128), 100.0f).Get());
    image->set_type(ImageType::Filled);
    for (ImageFillMethod method :
         {ImageFillMethod::Radial90, ImageFillMethod::Radial180, ImageFillMethod::Radial360}) {
        image->set_fillMethod(method);
        // The range goes past the valid origins on both sides, so negative and too large values
        // must also give well-formed quads inside the rect.
        for (int origin = -2; origin < 7; ++origin) {
            image->set_fillOrigin(origin);
            for (float amount = 0.0f; amount <= 1.0f; amount += 0.05f) {
                image->set_fillAmount(amount);
                for (bool clockwise : {true, false}) {
                    image->set_fillClockwise(clockwise);
                    const Verts v = Fill(image.Get());
                    ASSERT_LE(v.size(), 16u);
                    ASSERT_EQ(v.size() % 4, 0u);
                    for (const UIVertex& vert : v) {
                        // The centred pivot puts the rect at -50 to 50; the extra 0.001 allows for
                        // float rounding at the cut points.
                        ASSERT_GE(vert.position.x, -50.001f);
                        ASSERT_LE(vert.position.x, 50.001f);
                        ASSERT_GE(vert.position.y, -50.001f);
                        ASSERT_LE(vert.position.y, 50.001f);
                    }
                }
            }
        }
    }
}

TEST_F(UIImageTest, SettersRepairAndSizes) {
    Ref<Image> image = NewImage(10.0f, 10.0f);
    image->set_fillMethod(ImageFillMethod::Radial360);
    image->set_fillOrigin(2);
    // Changing the method resets the origin, since 2 is valid for a radial fill but a bar has only
    // the origins 0 and 1.
    image->set_fillMethod(ImageFillMethod::Horizontal);
    EXPECT_EQ(image->get_fillOrigin(), 0);
    image->set_fillAmount(2.0f);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);
    image->set_fillAmount(-1.0f);
    EXPECT_EQ(image->get_fillAmount(), 0.0f);

    const struct {
        ImageFillMethod method;
        int stored, repaired;
    } repairs[] = {{ImageFillMethod::Horizontal, 2, 0},
                   {ImageFillMethod::Vertical, 1, 1},
                   {ImageFillMethod::Radial90, 3, 3},
                   {ImageFillMethod::Radial180, 4, 0},
                   {ImageFillMethod::Radial360, -1, 0}};
    for (const auto& r : repairs) {
        // The fields are written directly because the setters would clamp the amount and so hide
        // the bad values. OnAfterDeserialize has to repair them: an origin outside the method's
        // range, negative ones included, becomes 0, a valid one is kept, and the amount is clamped
        // to 1.
        image->m_FillMethod = r.method;
        image->m_FillOrigin = r.stored;
        image->m_FillAmount = 3.0f;
        image->OnAfterDeserialize();
        EXPECT_EQ(image->get_fillOrigin(), r.repaired) << r.stored;
        EXPECT_EQ(image->get_fillAmount(), 1.0f);
    }

    // 200 pixels at 100 pixels per unit on a canvas of 100 reference pixels per unit.
    image->set_sprite(
        MakeSprite(Opaque(256, 128), Rectf(0, 0, 200, 100), 100.0f, Vector4f(10, 5, 20, 15)).Get());
    image->get_rectTransform()->set_anchorMin(Vector2{0.2f, 0.3f});
    image->get_rectTransform()->set_anchorMax(Vector2{0.8f, 0.9f});
    // The anchors must be brought together, here onto the minimum, for sizeDelta to be the size
    // itself; with stretched anchors it would be added to the anchored span.
    image->SetNativeSize();
    EXPECT_EQ(image->get_rectTransform()->get_anchorMax(), (Vector2{0.2f, 0.3f}));
    EXPECT_EQ(image->get_rectTransform()->get_sizeDelta(), (Vector2{200.0f, 100.0f}));
    EXPECT_EQ(image->get_preferredWidth(), 200.0f);
    EXPECT_EQ(image->get_preferredHeight(), 100.0f);
    image->set_type(ImageType::Sliced);
    // A sliced image can shrink down to its borders, so it prefers 10 + 20 wide and 5 + 15 high
    // instead of the sprite's size.
    EXPECT_EQ(image->get_preferredWidth(), 30.0f); // the borders
    EXPECT_EQ(image->get_preferredHeight(), 20.0f);
    // 100 sprite pixels per unit over 50 reference pixels gives 2, which halves the preferred
    // width from 30 to 15. The image must follow the canvas's new value without being set up
    // again.
    canvas->set_referencePixelsPerUnit(50.0f);
    EXPECT_EQ(image->get_pixelsPerUnit(), 2.0f);
    EXPECT_EQ(image->get_preferredWidth(), 15.0f);
    EXPECT_EQ(image->get_minWidth(), 0.0f);
    EXPECT_EQ(image->get_flexibleHeight(), -1.0f);
    EXPECT_TRUE(image->get_hasBorder());
}

TEST_F(UIImageTest, AlphaHitTestAtTheThreshold) {
    // Four blocks of two texels: alpha 128, 124, 255, 0; points fall between the two texels of
    // a block, so either texel-centre convention reads the block's value.
    const int alphas[4] = {128, 124, 255, 0};
    Texture2D* texture = MakeTexture(8, 1, [&](int x, int) { return alphas[x / 2]; });
    Ref<Image> image = NewImage(40.0f, 10.0f, Vector2{0.0f, 0.0f});
    image->set_sprite(MakeSprite(texture, Rectf(0, 0, 8, 1), 100.0f).Get());
    auto corners = ferrox::ArrayRef<OndraEngine::Vector3>::New(4);
    image->get_rectTransform()->GetWorldCorners(corners);
    // Turns a distance along the 40-unit image into a world point at half its height, by
    // interpolating between the bottom-left (0) and top-right (2) corners. Eight texels over 40
    // units are 5 units each, so 5, 15, 25 and 35 are the middles of the four blocks.
    auto at = [&](float localX) {
        const OndraEngine::Vector3 bl = corners[0];
        const OndraEngine::Vector3 tr = corners[2];
        return Vector2{bl.x + (tr.x - bl.x) * localX / 40.0f, (bl.y + tr.y) * 0.5f};
    };
    EXPECT_TRUE(image->IsRaycastLocationValid(at(15.0f), nullptr)) << "threshold 1: all valid";
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_TRUE(image->IsRaycastLocationValid(at(5.0f), nullptr));   // 128 / 255 >= 0.5
    EXPECT_FALSE(image->IsRaycastLocationValid(at(15.0f), nullptr)); // 124 / 255 < 0.5
    EXPECT_TRUE(image->IsRaycastLocationValid(at(25.0f), nullptr));
    EXPECT_FALSE(image->IsRaycastLocationValid(at(35.0f), nullptr));
    // At a threshold of 0 even a fully transparent texel passes, as 0 >= 0.
    image->set_eventAlphaThreshold(0.0f);
    EXPECT_TRUE(image->IsRaycastLocationValid(at(35.0f), nullptr));
}

// A sprite texture that cannot be read fails the pixel read: the point counts, and the error
// (the engine's message inside) is logged at each raycast.
TEST_F(UIImageTest, UnreadableTextureLogsAndCountsTheHit) {
    // All texels have alpha 0, so a successful read would reject the point at 0.5; a hit can come
    // only from the failed read.
    Texture2D* texture = MakeTexture(8, 1, [](int, int) { return 0; });
    texture->SetIsReadable(false);
    Ref<Image> image = NewImage(40.0f, 10.0f, Vector2{0.0f, 0.0f});
    image->set_sprite(MakeSprite(texture, Rectf(0, 0, 8, 1), 100.0f).Get());
    // The default threshold of 1 accepts every point, so a lower one is needed to reach the pixel
    // read.
    image->set_eventAlphaThreshold(0.5f);
    auto corners = ferrox::ArrayRef<OndraEngine::Vector3>::New(4);
    image->get_rectTransform()->GetWorldCorners(corners);
    const Vector2 middle{(corners[0].x + corners[2].x) * 0.5f,
                         (corners[0].y + corners[2].y) * 0.5f};
    EXPECT_TRUE(image->IsRaycastLocationValid(middle, nullptr));
    // The second call proves that the error is reported per raycast, not once per image, hence the
    // counts of 2 below.
    EXPECT_TRUE(image->IsRaycastLocationValid(middle, nullptr));
    EXPECT_EQ(log->Count("Using clickAlphaThreshold lower than 1 on Image whose sprite texture "
                         "cannot be read. "),
              2)
        << Logged();
    EXPECT_EQ(log->Count("is not readable"), 2) << Logged();
    EXPECT_EQ(log->Count(" Also make sure to disable sprite packing for this sprite."), 2);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
