/*
 * Checks the script-facing resource and utility calls by running them against the live engine and
 * comparing return values, log contents and the text of raised exceptions. Raised runs a lambda
 * and hands back the exception as "type: message", so failure paths are compared as plain strings.
 * Two tests reach below the script layer: one overwrites the global graphics capabilities and puts
 * them back, the other creates a native text asset and reads it through its script wrapper. The
 * remaining tests work through the script-side calls alone, with Frame() stepping the clock where
 * time must pass.
 */
#include "EngineApiTest.h"

#include "GfxDevice/GraphicsCapabilities.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Resources/AssetBundle.h"
#include "engine-api/Resources/Caching.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Utilities/LayerMask.h"
#include "engine-api/Utilities/OndraString.h"
#include "engine-api/Utilities/Random.h"
#include "engine-api/Utilities/Security.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/Box.h"

#include <cmath>

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::LayerMask;
using OndraEngine::Random;

class ResourceAndUtilityTest : public EngineApiTest {};

TEST_F(ResourceAndUtilityTest, ResourcesAndBundlesAnswerNullForWhatIsNotThere) {
    // A missing asset is an ordinary answer, not an error: the call returns null and writes
    // nothing to the log. The log is read right after this load, so an entry from a later call
    // cannot be mistaken for one of its own.
    EXPECT_EQ(OndraEngine::Resources::Load(S("No/Such/Thing").Get(),
                                           TypeOf<OndraEngine::GameObject>().Get()),
              nullptr);
    EXPECT_TRUE(log->Logs().empty()) << Logged();
    // A null type raises before any "not found" answer is given. The message text here is
    // "(null)", unlike the empty message that the other null cases in these tests give.
    EXPECT_EQ(Raised([] { OndraEngine::Resources::Load(S("x").Get(), nullptr); }),
              "System.NullReferenceException: (null)");
    EXPECT_FALSE(OndraEngine::Caching::IsVersionCached(S("http://127.0.0.1/none").Get(), 3));
    // The offset is passed as a signed number, so -1 arrives as it is and fails the range check.
    // The accepted span, 0 to 4294967295, is that of an unsigned 32-bit value.
    EXPECT_EQ(Raised([] { OndraEngine::AssetBundle::Internal_CreateFromFile(S("a").Get(), -1); }),
              "System.ArgumentException: The bundle offset must lie between 0 and 4294967295.");
    EXPECT_EQ(OndraEngine::Security::LoadAndVerifyAssembly(nullptr, nullptr), nullptr);
}

// The graphics facts the post-processing asks before it makes a depth texture.
TEST_F(ResourceAndUtilityTest, SystemInfoAsksTheDeviceAboutRenderTextureFormats) {
    using OndraEngine::RenderTextureFormat;
    using OndraEngine::SystemInfo;
    // The capabilities are one global shared by the whole process, so they are copied whole here
    // and written back at the end. The checks in between are EXPECTs, which carry on after a
    // failure; an ASSERT would return early and leave the altered values to later tests.
    const GraphicsCapabilities saved = gGraphicsCaps;
    gGraphicsCaps.shaderLevel = 30;
    gGraphicsCaps.hasRenderTextures = true;
    // The table is indexed by the enum's number. Two formats get opposite answers, so a lookup
    // that ignored its argument would fail one of the two checks below.
    gGraphicsCaps.supportsRenderTextureFormat[static_cast<int>(RenderTextureFormat::Depth)] = true;
    gGraphicsCaps.supportsRenderTextureFormat[static_cast<int>(RenderTextureFormat::RInt)] = false;
    EXPECT_EQ(SystemInfo::get_graphicsShaderLevel(), 30);
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::Depth));
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RInt));
    // Render textures switched off answer no for every format.
    gGraphicsCaps.hasRenderTextures = false;
    // Depth's own entry is still true at this point, so the no can come only from
    // hasRenderTextures.
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::Depth));
    // The value 21 is refused by an exception even while render textures are off, so the argument
    // is checked whether or not the device could answer.
    EXPECT_EQ(Raised([] { SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat(21)); }),
              "System.ArgumentException: Failed SupportsRenderTextureFormat; format is not a "
              "valid RenderTextureFormat");
    gGraphicsCaps = saved;
}

TEST_F(ResourceAndUtilityTest, RandomRangesFollowTheGenerator) {
    // Equal bounds draw nothing: the next value is the one that would have come.
    EXPECT_EQ(Random::RangeInt(4, 4), 4);
    // No seed is set, so the loop checks only properties that hold for every draw, fifty times
    // over.
    for (int i = 0; i < 50; ++i) {
        // With the bounds reversed the first is still included and the second still left out: from
        // 5 towards 2 gives 5, 4 or 3, not 2.
        const std::int32_t reversed = Random::RangeInt(5, 2);
        EXPECT_TRUE(reversed == 5 || reversed == 4 || reversed == 3) << reversed;
        const std::int32_t forward = Random::RandomRangeInt(-3, 3);
        EXPECT_TRUE(forward >= -3 && forward < 3) << forward;
        const OndraEngine::Vector3 p = Random::get_insideUnitSphere();
        // The slack of 1e-6 allows for rounding in the squares and the root of a point on the
        // surface.
        EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.0f + 1e-6f);
        const float value = Random::get_value();
        EXPECT_TRUE(value >= 0.0f && value < 1.0f);
    }
}

TEST_F(ResourceAndUtilityTest, LayerMaskNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer(S("No Such Layer").Get()), -1);
    EXPECT_EQ(Text(LayerMask::LayerToName(30)), "");
    auto names = ferrox::ArrayRef<ferrox::Ref<System::String>>::New(2);
    names[0] = S("No Such Layer");
    // Both unknown names land on the same bit: -1 & 31 is 31 each time, and combining the two
    // leaves just 1u << 31. The result is signed, hence the cast before comparing.
    names[1] = S("Another Unknown");
    // An unknown name (-1) sets bit 31: the shift count is masked to 0..31.
    EXPECT_EQ(static_cast<std::uint32_t>(LayerMask::GetMask(names)), 1u << 31);
    EXPECT_EQ(LayerMask::GetMask(ferrox::ArrayRef<ferrox::Ref<System::String>>::New(0)), 0);
    // A null array raises, while the empty array above simply gives a mask of 0.
    EXPECT_EQ(Raised([] { LayerMask::GetMask(nullptr); }), "System.NullReferenceException: ");
    LayerMask mask = LayerMask::FromInt(12);
    EXPECT_EQ(LayerMask::ToInt(mask), 12);
}

TEST_F(ResourceAndUtilityTest, ClockAndFormatting) {
    const std::int32_t frame = OndraEngine::Time::get_frameCount();
    const float time = OndraEngine::Time::get_time();
    Frame();
    EXPECT_EQ(OndraEngine::Time::get_frameCount(), frame + 1);
    // One Frame() moves the clock by 0.02. The tolerance is needed because the difference of two
    // floats is not exact.
    EXPECT_NEAR(OndraEngine::Time::get_time() - time, 0.02f, 1e-4f);
    EXPECT_NEAR(OndraEngine::Time::get_deltaTime(), 0.02f, 1e-4f);
    auto args = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(2);
    // The argument array holds objects, so the float has to be boxed first. F2 then pads 1.5 to
    // "1.50".
    args[0] = ferrox::Box(1.5f);
    args[1] = S("x");
    EXPECT_EQ(Text(OndraEngine::OndraString::Format(S("{0:F2}-{1}").Get(), args)), "1.50-x");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "engine-api/Resources/TextAsset.h"

namespace TARNWICK_TEST_UNIT {
namespace {

// The text stops at the first zero byte; the bytes are all of them.
TEST_F(ResourceAndUtilityTest, TextAssetTextStopsAtAZeroByte) {
    auto* native = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    ASSERT_NE(native, nullptr);
    // The length is given because the std::string constructor would otherwise stop at the zero and
    // keep only "ab". With 5 it stores a, b, 0, c, d, so index 2 is the zero and index 4 is 'd'.
    native->SetScriptDirect(std::string("ab\0cd", 5));
    ferrox::ObjectRef wrapper(GetScriptingWrapperForObject(native));
    auto asset = OndraEngine::As<OndraEngine::TextAsset>(wrapper.Get());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(Text(asset->get_text()), "ab");
    EXPECT_EQ(Text(asset->ToString()), "ab");
    auto bytes = asset->get_bytes();
    ASSERT_EQ(bytes.Length(), 5);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[4], 'd');
    // This destroys the native asset while the script reference stays in hand, so the next read
    // meets a wrapper with nothing behind it and raises.
    OndraEngine::Object::DestroyImmediate(asset.Get());
    EXPECT_EQ(Raised([&] { asset->get_text(); }), "System.NullReferenceException: ");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
