// Materials: saved properties and their byte form, the property sheet with colour-space
// conversion, keywords, queues, tags, set-pass, creation and instances, and the material
// services renderers use.
#include "Scene/Renderer/RendererScene.h"
#include "ShaderAssetWorld.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Utilities/EngineServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace shader_test;
using Ondra::Material;

// Fixture on top of ShaderWorldTest that supplies the two objects these tests start from: a bare
// material with no shader set, and a small shader whose pass state reads material properties.
class MaterialTest : public ShaderWorldTest {
protected:
    Material* Make() { return CreateObjectOfClass<Material>(Material::kClassID); }
    // The defaults here are the numbers the tests expect back: _Color is (1, 0.5, 0.25, 1) and
    // _Cut is 0.5. ZWrite reads _Cut, so changing that float changes the pass state and not just
    // the sheet, and the Transparent queue is what later shows up as 3000.
    Shader* ColorShader() {
        return MakeShader("Shader \"Tint\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0.25, "
                          "1) _Cut (\"cut\", Range (0, 1)) = 0.5 _MainTex (\"t\", 2D) = \"white\" "
                          "{} } SubShader { Tags { Queue = Transparent RenderType = Fade } "
                          "Pass { Color [_Color] ZWrite [_Cut] } } }");
    }
};

// Stands in for the engine's colour space setting and answers linear. It takes effect only while
// it is installed in the service slot.
struct LinearSpace : ColorSpaceSettings {
    int GetDesiredColorSpace() override { return kLinearColorSpace; }
};

// Appends the four bytes of the value in host order. The copy goes through memcpy, so the write
// position needs no particular alignment.
void PutInt(std::vector<uint8_t>& out, int32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
}
void PutFloat(std::vector<uint8_t>& out, float v) {
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
}
// Writes the length, then the characters, then zeros up to a multiple of four. The padding is
// measured on the whole buffer, which works because everything before it is also padded: "AB"
// takes 4 + 2 + 2 = 8 bytes.
void PutString(std::vector<uint8_t>& out, const std::string& s) {
    PutInt(out, int32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    while (out.size() % 4 != 0)
        out.push_back(0);
}

TEST(ColorSpaceRules, AgainstTheFormulaInDoubles) {
    // The step is 1/32, which binary floating point holds exactly, so the loop lands on 1.5 and
    // takes 49 samples. They reach all three branches of the curve: the straight part up to
    // 0.04045, the offset power below 1, and the plain power from 1 upwards.
    for (double x = 0.0; x <= 1.5; x += 0.03125) {
        const double linear = x <= 0.04045 ? x / 12.92
                              : x < 1.0    ? std::pow((x + 0.055) / 1.055, 2.4)
                                           : std::pow(x, 2.4);
        EXPECT_NEAR(GammaToLinearSpace(float(x)), linear, 1e-5) << x;
        EXPECT_NEAR(LinearToGammaSpace(float(linear)), x, 2e-4) << x;
    }
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.2140, 1e-4);
    EXPECT_EQ(LinearToGammaSpace(0.0f), 0.0f);
    // 0.002 lies in the straight part near zero, where the conversion is a multiplication by 12.92
    // and no power is taken.
    EXPECT_FLOAT_EQ(LinearToGammaSpace(0.002f), 0.002f * 12.92f);
}

TEST_F(MaterialTest, SavedPropertiesWriteSortedByName) {
    Material* m = Make();
    m->SetName("m");
    m->SetShaderKeywords({"AB"});
    m->SetCustomRenderQueue(5);
    // _Zfloat is looked up and stored before _Yfloat, so output that followed insertion order
    // would put it first. The expected bytes below have _Yfloat first, which pins the order to the
    // names.
    const int z = PropertyID("_Zfloat"), y = PropertyID("_Yfloat");
    m->GetSavedProperties().floats[z] = 1.0f;
    m->GetSavedProperties().floats[y] = 2.0f;
    m->GetSavedProperties().colors[PropertyID("_Bc")] = ColorRGBAf(1, 0, 0, 1);
    std::vector<uint8_t> expected;
    PutString(expected, "m");
    PutInt(expected, 0);
    PutInt(expected, 0);
    // Lists are written as a count followed by the entries; here one keyword, then its string.
    PutInt(expected, 1);
    PutString(expected, "AB");
    PutInt(expected, 5);
    PutInt(expected, 0); // texture environments
    PutInt(expected, 2);
    PutString(expected, "_Yfloat");
    PutFloat(expected, 2.0f);
    PutString(expected, "_Zfloat");
    PutFloat(expected, 1.0f);
    PutInt(expected, 1);
    PutString(expected, "_Bc");
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f})
        PutFloat(expected, f);
    EXPECT_EQ(Write(*m), expected);

    Material* copy = Make();
    // The hand-built bytes are read back, not the writer's own output, so reading is checked
    // against the same fixed layout.
    Read(*copy, expected);
    EXPECT_STREQ(copy->GetName(), "m");
    EXPECT_EQ(copy->GetShaderKeywords(), std::vector<std::string>{"AB"});
    EXPECT_EQ(copy->GetCustomRenderQueue(), 5);
    EXPECT_EQ(copy->GetSavedProperties().floats.at(y), 2.0f);
    EXPECT_EQ(copy->GetSavedProperties().colors.at(PropertyID("_Bc")).r, 1.0f);
}

TEST_F(MaterialTest, SheetFromShaderDefaultsAndSavedValues) {
    Shader* shader = ColorShader();
    Material* m = Make();
    // Both values go straight into the saved properties before a shader is set, so SetShader has
    // to pick them up when it builds the sheet. _Cut then reads 0.75 in place of the shader's 0.5.
    m->GetSavedProperties().floats[PropertyID("_Cut")] = 0.75f;
    m->GetSavedProperties().floats[PropertyID("_Unknown")] = 3.0f;
    m->SetShader(shader);
    EXPECT_EQ(m->GetFloat(PropertyID("_Cut")), 0.75f);
    EXPECT_EQ(m->GetColor(PropertyID("_Color")).g, 0.5f);
    // A saved value whose name the shader does not declare stays out of the sheet.
    EXPECT_FALSE(m->HasProperty(PropertyID("_Unknown")));
    // Setting the shader also adds its declared properties to the saved ones. The derived
    // _MainTex_ST vector is not declared, so it gets no saved colour.
    EXPECT_EQ(m->GetSavedProperties().texEnvs.count(PropertyID("_MainTex")), 1u);
    EXPECT_EQ(m->GetSavedProperties().colors.count(PropertyID("_MainTex_ST")), 0u);
    EXPECT_EQ(m->GetSavedProperties().colors.count(PropertyID("_Color")), 1u);
    // A float the shader does not declare reaches the sheet only.
    m->SetFloat(PropertyID("_Extra"), 2.0f);
    EXPECT_EQ(m->GetFloat(PropertyID("_Extra")), 2.0f);
    EXPECT_EQ(m->GetSavedProperties().floats.count(PropertyID("_Extra")), 0u);
    // Rebuilding starts again from the shader and the saved values, so a value held only by the
    // sheet is lost and the read falls back to 0.
    m->BuildProperties();
    EXPECT_EQ(m->GetFloat(PropertyID("_Extra")), 0.0f);
    // Queue, tags, pass count.
    EXPECT_EQ(m->GetActualRenderQueue(), 3000);
    // Zero is a real queue that overrides the shader's 3000. The value for "no custom queue" is
    // -1, as the copy test shows.
    m->SetCustomRenderQueue(0);
    EXPECT_EQ(m->GetActualRenderQueue(), 0);
    EXPECT_EQ(m->GetTag("RenderType", false, "none"), "Fade");
    EXPECT_EQ(m->GetTag("Missing", true, "none"), "none");
    EXPECT_EQ(m->GetPassCount(), 1);
    // The state key follows the property the pass state reads.
    const uint32_t key = m->GetPassStateKey();
    // _Cut drops from 0.75 to 0 and feeds ZWrite, so the key must change.
    m->SetFloat(PropertyID("_Cut"), 0.0f);
    EXPECT_NE(m->GetPassStateKey(), key);
}

TEST_F(MaterialTest, LinearColorSpaceConvertsTheSheetOnly) {
    LinearSpace linear;
    // The settings object is declared first and therefore destroyed last, so the installer never
    // outlives what it refers to.
    ScopedServiceInstall<ColorSpaceSettings> installed(ColorSpaceSettingsSlot(), linear);
    Material* m = Make();
    m->SetShader(ColorShader());
    const int id = PropertyID("_Color");
    m->SetColor(id, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(m->GetSavedProperties().colors.at(id).r, 0.5f);
    const float* stored = m->GetProperties()->FindVector(id);
    // Colour channels are converted on their way into the sheet, 0.5 becoming about 0.2140, while
    // alpha stays at 0.5. GetColor converts back, hence the tolerance when reading 0.5 again.
    EXPECT_NEAR(stored[0], 0.2140f, 1e-4);
    EXPECT_EQ(stored[3], 0.5f);
    EXPECT_NEAR(m->GetColor(id).r, 0.5f, 1e-4);
    // Indexed writes convert any component, alpha included; the saved value stays as given.
    m->SetColorIndexed(id, 3, 0.5f);
    EXPECT_EQ(m->GetSavedProperties().colors.at(id).a, 0.5f);
    EXPECT_NEAR(m->GetProperties()->FindVector(id)[3], 0.2140f, 1e-4);
}

TEST_F(MaterialTest, NoShaderUsesTheDefaultShader) {
    Material* m = Make();
    EXPECT_EQ(m->GetShader(), GetDefaultShader());
    EXPECT_EQ(m->GetTag("RenderType", true, "dflt"), "dflt");
    EXPECT_NE(m->GetProperties(), nullptr);
}

TEST_F(MaterialTest, KeywordsAndSetPass) {
    Material* m = Make();
    m->SetShader(ColorShader());
    m->EnableKeyword("SPOT");
    // Enabling a keyword twice must leave a single entry in the list.
    m->EnableKeyword("SPOT");
    EXPECT_EQ(m->GetShaderKeywords().size(), 1u);
    EXPECT_TRUE(m->GetKeywordSet().IsEnabled(ShaderKeywordMap::GetOrCreate("SPOT")));
    // Global keywords and recorded device calls are cleared first, so the checks below see only
    // what SetPass does.
    GlobalShaderKeywords().Reset();
    g_Device->ClearCalls();
    EXPECT_NE(m->SetPass(0), nullptr);
    EXPECT_EQ(g_Device->Count("SetShadersMainThread"), 1);
    EXPECT_TRUE(GlobalShaderKeywords().IsEmpty()); // restored after the call
    // The shader has one pass, so index 1 is past the end and yields null.
    EXPECT_EQ(m->SetPass(1), nullptr);
}

TEST_F(MaterialTest, CreationCopiesAndInstances) {
    Shader* shader = ColorShader();
    Material* a = Material::CreateMaterial(*shader, 0);
    EXPECT_STREQ(a->GetName(), "Tint");
    a->SetShaderKeywords({"POINT"});
    a->SetCustomRenderQueue(10);
    a->SetFloat(PropertyID("_Cut"), 0.25f);
    Material* copy = Material::CreateCopy(*a, 0);
    // CreateCopy takes over the property values but neither the keywords nor the custom queue.
    // CreateInstance, further down, does carry the queue of 10 across.
    EXPECT_TRUE(copy->GetShaderKeywords().empty());
    EXPECT_EQ(copy->GetCustomRenderQueue(), -1);
    EXPECT_EQ(copy->GetFloat(PropertyID("_Cut")), 0.25f);

    Material* instance = Material::CreateInstance(a, 77, false);
    ASSERT_NE(instance, a);
    EXPECT_STREQ(instance->GetName(), "Tint (Instance)");
    // Asking again with the same owner, 77, returns the instance itself, so repeated calls do not
    // pile up new materials.
    EXPECT_EQ(Material::CreateInstance(instance, 77, false), instance);
    EXPECT_EQ(instance->GetCustomRenderQueue(), 10);
    EXPECT_EQ(instance->GetFloat(PropertyID("_Cut")), 0.25f);
    // The instance has its own values: writing 0.5 here leaves the source at 0.25.
    instance->SetFloat(PropertyID("_Cut"), 0.5f);
    EXPECT_EQ(a->GetFloat(PropertyID("_Cut")), 0.25f);

    Material* target = Make();
    // The target has no shader of its own when the copy starts, yet _Cut reads 0.5 afterwards.
    target->CopyPropertiesFromMaterial(*instance);
    EXPECT_EQ(target->GetFloat(PropertyID("_Cut")), 0.5f);
    EXPECT_NE(Ondra::GetDefaultMaterial(), nullptr);
    EXPECT_EQ(Ondra::GetDefaultMaterial(), Ondra::GetDefaultMaterial());
}

TEST_F(MaterialTest, ServicesForRenderers) {
    Material* m = Make();
    m->SetShader(ColorShader());
    // Renderers reach materials through instance IDs here, not pointers. ID 0 names no material,
    // and the query answers false for it.
    MaterialServices& services = MaterialServicesSlot().Get();
    EXPECT_TRUE(MaterialServicesSlot().IsInstalled());
    EXPECT_TRUE(services.HasProperty(m->GetInstanceID(), PropertyID("_Color")));
    EXPECT_EQ(services.GetFloat(m->GetInstanceID(), PropertyID("_Cut")), 0.5f);
    // The caller supplies room for four floats, which the service fills in.
    float color[4];
    services.GetColor(m->GetInstanceID(), PropertyID("_Color"), color);
    EXPECT_EQ(color[2], 0.25f);
    EXPECT_FALSE(services.HasProperty(0, PropertyID("_Color")));
    EXPECT_EQ(services.FindPropertyByHash(HashPropertyName("_Color")), PropertyID("_Color"));
}

} // namespace
