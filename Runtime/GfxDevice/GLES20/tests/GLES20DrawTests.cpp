// Draws of the OpenGL ES 2.0 device on Mesa: immediate mode, meshes, dynamic chunks and the
// fixed-function programs, read back and compared with colours computed here.

#include "GLES20TestSupport.h"

#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES20/VBOGLES20.h"
#include "GfxDevice/GpuProgram.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Each test starts with reset matrices and an opaque black display at depth 1, so positions can be
// given directly in clip space and a pixel no draw reached reads back black.
class DrawTest : public GLES20DeviceTest {
protected:
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        ResetMatrices();
        const float black[4] = {0, 0, 0, 1};
        device->Clear(7, black, 1.0f, 0);
    }
    // One triangle covering the whole display at depth z.
    void DrawFullScreenTriangle(float z = 0.0f) {
        // The corners (-1,-1), (3,-1) and (-1,3) put the long edge through (1,1), so the whole
        // square from -1 to 1 is covered without an inner diagonal. Texture coordinates run to 2
        // over the same distance and therefore reach 1 at the display's edge: x = 1 is halfway
        // from -1 to 3, which gives 1.
        device->ImmediateBegin(0);
        device->ImmediateTexCoordAll(0, 0, 0);
        device->ImmediateVertex(-1, -1, z);
        device->ImmediateTexCoordAll(2, 0, 0);
        device->ImmediateVertex(3, -1, z);
        device->ImmediateTexCoordAll(0, 2, 0);
        device->ImmediateVertex(-1, 3, z);
        device->ImmediateEnd();
    }
    // One step of tolerance by default, since a computed colour can fall between two byte values
    // and be rounded either way.
    static void ExpectNear(const std::array<int, 4>& actual, const std::array<int, 4>& expected,
                           int tolerance = 1) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[size_t(i)], expected[size_t(i)], tolerance) << "component " << i;
    }
    // Rounds to nearest, unlike the packing of immediate colours, which truncates: 0.5 gives 128
    // here and 127 there.
    static int ToByte(float value) { return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
};

TEST_F(DrawTest, ImmediateColorIsPackedAndDrawn) {
    // Red and green lie outside 0..1 on purpose: 1.5 must clamp to 255 and -0.2 to 0 instead of
    // wrapping around in the byte.
    device->ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    DrawFullScreenTriangle();
    // 0.5 x 255 truncates to 127.
    EXPECT_EQ(DisplayPixel(8, 8), (std::array<int, 4>{255, 0, 127, 255}));
    EXPECT_EQ(device->GetFrameStats().drawCalls, 1);
    EngineLogCapture log;
    // Units 0 to 7 exist, so 8 is the first one too high. The log count accumulates: 1 after this
    // call, 2 after unit -1, and still 2 after the valid unit 7.
    device->ImmediateTexCoord(8, 1, 1, 1);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 1);
    // No unit below 0 either; a valid unit is taken silently.
    device->ImmediateTexCoord(-1, 1, 1, 1);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 2);
    device->ImmediateTexCoord(7, 1, 1, 1);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 2);
}

TEST_F(DrawTest, ImmediateBatchesSplitOnWholePrimitives) {
    GLCallCounter::Get().Install();
    device->ImmediateColor(1, 1, 1, 1);
    device->ImmediateBegin(2);
    // 8192 vertices are 2048 quads. A batch takes 2044 vertices, a multiple of 4, so no quad is
    // cut in two: four full batches use 8176 and the fifth gets the remaining 16.
    for (int i = 0; i < 8192; ++i)
        device->ImmediateVertex(float(i % 2), float((i / 2) % 2), 0.0f);
    device->ImmediateEnd();
    const std::vector<int>& counts = GLCallCounter::Get().drawCounts;
    ASSERT_EQ(counts.size(), 5u);
    // A quad's 4 vertices become 6 indices, so a full batch draws 2044 / 4 * 6 = 3066 indices and
    // the last one 16 / 4 * 6 = 24.
    for (size_t i = 0; i + 1 < counts.size(); ++i)
        EXPECT_EQ(counts[i], 2044 / 4 * 6);
    EXPECT_EQ(counts.back(), (8192 - 4 * 2044) / 4 * 6);
    // The recorded counts have to be emptied here, or the triangle batches would be appended after
    // the five quad batches.
    GLCallCounter::Get().Clear();
    device->ImmediateBegin(0);
    for (int i = 0; i < 3 * 1000; ++i)
        device->ImmediateVertex(0, 0, 0);
    device->ImmediateEnd();
    ASSERT_EQ(GLCallCounter::Get().drawCounts.size(), 2u);
    // Triangles split at a multiple of 3: 2046 vertices are 682 whole triangles, and 954 vertices,
    // or 318 triangles, are left for the second draw.
    EXPECT_EQ(GLCallCounter::Get().drawCounts[0], 2046);
    EXPECT_EQ(GLCallCounter::Get().drawCounts[1], 3000 - 2046);
}

// A mesh of position + colour vertices in one stream.
VertexBufferData MakeMesh(std::vector<uint8_t>& storage, int vertexCount,
                          const std::vector<float>& positions, uint32_t color) {
    VertexBufferData data;
    // The entries are stream, offset, format and dimension: three floats at byte 0, then four
    // bytes at byte 12, which makes the stride of 16.
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{0, 12, 2, 4};
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    data.streams[0].stride = 16;
    // The returned data points into this storage, so the caller must keep the vector alive and
    // unresized while the mesh data is in use. The zero fill also gives vertices without a
    // position a defined place at the origin.
    storage.assign(size_t(vertexCount) * 16, 0);
    for (int v = 0; v < vertexCount; ++v) {
        // The bound check lets callers pass fewer positions than vertices, or none at all when
        // only the buffer size matters to the test.
        for (int c = 0; c < 3 && size_t(v * 3 + c) < positions.size(); ++c)
            std::memcpy(&storage[size_t(v) * 16 + size_t(c) * 4], &positions[size_t(v * 3 + c)], 4);
        // The colour is copied in memory order, so on a little-endian machine the lowest byte is
        // red and the highest alpha: 0xFF00FF00 is stored as 00 FF 00 FF, opaque green.
        std::memcpy(&storage[size_t(v) * 16 + 12], &color, 4);
    }
    data.buffer = storage.data();
    data.bufferSize = int(storage.size());
    data.vertexCount = vertexCount;
    return data;
}

ChannelAssigns PositionAndColor() {
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    return channels;
}

TEST_F(DrawTest, SmallDynamicMeshesStayInClientMemory) {
    ASSERT_TRUE(gGLESCaps->smallDynamicDataInClientMemory); // every device counts as PowerVR
    // The sizes bracket the limit, which is inclusive: 1024 bytes still stay in client memory,
    // while one more 16-byte vertex moves the mesh to GL buffers.
    const struct {
        int vertices;
        bool clientSide;
    } cases[] = {{62, true} /* 992 bytes */, {64, true} /* 1024 */, {65, false} /* 1040 */};
    for (const auto& c : cases) {
        std::vector<uint8_t> storage;
        VBO* vbo = device->CreateVBO();
        // The stream mode is set before the upload, as UpdateVertexData is where the mesh is
        // placed. Mode 2 makes the stream dynamic; the mesh further down leaves the mode alone and
        // is treated as static.
        vbo->SetVertexStreamMode(0, 2);
        vbo->UpdateVertexData(MakeMesh(storage, c.vertices, {}, 0xFFFFFFFFu));
        auto* gles = static_cast<GLES2VBO*>(vbo);
        EXPECT_EQ(gles->IsVertexDataClientSide(), c.clientSide) << c.vertices;
        // A dynamic mesh in GL memory gets three vertex buffers, a client-side one none.
        EXPECT_EQ(gles->VertexBufferCount(), c.clientSide ? 0 : 3) << c.vertices;
        device->DeleteVBO(vbo);
    }
    // A static mesh frees its CPU copy after the upload.
    std::vector<uint8_t> storage;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(MakeMesh(storage, 4, {}, 0xFFFFFFFFu));
    EXPECT_FALSE(static_cast<GLES2VBO*>(vbo)->HasSourceVertices());
    // These 4 vertices are only 64 bytes, far below the client memory limit, yet they go to a GL
    // buffer: the limit applies to dynamic streams, and a static mesh needs one buffer, not three.
    EXPECT_EQ(static_cast<GLES2VBO*>(vbo)->VertexBufferCount(), 1);
    device->DeleteVBO(vbo);
}

TEST_F(DrawTest, QuadMeshDrawsTwoTrianglesPerQuad) {
    // Six quads side by side across the display, each 2/6 of clip space wide.
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    for (int q = 0; q < 6; ++q) {
        const float x0 = -1.0f + q / 3.0f, x1 = x0 + 1.0f / 3.0f;
        const float corners[4][3] = {{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}};
        for (const auto& corner : corners)
            positions.insert(positions.end(), corner, corner + 3);
        // Four indices per quad, in corner order. The device has to turn them into two triangles
        // each, since GL ES has no quad primitive.
        for (int i = 0; i < 4; ++i)
            indices.push_back(uint16_t(q * 4 + i));
    }
    std::vector<uint8_t> storage;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(MakeMesh(storage, 24, positions, 0xFF00FF00u));
    IndexBufferData indexData{indices.data(), int(indices.size())};
    vbo->UpdateIndexData(indexData);
    GLCallCounter::Get().Install();
    vbo->DrawVBO(PositionAndColor(), 0, 24, 2, 0, 24);
    ASSERT_EQ(GLCallCounter::Get().drawCounts.size(), 1u);
    // 24 quad indices are 6 quads, and each is drawn as two triangles: 6 * 6 = 36 indices.
    EXPECT_EQ(GLCallCounter::Get().drawCounts[0], 36);
    for (int x = 0; x < kSize; x += 3)
        EXPECT_EQ(DisplayPixel(x, 5), (std::array<int, 4>{0, 255, 0, 255})) << x;
    // Quads past the end of the index data (held in a GL buffer) draw nothing.
    ASSERT_FALSE(static_cast<GLES2VBO*>(vbo)->IsIndexDataClientSide());
    // The start is given in bytes: byte 8 is index 4, so 24 indices from there would end at 28
    // while the mesh has 24. The number of recorded draws stays at 1 because this one is dropped
    // as a whole.
    vbo->DrawVBO(PositionAndColor(), 8, 24, 2, 0, 24);
    EXPECT_EQ(GLCallCounter::Get().drawCounts.size(), 1u);
    device->DeleteVBO(vbo);
}

TEST_F(DrawTest, DynamicChunksDraw) {
    DynamicVBO& dynamic = device->GetDynamicVBO();
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    void* vertices = nullptr;
    void* indices = nullptr;
    // A strip without indices is drawn with glDrawArrays.
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 0, kDrawTriangleStrip, &vertices, &indices));
    const float strip[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    for (int v = 0; v < 4; ++v) {
        // The chunk is interleaved in channel order, three position floats and then the 4-byte
        // colour, so vertex v starts at v * 16 and its colour at v * 16 + 12.
        auto* out = static_cast<uint8_t*>(vertices) + v * 16;
        std::memcpy(out, strip[v], 12);
        const uint32_t blue = 0xFFFF0000u;
        std::memcpy(out + 12, &blue, 4);
    }
    // The counts written are handed over here, since DrawChunk takes none; a chunk therefore has
    // to be released before it is drawn. No indices were asked for, so their count is 0.
    dynamic.ReleaseChunk(4, 0);
    GLCallCounter::Get().Install();
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_EQ(GLCallCounter::Get().Count("glDrawArrays"), 1);
    EXPECT_EQ(DisplayPixel(4, 12), (std::array<int, 4>{0, 0, 255, 255}));
    // Indexed triangles.
    ASSERT_TRUE(dynamic.GetChunk(mask, 3, 3, kDrawIndexedTriangles, &vertices, &indices));
    // This triangle covers the pixel the strip has just turned blue, so reading red there shows
    // that the second chunk was drawn with its own data and not the first one's.
    const float triangle[3][3] = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    for (int v = 0; v < 3; ++v) {
        auto* out = static_cast<uint8_t*>(vertices) + v * 16;
        std::memcpy(out, triangle[v], 12);
        const uint32_t red = 0xFF0000FFu;
        std::memcpy(out + 12, &red, 4);
        static_cast<uint16_t*>(indices)[v] = uint16_t(v);
    }
    dynamic.ReleaseChunk(3, 3);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_EQ(DisplayPixel(4, 12), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(DrawTest, LitMaterialMatchesTheLightingFormula) {
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1};
    const float diffuse[4] = {0.8f, 0.5f, 0.25f, 1};
    // Used as the specular colour, black keeps that term out, and the formula below can do without
    // it.
    const float black[4] = {0, 0, 0, 1};
    const float emission[4] = {0.05f, 0.0f, 0.1f, 1};
    device->SetFFLighting(true, false, 0);
    device->SetMaterial(ambient, diffuse, black, emission, 0.0f);
    const float modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1};
    device->SetAmbient(modelAmbient);
    GfxVertexLight light{};
    // The vector has length 1 (0.36 + 0.64) and gives the direction the light travels. Towards the
    // light it is (-0.6, 0, 0.8), whose dot product with the normal (0, 0, 1) is the 0.8 used
    // below.
    light.position = Vector4f(0.6f, 0.0f, -0.8f, 0); // direction: toward -z, tilted
    light.color = Vector4f(1, 1, 1, 1);
    light.type = 1;
    device->SetLight(0, light);
    // Leaves light 0 as the sole contributor, which the expected colour assumes.
    device->DisableLights(1);
    // The normal is current state that applies to the vertices that follow. DrawFullScreenTriangle
    // sets none, so it has to be given before that call.
    device->ImmediateNormal(0, 0, 1);
    DrawFullScreenTriangle();
    // color = emission + ambient x model ambient + max(N.L, 0) x diffuse x light colour.
    const float nDotL = 0.8f;
    // The 0.05 in the middle is ambient 0.1 times model ambient 0.5. Red is 0.05 + 0.05 + 0.64 =
    // 0.74, or 189; green 0.05 + 0.4 = 0.45, or 115; blue 0.1 + 0.05 + 0.2 = 0.35, or 89.
    const std::array<int, 4> expected = {ToByte(0.05f + 0.05f + nDotL * 0.8f),
                                         ToByte(0.0f + 0.05f + nDotL * 0.5f),
                                         ToByte(0.1f + 0.05f + nDotL * 0.25f), 255};
    ExpectNear(DisplayPixel(8, 8), expected);
    EXPECT_EQ(CountFixedFunctionPrograms(), 1);
}

TEST_F(DrawTest, TexturedAndFoggedFixedFunction) {
    // A 2 x 2 texture: red, green / blue, white (bottom row first).
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, 2, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    device->SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    TexEnvData data{};
    data.textureID = texture;
    data.flags = 2 | 0x100; // 2D, identity matrix
    const Vector4f constant(0, 0, 0, 0);
    // Modulate: texture x previous colour (operand A texture, B previous).
    const uint32_t modulate = (1u << 24) | (1u << 16) | (1u << 8);
    const uint32_t combiners[2] = {modulate, modulate};
    TextureUnitList units;
    units.count = 1;
    units.combinerData = combiners;
    device->SetTexturesThreadable(units, &data, &constant);
    // White is the previous colour the texture is multiplied by, so the texels reach the display
    // unchanged.
    device->ImmediateColor(1, 1, 1, 1);
    // A quad with texture coordinates 0..1 over the display.
    device->ImmediateBegin(2);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        device->ImmediateTexCoordAll(c[0], c[1], 0);
        // Maps a corner from 0..1 to clip space -1..1, so texture and display corners coincide.
        device->ImmediateVertex(c[0] * 2 - 1, c[1] * 2 - 1, 0);
    }
    device->ImmediateEnd();
    // The four pixels lie near the display's corners, one in each quarter, so each reads a
    // different texel. A flipped or transposed upload would swap at least two of the colours.
    EXPECT_EQ(DisplayPixel(2, 2), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(DisplayPixel(13, 2), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(DisplayPixel(2, 13), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(DisplayPixel(13, 13), (std::array<int, 4>{255, 255, 255, 255}));

    // Linear fog from 0 to 1 at depth 0.5: half the colour, half the fog colour.
    TextureUnitList none;
    // With an empty unit list the fragment colour is the vertex colour alone; a texture left bound
    // would multiply into the fogged result.
    device->SetTexturesThreadable(none, nullptr, nullptr);
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color[0] = 0.0f;
    fog.color[1] = 0.0f;
    fog.color[2] = 1.0f;
    fog.color[3] = 1.0f;
    device->EnableFog(fog);
    device->ImmediateColor(1, 0, 0, 1);
    // Fog is linear in clip-space z: with start 0 and end 1 the factor falls from 1 at z = 0 to 0
    // at z = 1, so z = 0.5 gives 0.5. Half of red and half of blue are 127.5 each, which is why
    // the comparison allows a step either way.
    DrawFullScreenTriangle(0.5f);
    ExpectNear(DisplayPixel(8, 8), {128, 0, 128, 255});
    device->DeleteTexture(texture);
}

// The generated texts of a table of keys pass the reference compiler for ES 100 and 300 es
// and compile on Mesa.
TEST_F(DrawTest, GeneratedShadersCompileEverywhere) {
    const char* validator = "/usr/bin/glslangValidator";
    // The reference compiler is optional: where it is not installed, the cases are still compiled
    // by the device and the file-based part is skipped.
    const bool haveValidator = std::filesystem::exists(validator);
    const uint32_t modulate = (1u << 24) | (1u << 16) | (1u << 8);
    const uint32_t add = (1u << 24) | (1u << 16) | (2u << 8) | 3u;
    const uint32_t lerp = (1u << 24) | (1u << 16) | 0x8000u | (3u << 0) | (2u << 8);
    const uint32_t dot3 = (1u << 24) | (1u << 16) | (6u << 8);
    // The name goes into the trace of each failure, which would otherwise not tell which key
    // produced the text.
    struct Case {
        const char* name;
        FixedFunctionInputs inputs;
    };
    std::vector<Case> cases;
    {
        Case c{"plain", {}};
        cases.push_back(c);
    }
    {
        // Three lights with three different type values, so each kind of light code ends up in a
        // single shader.
        Case c{"lights", {}};
        c.inputs.lighting = true;
        c.inputs.specular = true;
        c.inputs.lightCount = 3;
        c.inputs.lightTypes[0] = 1;
        c.inputs.lightTypes[1] = 2;
        c.inputs.lightTypes[2] = 0;
        c.inputs.colorMaterial = 2;
        cases.push_back(c);
    }
    {
        // With a light count of 0 the light loop has nothing to add, and the text must still
        // compile without any light declarations.
        Case c{"lighting without lights", {}};
        c.inputs.lighting = true;
        c.inputs.colorMaterial = 1;
        c.inputs.vertexColor = false;
        cases.push_back(c);
    }
    {
        Case c{"tex-gen and combiners", {}};
        c.inputs.unitCount = 4;
        const int modes[4] = {1, 2, 3, 0};
        const uint32_t words[4] = {modulate, add, lerp, dot3};
        for (int i = 0; i < 4; ++i) {
            c.inputs.units[i].texGen = modes[i];
            // Only the last unit has an identity matrix, so the one shader holds units with and
            // without a texture transform.
            c.inputs.units[i].identity = i == 3;
            c.inputs.units[i].colorCombiner = words[i];
            // Unit 1 alone has an alpha combiner different from its colour combiner, which needs
            // separate statements for rgb and alpha; the other units can use a single rgba
            // statement.
            c.inputs.units[i].alphaCombiner = i == 1 ? modulate : words[i];
        }
        c.inputs.units[3].projective = false;
        cases.push_back(c);
    }
    {
        Case c{"cube reflection, fog, alpha test", {}};
        c.inputs.unitCount = 1;
        c.inputs.units[0].dimension = 4;
        c.inputs.units[0].texGen = 4;
        c.inputs.units[0].identity = false;
        c.inputs.units[0].colorCombiner = c.inputs.units[0].alphaCombiner = modulate;
        c.inputs.fogMode = 3;
        c.inputs.alphaFunc = 5;
        c.inputs.primitive = 5;
        cases.push_back(c);
    }
    // Modes 1 and 2 here and mode 3 in the cube case, together with the cases that leave fog off,
    // cover the modes 0 to 3.
    for (int fog = 1; fog <= 2; ++fog) {
        Case c{fog == 1 ? "linear fog" : "exp fog", {}};
        c.inputs.fogMode = fog;
        c.inputs.alphaFunc = 2;
        cases.push_back(c);
    }
    // The process id keeps test runs going on at the same time from overwriting each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnwick-ff-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(c.inputs, key);
        // The device compiles the text for 200; the texts for 100 and 300 below go to the
        // reference compiler only.
        FixedFunctionProgramGLES* program = GetFixedFunctionProgramGLES(key, 200);
        EXPECT_NE(program->program, 0u);
        if (!haveValidator)
            continue;
        for (int version : {100, 300}) {
            std::string vertex = GenerateFixedFunctionVertexShaderGLES(key, version);
            std::string fragment = GenerateFixedFunctionFragmentShaderGLES(key, version);
            // The text for 100 is generated without a version line, which GLSL requires ahead of
            // everything else, so it is put in front here. The text for 300 is passed on as
            // generated.
            if (version == 100) {
                vertex = "#version 100\n" + vertex;
                fragment = "#version 100\n" + fragment;
            }
            // The validator takes the shader stage from the file extension, so .vert and .frag are
            // needed. Both files are overwritten for each case and version.
            const auto vertexPath = folder / "shader.vert";
            const auto fragmentPath = folder / "shader.frag";
            // The stream is a temporary that is destroyed at the end of the statement, which
            // flushes and closes the file before the validator opens it.
            std::ofstream(vertexPath) << vertex;
            std::ofstream(fragmentPath) << fragment;
            // Both output streams go to the log file, so that a failure can print the compiler's
            // messages beside the text it rejected.
            const std::string command = std::string(validator) + " " + vertexPath.string() + " " +
                                        fragmentPath.string() + " > " +
                                        (folder / "log.txt").string() + " 2>&1";
            const int status = std::system(command.c_str());
            std::ifstream logFile(folder / "log.txt");
            const std::string log((std::istreambuf_iterator<char>(logFile)),
                                  std::istreambuf_iterator<char>());
            EXPECT_EQ(status, 0) << "version " << version << "\n"
                                 << log << "\n"
                                 << vertex << "\n"
                                 << fragment;
        }
    }
    std::filesystem::remove_all(folder);
}

// A plain TEST without the device fixture: building keys and generating text needs no GL context,
// only string searches.
TEST(FixedFunctionTextTest, KeyRulesAndCombinerStatements) {
    FixedFunctionInputs inputs;
    inputs.lighting = true;
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(inputs, key);
    EXPECT_NE(key.flags & kFFAllLightsDirectional, 0); // lighting without lights
    const std::string vertex = GenerateFixedFunctionVertexShaderGLES(key, 200);
    EXPECT_NE(vertex.find("uniform MaterialParameters _glesFrontMaterial;"), std::string::npos);
    // With no lights the text declares no light structure, and with no positional light it has no
    // use for an eye-space position either.
    EXPECT_EQ(vertex.find("LightSourceParameters"), std::string::npos);
    EXPECT_EQ(vertex.find("eyePosition"), std::string::npos);

    FixedFunctionInputs sphere;
    sphere.unitCount = 1;
    sphere.units[0].texGen = 1;
    BuildFixedFunctionState(sphere, key);
    const std::string sphereText = GenerateFixedFunctionVertexShaderGLES(key, 200);
    // Sphere mapping reflects the view direction about the normal, so it needs the modelview
    // matrix for the position, the inverse transpose for the normal, and the eye position itself.
    EXPECT_NE(sphereText.find("glstate_matrix_modelview0;"), std::string::npos);
    EXPECT_NE(sphereText.find("glstate_matrix_invtrans_modelview0;"), std::string::npos);
    EXPECT_NE(sphereText.find("eyePosition  ="), std::string::npos);

    FixedFunctionInputs same;
    same.unitCount = 1;
    const uint32_t modulate = (1u << 24) | (1u << 16) | (1u << 8);
    // Equal colour and alpha combiners are merged into the single rgba statement searched for
    // below.
    same.units[0].colorCombiner = same.units[0].alphaCombiner = modulate;
    same.alphaFunc = 5;
    BuildFixedFunctionState(same, key);
    const std::string fragment = GenerateFixedFunctionFragmentShaderGLES(key, 200);
    EXPECT_NE(fragment.find("        color = (texture).rgba * (prev).rgba;\n"), std::string::npos)
        << fragment;
    // The generated test is the inverse of the comparison: alpha function 5 keeps a fragment whose
    // alpha is greater than the reference, so the shader discards on less or equal.
    EXPECT_NE(fragment.find("    if (color.a <=_glesAlphaTestReference)\n        discard;\n"),
              std::string::npos);

    FixedFunctionInputs linear;
    linear.fogMode = 1;
    BuildFixedFunctionState(linear, key);
    const std::string fogText = GenerateFixedFunctionVertexShaderGLES(key, 200);
    EXPECT_NE(fogText.find("_glesFogParams.z * gl_Position.z + _glesFogParams.w"),
              std::string::npos);
    FixedFunctionInputs noFog;
    // The key still holds linear fog from the step above, so finding no trace of fog also shows
    // that BuildFixedFunctionState starts from a cleared key.
    BuildFixedFunctionState(noFog, key);
    EXPECT_EQ(GenerateFixedFunctionVertexShaderGLES(key, 200).find("Fog"), std::string::npos);
    EXPECT_EQ(GenerateFixedFunctionFragmentShaderGLES(key, 200).find("Fog"), std::string::npos);
}

} // namespace

namespace {

TEST_F(DrawTest, MappedDynamicStreamsDrawWhatWasWritten) {
    ASSERT_TRUE(gGraphicsCaps.hasMapBufferRange);
    // 80 vertices of 16 bytes: 1280 bytes, too large for client memory: three GL buffers.
    std::vector<uint8_t> storage;
    VBO* vbo = device->CreateVBO();
    vbo->SetVertexStreamMode(0, 2);
    vbo->UpdateVertexData(MakeMesh(storage, 80, {}, 0));
    ASSERT_EQ(static_cast<GLES2VBO*>(vbo)->VertexBufferCount(), 3);
    const uint16_t indices[3] = {0, 1, 2};
    vbo->UpdateIndexData(IndexBufferData{indices, 3});
    // As many rounds as the mesh has vertex buffers, each with its own colour, so a draw that read
    // data from an earlier round would show the wrong one.
    for (uint32_t color : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}) {
        VertexStreamData stream;
        ASSERT_TRUE(vbo->MapVertexStream(stream, 0));
        ASSERT_EQ(stream.stride, 16);
        const float triangle[3][3] = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
        for (int v = 0; v < 3; ++v) {
            // Position and colour of the three drawn vertices are written in full each round, so
            // the draw does not depend on what the mapped memory held before. The other 77
            // vertices are left alone and not drawn.
            std::memcpy(stream.buffer + v * 16, triangle[v], 12);
            std::memcpy(stream.buffer + v * 16 + 12, &color, 4);
        }
        // GL does not allow a draw to read from a buffer that is still mapped, so the stream is
        // unmapped first.
        vbo->UnmapVertexStream(0);
        vbo->DrawVBO(PositionAndColor(), 0, 3, 0, 0, 3);
        const std::array<int, 4> expected = {int(color & 255), int((color >> 8) & 255),
                                             int((color >> 16) & 255), 255};
        EXPECT_EQ(DisplayPixel(7, 7), expected);
    }
    device->DeleteVBO(vbo);
}

} // namespace

namespace {

TEST_F(DrawTest, GlslProgramBindsItsTexturesFromTheValueStream) {
    const char* text =
        "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
        "uniform mat4 glstate_matrix_mvp;\nvarying vec2 uv;\nvoid main() { gl_Position = "
        "glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nuniform vec4 _Tint;\nvarying vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Tint; }\n#endif\n";
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(CreateGpuProgramFromText(text, output));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    // The parameters are made ready before the texture list and the stream size are read from
    // them.
    output.params->MakeReady();
    ASSERT_EQ(output.params->GetTextureParams().size(), 1u);
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, 2, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    device->SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    // The value stream: the tint, then the texture record.
    std::vector<uint8_t> values(16 + sizeof(TexEnvData), 0);
    // The stream is packed without gaps: the vec4 takes bytes 0 to 15 and the texture record
    // follows at 16. If the size differed, the copies below would put the record where the program
    // does not look for it.
    ASSERT_EQ(output.params->GetValueStreamSize(), values.size());
    const float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(values.data(), tint, 16);
    TexEnvData data{};
    data.textureID = texture;
    data.flags = 2 | 0x100;
    std::memcpy(values.data() + 16, &data, sizeof(data));
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* streams[kShaderTypeCount] = {};
    // One GLSL program holds both stages, so filling the vertex slot is enough; the other slots
    // stay null.
    programs[kShaderVertex] = program.get();
    params[kShaderVertex] = output.params;
    streams[kShaderVertex] = values.data();
    device->SetShadersThreadable(*output.channelAssigns, programs, params, streams);
    EXPECT_TRUE(device->IsShaderActive(kShaderVertex));
    device->ImmediateBegin(2);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        device->ImmediateTexCoordAll(c[0], c[1], 0);
        device->ImmediateVertex(c[0] * 2 - 1, c[1] * 2 - 1, 0);
    }
    device->ImmediateEnd();
    EXPECT_EQ(DisplayPixel(2, 2), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(DisplayPixel(13, 2), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(DisplayPixel(2, 13), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(DisplayPixel(13, 13), (std::array<int, 4>{255, 255, 255, 255}));
    // The program is taken off the device before it is destroyed, so the device is not left with a
    // pointer to a deleted program.
    programs[kShaderVertex] = nullptr;
    device->SetShadersThreadable(*output.channelAssigns, programs, params, streams);
    program.reset();
    device->DeleteTexture(texture);
}

} // namespace

namespace {

TEST_F(DrawTest, DynamicBatchesOfQuadsDraw) {
    // Two quad meshes (left and right half) batched into one chunk.
    const std::vector<float> positions = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0};
    std::vector<uint8_t> storage;
    VertexBufferData mesh = MakeMesh(storage, 4, positions, 0xFF00FFFFu);
    const uint16_t quad[4] = {0, 1, 2, 3};
    const float left[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The matrices are column-major: the 1 in element 12 is a translation by 1 in x, which moves
    // the quad from -1..0 to 0..1.
    const float right[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    // Room for both copies: two meshes of 4 vertices and 4 quad indices each make 8 and 8.
    ASSERT_TRUE(device->BeginDynamicBatching(PositionAndColor(), mask, 8, 8, kPrimitiveQuads));
    device->DynamicBatchMesh(left, mesh, 0, 4, quad, 0, 4);
    // Both meshes use indices 0 to 3, so the batch has to offset the second set by the 4 vertices
    // already in the chunk. Without that the left quad would be drawn twice and the right half
    // stay black.
    device->DynamicBatchMesh(right, mesh, 0, 4, quad, 0, 4);
    device->EndDynamicBatching(0);
    // The sampled columns fall in both halves, so either mesh missing from the batch fails the
    // test.
    for (int x = 0; x < kSize; x += 5)
        EXPECT_EQ(DisplayPixel(x, 9), (std::array<int, 4>{255, 255, 0, 255})) << x;
}

} // namespace
