// Property sheets and texture environments: setters, companions, lookup order and sources.
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Stand-in textures: plain records the fake texture services read. The sheets only pass
// `Texture*` handles to the services, so a record's address serves as the handle (the real
// texture class is another library's and is never touched here).
class Texture;
// The defaults describe a plain 4 by 2 texture with neutral scale, which gives a texel size of
// 0.25 by 0.5.
struct FakeTexture {
    int id = 0;
    int dimension = kTexDim2D;
    float uvScale[2] = {1, 1};
    int width = 4;
    int height = 2;
    uint32_t sampler = 0;
    // Indexed by the number handed out on registration. Entries are set to null on removal and
    // never erased, so the other users' numbers stay valid.
    std::vector<TexEnv*> users;
};

namespace TARNWICK_TEST_UNIT {
namespace {

const FakeTexture& Record(const Texture& t) {
    // Undoes the cast made in SheetTest. It holds only for handles that began as a FakeTexture
    // address, which is the only kind these tests create.
    return *reinterpret_cast<const FakeTexture*>(&t);
}
FakeTexture& Record(Texture& t) {
    return *reinterpret_cast<FakeTexture*>(&t);
}

class FakeTextures : public NullTexEnvTextureServices {
public:
    int GetTextureID(const Texture& t) override { return Record(t).id; }
    int GetDimension(const Texture& t) override { return Record(t).dimension; }
    void GetUVScale(const Texture& t, float out[2]) override {
        out[0] = Record(t).uvScale[0];
        out[1] = Record(t).uvScale[1];
    }
    void GetTexelSize(const Texture& t, float out[2]) override {
        out[0] = 1.0f / float(Record(t).width);
        out[1] = 1.0f / float(Record(t).height);
    }
    int GetDataWidth(const Texture& t) override { return Record(t).width; }
    int GetDataHeight(const Texture& t) override { return Record(t).height; }
    uint32_t GetSamplerState(const Texture& t) override { return Record(t).sampler; }
    int AddTexEnvUser(Texture& t, TexEnv& env) override {
        Record(t).users.push_back(&env);
        // The index of the entry just added; the environment passes it back when it leaves the
        // texture.
        return int(Record(t).users.size()) - 1;
    }
    void RemoveTexEnvUser(Texture& t, TexEnv&, int index) override {
        // An index outside the list is ignored, so an environment that was never registered
        // changes nothing.
        if (index >= 0 && index < int(Record(t).users.size()))
            Record(t).users[size_t(index)] = nullptr;
    }
    // Adds the dimension to 900, so a test can read from the ID which default was asked for.
    int GetBuiltinTextureID(int dimension) override { return 900 + dimension; }
};

int Intern(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

void ExpectVector(const float* v, float x, float y, float z, float w) {
    // Ends this helper before a null pointer is read. The calling test goes on, as an ASSERT
    // returns only from the function it stands in.
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v[0], x);
    EXPECT_FLOAT_EQ(v[1], y);
    EXPECT_FLOAT_EQ(v[2], z);
    EXPECT_FLOAT_EQ(v[3], w);
}

struct SheetTest : ::testing::Test {
    // Textures outlive the sheets that use them (sheets leave their user lists).
    FakeTexture record;
    // The handle given to the sheets: the record's address under the other type, never read as a
    // real Texture.
    Texture* const texture = reinterpret_cast<Texture*>(&record);
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> deviceInstalled{GfxDeviceSlot(), device};
    FakeTextures textures;
    ScopedServiceInstall<TexEnvTextureServices> texturesInstalled{TexEnvTextureServicesSlot(),
                                                                  textures};
    // Runs before the members are destroyed, so the global sheet lets go of its textures while the
    // record and the services still exist.
    void TearDown() override { PropertySheet::ReleaseGlobal(); }
};

struct Owner : PropertySheetOwner {
    // Counts the notices, so a test can tell one from several.
    int changes = 0;
    void SetPropertiesChanged() override { ++changes; }
};

TEST_F(SheetTest, TextureCreatesCompanions) {
    const int mainTex = Intern("_MainTex");
    PropertySheet sheet;
    record.id = 17;
    record.uvScale[0] = 0.5f;
    sheet.SetTexture(mainTex, texture);
    // The companion vector holds the scale in x and y and the offset in z and w. The texture's UV
    // scale is multiplied in, so a scale of 1 times 0.5 gives 0.5.
    ExpectVector(sheet.FindVector(Intern("_MainTex_ST")), 0.5f, 1, 0, 0);
    // One over width and height first, then the size itself: 1/4, 1/2, 4, 2.
    ExpectVector(sheet.FindVector(Intern("_MainTex_TexelSize")), 0.25f, 0.5f, 4, 2);
    const TexEnv* env = sheet.FindTexEnv(mainTex);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->textureID, 17);
    EXPECT_EQ(env->dimension, kTexDim2D);
    EXPECT_EQ(record.users.size(), 1u);
    // No texture: the companions fall back to the neutral values.
    sheet.SetTexture(mainTex, nullptr);
    ExpectVector(sheet.FindVector(Intern("_MainTex_TexelSize")), 1, 1, 1, 1);
    ExpectVector(sheet.FindVector(Intern("_MainTex_ST")), 1, 1, 0, 0);
    // The entry is blanked when the texture is taken away, so the record no longer points at the
    // environment.
    EXPECT_EQ(record.users[0], nullptr);
    EXPECT_FALSE(sheet.FindTexEnv(mainTex)->HasTexture());
}

TEST_F(SheetTest, ExistingScaleOffsetVectorIsKeptUntilTheTextureWritesIt) {
    const int tex = Intern("_KeepTex");
    PropertySheet sheet;
    sheet.SetVectorByValue(Intern("_KeepTex_ST"), 2, 3, 4, 5);
    sheet.SetTextureOffset(tex, 0, 0); // creates the property; the vector is left alone
    // Setting the offset writes only z and w, which turn from 4 and 5 into 0; the scale of 2 and 3
    // was there first and stays.
    ExpectVector(sheet.FindVector(Intern("_KeepTex_ST")), 2, 3, 0, 0);
    PropertySheet other;
    other.SetVectorByValue(Intern("_KeepTex_ST"), 2, 3, 4, 5);
    record.id = 3;
    other.SetTexture(tex, texture);
    // Assigning a texture writes all four components, so nothing of the earlier vector is left.
    ExpectVector(other.FindVector(Intern("_KeepTex_ST")), 1, 1, 0, 0);
}

TEST_F(SheetTest, ScaleSnapsToOneButTheVectorKeepsTheGivenValue) {
    const int tex = Intern("_SnapTex");
    PropertySheet sheet;
    // The literal becomes the next float above 1, close enough for the environment to round it to
    // exactly 1.
    sheet.SetTextureScale(tex, 1.0000001f, 1.0f);
    const TexEnv* env = sheet.FindTexEnv(tex);
    EXPECT_EQ(env->scale[0], 1.0f);
    // Compared exactly, because a comparison with tolerance would accept 1 as well and miss the
    // difference this test is about.
    EXPECT_EQ(sheet.FindVector(Intern("_SnapTex_ST"))[0], 1.0000001f);
    // Follows from the rounding: with a scale of exactly 1 and no offset, the matrix counts as
    // identity.
    EXPECT_TRUE(env->identityMatrix);
    sheet.SetTextureScale(tex, 2.0f, 3.0f);
    EXPECT_FALSE(env->identityMatrix);
    EXPECT_EQ(env->matrix[0], 2.0f);
    // Elements 0 and 5 are the scale on the diagonal, and element 12 below is the x offset, as in
    // a matrix stored by columns.
    EXPECT_EQ(env->matrix[5], 3.0f);
    sheet.SetTextureOffset(tex, 0.25f, 0.5f);
    EXPECT_EQ(env->matrix[12], 0.25f);
    ExpectVector(sheet.FindVector(Intern("_SnapTex_ST")), 2, 3, 0.25f, 0.5f);
    // Components are numbered as in the vector, so 1 is the y scale. The environment's matrix and
    // the companion vector must both change.
    sheet.SetTextureScaleOffsetComponent(tex, 1, 4.0f);
    EXPECT_EQ(env->matrix[5], 4.0f);
    EXPECT_EQ(sheet.FindVector(Intern("_SnapTex_ST"))[1], 4.0f);
}

TEST_F(SheetTest, DimensionMismatchIsLoggedAndKept) {
    const int cube = Intern("_CubeProp");
    PropertySheet sheet;
    TexEnv declared;
    // The declared dimension says what the property expects; the current one says that no texture
    // is assigned yet.
    declared.declaredDimension = kTexDimCube;
    declared.dimension = kTexDimNone;
    sheet.SetTexEnv(cube, declared);
    record.id = 5;
    EngineLogCapture log;
    sheet.SetTexture(cube, texture);
    EXPECT_EQ(log.CountExact("Error assigning 2D texture to cubemap texture property "
                             "'_CubeProp': Dimensions must match"),
              1);
    // The mismatch is only reported. The texture is assigned all the same, and exactly one message
    // is written.
    EXPECT_EQ(sheet.FindTexEnv(cube)->textureID, 5);
    EXPECT_EQ(log.Logs().size(), 1u);
}

TEST_F(SheetTest, LookupOrderAndSources) {
    const int own = Intern("_LookupOwn");
    const int global = Intern("_LookupGlobal");
    const int missing = Intern("_LookupMissing");
    PropertySheet sheet;
    sheet.SetFloat(own, 1.5f);
    PropertySheet::Global().SetFloat(global, 2.5f);
    // A second value for the same property, so the first case fails if the global sheet is asked
    // before the sheet.
    PropertySheet::Global().SetFloat(own, 9.0f);
    // Vector 63 is _Time. A float lookup of a built-in reads the first component, 7.
    device.GetBuiltinParamValues().SetVectorParam(63, Vector4f(7, 8, 9, 10));
    struct Case {
        int id;
        float value;
        int source;
    };
    const Case cases[] = {
        {own, 1.5f, kPropertySourceSheet},
        {global, 2.5f, kPropertySourceGlobal},
        {missing, 0.0f, kPropertySourceDefault},
        {-1, 0.0f, kPropertySourceConstant},
        {Intern("_Time"), 7.0f, kPropertySourceBuiltin},
    };
    for (const Case& c : cases) {
        // A number that is no source, so a lookup that leaves it unwritten is noticed.
        int source = -5;
        const float* value = sheet.GetFloatForShader(c.id, source);
        EXPECT_EQ(*value, c.value) << c.id;
        EXPECT_EQ(source, c.source) << c.id;
    }
    int source = 0;
    ExpectVector(sheet.GetVectorForShader(Intern("_Time"), source), 7, 8, 9, 10);
    EXPECT_EQ(source, kPropertySourceBuiltin);
    // Floats and vectors are separate.
    EXPECT_EQ(*sheet.GetVectorForShader(own, source), 0.0f);
    // The property exists only as a float, so the vector lookup finds nothing and gives the
    // default of zeros.
    EXPECT_EQ(source, kPropertySourceDefault);
}

// Vector lookups go through an index beside the sheet's map: every way a vector is made
// (set, one component, a texture's companions, a copy) must be found, through growth of the
// index, and nothing after clearing; the global sheet answers what the sheet lacks.
TEST_F(SheetTest, VectorLookupsFindEveryVectorMadeAnyWay) {
    PropertySheet sheet;
    std::vector<int> ids;
    // 300 entries, far more than a small table holds, so the index has to grow while vectors made
    // earlier must remain findable.
    for (int i = 0; i < 300; ++i) {
        const int id = Intern(("_IndexVector" + std::to_string(i)).c_str());
        ids.push_back(id);
        if (i % 3 == 0) {
            const float v[4] = {float(i), 1, 2, 3};
            sheet.SetVector(id, v);
        } else if (i % 3 == 1) {
            // Creates the vector as well when it does not exist, with the components that are not
            // given at 0.
            sheet.SetVectorComponent(id, 0, float(i));
        } else {
            sheet.SetVectorByValue(id, float(i), 0, 0, 0);
        }
    }
    // A property ID, which hides the fixture's texture handle of the same name within this test.
    const int texture = Intern("_IndexTex");
    // Even without a texture the property is created along with its companions, the scale and
    // offset at 1, 1, 0, 0.
    sheet.SetTexture(texture, nullptr);
    const int globalOnly = Intern("_IndexGlobalOnly");
    const float g[4] = {4, 5, 6, 7};
    PropertySheet::Global().SetVector(globalOnly, g);
    // Put in both sheets with different values: x is 5 in the sheet and 4 in the global one. The
    // sheet's must win until it is cleared.
    PropertySheet::Global().SetVector(ids[5], g);

    // The copy needs an index that leads to its own vectors, so both sheets go through the same
    // checks.
    const PropertySheet copy(sheet);
    for (const PropertySheet* each : {static_cast<const PropertySheet*>(&sheet), &copy}) {
        for (size_t i = 0; i < ids.size(); ++i) {
            int source = -5;
            EXPECT_EQ(each->GetVectorForShader(ids[i], source)[0], float(i)) << i;
            EXPECT_EQ(source, kPropertySourceSheet) << i;
            EXPECT_EQ(each->FindVector(ids[i])[0], float(i)) << i;
        }
        int source = -5;
        ExpectVector(each->GetVectorForShader(Intern("_IndexTex_ST"), source), 1, 1, 0, 0);
        EXPECT_EQ(source, kPropertySourceSheet);
        ExpectVector(each->GetVectorForShader(globalOnly, source), 4, 5, 6, 7);
        EXPECT_EQ(source, kPropertySourceGlobal);
    }
    sheet.Clear();
    int source = -5;
    EXPECT_EQ(sheet.GetVectorForShader(ids[0], source)[0], 0.0f);
    EXPECT_EQ(source, kPropertySourceDefault);
    // With the sheet's own value gone, the global one that it covered comes through.
    ExpectVector(sheet.GetVectorForShader(ids[5], source), 4, 5, 6, 7);
    EXPECT_EQ(source, kPropertySourceGlobal);
    // Clearing the original must not reach the copy, which still finds the 7 stored for this ID.
    EXPECT_EQ(copy.FindVector(ids[7])[0], 7.0f);
    sheet.SetVectorComponent(ids[7], 2, 8.0f);
    // The vector is made anew with zeros, so the 7 it held in x before the clearing does not come
    // back.
    ExpectVector(sheet.FindVector(ids[7]), 0, 0, 8, 0);
}

// Vector lookups answer built-ins from the device installed at the time of the lookup, reading
// its values in place: a value set after an earlier lookup is seen, and so is another device
// installed later. A built-in name set on the sheet or the global sheet still reads the device;
// a built-in of another kind, a built-in index past the vectors and -1 give zeros; the global
// sheet asked itself answers from its own index only once.
TEST_F(SheetTest, VectorLookupsReadTheCurrentDevicesBuiltinsInPlace) {
    const int time = Intern("_Time");
    const int sinTime = Intern("_SinTime");
    const int matrix = Intern("glstate_matrix_projection");
    const int own = Intern("_PlacesOwn");
    const int global = Intern("_PlacesGlobal");
    const int missing = Intern("_PlacesMissing");
    // The cases below depend on these two being of the kinds named, so the test stops here if the
    // tables say otherwise.
    ASSERT_TRUE(FastPropertyName(time).IsBuiltinVector());
    ASSERT_TRUE(FastPropertyName(matrix).IsBuiltinMatrix());
    // The count itself is the first index past the end: it carries the vector flag but has no
    // value on the device.
    const int pastTheVectors = int(uint32_t(kShaderVecCount) | kShaderPropBuiltinVector);

    PropertySheet sheet;
    const float ownValue[4] = {1, 2, 3, 4};
    const float globalValue[4] = {5, 6, 7, 8};
    // Set under two built-in names, on the sheet and on the global sheet. A -1 in a result would
    // show that the lookup used a sheet and not the device.
    const float shadow[4] = {-1, -1, -1, -1};
    sheet.SetVector(own, ownValue);
    sheet.SetVector(time, shadow);
    PropertySheet::Global().SetVector(global, globalValue);
    PropertySheet::Global().SetVector(sinTime, shadow);
    const int timeIndex = FastPropertyName(time).BuiltinIndex();
    const int sinIndex = FastPropertyName(sinTime).BuiltinIndex();
    device.GetBuiltinParamValues().SetVectorParam(timeIndex, Vector4f(7, 8, 9, 10));
    device.GetBuiltinParamValues().SetVectorParam(sinIndex, Vector4f(11, 12, 13, 14));

    struct Case {
        int id;
        Vector4f value;
        int source;
    };
    // Asks for each ID and compares value and source together, so a right value from the wrong
    // place fails as well.
    auto check = [&](const PropertySheet& asked, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            int source = -5;
            const float* v = asked.GetVectorForShader(c.id, source);
            ExpectVector(v, c.value.x, c.value.y, c.value.z, c.value.w);
            EXPECT_EQ(source, c.source) << std::hex << c.id;
        }
    };
    check(sheet, {
                     {own, {1, 2, 3, 4}, kPropertySourceSheet},
                     {global, {5, 6, 7, 8}, kPropertySourceGlobal},
                     {missing, {0, 0, 0, 0}, kPropertySourceDefault},
                     {time, {7, 8, 9, 10}, kPropertySourceBuiltin},
                     {sinTime, {11, 12, 13, 14}, kPropertySourceBuiltin},
                     {matrix, {0, 0, 0, 0}, kPropertySourceDefault},
                     {pastTheVectors, {0, 0, 0, 0}, kPropertySourceDefault},
                     {-1, {0, 0, 0, 0}, kPropertySourceConstant},
                 });

    // Set after the lookups above: the next lookup reads the new value where the device keeps it.
    int source = -5;
    const float* before = sheet.GetVectorForShader(time, source);
    device.GetBuiltinParamValues().SetVectorParam(timeIndex, Vector4f(70, 80, 90, 100));
    // The same address after the value changed: the lookup points into the device's storage and
    // does not hand out a copy.
    EXPECT_EQ(sheet.GetVectorForShader(time, source), before);
    ExpectVector(sheet.GetVectorForShader(time, source), 70, 80, 90, 100);

    // Another device installed: its values, not the first one's.
    {
        RecordingGfxDevice second;
        ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), second);
        second.GetBuiltinParamValues().SetVectorParam(timeIndex, Vector4f(-7, -8, -9, -10));
        const float* read = sheet.GetVectorForShader(time, source);
        // The address lies in the second device, which rules out equal values left over from the
        // first.
        EXPECT_EQ(read, &second.GetBuiltinParamValues().GetVectorParam(timeIndex).x);
        ExpectVector(read, -7, -8, -9, -10);
        EXPECT_EQ(source, kPropertySourceBuiltin);
        // A sheet made while it is installed reads it as well.
        const PropertySheet later;
        ExpectVector(later.GetVectorForShader(time, source), -7, -8, -9, -10);
    }
    // The installation ended with the block, so the first device answers again with the value last
    // set on it.
    ExpectVector(sheet.GetVectorForShader(time, source), 70, 80, 90, 100);

    // What the global sheet holds is reported as found in the sheet asked. A property it lacks
    // goes straight to the default.
    check(PropertySheet::Global(), {
                                       {global, {5, 6, 7, 8}, kPropertySourceSheet},
                                       {own, {0, 0, 0, 0}, kPropertySourceDefault},
                                       {sinTime, {11, 12, 13, 14}, kPropertySourceBuiltin},
                                   });
}

TEST_F(SheetTest, ArraysAndMatrices) {
    const int id = Intern("_ArrayProp");
    PropertySheet sheet;
    std::vector<float> values(20);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i);
    sheet.SetValueArray(id, 16, values.data());
    sheet.SetValueArray(id, 20, values.data());
    sheet.SetValueArray(id, 8, values.data());
    // Counted in floats: 16 for the first array and 20 more when it outgrew its place. The last
    // one has 8 and fits the space it already has, so the buffer stays at 36.
    EXPECT_EQ(sheet.GetValueBufferSize(), 36u);
    int count = 0;
    const float* stored = sheet.FindArray(id, count);
    // The stored length follows the last call, not the room reserved for it.
    EXPECT_EQ(count, 8);
    EXPECT_EQ(stored, sheet.FindArray(id, count));
    int source = 0;
    // 16 floats wanted of an 8-float array: identity from the fallback.
    const float* m = sheet.GetValueForShader(id, 16, count, source);
    EXPECT_EQ(source, kPropertySourceDefault);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    m = sheet.GetValueForShader(id, 4, count, source);
    EXPECT_EQ(source, kPropertySourceSheet);
    // Fewer floats than stored may be asked for, and the count returned is then the number wanted.
    EXPECT_EQ(count, 4);
    m = sheet.GetValueForShader(id, 40, count, source); // beyond 16 any array serves
    // The count is the array's own length here and not the 40 asked for, so a caller must read no
    // more than it says.
    EXPECT_EQ(count, 8);
    EXPECT_EQ(m[7], 7.0f);
    sheet.GetValueForShader(-1, 3, count, source);
    // Property -1 gives a constant, with the count set to whatever was wanted.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(source, kPropertySourceConstant);
    // A 4-float entry asked as a matrix falls through to the global sheet.
    const int global = Intern("_ArrayGlobal");
    sheet.SetValueArray(global, 4, values.data());
    // Starts one element later, so the global array is 1 to 16 and cannot be mistaken for the
    // sheet's, which begins at 0.
    PropertySheet::Global().SetValueArray(global, 16, values.data() + 1);
    m = sheet.GetValueForShader(global, 16, count, source);
    EXPECT_EQ(source, kPropertySourceGlobal);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[15], 16.0f);
}

TEST_F(SheetTest, TextureLookups) {
    const int tex = Intern("_LookupTex");
    PropertySheet sheet;
    // No texture, default name "white": the device's white environment.
    TexEnv declared;
    declared.defaultNameID = Intern("white");
    declared.dimension = kTexDimNone;
    sheet.SetTexEnv(tex, declared);
    // Environment 0 is the one named white, matching its index in the built-in table. It is
    // changed in place on the device.
    TexEnv& white = device.GetBuiltinParamValues().GetWritableTexEnvParam(0);
    white.assignedTextureID = white.textureID = 77;
    white.dimension = kTexDim2D;
    int source = 0;
    const TexEnv* env = sheet.GetTextureValue(tex, kTexDimAny, source);
    EXPECT_EQ(source, kPropertySourceBuiltin);
    // The same object, not an equal one: the sheet passes on the device's environment itself.
    EXPECT_EQ(env, &white);
    // A dimension that does not match: the default environment of that dimension.
    env = sheet.GetTextureValue(tex, kTexDimCube, source);
    EXPECT_EQ(source, kPropertySourceDefault);
    EXPECT_EQ(env, &PropertySheet::DefaultTexEnv(kTexDimCube));
    // The global sheet's environment.
    const int globalTex = Intern("_GlobalTex");
    record.id = 12;
    PropertySheet::Global().SetTexture(globalTex, texture);
    env = sheet.GetTextureValue(globalTex, kTexDim2D, source);
    EXPECT_EQ(source, kPropertySourceGlobal);
    EXPECT_EQ(env->textureID, 12);
    int dimension = 0, texGen = 0;
    // Falls back to the global sheet in the same way, as the sheet has no such property.
    sheet.GetTexEnvForShader(globalTex, dimension, texGen);
    EXPECT_EQ(dimension, kTexDim2D);
    sheet.GetTexEnvForShader(Intern("_NoSuchTex"), dimension, texGen);
    // A property found nowhere gives -1 for both outputs, which overwrites the values left by the
    // call before.
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
    // Resolving an unassigned environment binds the built-in default of its dimension.
    TexEnvBinding binding{};
    TexEnv empty;
    empty.declaredDimension = kTexDimCube;
    empty.dimension = kTexDimNone;
    empty.ResolveTexture(3, binding);
    // The fake adds the dimension to 900, so the ID shows that the declared dimension was used and
    // not the current one, which is none.
    EXPECT_EQ(binding.textureID, 904);
    EXPECT_EQ(binding.flags & 0xF, kTexDim2D);
}

TEST_F(SheetTest, MatrixResolvesWithUVScale) {
    TexEnv env;
    env.uvScale[0] = 2.0f;
    env.uvScale[1] = 3.0f;
    float out[16];
    bool identity = true;
    env.ResolveMatrix(-1, nullptr, out, identity);
    // The flag went in as true, so false must come from the call. A UV scale alone, with scale and
    // offset untouched, is enough to need a matrix.
    EXPECT_FALSE(identity);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[5], 3.0f);
    EXPECT_EQ(out[10], 1.0f);
    TexEnv plain;
    plain.ResolveMatrix(-1, nullptr, out, identity);
    // The flag is still false from the first call, so this shows that it is written in both
    // directions.
    EXPECT_TRUE(identity);
}

TEST_F(SheetTest, CopyRelinksCompanionsAndNotifiesOwner) {
    const int tex = Intern("_CopyTex");
    PropertySheet sheet;
    Owner owner;
    sheet.SetOwner(&owner);
    record.id = 8;
    sheet.SetTextureWithScaleOffset(tex, texture, 2, 2, 0.5f, 0.5f);
    ExpectVector(sheet.FindVector(Intern("_CopyTex_ST")), 2, 2, 0.5f, 0.5f);
    sheet.AddColorProperty(Intern("_CopyColor"));
    PropertySheet copy(sheet);
    EXPECT_TRUE(copy.IsColorProperty(Intern("_CopyColor")));
    // The copied environment registers with the texture by itself, so both sheets hear of later
    // changes.
    EXPECT_EQ(record.users.size(), 2u);
    const PropertySheet::TextureProperty* property = copy.FindTextureProperty(tex);
    ASSERT_NE(property, nullptr);
    // The link must lead to the vector in the copy. Were the pointer taken over as it is, it would
    // refer to the original sheet's storage.
    EXPECT_EQ(property->scaleOffset, copy.FindVector(Intern("_CopyTex_ST")));
    EXPECT_EQ(property->texEnv.ownerSheet, &copy);
    // The texture's UV scale changes: every user rewrites its "_ST" and tells its owner.
    for (TexEnv* user : record.users)
        if (user != nullptr)
            user->SetUVScale(0.5f, 1.0f);
    // The new UV scale is multiplied with the given one: 2 times 0.5 is 1 and 2 times 1 is 2. The
    // offsets are not scaled.
    ExpectVector(sheet.FindVector(Intern("_CopyTex_ST")), 1, 2, 0.5f, 0.5f);
    ExpectVector(copy.FindVector(Intern("_CopyTex_ST")), 1, 2, 0.5f, 0.5f);
    // Two environments were told but only one notice arrived, so the copy did not take the owner
    // over.
    EXPECT_EQ(owner.changes, 1);
    EXPECT_TRUE(sheet.HasProperty(tex));
    // Marking an ID as a colour gives it no value, so it does not count as a property.
    EXPECT_FALSE(sheet.HasProperty(Intern("_CopyColor")));
    // 172 + 8 per colour ID + 20 per vector (two companions) + 16 per texture.
    EXPECT_EQ(sheet.GetMemorySize(), 172 + 8 + 40 + 16);
}

TEST_F(SheetTest, BuffersAndReferenceCounts) {
    const int id = Intern("_BufferProp");
    // Made with new because the sheet is reference counted and ends with its last Release.
    PropertySheet* sheet = new PropertySheet();
    int source = 0;
    EXPECT_EQ(*sheet->GetBufferForShader(id, source), 0u);
    EXPECT_EQ(source, kPropertySourceDefault);
    PropertySheet::Global().SetBuffer(id, 5);
    // A buffer of 0 counts as not set, so the lookup goes past it to the 5 in the global sheet.
    sheet->SetBuffer(id, 0);
    EXPECT_EQ(*sheet->GetBufferForShader(id, source), 5u);
    EXPECT_EQ(source, kPropertySourceGlobal);
    sheet->SetBuffer(id, 6);
    EXPECT_EQ(*sheet->GetBufferForShader(id, source), 6u);
    EXPECT_EQ(source, kPropertySourceSheet);
    sheet->AddRef();
    // The count starts at 1 on creation, so one AddRef makes 2 and two releases are needed.
    EXPECT_EQ(sheet->GetRefCount(), 2);
    sheet->Release();
    sheet->Release(); // deletes it
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
