// Shader assets: building from text, the shared error form and its console lines, the
// pending-unsupported queue, reloads, shadow passes and the serialized form.
#include "Player/PlayerSeams.h"
#include "ShaderAssetWorld.h"
#include "Shaders/CGProgram.h"
#include "Shaders/Glazework/RuntimeShader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace shader_test;

// Adds nothing to the shared fixture. It only gives these tests their own suite name, while the
// booted world, MakeShader, Write and Read come from the base class.
class ShaderAsset : public ShaderWorldTest {};

// Joins the captured lines without adding separators. The lines carry their own newline, which is
// why the expected texts below end in one.
std::string ConsoleText(const EngineLogCapture& log) {
    std::string text;
    for (const CapturedConsoleLine& line : log.Console())
        text += line.text;
    return text;
}

TEST_F(ShaderAsset, SupportedShaderAndName) {
    // Neither the name nor the queue is set by hand: both come out of the text when MakeShader
    // sets it. The Transparent queue tag becomes the number 3000, and the parsed name is the one
    // under which FindShaderByName finds this same object.
    Shader* shader = MakeShader("Shader \"My/Solid\" { SubShader { Tags { Queue = Transparent } "
                                "Pass { } } }");
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "My/Solid");
    EXPECT_EQ(shader->GetRuntimeShader()->queue, 3000);
    EXPECT_EQ(FindShaderByName("My/Solid"), shader);
}

TEST_F(ShaderAsset, UnsupportedShaderUsesTheErrorForm) {
    // The default shader is asked for before the capture starts, so that whatever making it might
    // print stays out of the exact comparison of the console text below.
    ASSERT_NE(GetDefaultShader(), nullptr);
    EngineLogCapture log;
    Shader* broken = MakeShader("Shader \"Broken\" { SubShader { Pass { Bogus } } }");
    EXPECT_FALSE(broken->IsSupported());
    // Pointer equality is meant here: a shader that fails to build borrows the default shader's
    // run-time form and gets no copy of its own. Code that frees or changes a form must reckon
    // with several shaders pointing at it.
    EXPECT_EQ(broken->GetRuntimeShader(), GetDefaultShader()->GetRuntimeShader());
    EXPECT_EQ(ConsoleText(log),
              "WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n");
    ASSERT_FALSE(broken->GetErrors().Entries().empty());
    // The console line names only the shader and the switch to the default. The reason, here the
    // unknown word in the pass, is kept in the shader's own error list.
    EXPECT_EQ(broken->GetErrors().Entries()[0].message, "Parse error: syntax error");
    // Setting a good text makes it supported again.
    EXPECT_TRUE(broken->SetScript("Shader \"Broken\" { SubShader { Pass { } } }"));
}

// Without fixed-function support a sub-shader left with its shadow pass alone gets the error
// shader's first pass in front and stays supported; with it nothing is inserted.
TEST_F(ShaderAsset, OnlyShadowPassesLeftGetTheDefaultPassInFront) {
    ASSERT_NE(GetDefaultShader(), nullptr);
    const Glazework::RuntimeShader* errorForm = GetDefaultShader()->GetRuntimeShader();
    ASSERT_NE(errorForm, nullptr);
    const std::string text = "Shader \"OnlyShadow\" { SubShader { "
                             "Pass { Tags { LightMode = Vertex } } "
                             "Pass { Tags { LightMode = ShadowCaster } } } }";
    // The flag is global and is read while the shader is built, so it is cleared just around
    // MakeShader. It is set again before the first assertion, because a failing ASSERT leaves the
    // test at once and would otherwise pass the cleared flag on to later tests.
    Glazework::SetDeviceHasFixedFunction(false);
    EngineLogCapture log;
    Shader* shader = MakeShader(text);
    Glazework::SetDeviceHasFixedFunction(true);
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_NE(ConsoleText(log).find("WARNING: Shader Unsupported: 'OnlyShadow' - Inserting "
                                    "default pass.\n"),
              std::string::npos);
    const Glazework::SubShader& sub = shader->GetRuntimeShader()->GetActiveSubShader();
    // Of the two passes in the text the Vertex one is gone and the ShadowCaster one is left. The
    // error form's pass goes in at index 0, which moves the caster to index 1 and gives 2 passes
    // again.
    ASSERT_EQ(sub.GetPassCount(), 2);
    // The inserted pass is the error form's own object, shared by pointer.
    EXPECT_EQ(sub.GetPass(0), errorForm->GetActiveSubShader().GetPass(0));
    EXPECT_EQ(sub.GetPass(1)->ComputeLightMode(), Glazework::kLightModeShadowCaster);

    // The same text is built again with fixed function present. Now the Vertex pass can run, so no
    // line about inserting is printed and pass 0 is the shader's own.
    EngineLogCapture quiet;
    Shader* kept = MakeShader(text);
    ASSERT_TRUE(kept->IsSupported());
    EXPECT_EQ(ConsoleText(quiet).find("Inserting default pass"), std::string::npos);
    EXPECT_NE(kept->GetRuntimeShader()->GetActiveSubShader().GetPass(0),
              errorForm->GetActiveSubShader().GetPass(0));
}

TEST_F(ShaderAsset, PendingUnsupportedSwitchesOnce) {
    GetDefaultShader();
    Shader* shader = MakeShader("Shader \"P\" { SubShader { Pass { } } }");
    auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    material->SetShader(shader);
    // Unloading marks the display lists stale, and the test uses that as a marker: the lists stay
    // stale as long as the queue does nothing and are fresh again once processing has switched the
    // shader and updated its material.
    material->UnloadFromDevice();
    ASSERT_TRUE(material->AreDisplayListsStale());
    Shader::ProcessPendingUnsupported(); // empty queue: nothing happens
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_TRUE(material->AreDisplayListsStale());
    // The queue does not filter duplicates, so the same shader counts twice. Processing has to
    // cope with the second entry, whose shader is already on the error form, and must leave the
    // queue empty.
    Shader::QueuePendingUnsupported(shader);
    Shader::QueuePendingUnsupported(shader);
    EXPECT_EQ(Shader::GetPendingUnsupportedCount(), 2);
    Shader::ProcessPendingUnsupported();
    EXPECT_EQ(Shader::GetPendingUnsupportedCount(), 0);
    EXPECT_FALSE(shader->IsSupported());
    // A shader on the error form does not count as waiting for a parse, although its own text was
    // not what gave it that form. Only dropping the form makes it ask for one.
    EXPECT_FALSE(shader->NeedsParse());
    EXPECT_FALSE(material->AreDisplayListsStale());
    // Dropping takes away the borrowed pointer and leaves the shader with no form at all, so
    // callers must expect null from GetRuntimeShader until the text has been parsed again.
    shader->DropErrorForm();
    EXPECT_EQ(shader->GetRuntimeShader(), nullptr);
    EXPECT_TRUE(shader->NeedsParse());
}

TEST_F(ShaderAsset, ReloadAllRebuildsEveryShaderButTheDefault) {
    Shader* def = GetDefaultShader();
    Glazework::RuntimeShader* errorForm = def->GetRuntimeShader();
    Shader* a = MakeShader("Shader \"A\" { SubShader { Pass { } } }");
    Shader* b = MakeShader("Shader \"B\" { SubShader { Pass { } "
                           "Pass { Tags { LightMode = ShadowCaster } } } }");
    // The text of B is good. It is forced onto the error form through the queue so that the reload
    // has a shader to bring back.
    Shader::QueuePendingUnsupported(b);
    Shader::ProcessPendingUnsupported();
    Glazework::RuntimeShader* before = a->GetRuntimeShader();
    auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    material->SetShader(a);
    // On the error form B has no shadow caster, so its material has no caster key yet.
    auto* onB = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    onB->SetShader(b);
    // The properties have to be built already, or a key of 0 would only mean that nothing had been
    // computed for this material.
    ASSERT_NE(onB->GetPropertiesIfBuilt(), nullptr);
    EXPECT_EQ(onB->GetShadowCasterKey(), 0u);
    Shader::ReloadAll();
    // The default shader keeps the very same form through a reload. Other shaders may be pointing
    // at that form, so rebuilding it here would leave them with a stale pointer.
    EXPECT_EQ(def->GetRuntimeShader(), errorForm);
    EXPECT_TRUE(a->IsSupported());
    EXPECT_NE(a->GetRuntimeShader(), nullptr);
    (void)before;
    EXPECT_TRUE(b->IsSupported()); // parsed again after the reset
    // Every material's keys are recomputed against the new forms.
    ASSERT_NE(b->GetCachedShadowCasterPass(), nullptr);
    // Nobody called SetShader on this material again, so the key can only have changed from 0
    // because the reload itself went over the materials after B got its caster pass back.
    EXPECT_NE(onB->GetShadowCasterKey(), 0u);
}

TEST_F(ShaderAsset, ShadowPassesAndTags) {
    Shader* shader = MakeShader(
        "Shader \"S\" { SubShader { Tags { RenderType = Opaque } Pass { } "
        "Pass { Tags { LightMode = ShadowCaster } } Pass { Tags { LightMode = ShadowCollector } } "
        "} }");
    ASSERT_TRUE(shader->IsSupported());
    ASSERT_NE(shader->GetCachedShadowCasterPass(), nullptr);
    // The argument is a sub-shader index, and the passes count from 0 in text order: the plain
    // pass is 0, the caster 1 and the collector 2.
    EXPECT_EQ(shader->GetShadowCasterPass(0),
              shader->GetRuntimeShader()->GetSubShader(0).GetPass(1));
    EXPECT_EQ(shader->GetShadowCollectorPass(0),
              shader->GetRuntimeShader()->GetSubShader(0).GetPass(2));
    // The pass stays where it is and only the flag changes, yet the next call returns null.
    // GetShadowCasterPass therefore looks at the flag on each call, and callers must handle null
    // even for a sub-shader that has a caster pass.
    shader->GetRuntimeShader()->GetSubShader(0).mayCastShadows = false;
    EXPECT_EQ(shader->GetShadowCasterPass(0), nullptr);
    // The result is the index of the matching sub-shader, so 0 is a hit. A value that no
    // sub-shader carries gives -1, which must be checked before the result is used as an index.
    EXPECT_EQ(shader->GetSubShaderWithTagValue(Glazework::GetShaderTagID("RenderType"),
                                               Glazework::GetShaderTagID("Opaque")),
              0);
    EXPECT_EQ(shader->GetSubShaderWithTagValue(Glazework::GetShaderTagID("RenderType"),
                                               Glazework::GetShaderTagID("Other")),
              -1);
}

// The cached shadow passes are the first of their light mode over the sub-shaders in order,
// whatever the case of the tag's value; a shader without one caches none.
TEST_F(ShaderAsset, CachedShadowPassesAreTheFirstOverAllSubShaders) {
    // In the first case sub-shader 1 holds a plain pass 0, casters at 1 and 2 and a collector at
    // 3, so the caster found is 1/1 and the collector 1/3. In the second, the caster of sub-shader
    // 1 is ignored because sub-shader 0 already has one at pass 1.
    const struct {
        const char* name;
        const char* text;
        int casterSub, casterPass; // -1: none
        int collectorSub, collectorPass;
    } cases[] = {
        {"later sub-shader, lower case",
         "Shader \"C1\" { SubShader { Pass { } } SubShader { Pass { } "
         "Pass { Tags { LightMode = shadowcaster } } Pass { Tags { LightMode = ShadowCaster } } "
         "Pass { Tags { LightMode = SHADOWCOLLECTOR } } } }",
         1, 1, 1, 3},
        {"first sub-shader wins",
         "Shader \"C2\" { SubShader { Pass { Tags { LightMode = ShadowCollector } } "
         "Pass { Tags { LightMode = ShadowCaster } } } "
         "SubShader { Pass { Tags { LightMode = ShadowCaster } } } }",
         0, 1, 0, 0},
        {"none", "Shader \"C3\" { SubShader { Pass { Tags { LightMode = Vertex } } } }", -1, -1, -1,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shader* shader = MakeShader(c.text);
        ASSERT_TRUE(shader->IsSupported());
        const Glazework::RuntimeShader* form = shader->GetRuntimeShader();
        // Turns a pair of indices into the pass pointer to expect. A sub-shader of -1 becomes
        // null, so the case without shadow passes goes through the same comparisons as the others.
        const auto passAt = [form](int sub, int pass) -> Glazework::Pass* {
            return sub < 0 ? nullptr : form->GetSubShader(sub).GetPass(pass);
        };
        EXPECT_EQ(shader->GetCachedShadowCasterPass(), passAt(c.casterSub, c.casterPass));
        EXPECT_EQ(shader->GetCachedShadowCollectorPass(), passAt(c.collectorSub, c.collectorPass));
        // The search by name has to agree with the cached pass in each case, including null when
        // there is none.
        EXPECT_EQ(shader->FindPassByLightMode("ShadowCaster"), passAt(c.casterSub, c.casterPass));
    }
}

TEST_F(ShaderAsset, FallbackAndDependencyByName) {
    // Base has to exist before User is made, since User's text refers to it by name and those
    // names are looked up during the build.
    Shader* base = MakeShader("Shader \"Base\" { SubShader { Pass { Name \"P\" } } }");
    Shader* user = MakeShader("Shader \"User\" { SubShader { UsePass \"Base/P\" } "
                              "Dependency \"Extra\" = \"Base\" }");
    ASSERT_TRUE(user->IsSupported());
    EXPECT_EQ(user->GetRuntimeShader()->GetSubShader(0).GetPass(0),
              base->GetRuntimeShader()->GetSubShader(0).GetPass(0));
    EXPECT_EQ(user->GetDependency("Extra"), base);
    // The text names Base twice, once through UsePass and once through Dependency, but the list
    // holds it a single time.
    ASSERT_EQ(user->GetDependencies().size(), 1u);
    EXPECT_EQ(user->GetDependencies()[0].GetInstanceID(), base->GetInstanceID());
}

// A shader whose list is not baked starts each build with an empty list, so a text without its
// old fallback no longer keeps that shader.
TEST_F(ShaderAsset, RebuildListsOnlyTheShadersItFinds) {
    Shader* base = MakeShader("Shader \"Base\" { SubShader { Pass { } } }");
    Shader* user = MakeShader("Shader \"User\" { SubShader { Pass { } } Fallback \"Base\" }");
    // This is the precondition of the test: a shader made from text is not baked, whereas one that
    // was read from its serialized form is, as the serialization test below shows.
    ASSERT_FALSE(user->IsBaked());
    ASSERT_EQ(user->GetDependencies().size(), 1u);
    EXPECT_EQ(user->GetDependencies()[0].GetInstanceID(), base->GetInstanceID());
    // SetScript rebuilds the same object, so the instance stays and only its list is made anew.
    // With the fallback gone from the text nothing is found, and the list ends up empty.
    ASSERT_TRUE(user->SetScript("Shader \"User\" { SubShader { Pass { } } }"));
    EXPECT_TRUE(user->GetDependencies().empty());
}

TEST_F(ShaderAsset, SerializedFormWritesBakedTrue) {
    Shader* shader = MakeShader("Shader \"X\" { SubShader { Pass { } } }");
    // The object name differs from the name in the text by case only. That keeps the length at one
    // character and lets the end of the test tell which of the two names the loaded copy uses.
    shader->SetName("x");
    const std::vector<uint8_t> bytes = Write(*shader);
    // name "x" (4 + 1 + 3 pad), script (4 + n + pad), path (4), dependencies (4), baked (1 + 3).
    const size_t scriptLength = shader->GetScript().size();
    // The length prefix takes 4 bytes and the characters are padded up to a multiple of 4. This
    // script has 37 characters, which round up to 40, so it takes 44 bytes and the whole object 8
    // + 44 + 12 = 64.
    const size_t scriptBytes = 4 + ((scriptLength + 3) & ~size_t(3));
    ASSERT_EQ(bytes.size(), 8 + scriptBytes + 4 + 4 + 4);
    // The flag comes after the script, the 4 bytes of the path and the 4 of the dependency count,
    // at byte 60 in this case. It is written as 1 although the shader in memory was made from
    // text.
    EXPECT_EQ(bytes[8 + scriptBytes + 8], 1);
    auto* copy = CreateObjectOfClass<Shader>(Shader::kClassID);
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetScript(), shader->GetScript());
    EXPECT_TRUE(copy->IsBaked());
    // Reading only fills the fields. The awake call is what makes the copy take its name from the
    // text, so the stored "x" gives way to "X".
    copy->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_STREQ(copy->GetName(), "X");
}

TEST_F(ShaderAsset, ProgramTextAssetsSerializeAsTextAssets) {
    auto* program = CreateObjectOfClass<CGProgram>(CGProgram::kClassID);
    program->SetName("p");
    program->SetScript("abcde");
    // The total of 24 bytes leaves room for the name, the script and the path only, so this class
    // must not add fields such as the dependency list or the baked flag that a shader writes.
    const std::vector<uint8_t> bytes = Write(*program);
    // name (4 + 1 + 3), script (4 + 5 + 3), path (4).
    EXPECT_EQ(bytes.size(), 8u + 12 + 4);
    auto* copy = CreateObjectOfClass<CGProgram>(CGProgram::kClassID);
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetScript(), "abcde");
    EXPECT_EQ(copy->GetScriptClassName(), "");
}

TEST_F(ShaderAsset, ThePlayerReachesTheShaderSystem) {
    // From here on the test goes through the interface the player sees, which the shaders module
    // has put in this slot while the world was booted.
    ASSERT_TRUE(PlayerShaderModuleSlot().IsInstalled());
    PlayerShaderModule& player = PlayerShaderModuleSlot().Get();
    EXPECT_EQ(player.GetGPUSupportError(), "");
    player.CreateGlobalProperties();
    player.LoadDefaultShader();
    ASSERT_NE(GetDefaultShader(), nullptr);
    auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    material->SetShader(MakeShader("Shader \"U\" { SubShader { Pass { } } }"));
    // Checked first so that the null after the unload is known to be a change. Setting the shader
    // is enough to build the properties.
    ASSERT_NE(material->GetPropertiesIfBuilt(), nullptr);
    player.UnloadAllMaterialsFromDevice();
    EXPECT_EQ(material->GetPropertiesIfBuilt(), nullptr);
    EXPECT_TRUE(material->AreDisplayListsStale());
    // The shader builds well and is queued through the class itself, then processed through the
    // player's interface. Its loss of support shows that both work on one and the same queue.
    Shader* pending = MakeShader("Shader \"Q\" { SubShader { Pass { } } }");
    Shader::QueuePendingUnsupported(pending);
    player.ProcessPendingUnsupported();
    EXPECT_FALSE(pending->IsSupported());
}

} // namespace
