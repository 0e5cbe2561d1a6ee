// Building run-time shaders from text: defaults, passes and their state, grab passes,
// UsePass, fallbacks and dependencies with their messages, and the no-subshader warning.
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Shaders/Glazework/Parser.h"
#include "Shaders/Glazework/Program.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderBuild.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Glazework;

// Equal names give equal indices, so a test can compare the ids stored in a built shader with the
// result of this call.
int ID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// A headless device that makes texture combiners (the null device makes none), with render
// textures for grab passes.
struct CombinerDevice : RecordingGfxDevice {
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// The order of the members matters. The device comes before the installer that refers to it, so it
// is destroyed after the service has been taken out. The capabilities are copied before the
// constructor body changes them, and the destructor puts them back, which also undoes what single
// tests set, such as maxTexUnits.
struct ShaderBuild : ::testing::Test {
    CombinerDevice device;
    ScopedServiceInstall<GfxDevice> installed{GfxDeviceSlot(), device};
    GraphicsCapabilities savedCaps = gGraphicsCaps;
    ShaderBuild() {
        gGraphicsCaps.hasRenderTextures = true;
        gGraphicsCaps.npotRT = 1;
    }
    ~ShaderBuild() override { gGraphicsCaps = savedCaps; }
};

// Shaders by name, built from texts on first request.
class TextLookup : public ShaderLookup {
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, std::unique_ptr<RuntimeShader>> built;
    // Passes itself on as the lookup, so one text can refer to another. Errors of such a build are
    // discarded. A failed build is stored as a null entry, so later requests return null without
    // trying again. The map owns the shaders, and a returned pointer lives only as long as the
    // lookup.
    RuntimeShader* FindShader(const std::string& name) override {
        auto found = built.find(name);
        if (found != built.end())
            return found->second.get();
        auto text = texts.find(name);
        if (text == texts.end())
            return nullptr;
        ShaderErrors errors;
        RuntimeShader* shader = CreateRuntimeShaderFromText(
            text->second.data(), text->second.size(), this, nullptr, errors, 4);
        built[name].reset(shader);
        return shader;
    }
};

// The caller owns the result, which is null when the build gives nothing. Without a lookup, no
// other shader can be found by name. The parse tree is not asked for; tests that want it call the
// underlying function directly.
RuntimeShader* Build(const std::string& text, ShaderErrors& errors,
                     ShaderLookup* lookup = nullptr) {
    return CreateRuntimeShaderFromText(text.data(), text.size(), lookup, nullptr, errors, 4);
}

TEST_F(ShaderBuild, DefaultsPassesAndState) {
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(
        Build("Shader \"B\" { Properties { _Color (\"C\", Color) = (1, 0, 0, 1) "
              "_Cut (\"Cut\", Range (0, 1)) = 0.25 _V (\"V\", Vector) = (1, 2, 3, 4) "
              "_MainTex (\"T\", 2D) = \"white\" { TexGen EyeLinear } } "
              "SubShader { Tags { Queue = Transparent } LOD 300 Pass { Name \"main\" "
              "Blend SrcAlpha OneMinusSrcAlpha ZWrite [_Z] Color [_Color] AlphaTest Greater [_Cut] "
              "SetTexture [_MainTex] { Combine Texture * Primary } } "
              "GrabPass { \"_GrabTex\" Name \"grab\" } } }",
              errors));
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    const PropertySheet& defaults = shader->GetDefaultProperties();
    EXPECT_TRUE(defaults.IsColorProperty(ID("_Color")));
    // The vector is indexed by component: the colour (1, 0, 0, 1) has 1 at index 0, and _V (1, 2,
    // 3, 4) has 4 at index 3.
    EXPECT_EQ(defaults.FindVector(ID("_Color"))[0], 1.0f);
    EXPECT_EQ(*defaults.FindFloat(ID("_Cut")), 0.25f);
    EXPECT_EQ(defaults.FindVector(ID("_V"))[3], 4.0f);
    ASSERT_NE(defaults.FindTexEnv(ID("_MainTex")), nullptr);
    EXPECT_EQ(defaults.FindTexEnv(ID("_MainTex"))->texGen, 3);
    // The default texture is kept as the id of its name, not as a texture.
    EXPECT_EQ(defaults.FindTexEnv(ID("_MainTex"))->defaultNameID, ID("white"));

    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    SubShader& sub = shader->GetSubShader(0);
    EXPECT_EQ(sub.lod, 300);
    ASSERT_EQ(sub.GetPassCount(), 2);
    Pass& pass = *sub.GetPass(0);
    // Pass names are stored in upper case, so "main" becomes "MAIN". This decides how UsePass must
    // spell the name of a pass.
    EXPECT_EQ(pass.name, "MAIN");
    // SrcAlpha is 5 and OneMinusSrcAlpha is 10. The text gives only two factors, and the check on
    // dstAlpha shows that they are used for the alpha channel as well as for colour.
    EXPECT_EQ(pass.state.srcColor.value, 5.0f);
    EXPECT_EQ(pass.state.dstAlpha.value, 10.0f);
    // A state value in brackets keeps the id of the property in place of a number, so the value
    // can follow the property later on.
    EXPECT_EQ(pass.state.depthWrite.id, ID("_Z"));
    EXPECT_EQ(pass.state.color.id, ID("_Color"));
    EXPECT_EQ(pass.state.alphaRef.id, ID("_Cut"));
    ASSERT_EQ(pass.stages.size(), 1u);
    EXPECT_EQ(pass.stages[0].colorCombiner, MakeCombiner(1, 1, 1, 3));
    // The pass reads _Color (16), _Cut (4) and _MainTex (80).
    EXPECT_EQ(pass.propertyReferences.names.size(), 3u);
    EXPECT_EQ(pass.propertyReferences.valueSize, 100);
    // ZWrite [_Z] is not among the three names counted above. A property that steers device state
    // is listed on the shader instead, and does not add to the 100 bytes of values.
    EXPECT_EQ(shader->statePropertyIDs, std::vector<int>{ID("_Z")});
    EXPECT_EQ(pass.state.GetDeviceStateCount(), 1);
    // A grab pass takes its place in the same list as ordinary passes and is told apart by its
    // kind. Its own name is put in upper case too, while the name of the texture keeps its
    // spelling.
    Pass& grab = *sub.GetPass(1);
    EXPECT_EQ(grab.kind, kPassGrab);
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.grabTextureNameID, ID("_GrabTex"));
}

TEST_F(ShaderBuild, ProgramsBecomeVariants) {
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(
        Build("Shader \"P\" { SubShader { Pass { Program \"vp\" { "
              "SubProgram { Keywords { \"SPOT\" } \"a\" Vector 0 [_Tint] } "
              "SubProgram { Keywords { \"POINT\" } \"b\" } SubProgram { \"c\" } } } } }",
              errors));
    ASSERT_NE(shader, nullptr);
    Program* program = shader->GetSubShader(0).GetPass(0)->state.GetProgram(kProgramVertex);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetVariantCount(), 3);
    // The first variant has SPOT alone, and the mask of 1 shows that this keyword holds bit 0.
    // Variants keep the order of the text, so index 0 is SPOT, 1 is POINT and 2 is the one without
    // keywords.
    EXPECT_EQ(program->GetVariantKeywords(0).GetMask(), 1u);
    ShaderKeywordSet wanted;
    wanted.Enable(ShaderKeywordMap::GetOrCreate("POINT"));
    // With POINT enabled the exact match at index 1 has to win over the variant without keywords.
    EXPECT_EQ(program->FindSubProgram(wanted), program->GetVariant(1));
    // Only the SPOT variant reads _Tint, but the pass lists it all the same, because the
    // references of a pass cover every variant and not just the one in use.
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0)->propertyReferences.names.count(ID("_Tint")), 1u);
}

// A GLSL program the OpenGL ES devices would make, counted.
struct StubGlslProgram : GpuProgram {
    // Counts how many programs were made, not how many are alive, since nothing lowers it. It is
    // shared by the whole test binary, so a test that reads it must set it to 0 first.
    static inline int made = 0;
    StubGlslProgram() { ++made; }
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
};

// Ignores the source text, so any GLSL variant counts as compiled. Each call gives a new object,
// which passes to the caller.
GpuProgram* MakeStubGlslProgram(const char*, GpuProgramCreationOutput&) {
    return new StubGlslProgram();
}

// A program of 32 keyword variants alike in their vertex part makes its first now and each other
// when a draw first asks for it; the property names of every variant are known at once.
TEST_F(ShaderBuild, ManyVariantsAreMadeOnFirstUse) {
    CombinerDevice gles;
    gles.SetRenderer(kGfxRendererGLES20);
    // Covers the fixture's device until the end of the scope. It is declared after the device it
    // installs, so it is taken out before that device is destroyed.
    ScopedServiceInstall<GfxDevice> over{GfxDeviceSlot(), gles};
    SetGlslProgramMaker(&MakeStubGlslProgram);
    StubGlslProgram::made = 0;
    // Five keywords that are each on or off give 2 to the power of 5, which is 32 combinations,
    // one for each variant.
    const char* const keywords[] = {"DV_A", "DV_B", "DV_C", "DV_D", "DV_E"};
    std::string text = "Shader \"D\" { SubShader { Pass { Program \"vp\" { ";
    // Each bit of the mask stands for one keyword, so mask 5 gives DV_A and DV_C. As variants keep
    // the order of the text, the mask is also the index of the variant.
    for (int mask = 0; mask < 32; ++mask) {
        text += "SubProgram { Keywords {";
        for (int k = 0; k < 5; ++k)
            if (mask & (1 << k))
                text += std::string(" \"") + keywords[k] + "\"";
        // The mask is written into the fragment part only. The sources therefore differ from each
        // other while their vertex parts stay alike, which is the condition for putting off their
        // creation.
        text += " } \"!!GLES\nvertex\n#ifdef FRAGMENT\n" + std::to_string(mask) + "\n#endif\n\"";
        // Only the last variant reads _Deep, and that one is not made during the build. Finding
        // the name in the pass's references further down shows that it was taken from the parsed
        // text and not from a finished program.
        if (mask == 31)
            text += " Vector 0 [_Deep]";
        text += " } ";
    }
    text += "} } } }";
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(Build(text, errors));
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    Pass& pass = *shader->GetSubShader(0).GetPass(0);
    Program* program = pass.state.GetProgram(kProgramVertex);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetVariantCount(), 32);
    // The first variant is the one made during the build.
    EXPECT_FALSE(program->GetVariant(0)->IsDeferred());
    for (int v = 1; v < 32; ++v)
        EXPECT_TRUE(program->GetVariant(v)->IsDeferred()) << v;
    EXPECT_EQ(pass.propertyReferences.names.count(ID("_Deep")), 1u);
    ShaderKeywordSet wanted;
    for (const char* keyword : keywords)
        wanted.Enable(ShaderKeywordMap::GetOrCreate(keyword));
    SubProgram* chosen = program->FindSubProgram(wanted);
    ASSERT_EQ(chosen, program->GetVariant(31));
    // Asking for the GPU program is what makes it, after which the variant is no longer deferred
    // and its parameters can be found.
    EXPECT_NE(chosen->GetGpuProgram(), nullptr);
    EXPECT_FALSE(chosen->IsDeferred());
    EXPECT_NE(chosen->GetParams(0).FindParam(ID("_Deep"), nullptr), nullptr);
    // The vertex parts are alike, so a variant made late must report the same vertex channels as
    // the first one.
    EXPECT_EQ(chosen->GetChannels().sourceMap, program->GetVariant(0)->GetChannels().sourceMap);
    for (int v = 1; v < 31; ++v)
        EXPECT_TRUE(program->GetVariant(v)->IsDeferred()) << v;
    // One program was made in the build and one for variant 31. A higher count would mean that
    // choosing a variant had also made some of its neighbours.
    EXPECT_EQ(StubGlslProgram::made, 2);
    // The shader and its programs are released while the device and the program maker are still in
    // place. Only then is the global maker cleared for the tests that follow.
    shader.reset();
    SetGlslProgramMaker(nullptr);
}

TEST_F(ShaderBuild, FallbackUsePassAndDependencies) {
    TextLookup lookup;
    // The name "Shared" is stored as "SHARED". A reference has to use the stored spelling, so
    // "Base/SHARED" finds the pass and "Base/shared" does not.
    lookup.texts["Base"] = "Shader \"Base\" { SubShader { Pass { Name \"Shared\" ZWrite Off } } }";
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(
        Build("Shader \"User\" { SubShader { UsePass \"Base/SHARED\" } "
              "SubShader { UsePass \"Base/shared\" } SubShader { UsePass \"NoSlash\" } "
              "Fallback \"Base\" Dependency \"Extra\" = \"Missing\" }",
              errors, &lookup));
    ASSERT_NE(shader, nullptr);
    // The first sub-shader shares the pass; the lower-case one and the bad one are dropped;
    // the fallback's sub-shader follows.
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    RuntimeShader* base = lookup.FindShader("Base");
    // UsePass and the fallback both share passes by pointer, so sub-shader 0, which came through
    // UsePass, and sub-shader 1, which came from the fallback, end up with the very same pass.
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0), base->GetSubShader(0).GetPass(0));
    EXPECT_EQ(shader->GetSubShader(1).GetPass(0), base->GetSubShader(0).GetPass(0));
    // Only the reference without a slash leaves a record. The pass that was not found and the
    // missing dependency add nothing to this list.
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].message,
              "UsePass: unable to separate shader/passname part in 'NoSlash'");
    // The message arises in the build and not in the parser, so it has no line in the text and
    // carries -1.
    EXPECT_EQ(errors.Entries()[0].line, -1);

    // A missing fallback or dependency is reported on the console with the name of the shader that
    // wanted it. Neither stops the build: the shader still comes out with its own sub-shader.
    EngineLogCapture capture;
    ShaderErrors more;
    std::unique_ptr<RuntimeShader> lonely(
        Build("Shader \"L\" { SubShader { Pass { } } Fallback \"Nowhere\" "
              "Dependency \"Extra\" = \"Missing\" }",
              more, &lookup));
    ASSERT_NE(lonely, nullptr);
    std::string text;
    for (const CapturedConsoleLine& line : capture.Console())
        text += line.text;
    EXPECT_NE(text.find("Shader 'L': fallback shader 'Nowhere' not found"), std::string::npos);
    EXPECT_NE(text.find("Shader 'L': dependency 'Extra' shader 'Missing' not found"),
              std::string::npos);
}

TEST_F(ShaderBuild, LongUsePassShaderNamesAreRefused) {
    TextLookup lookup;
    const std::string longName(300, 'n');
    // The long name is registered and its text has the pass that is asked for, so the lookup could
    // succeed. What drops the sub-shader is therefore the length of 300 characters and not a
    // missing shader.
    lookup.texts[longName] = "Shader \"" + longName + "\" { SubShader { Pass { Name \"P\" } } }";
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(Build("Shader \"U\" { SubShader { UsePass \"" + longName +
                                                    "/P\" } SubShader { Pass { } } }",
                                                errors, &lookup));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetSubShaderCount(), 1); // the UsePass sub-shader is dropped
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].message, "UsePass: shader name too long in '" + longName + "/P'");
}

TEST_F(ShaderBuild, FallbackToItselfAndNoSubShaders) {
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> self(
        Build("Shader \"S\" { SubShader { Pass { } } Fallback \"S\" }", errors));
    ASSERT_NE(self, nullptr);
    // The name is cleared so that nothing later follows a fallback that leads back to the same
    // shader. The record is just a warning, which is why the shader is still built.
    EXPECT_TRUE(self->fallbackName.empty());
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].message, "can't fallback to the same shader name 'S'");
    EXPECT_TRUE(errors.Entries()[0].warning);

    ShaderErrors none;
    // Without sub-shaders there is nothing to run, so the result is null and an error says so.
    // With Fallback Off the result is null as well, but the list stays empty, so a caller must
    // test the pointer and not the list.
    EXPECT_EQ(Build("Shader \"N\" { }", none), nullptr);
    ASSERT_EQ(none.Entries().size(), 1u);
    EXPECT_EQ(none.Entries()[0].message, "No subshaders can run on this graphics card");
    EXPECT_EQ(none.Entries()[0].line, -1);
    ShaderErrors off;
    EXPECT_EQ(Build("Shader \"N\" { Fallback Off }", off), nullptr);
    EXPECT_TRUE(off.Entries().empty());
    // A parse tree is handed back even when the build gives nothing.
    std::unique_ptr<ParserShader> tree;
    const std::string text = "Shader \"N\" { Fallback Off }";
    EXPECT_EQ(CreateRuntimeShaderFromText(text.data(), text.size(), nullptr, &tree, off, 4),
              nullptr);
    EXPECT_NE(tree, nullptr);
}

TEST(ShaderErrorList, ErrorsAreRecordedOnce) {
    ShaderErrors errors;
    AddErrorOnce(errors, "x", 3, false);
    AddErrorOnce(errors, "x", 3, false);
    // The warning flag is part of what makes a record the same, so this third call adds one and
    // the count becomes 2.
    AddErrorOnce(errors, "x", 3, true);
    EXPECT_EQ(errors.Entries().size(), 2u);
    EXPECT_TRUE(HasErrorRecords(errors));
    ShaderErrors warnings;
    AddErrorOnce(warnings, "w", 1, true);
    // Warnings alone do not count as errors, so a list that is not empty can still belong to a
    // build that went well.
    EXPECT_FALSE(HasErrorRecords(warnings));
}

// The list is an ordered set: errors before warnings, then by line, then by message; an equal
// record (the keep flag aside) is held once, whichever way it arrives.
TEST(ShaderErrorList, OrderAndIdentity) {
    struct Added {
        const char* message;
        int line;
        bool warning;
    };
    const Added added[] = {{"b", 5, true},  {"a", 5, false}, {"z", 2, false},
                           {"a", 5, false}, {"m", 2, false}, {"a", 5, true}};
    ShaderErrors errors;
    for (const Added& a : added)
        errors.AddError(a.message, a.line, a.warning);
    ShaderErrors more;
    more.AddError("z", 2, false, true); // equal to a held record: the keep flag is no part
    more.AddError("c", 0, false);
    errors.Append(more);
    const Added expected[] = {{"c", 0, false}, {"m", 2, false}, {"z", 2, false},
                              {"a", 5, false}, {"a", 5, true},  {"b", 5, true}};
    ASSERT_EQ(errors.Entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ShaderErrors::Entry& entry = errors.Entries()[i];
        EXPECT_EQ(entry.message, expected[i].message) << i;
        EXPECT_EQ(entry.line, expected[i].line) << i;
        EXPECT_EQ(entry.warning, expected[i].warning) << i;
        // A record added without a platform carries -1.
        EXPECT_EQ(entry.platform, -1) << i;
        // This also covers "z", which came a second time with its keep flag set: the record
        // already held stays as it was and does not take over the flag.
        EXPECT_FALSE(entry.keep) << i;
    }
}

// A build starts by removing the records whose keep flag is clear; a kept error still stops it.
TEST_F(ShaderBuild, BuildKeepsOnlyKeptRecords) {
    const std::string text = "Shader \"K\" { SubShader { Pass { } } }";
    ShaderErrors errors;
    // The last argument is the keep flag. The second record leaves it clear, so it is removed
    // before the build and its being an error does no harm.
    errors.AddError("kept warning", 1, true, true);
    errors.AddError("stale error", 1, false);
    std::unique_ptr<RuntimeShader> shader(Build(text, errors));
    EXPECT_NE(shader, nullptr);
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].message, "kept warning");

    ShaderErrors kept;
    // The text is good and built just above, so the kept error alone is what makes the result
    // null. The tree is still handed back, which shows that the text was parsed before the build
    // gave up.
    kept.AddError("kept error", 1, false, true);
    std::unique_ptr<ParserShader> tree;
    EXPECT_EQ(CreateRuntimeShaderFromText(text.data(), text.size(), nullptr, &tree, kept, 4),
              nullptr);
    EXPECT_NE(tree, nullptr);
    ASSERT_EQ(kept.Entries().size(), 1u);
}

// A variant whose parsed texture parameters need more units than the device has can not run:
// its program is rejected, so its sub-shader is pruned and the plain one after it is left.
TEST_F(ShaderBuild, TooManyTexturesRejectTheProgram) {
    CombinerDevice gles;
    gles.SetRenderer(kGfxRendererGLES20);
    ScopedServiceInstall<GfxDevice> over{GfxDeviceSlot(), gles};
    SetGlslProgramMaker(&MakeStubGlslProgram);
    // Lowers the limit in the global capabilities. The fixture's destructor restores the saved
    // copy.
    gGraphicsCaps.maxTexUnits = 2;
    // The three counts lie below, at and above the limit of 2. Two textures use units 0 and 1 and
    // still fit, while the third would need unit 2, which the device does not have.
    for (const int textures : {1, 2, 3}) {
        std::string text = "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram { "
                           "\"!!GLES\nvertex\n#ifdef FRAGMENT\nf\n#endif\n\"";
        for (int t = 0; t < textures; ++t)
            text += " SetTexture " + std::to_string(t) + " [_T" + std::to_string(t) + "] 2D";
        text += " } } } } SubShader { Pass { } } }";
        ShaderErrors errors;
        std::unique_ptr<RuntimeShader> shader(Build(text, errors));
        ASSERT_NE(shader, nullptr) << textures;
        const bool fits = textures <= 2;
        // The plain sub-shader at the end is always there, so the result is 2 when the program
        // fits and 1 when its sub-shader was pruned.
        ASSERT_EQ(shader->GetSubShaderCount(), fits ? 2 : 1) << textures;
        // Sub-shader 0 is a different one depending on the case: the one with the program if it
        // fits, otherwise the plain one that has moved up. That is why the pass has a program
        // exactly when the textures fit.
        const Pass& pass = *shader->GetSubShader(0).GetPass(0);
        EXPECT_EQ(pass.state.GetProgram(kProgramVertex) != nullptr, fits) << textures;
        // This holds in both cases, because a pass whose program was rejected goes away together
        // with its sub-shader and is not left in the finished shader.
        EXPECT_FALSE(pass.state.programRejected) << textures;
    }
    SetGlslProgramMaker(nullptr);
}

// A shader whose own sub-shader can not run ends with its fallback's sub-shaders only, sharing
// their passes.
TEST_F(ShaderBuild, UnsupportedSubShaderLeavesTheFallbacks) {
    CombinerDevice gles;
    gles.SetRenderer(kGfxRendererGLES20);
    ScopedServiceInstall<GfxDevice> over{GfxDeviceSlot(), gles};
    SetGlslProgramMaker(&MakeStubGlslProgram);
    // With a single unit allowed, the two textures of the only sub-shader are one too many, and
    // its program is rejected.
    gGraphicsCaps.maxTexUnits = 1;
    TextLookup lookup;
    lookup.texts["Base"] = "Shader \"Base\" { SubShader { Pass { Name \"B\" } } }";
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(
        Build("Shader \"U\" { SubShader { Pass { Program \"vp\" { SubProgram { "
              "\"!!GLES\nvertex\n#ifdef FRAGMENT\nf\n#endif\n\" SetTexture 0 [_A] 2D "
              "SetTexture 1 [_B] 2D } } } } Fallback \"Base\" }",
              errors, &lookup));
    // Cleared straight after the build and before the assertions, so that a failing one can not
    // leave the maker set for other tests.
    SetGlslProgramMaker(nullptr);
    ASSERT_NE(shader, nullptr);
    // None of its own sub-shaders is left, and the fallback brings one. The build succeeds because
    // the fallback is added before the shader would be given up as having nothing to run.
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    RuntimeShader* base = lookup.FindShader("Base");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0), base->GetSubShader(0).GetPass(0));
}

// Each parsed constant buffer is made known to the device with its size rounded up to 16.
TEST_F(ShaderBuild, ConstantBuffersAreRegisteredWithTheDevice) {
    // Notes each registration and then passes it on to the base device, so the build gets the
    // answer it would get without the recording.
    struct BufferDevice : CombinerDevice {
        std::vector<std::pair<int, int>> registered;
        int RegisterConstantBuffer(int nameID, int size) override {
            registered.emplace_back(nameID, size);
            return CombinerDevice::RegisterConstantBuffer(nameID, size);
        }
    } recording;
    ScopedServiceInstall<GfxDevice> over{GfxDeviceSlot(), recording};
    ShaderErrors errors;
    std::unique_ptr<RuntimeShader> shader(
        Build("Shader \"C\" { SubShader { Pass { Program \"vp\" { SubProgram { \"a\" "
              "ConstBuffer \"Lights\" 20 BindCB \"Lights\" 3 ConstBuffer \"Tint\" 32 } } } } }",
              errors));
    ASSERT_NE(shader, nullptr);
    ASSERT_FALSE(recording.registered.empty());
    // Compared as sets, because neither the order of the registrations nor a repeated one matters
    // here.
    const std::set<std::pair<int, int>> seen(recording.registered.begin(),
                                             recording.registered.end());
    // Lights asks for 20 bytes, and the next multiple of 16 is 32. Tint already has 32 and stays
    // as it is, so rounding must not add another 16 to a size that fits exactly.
    const std::set<std::pair<int, int>> expected = {{ID("Lights"), 32}, {ID("Tint"), 32}};
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
