// The GUI defaults: the clip texture, the texture factory, the font chain with the built-in
// font missing, and the default skin lookup.
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "GfxDevice/ShaderProperties.h"
#include "IMGUI/GUIDefaults.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/IMGUIModule.h"
#include "Player/BuiltinResourceManager.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"

namespace {

class GUIDefaultsTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &IMGUIModule()};
        return options;
    }
};

std::vector<std::pair<int, int>> g_Calls;
std::vector<std::ptrdiff_t> g_Offsets;
uint8_t* g_First = nullptr;

void Record(Texture2D&, uint8_t* pixel, int x, int y, int, int) {
    if (g_First == nullptr)
        g_First = pixel;
    g_Calls.emplace_back(x, y);
    g_Offsets.push_back(pixel - g_First);
    pixel[0] = uint8_t(x * 16 + y);
}

} // namespace

TEST_F(GUIDefaultsTest, ClipTextureHasAClearFrame) {
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, GetGUIClipTexture()); // made once
    EXPECT_EQ(clip->GetDataWidth(), 16);
    const uint8_t* p = clip->GetRawImageData();
    ASSERT_NE(p, nullptr);
    auto at = [&](int x, int y) { return p[y * 16 + x]; };
    EXPECT_EQ(at(0, 7), 0);
    EXPECT_EQ(at(15, 15), 0);
    EXPECT_EQ(at(1, 1), 255);
    EXPECT_EQ(at(14, 14), 255);
    EXPECT_EQ(clip->GetHideFlags(), 13u);
    // Point filtering, clamped, no anisotropy, one level.
    EXPECT_EQ(clip->GetFilterMode(), 0);
    EXPECT_EQ(clip->GetWrapMode(), 1);
    EXPECT_EQ(clip->GetAnisoLevel(), 0);
    EXPECT_FALSE(clip->HasMipMap());
    EXPECT_EQ(clip->GetTextureFormat(), kTexFormatAlpha8);
    // Every shader sees it as "_GUIClipTexture", its coordinates made from the drawn position by
    // the matrix "_GUIClipTextureMatrix".
    FastPropertyName texture, matrix;
    texture.Init("_GUIClipTexture");
    matrix.Init("_GUIClipTextureMatrix");
    const TexEnv* env = PropertySheet::Global().FindTexEnv(texture.index);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, clip);
    EXPECT_EQ(env->matrixName, matrix.index);
    EXPECT_FALSE(env->identityMatrix);
    EXPECT_EQ(env->texGen, 3);
}

TEST_F(GUIDefaultsTest, FactoryCallsTheFunctionRowByRow) {
    g_Calls.clear();
    g_Offsets.clear();
    g_First = nullptr;
    Texture2D* t = CreateTexture2DFromFunction(4, 4, kTexFormatRGBA32, &Record, false);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(g_Calls.size(), 16u);
    EXPECT_EQ(g_Calls[1], std::make_pair(1, 0)); // x varies fastest
    EXPECT_EQ(g_Calls[4], std::make_pair(0, 1));
    EXPECT_EQ(g_Offsets[1], 4);
    EXPECT_EQ(g_Offsets[15], 60);
}

TEST_F(GUIDefaultsTest, FontChainWithoutTheBuiltinFont) {
    EngineLogCapture log;
    GUIStyle style;
    EXPECT_EQ(style.GetCurrentFont(), nullptr);
    EXPECT_EQ(log.CountExact("Couldn't load default font or font material!"), 1);
    auto* own = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    auto* skinFont = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    GUIStyle::SetDefaultFont(skinFont);
    EXPECT_EQ(style.GetCurrentFont(), skinFont);
    style.m_Font = PPtr<Font>(own);
    EXPECT_EQ(style.GetCurrentFont(), own);
    GUIStyle::SetDefaultFont(nullptr); // the built-in font is missing: none
    EXPECT_EQ(GetDefaultGUIFont(), nullptr);
    EXPECT_EQ(GetDefaultGUISkin(), nullptr);
    EXPECT_EQ(GetBuiltinSkin(7), nullptr);
}

// A listed clip shader that cannot be loaded: each clip material asks the resource list once
// (one logged failure each), gives none at every later draw, and the clip texture still exists.
TEST_F(GUIDefaultsTest, MissingClipShadersAreLookedUpOnce) {
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    resources.RegisterBuiltinResources();
    EngineLogCapture log;
    struct Case {
        Ondra::Material* (*get)();
        const char* shader;
    };
    for (const Case c : {Case{&GetGUIClipMaterial, "Internal-GUITextureClip.shader"},
                         Case{&GetGUIClipTextMaterial, "Internal-GUITextureClipText.shader"}}) {
        const std::string failure = std::string("The resource ") + c.shader +
                                    " could not be loaded from the resource file!";
        for (int draw = 0; draw < 3; ++draw)
            EXPECT_EQ(c.get(), nullptr) << c.shader;
        EXPECT_EQ(log.CountExact(failure), 1) << c.shader;
    }
    EXPECT_NE(GetGUIClipTexture(), nullptr);
    resources.Clear();
}
