// The script mapper: lookups with hidden built-ins, later shaders and old names, the
// serialized form, and dependency resolution with and without a baked list.
#include "Core/BaseObject/GameManager.h"
#include "ShaderAssetWorld.h"
#include "Shaders/ScriptMapper.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace shader_test;

class ScriptMapperTest : public ShaderWorldTest {
protected:
    ScriptMapper* MakeMapper() {
        auto* mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
        SetManagerInContext(kScriptMapper, mapper);
        return mapper;
    }
};

TEST_F(ScriptMapperTest, LookupsHiddenShadersAndOldNames) {
    ScriptMapper* mapper = MakeMapper();
    Shader* first = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    Shader* hidden = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    hidden->SetHideFlags(13);
    mapper->AddShader(first, "Diffuse");
    mapper->AddShader(hidden, "Diffuse");
    EXPECT_EQ(mapper->FindShader("Diffuse"), first);
    // Of two ordinary shaders the one with the larger key (instance ID) wins.
    Shader* other = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    mapper->AddShader(other, "Diffuse");
    EXPECT_EQ(mapper->FindShader("Diffuse"),
              other->GetInstanceID() > first->GetInstanceID() ? other : first);

    Shader* specular = MakeShader("Shader \"Specular\" { SubShader { Pass { } } }");
    mapper->AddShader(specular, "Specular");
    EXPECT_EQ(mapper->FindShader(" Glossy"), specular);
    EXPECT_EQ(mapper->FindShader("Glossy"), nullptr);
    EXPECT_STREQ(FindShaderAlias("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"),
                 "Nature/Terrain/Diffuse");
    EXPECT_EQ(FindShaderAlias("Diffuse"), nullptr);
    EXPECT_EQ(GetScriptMapper(), mapper);
}

TEST_F(ScriptMapperTest, SerializedFormInKeyOrder) {
    ScriptMapper* mapper = MakeMapper();
    Shader* a = MakeShader("Shader \"A\" { SubShader { Pass { } } }");
    Shader* b = MakeShader("Shader \"B\" { SubShader { Pass { } } }");
    mapper->AddShader(b, "Bee");
    mapper->AddShader(a, "A");
    mapper->AddShader(a, "Again"); // a reference keeps its first name
    const std::vector<uint8_t> bytes = Write(*mapper);
    // count, then (file ID, path ID, name) per entry; with plain transfers the file ID is the
    // instance ID.
    ASSERT_EQ(bytes.size(), 4u + (8 + 4 + 4) + (8 + 4 + 4));
    int32_t word = 0;
    std::memcpy(&word, bytes.data(), 4);
    EXPECT_EQ(word, 2);
    std::memcpy(&word, bytes.data() + 4, 4);
    EXPECT_EQ(word, std::min(a->GetInstanceID(), b->GetInstanceID()));
    auto* copy = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetShaderCount(), 2u);
    EXPECT_EQ(copy->FindShader("Bee"), b);
    EXPECT_EQ(copy->FindShader("A"), a);
}

// Reading replaces what the mapper held; a reference read twice keeps its first name, and the
// index is rebuilt from what was read.
TEST_F(ScriptMapperTest, ReadingReplacesTheEntriesAndKeepsFirstNames) {
    ScriptMapper* mapper = MakeMapper();
    Shader* before = MakeShader("Shader \"Before\" { SubShader { Pass { } } }");
    Shader* a = MakeShader("Shader \"A\" { SubShader { Pass { } } }");
    mapper->AddShader(before, "Before");
    std::vector<uint8_t> bytes;
    const auto word = [&bytes](int32_t value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    };
    word(2);
    for (const char* name : {"First", "Second"}) {
        word(a->GetInstanceID()); // file ID: the instance ID with plain transfers
        word(0);
        const size_t length = std::strlen(name);
        word(int32_t(length));
        bytes.insert(bytes.end(), name, name + length);
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    }
    Read(*mapper, bytes);
    EXPECT_EQ(mapper->GetShaderCount(), 1u);
    const struct {
        const char* name;
        Shader* expected;
    } cases[] = {{"First", a}, {"Second", nullptr}, {"Before", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(mapper->FindShader(c.name), c.expected) << c.name;
}

TEST_F(ScriptMapperTest, DependenciesBakedAndNot) {
    ScriptMapper* mapper = MakeMapper();
    Shader* specular = MakeShader("Shader \"Specular\" { SubShader { Pass { } } }");
    mapper->AddShader(specular, "Specular");
    std::vector<PPtr<Shader>> list;
    EXPECT_EQ(FindShaderForDependency("Specular", list, false), specular);
    EXPECT_EQ(FindShaderForDependency("Specular", list, false), specular);
    EXPECT_EQ(list.size(), 1u);
    std::vector<PPtr<Shader>> baked{PPtr<Shader>(specular)};
    EXPECT_EQ(FindShaderForDependency(" Glossy", baked, true), specular);
    std::vector<PPtr<Shader>> empty;
    EXPECT_EQ(FindShaderForDependency("Specular", empty, true), nullptr);
    EXPECT_TRUE(empty.empty());
}

// An entry whose shader no longer resolves counts as absent: a dead later entry replaces
// nothing, and a dead entry under an old name lets the old name reach its current one.
TEST_F(ScriptMapperTest, EntriesThatNoLongerResolveCountAsAbsent) {
    ScriptMapper* mapper = MakeMapper();
    EXPECT_TRUE(mapper->IsContainerLike());
    Shader* diffuse = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    Shader* specular = MakeShader("Shader \"Specular\" { SubShader { Pass { } } }");
    Shader* laterDiffuse = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    Shader* gone = MakeShader("Shader \"Gone\" { SubShader { Pass { } } }");
    Shader* oldGlossy = MakeShader("Shader \"Old\" { SubShader { Pass { } } }");
    mapper->AddShader(diffuse, "Diffuse");
    mapper->AddShader(specular, "Specular");
    mapper->AddShader(laterDiffuse, "Diffuse");
    mapper->AddShader(gone, "Gone");
    mapper->AddShader(oldGlossy, " Glossy");
    ASSERT_EQ(mapper->FindShader(" Glossy"), oldGlossy);
    DestroySingleObject(laterDiffuse);
    DestroySingleObject(gone);
    DestroySingleObject(oldGlossy);
    const struct {
        const char* name;
        Shader* expected;
    } cases[] = {
        {"Diffuse", diffuse}, {"Gone", nullptr}, {" Glossy", specular}, {"Specular", specular}};
    for (const auto& c : cases)
        EXPECT_EQ(mapper->FindShader(c.name), c.expected) << c.name;
}

// The engine's built-in shaders answer by the names their texts give them when the main data
// lists no shader of that name; a listed one comes first, old names reach them by their
// current names, and a name neither knows gives null.
TEST_F(ScriptMapperTest, BuiltinShadersAnswerAfterTheListedOnes) {
    ScriptMapper* mapper = MakeMapper();
    g_Builtins->texts["Internal-BlitCopy.shader"] =
        "Shader \"Hidden/BlitCopy\" { SubShader { Pass { } } }";
    g_Builtins->files["Hidden/BlitCopy"] = "Internal-BlitCopy.shader";
    g_Builtins->texts["Builtin-Specular.shader"] = "Shader \"Specular\" { SubShader { Pass { } } }";
    g_Builtins->files["Specular"] = "Builtin-Specular.shader";
    // Listed by its table but absent from the resource file.
    g_Builtins->files["Hidden/Missing"] = "Missing.shader";

    Shader* blit = mapper->FindShader("Hidden/BlitCopy");
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit, g_Builtins->made["Internal-BlitCopy.shader"]);
    EXPECT_EQ(mapper->FindShader(" Glossy"), g_Builtins->made["Builtin-Specular.shader"]);
    // A shader the main data lists under the name wins over the built-in one, also for old
    // names.
    Shader* own = MakeShader("Shader \"Specular\" { SubShader { Pass { } } }");
    mapper->AddShader(own, "Specular");
    EXPECT_EQ(mapper->FindShader("Specular"), own);
    EXPECT_EQ(mapper->FindShader(" Glossy"), own);
    EXPECT_EQ(mapper->FindShader("Hidden/Missing"), nullptr);
    EXPECT_EQ(mapper->FindShader("Hidden/Nowhere"), nullptr);
    EXPECT_EQ(mapper->FindShader(""), nullptr);
    // Shaders naming a built-in one (fallbacks, UsePass) resolve it through the mapper too.
    std::vector<PPtr<Shader>> list;
    EXPECT_EQ(FindShaderForDependency("Hidden/BlitCopy", list, false), blit);
    EXPECT_EQ(list.size(), 1u);
}

} // namespace
