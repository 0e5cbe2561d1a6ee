// Raw images on real textures (the quad padded to even texel counts, the uv rectangle, native
// size, nothing marked for the same texture) and the vertex effects: shadow and outline copies
// beneath the geometry, alpha products, the clamped distance, position as second uv, and
// effects that are off.
#include "UIDrawingTest.h"

#include "engine-api/Events/InvokableCalls.h"
#include "engine-api/UI/RawImage.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::Color;
using OndraEngine::UIVertex;
using OndraEngine::Vector2;
using OndraEngine::UI::Outline;
using OndraEngine::UI::PositionAsUV1;
using OndraEngine::UI::RawImage;
using OndraEngine::UI::Shadow;
using OndraEngine::UI::VertexList;

// Works the effects on bare vertex lists, with no canvas drawing needed: ModifyVertices is called
// directly on a list from Quad, while the raw images are real components under the root.
class UIRawImageTest : public UIDrawingTest {
protected:
    Ref<RawImage> NewRawImage(float w, float h) {
        Ref<OndraEngine::GameObject> go = Child(root.Get(), "raw", w, h);
        return go->AddComponent<RawImage>();
    }
    // The four vertices lie on a slanted line, (0, 0), (1, 10), (2, 20), (3, 30), not on a
    // rectangle. Each position is distinct, so a test can tell from a position which vertex a copy
    // came from and how far it moved.
    static Ref<VertexList> Quad(std::uint8_t alpha) {
        auto list = VertexList::New();
        for (int i = 0; i < 4; ++i) {
            UIVertex v = UIVertex::simpleVert;
            v.position = OndraEngine::Vector3{static_cast<float>(i), 10.0f * i, 0.5f};
            v.color = OndraEngine::Color32(10, 20, 30, alpha);
            list->Add(v);
        }
        return list;
    }
};

// Global because the callbacks are lambdas without captures. It outlives a single test, so a test
// sets it to zero before counting.
int g_Dirty = 0;

// The 3 by 5 texture counts as 4 by 6 texels, so a 120 by 60 rectangle is filled only to 120 * 3/4
// = 90 and 60 * 5/6 = 50. The uv corners still run the full 0 to 1.
TEST_F(UIRawImageTest, OddTexelCountsStopShortOfTheFarEdges) {
    Ref<RawImage> raw = NewRawImage(120.0f, 60.0f);
    // With the pivot in the lower left corner the quad starts at (0, 0); another pivot would shift
    // the positions expected below.
    raw->get_rectTransform()->set_pivot(Vector2{0.0f, 0.0f});
    Texture2D* native = MakeTexture(3, 5, [](int, int) { return 255; });
    raw->set_texture(Wrap<OndraEngine::Texture>(native).Get());
    const std::vector<UIVertex> v = Fill(raw.Get());
    ASSERT_EQ(v.size(), 4u);
    // One row per vertex as x, y, u, v, going lower left, upper left, upper right, lower right.
    const float expected[4][4] = {{0.0f, 0.0f, 0.0f, 0.0f},
                                  {0.0f, 50.0f, 0.0f, 1.0f},
                                  {90.0f, 50.0f, 1.0f, 1.0f},
                                  {90.0f, 0.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].position.x, expected[i][0]); // 3/4 of the width
        EXPECT_FLOAT_EQ(v[i].position.y, expected[i][1]); // 5/6 of the height
        EXPECT_EQ(v[i].uv0.x, expected[i][2]);
        EXPECT_EQ(v[i].uv0.y, expected[i][3]);
    }
    // The arguments are x, y, width, height, so the far corner is 0.25 + 0.5 = 0.75 across and 0.5
    // + 0.25 = 0.75 up.
    raw->set_uvRect(OndraEngine::Rect(0.25f, 0.5f, 0.5f, 0.25f));
    const std::vector<UIVertex> cut = Fill(raw.Get());
    EXPECT_EQ(cut[0].uv0.x, 0.25f);
    EXPECT_EQ(cut[2].uv0.x, 0.75f);
    EXPECT_EQ(cut[2].uv0.y, 0.75f);

    raw->set_uvRect(OndraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    // Pulls the anchors apart first. The size delta equals the size only while both anchors
    // coincide, so the native size has to bring them together again.
    raw->get_rectTransform()->set_anchorMax(Vector2{1.0f, 1.0f});
    raw->SetNativeSize();
    EXPECT_EQ(raw->get_rectTransform()->get_anchorMax(), raw->get_rectTransform()->get_anchorMin());
    EXPECT_EQ(raw->get_rectTransform()->get_sizeDelta(), (Vector2{3.0f, 5.0f}));
}

TEST_F(UIRawImageTest, TheSameTextureMarksNothing) {
    Ref<RawImage> raw = NewRawImage(10.0f, 10.0f);
    Ref<OndraEngine::Texture> texture =
        Wrap<OndraEngine::Texture>(MakeTexture(2, 2, [](int, int) { return 255; }));
    raw->set_texture(texture.Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    g_Dirty = 0;
    // One counter serves both callbacks, so a change that marks vertices and material adds 2 and a
    // change that marks only one of them adds 1.
    auto counter = OndraEngine::Events::OndraAction::Static([] { ++g_Dirty; });
    raw->RegisterDirtyVerticesCallback(counter.Get());
    raw->RegisterDirtyMaterialCallback(counter.Get());
    raw->set_texture(texture.Get());
    raw->set_uvRect(OndraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(g_Dirty, 0);
    raw->set_texture(nullptr);
    EXPECT_EQ(g_Dirty, 2) << "vertices and material";
    // Only the uv changes here, so one callback fires and the count goes from 2 to 3.
    raw->set_uvRect(OndraEngine::Rect(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(g_Dirty, 3);
}

TEST_F(UIRawImageTest, ShadowAndOutlineCopiesComeFirst) {
    Ref<OndraEngine::GameObject> go = Child(root.Get(), "effects");
    Ref<Shadow> shadow = go->AddComponent<Shadow>();
    // An alpha of 128/255 becomes the byte 128, which keeps the products below exact to check.
    shadow->set_effectColor(Color{1.0f, 1.0f, 1.0f, 128.0f / 255.0f});
    Ref<VertexList> verts = Quad(128);
    shadow->ModifyVertices(verts.Get());
    // Four shadow copies at 0 to 3, then the four original vertices at 4 to 7. Earlier vertices
    // are drawn first, which puts the shadow beneath.
    ASSERT_EQ(verts->Count(), 8);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const UIVertex moved = verts->get_Item(i);
        const UIVertex kept = verts->get_Item(i + 4);
        EXPECT_EQ(moved.position.x, static_cast<float>(i) + 1.0f);
        EXPECT_EQ(moved.position.y, 10.0f * i - 1.0f);
        EXPECT_EQ(moved.position.z, 0.5f);
        EXPECT_EQ(moved.color.r, 255);
        EXPECT_EQ(moved.color.a, 64); // 128 * 128 / 255
        EXPECT_EQ(kept.position.x, static_cast<float>(i));
        EXPECT_EQ(kept.color.a, 128);
    }
    Ref<VertexList> opaque = Quad(255);
    shadow->ModifyVertices(opaque.Get());
    EXPECT_EQ(opaque->get_Item(0).color.a, 128);
    // Without the graphic's alpha the effect's own 128 is used as it is; the product with the
    // quad's 10 would be about 5.
    shadow->set_useGraphicAlpha(false);
    Ref<VertexList> plain = Quad(10);
    shadow->ModifyVertices(plain.Get());
    EXPECT_EQ(plain->get_Item(0).color.a, 128);

    Ref<Outline> outline = Child(root.Get(), "outline")->AddComponent<Outline>();
    outline->set_effectDistance(Vector2{2.0f, 3.0f});
    Ref<VertexList> ring = Quad(255);
    outline->ModifyVertices(ring.Get());
    // Four moved copies of four vertices, then the original quad: 4 * 4 + 4 = 20.
    ASSERT_EQ(ring->Count(), 20);
    const float offsets[4][2] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block);
        // Vertex 1 of each block, which stood at (1, 10) before its offset. Index 17 below is the
        // same vertex in the unmoved quad.
        const UIVertex v = ring->get_Item(block * 4 + 1);
        EXPECT_EQ(v.position.x, 1.0f + offsets[block][0]);
        EXPECT_EQ(v.position.y, 10.0f + offsets[block][1]);
    }
    EXPECT_EQ(ring->get_Item(17).position.x, 1.0f);
    EXPECT_EQ(ring->get_Item(17).color.a, 255);
}

TEST_F(UIRawImageTest, DistanceClampedUvFromPositionAndOffEffects) {
    Ref<OndraEngine::GameObject> go = Child(root.Get(), "effects");
    Ref<Shadow> shadow = go->AddComponent<Shadow>();
    // Each component is limited to 600 either way and keeps its sign.
    shadow->set_effectDistance(Vector2{1000.0f, -1000.0f});
    EXPECT_EQ(shadow->get_effectDistance(), (Vector2{600.0f, -600.0f}));

    Ref<PositionAsUV1> uv1 = go->AddComponent<PositionAsUV1>();
    Ref<VertexList> verts = Quad(255);
    uv1->ModifyVertices(verts.Get());
    EXPECT_EQ(verts->get_Item(2).uv1.x, 2.0f);
    EXPECT_EQ(verts->get_Item(2).uv1.y, 20.0f);

    // A disabled effect must leave the list alone even when called directly: 4 vertices, not 8.
    shadow->set_enabled(false);
    Ref<VertexList> untouched = Quad(255);
    shadow->ModifyVertices(untouched.Get());
    EXPECT_EQ(untouched->Count(), 4);

    // A graphic beside the effect rebuilds when the effect is switched.
    Ref<RawImage> raw = go->AddComponent<RawImage>();
    OndraEngine::Canvas::ForceUpdateCanvases();
    g_Dirty = 0;
    auto counter = OndraEngine::Events::OndraAction::Static([] { ++g_Dirty; });
    raw->RegisterDirtyVerticesCallback(counter.Get());
    // Switching on and switching off each mark the vertices once, and only the vertex callback is
    // registered, so the count rises by 1 each time.
    shadow->set_enabled(true);
    EXPECT_EQ(g_Dirty, 1);
    uv1->set_enabled(false);
    EXPECT_EQ(g_Dirty, 2);
}

// The effect's cached graphic, once destroyed, is looked up again: a graphic added in its place
// hears the effect's changes.
TEST_F(UIRawImageTest, AnEffectFindsTheGraphicThatReplacedADestroyedOne) {
    Ref<OndraEngine::GameObject> go = Child(root.Get(), "effects");
    Ref<RawImage> first = go->AddComponent<RawImage>();
    Ref<Shadow> shadow = go->AddComponent<Shadow>();
    // Reading the graphic here makes sure the effect has already found the first one, so the later
    // lookup has to replace a known graphic.
    EXPECT_EQ(shadow->get_graphic().Get(), first.Get());
    // Destroyed at once, not at the end of the frame, so the second image is added when the first
    // is already gone.
    OndraEngine::Object::DestroyImmediate(first.Get());
    Ref<RawImage> second = go->AddComponent<RawImage>();
    EXPECT_EQ(shadow->get_graphic().Get(), second.Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    g_Dirty = 0;
    auto counter = OndraEngine::Events::OndraAction::Static([] { ++g_Dirty; });
    second->RegisterDirtyVerticesCallback(counter.Get());
    // The value changes from true to false, and the mark has to reach the second image, where the
    // counter listens.
    shadow->set_useGraphicAlpha(false);
    EXPECT_EQ(g_Dirty, 1);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
