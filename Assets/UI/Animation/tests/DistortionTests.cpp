// The distortion texture's strips (geometry filled directly), its guard against grids that
// cannot be drawn, and the two curve animations that drive it.
#include "AnimationTestSupport.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "UI/Animation/UITextureDistortion.h"
#include "UI/Widgets/UIGeometry.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"

namespace AnimationTests {
namespace {

using Curve = OndraEngine::AnimationCurve;

// Builds a UITextureDistortion on the shared test object and reads back the quads that OnFill
// writes, so no renderer is involved. The texture keeps its strips between fills: a test sets the
// grid, a delta or the update flag, calls Fill, and compares corners, uvs or counts. A fill clears
// a pending horizontal request, which lets the animation test count requests by looking at the
// flag before filling. The shader test leaves geometry aside and reads a float from the native
// material.
class DistortionTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        texture = go->AddComponent<UITextureDistortion>();
        texture->set_width(100);
        texture->set_height(100);
    }
    UIGeometry Fill() {
        UIGeometry g;
        texture->OnFill(g);
        return g;
    }
    ferrox::Ref<UITextureDistortion> texture;
};

TEST_F(DistortionTest, DefaultStripsShiftByHalfTheDeltasAndAreCutNotStretched) {
    const UIGeometry g = Fill();
    ASSERT_EQ(g.size(), 80u); // 1 x 20 cells
    // The first strip: x -50..50 shifted 50, y -50..-45 squeezed 0.05 at both ends.
    EXPECT_FLOAT_EQ(g.verts[0].x, 0.0f);
    EXPECT_FLOAT_EQ(g.verts[0].y, -49.95f);
    EXPECT_FLOAT_EQ(g.verts[1].y, -45.05f);
    EXPECT_FLOAT_EQ(g.verts[2].x, 100.0f);
    // A strip covers 1/20 = 0.05 of the uv height over 5 units, so losing 0.05 units at one end
    // costs 0.05 / 5 * 0.05 = 0.0005. The strip samples 0.0005 to 0.0495, cropped in step with its
    // quad.
    EXPECT_NEAR(g.uvs[0].y, 0.05f / 5.0f * 0.05f, 1e-6f);
    EXPECT_NEAR(g.uvs[1].y, 0.05f - 0.05f / 5.0f * 0.05f, 1e-6f);
    EXPECT_FALSE(texture->UpdateHorizontalOffset);
    // Half of a delta of 10 would put the left edge at -50 + 5 = -45, so an x still at 0 shows
    // that the stored shift is reused.
    texture->HorizontalOffsetDelta = 10.0f; // no update requested: the same strips again
    EXPECT_FLOAT_EQ(Fill().verts[0].x, 0.0f);
}

TEST_F(DistortionTest, ChangingTheGridStartsFromZeroedStrips) {
    // Stores shifts for the default 20 strips first, so the change to 10 has old state to replace.
    Fill();
    texture->SegmentsY = 10;
    texture->UpdateHorizontalOffset = true;
    texture->HorizontalOffsetRandomness = 1.0f;
    texture->KeepHorizontalSign = true;
    const UIGeometry g = Fill();
    ASSERT_EQ(g.size(), 40u);
    // Four vertices make a strip, so i / 4 is its index. The undistorted left edge is at -50, and
    // an x above that means a shift to the right.
    std::vector<bool> right;
    for (std::size_t i = 0; i < g.size(); i += 4)
        right.push_back(g.verts[i].x > -50.0f);
    for (int round = 0; round < 5; ++round) {
        texture->UpdateHorizontalOffset = true;
        const UIGeometry again = Fill();
        for (std::size_t i = 0; i < again.size(); i += 4) {
            const float shift = again.verts[i].x + 50.0f;
            EXPECT_LE(std::fabs(shift), 50.0f);
            // A random shift of exactly zero has no side to compare.
            if (shift != 0.0f)
                EXPECT_EQ(shift > 0.0f, right[i / 4]) << "strip " << i / 4; // keeps its side
        }
    }
}

TEST_F(DistortionTest, GridsThatCannotBeDrawnDrawNothingAndAreLoggedOnce) {
    // No columns, negative rows, then 200 x 200 cells, which would need 160000 vertices. One
    // texture meets all three, so the message count below covers repeated failures.
    for (auto [x, y] : {std::pair{0, 20}, std::pair{1, -3}, std::pair{200, 200}}) {
        texture->SegmentsX = x;
        texture->SegmentsY = y;
        EXPECT_EQ(Fill().size(), 0u) << x << " x " << y;
    }
    const std::string logged = Logged();
    const std::string message = "cannot be drawn";
    std::size_t count = 0;
    for (auto at = logged.find(message); at != std::string::npos; at = logged.find(message, at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << logged;
    texture->SegmentsX = 128; // 128 x 128 cells: 65536 vertices, the most 16-bit indices reach
    texture->SegmentsY = 128;
    EXPECT_EQ(Fill().size(), 65536u);
}

TEST_F(DistortionTest, TheTextureAnimationReRandomisesByItsPeriodAndOnceMoreAtTheEnd) {
    go->SetActive(false);
    auto a = go->AddComponent<UIAnimationDistortionTexture>();
    a->MainTexture = texture;
    a->VerticalOverlay = Curve::Linear(0.0f, 0.1f, 1.0f, 0.1f);
    a->VerticalOverlayPeriod = Curve::Linear(0.0f, 0.2f, 1.0f, 0.2f);
    a->VerticalOverlayRandomness = Curve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    a->HorizontalOffset = Curve::Linear(0.0f, 100.0f, 1.0f, 100.0f);
    a->HorizontalOffsetPeriod = Curve::Linear(0.0f, 0.2f, 1.0f, 0.2f);
    a->HorizontalOffsetRandomness = Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    go->SetActive(true);
    StepFrame(0.05);
    StepFrame(0.05);
    a->Play();
    // Play may already have raised a request, so it is counted before the fill clears the flag.
    int refreshes = texture->UpdateHorizontalOffset ? 1 : 0;
    Fill();
    for (int i = 0; i < 40 && !a->get_Finished(); ++i) {
        StepFrame(0.05);
        if (texture->UpdateHorizontalOffset)
            ++refreshes;
        Fill();
    }
    EXPECT_TRUE(a->get_Finished());
    // A period of 0.2 spans four steps of 0.05, so most frames ask for no refresh. The range
    // leaves room for rounding that moves one by a step.
    EXPECT_GE(refreshes, 5);
    EXPECT_LE(refreshes, 7);
    EXPECT_TRUE(texture->KeepHorizontalSign);
}

TEST_F(DistortionTest, TheShaderAnimationWritesAConstantOffsetOnce) {
    if (!GetScriptMapper())
        SetManagerInContext(kScriptMapper,
                            CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID));
    GetScriptMapper()->AddShader(CreateObjectOfClass<::Shader>(::Shader::kClassID),
                                 "Tests/Distortion");
    auto material =
        OndraEngine::Material::New(OndraEngine::Shader::Find(S("Tests/Distortion").Get()).Get());
    texture->set_material(material);
    auto drawn = texture->get_dynamicMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(drawn));
    // The checks read the native object behind the material that is drawn, not the one handed to
    // set_material.
    auto* native = static_cast<Ondra::Material*>(
        GetScriptingObjectCachedPtr(static_cast<ScriptingObjectPtr>(drawn.Get())));
    const int id = OndraEngine::Shader::PropertyToID(S("_Offset").Get());
    go->SetActive(false);
    auto a = go->AddComponent<UIAnimationDistortionShader>();
    a->MainTexture = texture;
    a->Offset = Curve::Linear(0.0f, 0.7f, 1.0f, 0.7f);
    go->SetActive(true);
    a->Play();
    EXPECT_FLOAT_EQ(native->GetFloat(id), 0.7f);
    // A marker unlike the curve's value: another write of 0.7 in the next 1.5 seconds would
    // replace it.
    native->SetFloat(id, 0.1f);
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    EXPECT_FLOAT_EQ(native->GetFloat(id), 0.1f); // not written again
}

} // namespace
} // namespace AnimationTests
