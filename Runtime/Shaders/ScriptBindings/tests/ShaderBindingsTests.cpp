// The shader and material internal calls, reached through the registered table by name, on a
// script run time whose engine image has the classes the calls use: shader lookup and property
// IDs, global keywords up to the limit, global properties, material properties, materials
// made by scripts, keyword lists, and the guarded set-pass.
#include "../../tests/ShaderAssetWorld.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace shaderbindingtest {

// One list expands twice, as member declaration in EngineObject and as layout record in its
// FERROX_DESCRIBE, so a field added here reaches both and the two cannot drift apart.
#define SBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

// Script-side base, registered under the name Object rather than its C++ name. The three classes
// below inherit its reference data field and add none of their own.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    SBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
// The namespace keeps this script class apart from the engine's own Shader, which the tests create
// natively and reach through a wrapper.
class Shader : public EngineObject {
    FERROX_CLASS(Shader, EngineObject)
public:
    Shader() = default;
};
class Material : public EngineObject {
    FERROX_CLASS(Material, EngineObject)
public:
    Material() = default;
};
class Texture : public EngineObject {
    FERROX_CLASS(Texture, EngineObject)
public:
    Texture() = default;
};

FERROX_DESCRIBE(EngineObject){SBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Shader) {
    (void)builder;
}
// The derived classes have no fields to record, so the body only uses up the builder parameter
// that the macro supplies.
FERROX_DESCRIBE(Material) {
    (void)builder;
}
FERROX_DESCRIBE(Texture) {
    (void)builder;
}

// SetUp hands this function to the run time in its image table. Class() later looks the classes up
// by the names given here, so a name changed here must change in New("Material") as well.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Shader>(image, ns);
    ferrox::RegisterClass<Material>(image, ns);
    ferrox::RegisterClass<Texture>(image, ns);
}

} // namespace shaderbindingtest

namespace TARNWICK_TEST_UNIT {

using namespace shader_test;
using ferrox::ObjectRef;
using OndraEngine::Color;
using OndraEngine::Matrix4x4;
using OndraEngine::Vector2;

// The body registered under the name, as the script side calls it.
template <class Fn> Fn Call(const char* name) {
    // The cast checks nothing: Fn has to match the signature of the registered body exactly,
    // including pointer against value parameters, or the call is undefined behaviour.
    return reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
}

// Two facts of this text carry the tests: the Transparent queue tag gives render queue 3000, and
// the single pass makes 0 the only valid pass index.
constexpr const char* kTintShader =
    "Shader \"Custom/Tint\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _Gloss (\"g\", "
    "Float) = 0.5 _MainTex (\"t\", 2D) = \"white\" {} } SubShader { Tags { \"Queue\" = "
    "\"Transparent\" } Pass { Color [_Color] } } }";

// Each test boots a fresh engine world, while the script run time is shared by the whole program.
// Shader, keyword and last-pass state that is global therefore has to be cleared in TearDown.
class ShaderBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &shaderbindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &FerroxModule(), &ShadersModule(),
                           &ShaderBindingsModule()};
        // The options take lambdas without captures, so the services live in the globals g_Device
        // and g_Builtins. One device fills both device slots, and calls made through either are
        // recorded in the same place.
        options.installServices = [] {
            g_Device = new CombinerDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
            g_Builtins = new TextBuiltins();
            g_Builtins->texts["Internal-ErrorShader.shader"] = kErrorShaderText;
            BuiltinShaderSourceSlot().Install(g_Builtins);
        };
        // Each slot is emptied before its object is deleted, so no global accessor is left
        // pointing at freed memory.
        options.uninstallServices = [] {
            BuiltinShaderSourceSlot().Reset();
            delete g_Builtins;
            g_Builtins = nullptr;
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        world = std::make_unique<EngineWorld>(options);
        // A failed assertion leaves SetUp at once, but gtest still runs TearDown, which is why
        // that function tests manager for null.
        ASSERT_TRUE(world->IsBooted());
        // The run time started once for the whole test program; the registration list it
        // runs first at every start is run here after each boot.
        RegisterInternalCallsAndModules();
        // Takes the messages of manager start-up. The capture that tests count on is made last, so
        // their expected counts start from zero.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // The assembly name has to be in place before AwakeFromLoad runs; it is the image name
        // given above with the .dll ending.
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
        // GetScriptMapper reads this context slot and checks the class ID, so the find call sees
        // exactly the mapper that tests fill through the member.
        SetManagerInContext(kScriptMapper, mapper);
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        log.reset();
        ResetLastScriptPass();
        // Keyword bits are indices into the name map, so both are cleared together. A name left
        // behind would shift the indices that the next test counts on, such as index 40 in the
        // limit test.
        GlobalShaderKeywords().Reset();
        ShaderKeywordMap::Cleanup();
        // The context lets go of the mapper while the world still exists, so nothing can look it
        // up during shutdown.
        SetManagerInContext(kScriptMapper, nullptr);
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }

    ScriptingClassPtr Class(const char* name) const {
        return manager->FindClass("", "OndraEngine", name);
    }
    // A script object of the class (the caller holds the returned reference).
    ObjectRef New(const char* name) const {
        return ObjectRef::Adopt(ScriptingObjectNewOrNull(Class(name)));
    }
    // The wrapper reference is held by the plain constructor; Adopt is kept for New and Text,
    // where the creating call hands its reference over.
    ObjectRef Wrapper(Object* object) const {
        return ObjectRef(GetScriptingWrapperForObject(object));
    }
    // Used as Text("x").Get() inside an argument list, the temporary lives until the whole call
    // expression ends. Storing the raw pointer past that statement would leave it without its
    // holder.
    static ObjectRef Text(const char* utf8) {
        return ObjectRef::Adopt(CreateScriptingString(utf8));
    }
    // A script that fails to parse marks the test as failed but still returns the shader. The
    // shader is not listed in the mapper; a test that needs lookup by name calls AddShader itself.
    Shader* MakeShader(const char* text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(text));
        return shader;
    }
    // A material made by the script constructor for the shader.
    Ondra::Material* NewMaterial(Shader* shader, ObjectRef& wrapper) {
        // The script object starts without a native material; the constructor call below creates
        // and attaches it. The wrapper goes back to the caller because later calls take it as
        // their receiver.
        wrapper = New("Material");
        ObjectRef shaderWrapper = Wrapper(shader);
        Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
            "OndraEngine.Material::Internal_CreateWithShader")(wrapper.Get(), shaderWrapper.Get());
        return ScriptingObjectTo<Ondra::Material>(wrapper.Get());
    }
    // The class name of the script exception the call raises; empty when it raises none.
    template <class F> static std::string RaisedClass(F&& call) {
        // Only script exceptions are turned into a name; any other exception passes through and
        // fails the test. The name is copied into the returned string before the exception object
        // goes away.
        try {
            call();
        } catch (const ferrox::ScriptException& e) {
            return e.Get()->GetClass()->name;
        }
        return std::string();
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    // TearDown destroys the manager itself, and does so before the world that it was created in is
    // reset.
    FerroxManager* manager = nullptr;
    ScriptMapper* mapper = nullptr;
};

// Checks both directions for each table entry: the name is known, and it resolves to the very
// function in the table. The fixed count makes an added or dropped call show up here, so it
// changes along with the table.
TEST_F(ShaderBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : ShaderInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    EXPECT_EQ(ShaderInternalCalls().size(), 26u);
}

TEST_F(ShaderBindingsTest, ShadersByNameAndPropertyIDs) {
    Shader* shader = MakeShader(kTintShader);
    mapper->AddShader(shader, "Custom/Tint");
    auto find = Call<ObjectRef (*)(ScriptingObjectPtr)>("OndraEngine.Shader::Find");
    ObjectRef found = find(Text("Custom/Tint").Get());
    EXPECT_EQ(ScriptingObjectTo<Shader>(found.Get()), shader);
    // An unknown name answers null without raising, after the mapper, the built-in source and the
    // alias table have all been tried.
    EXPECT_EQ(find(Text("Custom/Nowhere").Get()).Get(), nullptr);
    // A built-in shader the mapper does not list answers by its own name, from the source.
    g_Builtins->texts["Copy.shader"] = "Shader \"Post/Copy\" { SubShader { Pass { } } }";
    // The fake source maps the shader name to a file name, and the file name to its text. Finding
    // by "Post/Copy" must therefore work, while "Copy.shader", only a file name, must find
    // nothing.
    g_Builtins->files["Post/Copy"] = "Copy.shader";
    ObjectRef builtin = find(Text("Post/Copy").Get());
    ASSERT_NE(builtin.Get(), nullptr);
    EXPECT_EQ(ScriptingObjectTo<Shader>(builtin.Get()), g_Builtins->made["Copy.shader"]);
    EXPECT_EQ(find(Text("Copy.shader").Get()).Get(), nullptr);

    auto toID = Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Shader::PropertyToID");
    EXPECT_EQ(toID(Text("_Color").Get()), PropertyID("_Color"));
    EXPECT_EQ(toID(Text("_Color").Get()), toID(Text("_Color").Get()));
    // A null string gives -1 instead of a script exception.
    EXPECT_EQ(toID(nullptr), -1);
}

// Keyword bits are kept in 32-bit words. Index 40 falls in word 40 / 32 = 1 at bit 40 - 32 = 8,
// hence the expected value 1 << 8. Two words hold 64 keywords, with 63 as the last index.
TEST_F(ShaderBindingsTest, GlobalKeywordsStopAtTheLimit) {
    auto enable = Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Shader::EnableKeyword");
    auto disable = Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Shader::DisableKeyword");
    // Names up to index 40, then 40 itself: only the second word changes.
    for (int i = ShaderKeywordMap::Count(); i < 40; ++i)
        ShaderKeywordMap::GetOrCreate("FILL_" + std::to_string(i));
    // Enabling a name that is not yet known also creates it, so it takes the next free index. The
    // filling loop starts from Count() because some names may exist already.
    enable(Text("KEYWORD_40").Get());
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("KEYWORD_40"), 40);
    EXPECT_EQ(GlobalShaderKeywords().GetWord(0), 0u);
    EXPECT_EQ(GlobalShaderKeywords().GetWord(1), 1u << 8);
    disable(Text("KEYWORD_40").Get());
    EXPECT_TRUE(GlobalShaderKeywords().IsEmpty());

    // The 65th name is refused with an error and sets nothing.
    for (int i = ShaderKeywordMap::Count(); i < kMaxShaderKeywords; ++i)
        ShaderKeywordMap::GetOrCreate("FILL_" + std::to_string(i));
    // A precondition: unless the map is exactly full, the next name would be accepted and the
    // refusal would go untested.
    ASSERT_EQ(ShaderKeywordMap::Count(), kMaxShaderKeywords);
    enable(Text("ONE_TOO_MANY").Get());
    EXPECT_TRUE(GlobalShaderKeywords().IsEmpty());
    EXPECT_EQ(log->Count("Shader keyword 'ONE_TOO_MANY' is refused"), 1);
}

TEST_F(ShaderBindingsTest, GlobalColorsAndTextures) {
    // These channel values are exact binary fractions, so comparing them with EXPECT_EQ needs no
    // tolerance.
    const Color color{0.25f, 0.5f, 0.75f, 1.0f};
    const int id = PropertyID("_GlobalTint");
    Call<void (*)(int32_t, const Color*)>("OndraEngine.Shader::INTERNAL_CALL_SetGlobalColor")(
        id, &color);
    const float* stored = PropertySheet::Global().FindVector(id);
    EXPECT_EQ(stored[0], 0.25f);
    EXPECT_EQ(stored[2], 0.75f);
    // A null texture clears the property and raises nothing.
    const int textureID = PropertyID("_GlobalTex");
    EXPECT_EQ(RaisedClass([&] {
                  Call<void (*)(int32_t, ScriptingObjectPtr)>(
                      "OndraEngine.Shader::SetGlobalTexture")(textureID, nullptr);
              }),
              "");
    // Both outcomes count as cleared: no entry for the property at all, or an entry that holds no
    // texture.
    const TexEnv* env = PropertySheet::Global().FindTexEnv(textureID);
    EXPECT_TRUE(env == nullptr || !env->HasTexture());
}

TEST_F(ShaderBindingsTest, MaterialsMadeAndChangedByScripts) {
    Shader* shader = MakeShader(kTintShader);
    ObjectRef wrapper;
    Ondra::Material* material = NewMaterial(shader, wrapper);
    ASSERT_NE(material, nullptr);
    // The script constructor names the new material after its shader.
    EXPECT_STREQ(material->GetName(), "Custom/Tint");
    ObjectRef got =
        Call<ObjectRef (*)(ScriptingObjectPtr)>("OndraEngine.Material::get_shader")(wrapper.Get());
    EXPECT_EQ(ScriptingObjectTo<Shader>(got.Get()), shader);

    const int colorID = PropertyID("_Color");
    // Alpha differs from the shader's default of 1 and red from green and blue, so a value read
    // back cannot be the untouched default colour.
    const Color red{1, 0, 0, 0.5f};
    Call<void (*)(ScriptingObjectPtr, int32_t, const Color*)>(
        "OndraEngine.Material::INTERNAL_CALL_SetColor")(wrapper.Get(), colorID, &red);
    const Color back = Call<Color (*)(ScriptingObjectPtr, int32_t)>(
        "OndraEngine.Material::GetColor")(wrapper.Get(), colorID);
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_EQ(back.a, 0.5f);
    Call<void (*)(ScriptingObjectPtr, int32_t, float)>("OndraEngine.Material::SetFloat")(
        wrapper.Get(), PropertyID("_Gloss"), 0.125f);
    EXPECT_EQ(material->GetFloat(PropertyID("_Gloss")), 0.125f);
    auto has = Call<bool (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Material::HasProperty");
    EXPECT_TRUE(has(wrapper.Get(), colorID));
    // Asking for the ID gives the name an ID, but that alone does not make it a property of the
    // material.
    EXPECT_FALSE(has(wrapper.Get(), PropertyID("_NotThere")));

    Matrix4x4 matrix{};
    std::memset(&matrix, 0, sizeof(matrix));
    // Only flat element 12 is set, and it is read back at flat index 12 below, so a transposed
    // copy would show up as 0 there.
    reinterpret_cast<float*>(&matrix)[12] = 3.0f;
    // The shader declares no _Warp property; the material's property sheet is still expected to
    // store the matrix.
    const int matrixID = PropertyID("_Warp");
    Call<void (*)(ScriptingObjectPtr, int32_t, const Matrix4x4*)>(
        "OndraEngine.Material::INTERNAL_CALL_SetMatrix")(wrapper.Get(), matrixID, &matrix);
    int kind = 0;
    EXPECT_EQ(material->GetProperties()->GetMatrixForShader(matrixID, kind)[12], 3.0f);

    // The texture calls take the property name as a string, not an ID. Offset and scale arrive in
    // separate calls but share one saved entry, so setting the scale must leave the offset as it
    // was.
    const Vector2 offset{0.5f, 0.25f}, scale{2.0f, 4.0f};
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr, const Vector2*)>(
        "OndraEngine.Material::INTERNAL_CALL_SetTextureOffset")(wrapper.Get(),
                                                                Text("_MainTex").Get(), &offset);
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr, const Vector2*)>(
        "OndraEngine.Material::INTERNAL_CALL_SetTextureScale")(wrapper.Get(),
                                                               Text("_MainTex").Get(), &scale);
    const OndraTexEnv& saved = material->GetSavedProperties().texEnvs.at(PropertyID("_MainTex"));
    EXPECT_EQ(saved.offset[0], 0.5f);
    EXPECT_EQ(saved.scale[1], 4.0f);

    // The queue: the material's own when set, the shader's again for -1.
    auto getQueue = Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Material::get_renderQueue");
    auto setQueue =
        Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Material::set_renderQueue");
    // Nothing has been set on the material yet, so the 3000 comes from the shader's Transparent
    // tag.
    EXPECT_EQ(getQueue(wrapper.Get()), 3000);
    setQueue(wrapper.Get(), 2450);
    EXPECT_EQ(getQueue(wrapper.Get()), 2450);
    setQueue(wrapper.Get(), -1);
    EXPECT_EQ(getQueue(wrapper.Get()), 3000);

    // A copy, and properties copied from another material; a null source is an error.
    ObjectRef copyWrapper = New("Material");
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
        "OndraEngine.Material::Internal_CreateWithMaterial")(copyWrapper.Get(), wrapper.Get());
    Ondra::Material* copy = ScriptingObjectTo<Ondra::Material>(copyWrapper.Get());
    ASSERT_NE(copy, nullptr);
    // Red was set on the source before the copy was made, so r = 1 shows that values are copied,
    // not just the shader with its white default; the green check below needs the copy's g to be 0
    // at this point.
    EXPECT_EQ(copy->GetColor(colorID).r, 1.0f);
    const Color green{0, 1, 0, 1};
    Call<void (*)(ScriptingObjectPtr, int32_t, const Color*)>(
        "OndraEngine.Material::INTERNAL_CALL_SetColor")(wrapper.Get(), colorID, &green);
    auto copyFrom = Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
        "OndraEngine.Material::CopyPropertiesFromMaterial");
    copyFrom(copyWrapper.Get(), wrapper.Get());
    EXPECT_EQ(copy->GetColor(colorID).g, 1.0f);
    // Called without RaisedClass on purpose of the rule being tested: a null source is logged, and
    // a script exception here would fail the test.
    copyFrom(copyWrapper.Get(), nullptr);
    EXPECT_EQ(log->Count("Trying to copy properties from null material."), 1);

    // A null receiver or a null shader for the constructor: a null reference.
    EXPECT_EQ(RaisedClass([&] { getQueue(nullptr); }), "NullReferenceException");
    // A fresh object is needed because the failing constructor must not run on a wrapper that
    // already has a material attached.
    ObjectRef orphan = New("Material");
    EXPECT_EQ(RaisedClass([&] {
                  Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
                      "OndraEngine.Material::Internal_CreateWithShader")(orphan.Get(), nullptr);
              }),
              "NullReferenceException");
    // set_shader with null: the material falls back to the default shader.
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>("OndraEngine.Material::set_shader")(
        wrapper.Get(), nullptr);
    EXPECT_TRUE(material->GetShaderPPtr().IsNull());
}

TEST_F(ShaderBindingsTest, MaterialKeywordListsAndTheLimit) {
    ObjectRef wrapper;
    Ondra::Material* material = NewMaterial(MakeShader(kTintShader), wrapper);
    ASSERT_NE(material, nullptr);
    ScriptingClassPtr stringClass = manager->GetCommonClasses().systemString;
    ASSERT_NE(stringClass, nullptr);
    ScriptingArrayPtr names = CreateScriptingArray(stringClass, 3);
    // An array is also a script object, so its creation reference can be adopted through the cast.
    // Holding it keeps the array alive for the rest of the test.
    ObjectRef held = ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(names));
    // Element 1 is left null to show that a gap becomes an empty string and keeps its position:
    // three elements in, three names out.
    SetScriptingArrayObjectElement(names, 0, Text("FOG_ON").Get());
    SetScriptingArrayObjectElement(names, 2, Text("TINT").Get());
    Call<void (*)(ScriptingObjectPtr, ScriptingArrayPtr)>(
        "OndraEngine.Material::set_shaderKeywords")(wrapper.Get(), names);
    EXPECT_EQ(material->GetShaderKeywords(), (std::vector<std::string>{"FOG_ON", "", "TINT"}));

    ObjectRef list = Call<ObjectRef (*)(ScriptingObjectPtr)>(
        "OndraEngine.Material::get_shaderKeywords")(wrapper.Get());
    auto* array = reinterpret_cast<ScriptingArrayPtr>(list.Get());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(GetScriptingArrayLength(array), 3);
    EXPECT_EQ(ScriptingStringArgument(GetScriptingArrayElement(array, 2)), "TINT");
    EXPECT_EQ(ScriptingStringArgument(GetScriptingArrayElement(array, 1)), "");

    // A null array is accepted and empties the list, which lets the enable calls below start from
    // nothing.
    Call<void (*)(ScriptingObjectPtr, ScriptingArrayPtr)>(
        "OndraEngine.Material::set_shaderKeywords")(wrapper.Get(), nullptr);
    EXPECT_TRUE(material->GetShaderKeywords().empty());

    auto enable = Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
        "OndraEngine.Material::EnableKeyword");
    enable(wrapper.Get(), Text("SPOT").Get());
    EXPECT_EQ(material->GetShaderKeywords(), (std::vector<std::string>{"SPOT"}));
    for (int i = ShaderKeywordMap::Count(); i < kMaxShaderKeywords; ++i)
        ShaderKeywordMap::GetOrCreate("FILL_" + std::to_string(i));
    // Past the 64th the name is reported, and still listed (it sets no keyword bit).
    enable(wrapper.Get(), Text("ONE_TOO_MANY").Get());
    // The repeated call separates two rules: the list holds a name once, but the refusal is
    // reported on each attempt, which gives the expected count of 2.
    enable(wrapper.Get(), Text("ONE_TOO_MANY").Get());
    EXPECT_EQ(material->GetShaderKeywords(), (std::vector<std::string>{"SPOT", "ONE_TOO_MANY"}));
    EXPECT_EQ(log->Count("Shader keyword 'ONE_TOO_MANY' is refused"), 2);
}

TEST_F(ShaderBindingsTest, SetPassIsGuardedAndRemembered) {
    Shader* shader = MakeShader(kTintShader);
    ObjectRef wrapper;
    Ondra::Material* material = NewMaterial(shader, wrapper);
    ASSERT_NE(material, nullptr);
    auto setPass = Call<bool (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Material::SetPass");
    // Building the material may already have used the device, so the record is emptied to make the
    // later count of 0 speak for the refused calls alone.
    g_Device->ClearCalls();
    // With one pass, index 1 equals the pass count and is the first value past the end.
    EXPECT_FALSE(setPass(wrapper.Get(), 1));
    EXPECT_EQ(log->Count("Trying to access pass 1, but material 'Custom/Tint' subshader (0) has "
                         "only 1 valid passes."),
              1);
    EXPECT_EQ(g_Device->Calls().size(), 0u); // the device was not touched
    // Still null because TearDown of the preceding test forgot its pass, and a refused call must
    // not record one.
    EXPECT_EQ(GetLastScriptPassChannels(), nullptr);
    // No pass below 0 either: refused with the same message, the device untouched.
    for (const int refused : {-1, -7, 2}) {
        EXPECT_FALSE(setPass(wrapper.Get(), refused)) << refused;
        // The message contains the refused number, so each round matches its own text exactly once
        // even though the log is never cleared between rounds.
        EXPECT_EQ(log->CountExact("Trying to access pass " + std::to_string(refused) +
                                  ", but material 'Custom/Tint' subshader (0) has only 1 valid "
                                  "passes."),
                  1)
            << refused;
    }
    EXPECT_EQ(g_Device->Calls().size(), 0u);
    EXPECT_EQ(GetLastScriptPassChannels(), nullptr);

    EXPECT_TRUE(setPass(wrapper.Get(), 0));
    EXPECT_NE(GetLastScriptPassChannels(), nullptr);
    // The shader gone: immediate drawing finds no pass to draw with.
    DestroySingleObject(shader);
    // The material and its wrapper are still alive here; the shader alone decides, so the
    // remembered pass has to be looked up anew on each query.
    EXPECT_EQ(GetLastScriptPassChannels(), nullptr);
}

} // namespace TARNWICK_TEST_UNIT
