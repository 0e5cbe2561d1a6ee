// Program-text checks and creation, parameter records and the value buffer, and the vertex
// buffer bases.

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/VertexBuffer.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Checks program text, shader parameters and vertex buffers against devices that live inside the
// test, comparing exact sizes, offsets and recorded calls. Tests that depend on the current device
// create a DeviceOf first, which holds a recording device and installs it in the global slot,
// while several vertex buffer tests build a null device directly. The parameter tests follow
// values from the Add calls through sorting into a packed byte stream, and then to the patches a
// recorded list reads on replay. The global property sheet is shared by the whole process, so the
// tests that write to it clear it at their end.
struct DeviceOf {
    explicit DeviceOf(int renderer) : device(renderer), installed(GfxDeviceSlot(), device) {}
    // Declared before the install that refers to it: members are built in this order and destroyed
    // in reverse, so the device outlives its installation.
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed;
};

TEST(GpuProgramText, PrefixAcceptanceByRenderer) {
    struct Case {
        const char* text;
        // The flags stand for renderers 4, 8, 10, 11 and 16, in the order of the array below. Text
        // with no known prefix, such as xyz, passes this check on all five; it is creation that
        // reports it.
        bool r4, r8, r10, r11, r16;
    } cases[] = {
        {"!!GLES3 void main(){}", true, false, false, true, false},
        {"!!GLES void main(){}", true, true, true, false, false},
        {"!!ARBvp1.0 x", true, false, false, false, false},
        {"3.0-!!ARBfp1.0 x", true, false, false, false, false},
        {"!!GLSL x", true, false, false, false, false},
        {"metal_fs x", true, false, false, false, true},
        {"metal_vs x", true, false, false, false, true},
        {"vs_2_0 x", true, false, false, false, false},
        {"sce_gs x", true, false, false, false, false},
        {"xyz", true, true, true, true, true},
    };
    const int renderers[5] = {4, 8, 10, 11, 16};
    for (const Case& c : cases) {
        const bool expected[5] = {c.r4, c.r8, c.r10, c.r11, c.r16};
        for (int i = 0; i < 5; ++i) {
            // The check takes no device argument and asks the installed one, so each pair of text
            // and renderer gets its own device, gone before the next is installed.
            DeviceOf d(renderers[i]);
            EXPECT_EQ(IsGpuProgramTextSupported(c.text), expected[i])
                << c.text << " on " << renderers[i];
        }
    }
    DeviceOf d(8);
    EngineLogCapture log;
    EXPECT_FALSE(IsGpuProgramTextSupported("!!ATIfs1.0 x"));
    // An ASSERT, not an EXPECT: with no entry the test has to stop before the next line indexes
    // the list.
    ASSERT_EQ(log.Console().size(), 1u);
    EXPECT_EQ(log.Console()[0].text,
              "@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

TEST(GpuProgramText, CreationErrorsAndMakers) {
    DeviceOf d(8);
    // Creation returns null for each of these, but in two ways. Empty or unrecognized text leaves
    // an error, while a known prefix that this renderer does not take leaves none. The message
    // quotes at most ten characters, so the twelve of abcdefghijkl are cut after j.
    struct Case {
        const char* text;
        const char* error; // null: no error entry
    } cases[] = {{"", "Empty program string"},
                 {"xyz", "Unrecognized program string: xyz ..."},
                 {"abcdefghijkl", "Unrecognized program string: abcdefghij ..."},
                 {"!!GLES3 x", nullptr},
                 {"vs_3_0 x", nullptr},
                 {"metal_vs x", nullptr}};
    for (const Case& c : cases) {
        // Fresh for each case, so that the count of one entry cannot include an earlier case's
        // error.
        ShaderErrors errors;
        EXPECT_EQ(d.device.CreateGpuProgram(c.text, errors), nullptr);
        if (c.error == nullptr) {
            EXPECT_FALSE(errors.HasErrors()) << c.text;
        } else {
            ASSERT_EQ(errors.Entries().size(), 1u) << c.text;
            EXPECT_EQ(errors.Entries()[0].message, c.error);
            EXPECT_EQ(errors.Entries()[0].line, -1);
            EXPECT_FALSE(errors.Entries()[0].warning);
        }
    }
    EngineLogCapture log;
    ShaderErrors errors;
    // This marker text is reported on the console, so the log capture has to exist before the
    // call.
    EXPECT_EQ(d.device.CreateGpuProgram("!!error", errors), nullptr);
    ASSERT_EQ(log.Console().size(), 1u);
    EXPECT_EQ(log.Console()[0].text, "Shader had programs with errors, disabling subshader\n");

    // A GLSL maker receives the text without its prefix.
    struct Program : GpuProgram {
        void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    };
    // Static, so that the lambda can write to it without a capture and still convert to a plain
    // function pointer.
    static std::string seen;
    SetGlslProgramMaker([](const char* text, GpuProgramCreationOutput& out) -> GpuProgram* {
        seen = text;
        out.programKind = 1;
        return new Program;
    });
    GpuProgram* program = d.device.CreateGpuProgram("!!GLES void main(){}", errors);
    ASSERT_NE(program, nullptr);
    // Just the six characters of the prefix are removed; the space after them is still there.
    EXPECT_EQ(seen, " void main(){}");
    EXPECT_TRUE(program->IsSupported());
    d.device.DestroyGpuProgram(program);
    // The maker is set through a free function and not on the device, so it is taken out here
    // rather than left for later tests.
    SetGlslProgramMaker(nullptr);
}

TEST(GpuProgramParams, BuiltinsAreNotValues) {
    GpuProgramParameters params;
    // Built-in names are recognized by their text. Their GPU index goes into the built-in table
    // instead of the value list, so they take no room in the value buffer and the status stays
    // kNew.
    params.AddMatrixParam(3, 0, "glstate_matrix_mvp", 4, 4, -1, nullptr);
    params.AddVectorParam(7, 0, 4, "ondra_Scale", -1, nullptr);
    EXPECT_EQ(params.GetValueParams().size(), 0u);
    EXPECT_EQ(params.GetValuesSize(), 0);
    EXPECT_EQ(params.GetBuiltinIndices().mat[kShaderInstanceMatMVP].gpuIndex, 3);
    EXPECT_EQ(params.GetBuiltinIndices().mat[kShaderInstanceMatMVP].rows, 4);
    EXPECT_EQ(params.GetBuiltinIndices().vec[0].gpuIndex, 7);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kNew);
}

TEST(GpuProgramParams, MakeReadySortsAndIndexes) {
    FastPropertyName a, b;
    // Interning A before B gives A the smaller ID, and the sorted order expected below rests on
    // that.
    a.Init("_ParamSortA");
    b.Init("_ParamSortB");
    // Added in the order b, a: after MakeReady the smaller ID comes first.
    GpuProgramParameters params;
    params.AddVectorParam(0, 0, 4, "_ParamSortB", -1, nullptr);
    params.AddVectorParam(1, 0, 4, "_ParamSortA", -1, nullptr);
    // Adding an ordinary value moves the status on from kNew, unlike the built-in names in the
    // test above.
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kChanged);
    params.MakeReady();
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kReady);
    ASSERT_EQ(params.GetValueParams().size(), 2u);
    EXPECT_EQ(params.GetValueParams()[0].nameID, a.index);
    EXPECT_EQ(params.GetValueParams()[1].nameID, b.index);
    const auto& index = params.GetNameIndex();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].nameID, a.index);
    // An index of -1 means that the parameter lies outside any constant buffer; paramIndex is then
    // its position in the sorted list.
    EXPECT_EQ(index[0].cbIndex, -1);
    EXPECT_EQ(index[0].paramIndex, 0);
    EXPECT_EQ(index[1].paramIndex, 1);
    // Starts at a value that is not expected, so the -1 below proves that FindParam wrote it.
    int cb = 99;
    const ValueParameter* found = params.FindParam(b.index, &cb);
    ASSERT_NE(found, nullptr);
    // B was added with GPU index 0 and now sits second in the list: sorting moves the whole record
    // and leaves its GPU index alone.
    EXPECT_EQ(found->gpuIndex, 0);
    EXPECT_EQ(cb, -1);
    EXPECT_EQ(params.FindParam(-5, &cb), nullptr);
}

TEST(GpuProgramParams, ValueBufferLayout) {
    DeviceOf d(8);
    FastPropertyName f, v, m, t, cbv, buf;
    f.Init("_LayoutFloat");
    v.Init("_LayoutVector");
    m.Init("_LayoutMatrix");
    t.Init("_LayoutTex");
    cbv.Init("_LayoutCBVector");
    buf.Init("_LayoutBuffer");
    GpuProgramParameters params;
    PropertyNamesSet names;
    params.AddVectorParam(0, 0, 1, "_LayoutFloat", -1, &names);
    params.AddVectorParam(1, 0, 4, "_LayoutVector", -1, &names);
    params.AddMatrixParam(2, 0, "_LayoutMatrix", 4, 4, -1, &names);
    // The returned index is what places the next vector inside this buffer; the parameters added
    // with -1 stay outside it.
    const int cbIndex = params.AddConstantBuffer("_LayoutCB", 16, 0);
    params.AddVectorParam(0, 0, 4, "_LayoutCBVector", cbIndex, &names);
    params.AddTextureParam(0, 0, "_LayoutTex", kTexDim2D, &names);
    params.AddBufferParam(0, "_LayoutBuffer", &names);
    params.AddVectorParam(1, 0, 4, "_LayoutVector", -1, &names); // again: the set holds it once
    // A lone float takes 16 bytes, as much as a vector. A matrix takes a 4-byte count and 16
    // floats, 68 in all; a texture takes 80 and a buffer handle 4. The repeated vector is stored
    // twice, which brings the total to 216.
    EXPECT_EQ(params.GetValuesSize(), 16 + 16 + 68 + 16 + 80 + 4 + 16);
    EXPECT_EQ(names.names.size(), 6u);
    // The name set counts the repeated vector once, so its size is 200, 16 less than the
    // parameters' own.
    EXPECT_EQ(names.valueSize, 16 + 16 + 68 + 16 + 80 + 4);

    PropertySheet sheet;
    sheet.SetFloat(f.index, 0.5f);
    const float vec[4] = {1, 2, 3, 4};
    sheet.SetVector(v.index, vec);
    float mat[16];
    for (int i = 0; i < 16; ++i)
        mat[i] = float(i + 1);
    sheet.SetArray(m.index, mat, 16);
    const float cbVec[4] = {5, 6, 7, 8};
    sheet.SetVector(cbv.index, cbVec);
    TexEnv env;
    env.textureID = 42;
    env.dimension = kTexDim2D;
    env.mipBias = -0.5f;
    sheet.SetTexEnv(t.index, env);
    sheet.SetBuffer(buf.index, 77u);

    // Writer and reader size the stream by the same rule.
    EXPECT_EQ(params.GetValueStreamSize(), size_t(params.GetValuesSize()));
    // The filler is not zero, so the zeros expected after the lone float must have been written by
    // the call.
    std::vector<uint8_t> buffer(params.GetValueStreamSize(), 0xCD);
    uint8_t* end =
        params.PrepareValuesForDevice(sheet, buffer.data(), buffer.data(), nullptr, nullptr);
    // Sorted by ID: the float, vector and vector again were added in ID order here, then the
    // matrix; the buffer's order is the sorted own parameters, then the constant buffer.
    std::vector<float> floats(buffer.size() / 4);
    // Copied rather than cast, so the bytes can be read as floats without alignment or aliasing
    // trouble. The 216 bytes give 54 floats.
    std::memcpy(floats.data(), buffer.data(), buffer.size() / 4 * 4);
    size_t at = 0;
    // Walks the list in its own order, with the position counted in floats: 4 for a float or
    // vector, 17 for a matrix. The two vectors, the float and the matrix end at 29.
    for (const ValueParameter& p : params.GetValueParams()) {
        if (p.nameID == f.index) {
            EXPECT_EQ(floats[at], 0.5f);
            EXPECT_EQ(floats[at + 1], 0.0f);
            EXPECT_EQ(floats[at + 3], 0.0f);
            at += 4;
        } else if (p.nameID == v.index) {
            EXPECT_EQ(floats[at + 3], 4.0f);
            at += 4;
        } else {
            int count = 0;
            // The count is stored as an integer in the first slot, so its bytes are copied into an
            // int instead of being read from the float view.
            std::memcpy(&count, buffer.data() + at * 4, 4);
            EXPECT_EQ(count, 16);
            EXPECT_EQ(floats[at + 1], 1.0f);
            EXPECT_EQ(floats[at + 16], 16.0f);
            at += 17;
        }
    }
    EXPECT_EQ(floats[at], 5.0f); // the constant buffer's vector
    at += 4;
    TexEnvData texture;
    // The texture follows the constant buffer's vector, at float 33 or byte 132. Copying it out
    // asks nothing of that address's alignment.
    std::memcpy(&texture, buffer.data() + at * 4, sizeof(texture));
    EXPECT_EQ(texture.textureID, 42);
    EXPECT_EQ(texture.mipBias, -0.5f);
    // The low four bits hold the texture dimension; bit 0x100 is a separate flag.
    EXPECT_EQ(texture.flags & 0xF, kTexDim2D);
    EXPECT_EQ(texture.flags & 0x100, 0x100);
    at += 20;
    // A buffer parameter takes the sheet's buffer handle.
    uint32_t bufferValue = 0;
    std::memcpy(&bufferValue, buffer.data() + at * 4, 4);
    EXPECT_EQ(bufferValue, 77u);
    // The handle is the last entry, at float 53, so the end lies at 54 floats or 216 bytes: the
    // writer filled exactly the size that was computed.
    EXPECT_EQ(end, buffer.data() + (at + 1) * 4);
    EXPECT_EQ(size_t(end - buffer.data()), buffer.size());

    // Recording: sheet values (kind 1) and missing values (kind 4) leave patches.
    GfxPatchInfo patches;
    bool missing = false;
    PropertySheet empty;
    // Neither this sheet nor the global one holds the names, so the values count as missing. The
    // three vector patches are the vector, its repeat and the one in the constant buffer.
    params.PrepareValuesForDevice(empty, buffer.data(), buffer.data(), &patches, &missing);
    EXPECT_TRUE(missing);
    EXPECT_EQ(patches.floatPatches.size(), 1u);
    // A null source marks a value that was found nowhere.
    EXPECT_EQ(patches.floatPatches[0].source, nullptr);
    EXPECT_EQ(patches.vectorPatches.size(), 3u);
    EXPECT_EQ(patches.matrixPatches.size(), 1u);
    EXPECT_EQ(patches.bufferPatches.size(), 1u);
    // Emptied before the next pass, so that the zero counts below speak for that pass alone.
    ResetPatchInfo(patches);
    EXPECT_EQ(patches.vectorPatches.size(), 0u);
    // The material's own values leave none: a change of them makes its lists stale instead.
    missing = false;
    params.PrepareValuesForDevice(sheet, buffer.data(), buffer.data(), &patches, &missing);
    EXPECT_FALSE(missing);
    EXPECT_EQ(patches.texturePatches.size(), 0u);
    EXPECT_EQ(patches.floatPatches.size(), 0u);
    EXPECT_EQ(patches.vectorPatches.size(), 0u);
    EXPECT_EQ(patches.matrixPatches.size(), 0u);
    EXPECT_EQ(patches.bufferPatches.size(), 0u);
    // A texture of the global sheet is read again on replay.
    PropertySheet::Global().SetTexEnv(t.index, env);
    ResetPatchInfo(patches);
    params.PrepareValuesForDevice(empty, buffer.data(), buffer.data(), &patches, &missing);
    ASSERT_EQ(patches.texturePatches.size(), 1u);
    EXPECT_EQ(patches.texturePatches[0].flags & 1u, 1u);
    // The global sheet outlives this test; a texture left in it would be found by later lookups of
    // the same name.
    PropertySheet::Global().Clear();
}

// What a recorded list reads again when it is replayed: the values that are not the material's
// own (the global sheet's, the device's built-in ones and the missing ones), never a fixed one.
TEST(GpuProgramParams, ResolveForRecording) {
    DeviceOf d(8);
    const auto intern = [](const char* text) {
        FastPropertyName name;
        name.Init(text);
        return name.index;
    };
    const int own = intern("_RecordOwn"), global = intern("_RecordGlobal");
    const int missing = intern("_RecordMissing"), time = intern("_Time");
    PropertySheet sheet;
    sheet.SetFloat(own, 3.0f);
    PropertySheet::Global().SetFloat(global, 4.0f);
    // The name _Time is expected to resolve to this slot, and a float read through it takes the
    // first component, 5.
    d.device.GetBuiltinParamValues().SetVectorParam(63, Vector4f(5, 6, 7, 8));
    struct Case {
        int name;
        float value;
        bool patched;
        const float* source;
    };
    // The fixed 7 is used just where the name is -1; a name found nowhere gives 0, not 7. The
    // sources point into the global sheet and the device's values, so both must stay as they are
    // until the loop ends.
    const Case cases[] = {
        {-1, 7.0f, false, nullptr},
        {own, 3.0f, false, nullptr},
        {global, 4.0f, true, PropertySheet::Global().FindFloat(global)},
        {time, 5.0f, true, &d.device.GetBuiltinParamValues().GetVectorParam(63).x},
        {missing, 0.0f, true, nullptr},
    };
    for (const Case& c : cases) {
        GfxPatchInfo patches;
        // The value goes into the second float, so the patch has to record 4, the distance in
        // bytes from the base; an offset of 0 would hide a wrong base or unit.
        float out[2] = {};
        const uint8_t* base = reinterpret_cast<const uint8_t*>(out);
        ResolveFloatForRecording(patches, FloatPropertyRef{7.0f, c.name}, &out[1], base, &sheet);
        EXPECT_EQ(out[1], c.value) << c.name;
        ASSERT_EQ(patches.floatPatches.size(), c.patched ? 1u : 0u) << c.name;
        if (c.patched) {
            EXPECT_EQ(patches.floatPatches[0].bufferOffset, 4u);
            EXPECT_EQ(patches.floatPatches[0].source, c.source) << c.name;
        }
    }
    // A vector's components are patched one by one, by the same rule.
    GfxPatchInfo patches;
    float out[4] = {};
    // Here x is fixed, y comes from the global sheet, z from the material and w keeps its default.
    // Only y is read again on replay, hence a single patch.
    VectorPropertyRef ref;
    ref.x.value = 1;
    ref.y.name = global;
    ref.z.name = own;
    ResolveVectorForRecording(patches, ref, out, reinterpret_cast<const uint8_t*>(out), &sheet);
    EXPECT_EQ(out[1], 4.0f);
    EXPECT_EQ(out[2], 3.0f);
    EXPECT_EQ(patches.floatPatches.size(), 1u);
    PropertySheet::Global().Clear();
}

TEST(GpuProgramParams, ApplyTexEnvData) {
    DeviceOf d(8);
    TexEnvData data{};
    data.textureID = 9;
    data.mipBias = 0.25f;
    // Packs three fields: the dimension in the low four bits, 3 in the bits above them, and the
    // flag 0x100. The last two come back as the 3 and the true in the recorded transform call.
    data.flags = uint16_t(kTexDim2D | (3 << 4) | 0x100);
    ApplyTexEnvData(2, 5, data);
    ApplyTexEnvData(8, 8, data);
    ASSERT_EQ(d.device.Count("SetTexture"), 2);
    EXPECT_EQ(d.device.CallsNamed("SetTexture")[0].arguments, "2, 2, 5, 9, 2, 0.25");
    // Both calls set a texture, but just the first, with 2 and 5, also sets a transform; the one
    // with 8 and 8 does not.
    ASSERT_EQ(d.device.Count("SetTextureTransform"), 1);
    EXPECT_EQ(d.device.CallsNamed("SetTextureTransform")[0].arguments, "2, 2, 3, true, ptr");
}

// Vertex buffers.

VertexBufferData MakeTwoStreamData(std::vector<uint8_t>& storage) {
    VertexBufferData data;
    // Three vertices in two streams. Stream 0 holds position and normal, 12 bytes each, so 72
    // bytes at stride 24. Stream 1 holds a 4-byte color per vertex, 12 bytes from offset 72, which
    // makes 84 in all.
    data.vertexCount = 3;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.channels[kShaderChannelNormal] = ChannelInfo{0, 12, 0, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{1, 0, 2, 1};
    // One bit per channel: 3 covers channels 0 and 1, and the 4 of stream 1 covers channel 2.
    data.streams[0].channelMask = 3;
    data.streams[0].offset = 0;
    data.streams[0].stride = 24;
    data.streams[1].channelMask = 4;
    data.streams[1].offset = 72;
    data.streams[1].stride = 4;
    storage.resize(84);
    // Each byte holds its own index, so a copy taken from the wrong offset does not compare equal.
    for (size_t i = 0; i < storage.size(); ++i)
        storage[i] = uint8_t(i);
    // Points into the caller's vector, which must outlive the returned data and must not be
    // resized while it is in use.
    data.buffer = storage.data();
    data.bufferSize = int(storage.size());
    return data;
}

TEST(VertexBuffers, StreamOffsetsAndNoReallocation) {
    NullGfxDevice device;
    std::vector<uint8_t> storage;
    const VertexBufferData data = MakeTwoStreamData(storage);
    NullVBO vbo(device);
    vbo.SetVertexStreamMode(0, 1);
    vbo.SetVertexStreamMode(1, 1);
    vbo.UpdateVertexData(data);
    // Each stream is rounded up to 16 bytes: 72 becomes 80, where stream 1 starts, and its 12
    // bytes become 16. That gives 96 buffered bytes, and the source size is 16 more, 112.
    EXPECT_EQ(vbo.GetBufferedStream(1).offset, 80u);
    EXPECT_EQ(vbo.GetSourceDataSize(), 112);
    EXPECT_EQ(vbo.GetBufferedDataSize(), 96);
    const uint8_t* before = vbo.GetBufferedData();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(before) % 32, 0u);
    // A second update of the same size must reuse the block, since the pointers checked below are
    // measured from the first address.
    vbo.UpdateVertexData(data);
    EXPECT_EQ(vbo.GetBufferedData(), before);
    EXPECT_EQ(std::memcmp(vbo.GetStreamData(1), storage.data() + 72, 12), 0);

    int stride = -1;
    const uint8_t* normals = vbo.GetChannelDataAndStride(kShaderChannelNormal, stride);
    EXPECT_EQ(normals, before + 12);
    EXPECT_EQ(stride, 24);
    // A channel that is absent from the data gives null and sets the stride to 0, overwriting the
    // 24 from the call before.
    EXPECT_EQ(vbo.GetChannelDataAndStride(kShaderChannelTangent, stride), nullptr);
    EXPECT_EQ(stride, 0);

    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 1));
    EXPECT_EQ(mapped.buffer, before + 80);
    EXPECT_EQ(mapped.stride, 4);
    EXPECT_EQ(mapped.vertexCount, 3);
    EXPECT_TRUE(vbo.IsVertexStreamMapped(1));
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(1));
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 2)); // mode 0
    vbo.UnloadSourceVertices();
    EXPECT_EQ(vbo.GetSourceDataSize(), 0);
    // Stream 0 has mode 1 and could be mapped before; once the source vertices are unloaded there
    // is nothing left to map. The stream modes survive, as the next line shows.
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 0));
    EXPECT_TRUE(HasStreamWithMode(vbo, 1));
    EXPECT_FALSE(HasStreamWithMode(vbo, 0)); // the streams of mode 0 are empty
    EXPECT_FALSE(HasStreamWithMode(vbo, 2));
}

TEST(VertexBuffers, AccessibleModesSkipModeZero) {
    NullGfxDevice device;
    std::vector<uint8_t> storage;
    const VertexBufferData data = MakeTwoStreamData(storage);
    NullVBO vbo(device);
    vbo.SetVertexStreamMode(1, 2);
    // Stream 0 was never given a mode, so it is left out and its mask is empty. Stream 1 then
    // starts at 0 instead of 80, and its 12 bytes round up to 16.
    vbo.BufferAccessibleVertexData(data);
    EXPECT_EQ(vbo.GetBufferedStream(0).channelMask, 0u);
    EXPECT_EQ(vbo.GetBufferedStream(1).offset, 0u);
    EXPECT_EQ(vbo.GetSourceDataSize(), 16 + 16);
}

TEST(VertexBuffers, CopyStreamDataStaysInsideTheSourceBlock) {
    std::vector<uint8_t> storage;
    VertexBufferData data = MakeTwoStreamData(storage);
    struct Case {
        // A size of 0 sets no limit: the last case still expects the copy.
        int bufferSize;
        bool copied;
    };
    // Stream 1 reads bytes 72..83: a block of 84 holds it, one of 83 does not.
    const Case cases[] = {{84, true}, {83, false}, {0, true}};
    for (const Case& c : cases) {
        // Changes just the stated size. The storage keeps its 84 bytes, so the comparison below
        // may read up to byte 83 in each case.
        data.bufferSize = c.bufferSize;
        // The source bytes here are 72 to 83, so the filler 0xEE cannot be mistaken for copied
        // data.
        std::vector<uint8_t> destination(12, 0xEE);
        CopyStreamData(data, destination.data(), 1);
        const bool copied = std::memcmp(destination.data(), storage.data() + 72, 12) == 0;
        EXPECT_EQ(copied, c.copied) << "block size " << c.bufferSize;
        // A refused copy must leave the destination untouched, not partly filled.
        if (!c.copied)
            EXPECT_EQ(destination, std::vector<uint8_t>(12, 0xEE));
    }
}

TEST(VertexBuffers, QuadsToTrianglesAndChannelTables) {
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t out[12] = {};
    // The capacity is in bytes. 20 bytes hold ten indices, enough for one quad's six but not for
    // two quads' twelve, so the output stops after a whole quad.
    uint16_t* end = QuadsToTriangles(out, 20, quads, 2);
    EXPECT_EQ(end - out, 6);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    end = QuadsToTriangles(out, sizeof(out), quads, 2);
    EXPECT_EQ(end - out, 12);
    // The second quad, 4 to 7, becomes 4, 5, 6 and 4, 6, 7.
    EXPECT_EQ(out[6], 4);
    EXPECT_EQ(out[11], 7);
    const int sizes[6] = {12, 12, 4, 8, 8, 16};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(GetChannelSize(c), sizes[c]);
        EXPECT_EQ(GetDefaultChannelFormat(c), c == 2 ? 2 : 0);
    }
    EXPECT_EQ(GetChannelDimension(5), 4);
    // The mask selects channels 0, 2 and 3: 12 + 4 + 8 = 24.
    EXPECT_EQ(GetStrideForChannels(1 | 4 | 8), 24);
}

TEST(VertexBuffers, DynamicChunkProtocol) {
    NullGfxDevice device;
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(1, 10, 30, kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_TRUE(vbo.IsChunkLent());
    // One chunk is lent at a time; a second request fails until the first is released.
    EXPECT_FALSE(vbo.GetChunk(1, 10, 30, kDrawIndexedTriangles, &vertices, &indices));
    // Release states how much was really used, 3 vertices and 3 indices of the 10 and 30 asked
    // for. The draw below therefore counts one triangle, not ten.
    vbo.ReleaseChunk(3, 3);
    EXPECT_FALSE(vbo.IsChunkLent());
    ChannelAssigns channels;
    vbo.DrawChunk(channels);
    EXPECT_EQ(device.GetFrameStats().drawCalls, 1);
    EXPECT_EQ(device.GetFrameStats().primitives, 1);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
