// Transform-feedback skinning on Mesa: the bone-method table, rebuilds by rounded bone count,
// one pass per queued object, skinned vertices against a reference computed here for each
// method, the fallback after a failed compile, a destination that does not fit, and the
// program texts through glslangValidator.

#include "GLES30TestSupport.h"

#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// One count per feedback pass begun, so tests use it as the number of skinning passes; SetUp
// zeroes it and a test may zero it again between phases.
int g_BeginFeedbackCalls = 0;
// Forwards through the saved table, because gGL's own entry points here once SetUp has run and
// calling it would recurse without end.
void GL_APIENTRY CountingBeginTransformFeedback(GLenum mode) {
    ++g_BeginFeedbackCalls;
    GLInjection::Get().real.glBeginTransformFeedback(mode);
}
// Drops the caller's text and hands the driver GLSL that cannot compile, so the failure comes from
// a real compile. The null length array makes GL read the string up to its terminator.
void GL_APIENTRY BrokenShaderSource(GLuint shader, GLsizei, const GLchar* const*, const GLint*) {
    const char* text = "#version 300 es\nthis does not compile\n";
    GLInjection::Get().real.glShaderSource(shader, 1, &text, nullptr);
}

// Builds limits by value, so the method choice can be tested without touching the global
// capabilities.
TFSkinningLimits Limits(int components, bool blocks, int blockSize, int textureSize = 4096) {
    TFSkinningLimits limits;
    limits.maxVertexUniformComponents = components;
    limits.uniformBuffersForSkinning = blocks;
    limits.maxUniformBlockSize = blockSize;
    limits.maxTextureSize = textureSize;
    return limits;
}

// A pose: rotation about z by `angle`, then translation; column-major 4x4.
std::vector<float> Pose(float angle, float tx, float ty, float tz) {
    // Each group of four is one column, so the translation sits at elements 12 to 14. An angle of
    // 0 gives the identity with that offset.
    const float c = std::cos(angle), s = std::sin(angle);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
}

// With w = 1 the translation is added, as positions need; with w = 0 it drops out, as normals
// need. The input is read again for each row, so `out` must not overlap `v`.
void Transform(const float* m, const float* v, float w, float* out) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[r + 4] * v[1] + m[r + 8] * v[2] + m[r + 12] * w;
}

// Owns the skinning objects and their destination buffers; tests work with raw pointers that stay
// valid until TearDown.
class GLES30SkinningTest : public GLES30Test {
protected:
    void SetUp() override {
        GLES30Test::SetUp();
        // Must follow the base SetUp, which saves the real table and installs its own wrappers;
        // hooked earlier, this function would be saved as the real one and call itself.
        gGL.glBeginTransformFeedback = &CountingBeginTransformFeedback;
        g_BeginFeedbackCalls = 0;
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.maxTextureSize = 4096;
        // Default for the tests: at 1,024 components small bone counts go to the uniform array. A
        // test that wants another method calls SetLimits again before it updates poses.
        SetLimits(1024, true, 65536);
        // Draws need a complete framebuffer even with rasterisation discarded (the device
        // always has its back buffer bound).
        gGL.glGenRenderbuffers(1, &m_Color);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
        gGL.glGenFramebuffers(1, &m_Framebuffer);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      m_Color);
    }
    // The skinning objects go before the buffers they point to, and both while the context is
    // still current. The base TearDown comes last because it checks for GL errors, which then
    // includes errors raised by these deletes.
    void TearDown() override {
        infos.clear();
        destinations.clear();
        ReleaseTransformFeedbackPrograms();
        for (int i = 0; i < 3; ++i)
            GetDataBufferPoolGLES30().EndFrame();
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCapsGLES = GraphicsCapabilitiesGLES();
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gGL.glDeleteFramebuffers(1, &m_Framebuffer);
        gGL.glDeleteRenderbuffers(1, &m_Color);
        GLES30Test::TearDown();
    }
    // Changes the global limits, so a call affects objects whose method is chosen afterwards. The
    // texture size limit is not among them; SetUp sets it.
    static void SetLimits(int components, bool blocks, int blockSize) {
        gGraphicsCapsGLES.maxVertexUniformComponents = components;
        gGraphicsCapsGLES.uniformBuffersForSkinning = blocks;
        gGraphicsCapsGLES.maxUniformBlockSize = blockSize;
        gGraphicsCapsGLES.mapDynamicBuffers = true;
    }
    // A skinning object over `vertices` vertices of position and normal, 2 bones each.
    TransformFeedbackSkinningInfo* Make(int vertices, int bones = 2) {
        auto info = std::make_unique<TransformFeedbackSkinningInfo>();
        info->SetVertexCount(vertices);
        // Two channels of three floats each give the 24-byte stride set next and the 24 bytes a
        // vertex reserved in the destination.
        info->SetChannelMask(1u | 2u);
        info->SetStride(24);
        info->SetBonesPerVertex(bones);
        auto destination = std::unique_ptr<DataBufferGLES30>(
            GetDataBufferPoolGLES30().Acquire(vertices * 24, kDataBufferTransformFeedback));
        // Transform feedback writes into existing storage and never allocates it, so the buffer
        // needs its full size before a pass: 6 vertices take 144 bytes.
        destination->EnsureStorage(vertices * 24);
        info->SetDestination(destination.get(), 24);
        // Taken before the move, which leaves `info` empty.
        TransformFeedbackSkinningInfo* raw = info.get();
        infos.push_back(std::move(info));
        destinations.push_back(std::move(destination));
        return raw;
    }
    // Takes a count of floats, not bytes. If mapping fails the result stays all zeroes at the
    // requested length, so callers can index it and fail on values instead of crashing.
    static std::vector<float> ReadBack(DataBufferGLES30& buffer, int floats) {
        std::vector<float> out(size_t(floats), 0.0f);
        const void* p = buffer.Map(0, floats * 4, GL_MAP_READ_BIT);
        if (p != nullptr) {
            std::memcpy(out.data(), p, out.size() * 4);
            buffer.Unmap();
        }
        return out;
    }

    std::vector<std::unique_ptr<TransformFeedbackSkinningInfo>> infos;
    std::vector<std::unique_ptr<DataBufferGLES30>> destinations;

private:
    GLuint m_Framebuffer = 0, m_Color = 0;
};

// Needs no fixture: rounding and method choice depend on their arguments alone, so no GL context
// is made.
TEST(GLES30SkinningMethods, TheBoneMethodFollowsCountAndLimits) {
    // These values fit rounding up to a multiple of 8: 30 and 31 share 32, 33 moves on to 40, and
    // an exact 8 stays put.
    EXPECT_EQ(RoundTFBoneCount(30), 32);
    EXPECT_EQ(RoundTFBoneCount(31), 32);
    EXPECT_EQ(RoundTFBoneCount(33), 40);
    EXPECT_EQ(RoundTFBoneCount(8), 8);
    // A bone takes three four-float rows, 48 bytes, so 88 bones need 4,224 bytes. A block limit of
    // exactly 4,224 still takes the uniform buffer, one byte less pushes the choice to the
    // texture, and so does turning uniform blocks off, however large their limit.
    struct Case {
        int bones;
        TFSkinningLimits limits;
        TFMethodKind expected;
    };
    // 1,024 components: (256 - 10) / 3 = 82 bones by uniform array (strictly below).
    const Case cases[] = {
        {32, Limits(1024, true, 65536), kTFMethodUniform},
        {81, Limits(1024, true, 65536), kTFMethodUniform},
        {82, Limits(1024, true, 65536), kTFMethodUniformBuffer},
        {88, Limits(1024, true, 65536), kTFMethodUniformBuffer},
        {88, Limits(1024, true, 88 * 48), kTFMethodUniformBuffer},
        {88, Limits(1024, true, 88 * 48 - 1), kTFMethodTexture},
        {88, Limits(1024, false, 65536), kTFMethodTexture},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTFMethod(c.bones, c.limits), c.expected) << c.bones;
}

// The 24 vertex bytes are followed by the influences. One bone stores just a 4-byte index, giving
// 28; two bones store two weights and two indices, 16 bytes, giving 40; four bones store 32 bytes,
// giving 56.
TEST_F(GLES30SkinningTest, SourceRecordsInterleaveVertexAndInfluences) {
    struct Case {
        int bones;
        int bytes;
    };
    for (const Case& c : {Case{1, 28}, Case{2, 40}, Case{4, 56}}) {
        TransformFeedbackSkinningInfo info;
        info.SetStride(24);
        info.SetBonesPerVertex(c.bones);
        EXPECT_EQ(info.WordsPerVertex() * 4, c.bytes) << c.bones;
    }
}

TEST_F(GLES30SkinningTest, RoundedBoneCountsDecideRebuilds) {
    TransformFeedbackSkinningInfo* info = Make(4);
    // Zero bits read as weight 0.0 and as index 0 alike, so one float array can stand for the
    // mixed influence words.
    std::vector<float> vertices(4 * 6, 0.0f), influences(4 * 4, 0.0f);
    info->UpdateSourceData(vertices.data(), influences.data(), true);
    std::vector<float> poses;
    // Forty matrices cover the largest rounded count used below, not just the 33 bones passed.
    for (int i = 0; i < 40; ++i) {
        const std::vector<float> pose = Pose(0.0f, float(i), 0, 0);
        poses.insert(poses.end(), pose.begin(), pose.end());
    }
    info->UpdateBonePoses(30, poses.data());
    EXPECT_EQ(info->BoneCount(), 32);
    // Stops here without a program, since the method pointer taken next is dereferenced.
    ASSERT_TRUE(info->HasProgram());
    const TFMethod* method = info->Method();
    const GLuint program = info->ProgramName();
    const GLuint vertexArray = info->VertexArray();
    EXPECT_EQ(method->Kind(), kTFMethodUniform);
    // 31 rounds to 32 like the 30 before it, so the method, program and vertex array must all be
    // kept; a change here would mean a rebuild for each small change of bone count.
    info->UpdateBonePoses(31, poses.data());
    EXPECT_EQ(info->Method(), method);
    EXPECT_EQ(info->ProgramName(), program);
    EXPECT_EQ(info->VertexArray(), vertexArray);
    // 33 crosses to 40, which needs a program with a larger bone array.
    info->UpdateBonePoses(33, poses.data());
    EXPECT_EQ(info->BoneCount(), 40);
    EXPECT_NE(info->ProgramName(), program);
    // Checked for existence alone: GL may hand out a deleted name again, so comparing with the old
    // one would prove nothing.
    EXPECT_NE(info->VertexArray(), 0u);
}

// Passing false to SkinOnGPU queues the object; passing true also runs the whole queue at once.
TEST_F(GLES30SkinningTest, QueuedObjectsAreSkinnedOncePerFlush) {
    std::vector<TransformFeedbackSkinningInfo*> objects;
    std::vector<float> vertices(2 * 6, 0.0f), influences(2 * 4, 0.0f);
    const std::vector<float> pose = Pose(0.0f, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        objects.push_back(Make(2));
        objects.back()->UpdateSourceData(vertices.data(), influences.data(), true);
        objects.back()->UpdateBonePoses(1, pose.data());
    }
    EXPECT_TRUE(objects[0]->SkinOnGPU(false));
    // The second request for the same object must not add an entry: objects 0, 0, 1 and 2 leave
    // three pending, not four.
    EXPECT_TRUE(objects[0]->SkinOnGPU(false));
    EXPECT_TRUE(objects[1]->SkinOnGPU(false));
    EXPECT_TRUE(objects[2]->SkinOnGPU(false));
    EXPECT_EQ(PendingTransformFeedbackSkinning(), 3);
    // The flush takes the three waiting objects and this one, so four passes begin and the queue
    // ends empty.
    EXPECT_TRUE(objects[3]->SkinOnGPU(true));
    EXPECT_EQ(g_BeginFeedbackCalls, 4);
    EXPECT_EQ(PendingTransformFeedbackSkinning(), 0);
    g_BeginFeedbackCalls = 0;
    for (int i = 0; i < 3; ++i)
        objects[size_t(i)]->SkinOnGPU(false);
    // Object 1 is already queued, so the flush must run three passes; a fourth would mean it was
    // skinned twice.
    objects[1]->SkinOnGPU(true);
    EXPECT_EQ(g_BeginFeedbackCalls, 3);
    // If discard stayed enabled after the flush, later ordinary draws would produce no pixels.
    EXPECT_FALSE(gGL.glIsEnabled(GL_RASTERIZER_DISCARD));
}

TEST_F(GLES30SkinningTest, SkinnedVerticesMatchTheReferenceForEveryMethod) {
    struct Case {
        int components;
        bool blocks;
        int bonesPerVertex;
        TFMethodKind expected;
    };
    // With 64 components there are 16 vectors, and (16 - 10) / 3 leaves room for 2 bones, too few
    // for the three used here. The choice then falls to the uniform buffer, or to the texture when
    // blocks are off.
    const Case cases[] = {
        {1024, true, 2, kTFMethodUniform},     {1024, true, 4, kTFMethodUniform},
        {1024, true, 1, kTFMethodUniform},     {64, true, 2, kTFMethodUniformBuffer},
        {64, true, 4, kTFMethodUniformBuffer}, {64, false, 2, kTFMethodTexture},
        {64, false, 4, kTFMethodTexture},
    };
    const int kVertices = 6, kBones = 3;
    std::vector<float> poses;
    const float angles[kBones] = {0.3f, -1.1f, 2.0f};
    // Matrices are packed 16 floats apart, so bone b starts at element b * 16, which the reference
    // below relies on.
    for (int b = 0; b < kBones; ++b) {
        const std::vector<float> pose = Pose(angles[b], 0.5f * float(b), -1.0f, 2.0f * float(b));
        poses.insert(poses.end(), pose.begin(), pose.end());
    }
    for (const Case& c : cases) {
        SetLimits(c.components, c.blocks, 65536);
        TransformFeedbackSkinningInfo* info = Make(kVertices, c.bonesPerVertex);
        std::vector<float> vertices;
        std::vector<uint32_t> influences; // floats and ints as 32-bit words
        std::vector<float> expected;
        for (int v = 0; v < kVertices; ++v) {
            const float position[3] = {float(v) * 0.25f, 1.0f - float(v) * 0.5f, 0.125f};
            float normal[3] = {float(v % 2), 1.0f, 0.5f};
            const float length =
                std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
            for (float& n : normal)
                n /= length;
            vertices.insert(vertices.end(), position, position + 3);
            vertices.insert(vertices.end(), normal, normal + 3);
            // One-bone default: full weight on the first bone. The next two blocks adjust it so
            // that the weights still add up to 1.
            float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
            int indices[4] = {v % kBones, 0, 0, 0};
            if (c.bonesPerVertex >= 2) {
                weights[0] = 0.75f;
                weights[1] = 0.25f;
                indices[1] = (v + 1) % kBones;
            }
            // Builds on the block above, which has already set weight 1 to 0.25: 0.5 + 0.25 +
            // 0.125 + 0.125 = 1. The fourth index repeats the first, so vertex 1 uses bones 1, 2,
            // 0, 1 and bone 1 counts for 0.625 in total.
            if (c.bonesPerVertex == 4) {
                weights[0] = 0.5f;
                weights[2] = 0.125f;
                weights[3] = 0.125f;
                indices[2] = (v + 2) % kBones;
                indices[3] = v % kBones;
            }
            // A single bone has no stored weight, so its record grows by the index word alone.
            if (c.bonesPerVertex == 1) {
                influences.push_back(uint32_t(indices[0]));
            } else {
                for (int i = 0; i < c.bonesPerVertex; ++i) {
                    uint32_t word = 0;
                    // Copies the bit pattern; a numeric conversion would turn 0.75 into 0.
                    std::memcpy(&word, &weights[i], 4);
                    influences.push_back(word);
                }
                // Indices come after all the weights of the vertex, not paired with them.
                for (int i = 0; i < c.bonesPerVertex; ++i)
                    influences.push_back(uint32_t(indices[i]));
            }
            // The reference sums each bone's transformed vector times its weight, on the CPU and
            // without the shader's code.
            float outPosition[3] = {0, 0, 0}, outNormal[3] = {0, 0, 0};
            for (int i = 0; i < c.bonesPerVertex; ++i) {
                float p[3], n[3];
                const float* m = poses.data() + size_t(indices[i]) * 16;
                Transform(m, position, 1.0f, p);
                Transform(m, normal, 0.0f, n);
                for (int k = 0; k < 3; ++k) {
                    outPosition[k] += p[k] * weights[i];
                    outNormal[k] += n[k] * weights[i];
                }
            }
            // A blend of differently rotated unit normals is shorter than 1, so the reference is
            // brought back to unit length before comparing.
            const float nl = std::sqrt(outNormal[0] * outNormal[0] + outNormal[1] * outNormal[1] +
                                       outNormal[2] * outNormal[2]);
            expected.insert(expected.end(), outPosition, outPosition + 3);
            for (float n : outNormal)
                expected.push_back(n / nl);
        }
        info->UpdateSourceData(vertices.data(), influences.data(), true);
        info->UpdateBonePoses(kBones, poses.data());
        // Must hold before Method() is dereferenced on the next line.
        ASSERT_TRUE(info->HasProgram());
        EXPECT_EQ(info->Method()->Kind(), c.expected);
        // Passing true runs the pass now; merely queued, the destination would not yet hold the
        // results read back below.
        EXPECT_TRUE(info->SkinOnGPU(true));
        const std::vector<float> got = ReadBack(*info->GetDestination(), kVertices * 6);
        // Six floats a vertex: a failure at 15 is vertex 2, component 3, the x of its normal.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-5f)
                << "method " << c.expected << " bones " << c.bonesPerVertex << " at " << i;
    }
}

TEST_F(GLES30SkinningTest, AFailedCompileOrAMismatchedDestinationFallsBackToTheCPU) {
    TransformFeedbackSkinningInfo* info = Make(2);
    std::vector<float> vertices(2 * 6, 0.0f), influences(2 * 4, 0.0f);
    info->UpdateSourceData(vertices.data(), influences.data(), true);
    const std::vector<float> pose = Pose(0.0f, 0, 0, 0);
    {
        EngineLogCapture log;
        // The broken source is in place just for the pose update, which is where the program gets
        // built, and is put back straight after so later builds work.
        gGL.glShaderSource = &BrokenShaderSource;
        info->UpdateBonePoses(1, pose.data());
        gGL.glShaderSource = GLInjection::Get().real.glShaderSource;
        EXPECT_FALSE(info->HasProgram());
        EXPECT_FALSE(info->SkinOnGPU(true));
        // The second attempt fails as well but must not log again, so an object skinned each frame
        // does not flood the log.
        EXPECT_FALSE(info->SkinOnGPU(true));
        EXPECT_EQ(log.Count("GPU skinning has no program"), 1);
        int printed = 0;
        // Adds 1 for each matching console line; find returns npos when the text is absent.
        for (const CapturedConsoleLine& line : log.Console())
            printed +=
                line.text.find("ERROR: Unable to compile Transform Feedback") != std::string::npos;
        EXPECT_GE(printed, 1);
        // The driver reports the forced compile failure itself; nothing else may follow.
        ResetGLESDebugErrorCount();
    }
    EXPECT_EQ(g_BeginFeedbackCalls, 0);

    // Same channels, bones per vertex and bone count as the object that failed, so needing a
    // program below also checks that the earlier failure does not stick.
    TransformFeedbackSkinningInfo* narrow = Make(2);
    // A 12-byte stride against an output of 24 bytes a vertex.
    narrow->SetDestination(narrow->GetDestination(), 12); // position only: does not fit
    narrow->UpdateSourceData(vertices.data(), influences.data(), true);
    narrow->UpdateBonePoses(1, pose.data());
    // Makes sure the refusal below is due to the stride and not to a missing program.
    ASSERT_TRUE(narrow->HasProgram());
    EngineLogCapture log;
    EXPECT_FALSE(narrow->SkinOnGPU(true));
    EXPECT_EQ(log.Count("destination does not match"), 1);
    // Still 0 over the whole test: both refusals happen before feedback begins, so nothing is
    // written to the destination.
    EXPECT_EQ(g_BeginFeedbackCalls, 0);
}

TEST(GLES30SkinningTexts, EveryVariantPassesGlslangValidator) {
    // A missing tool makes the shell return a non-zero status, which skips the test instead of
    // failing it.
    if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator is not installed";
    // The process id in the name keeps test runs in parallel from overwriting each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tfskin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int checked = 0;
    // The masks set bit 0, bits 0 and 1, and bits 0, 1 and 5. With three bone counts and three
    // methods that makes 3 * 3 * 3 = 27 programs.
    for (uint32_t mask : {1u, 3u, 35u}) {
        for (int bones : {1, 2, 4}) {
            for (TFMethodKind kind : {kTFMethodUniform, kTFMethodUniformBuffer, kTFMethodTexture}) {
                const std::filesystem::path file = folder / "skin.vert";
                // The temporary stream closes at the end of this statement, so the text is on disk
                // before the validator opens it. The .vert ending tells the validator the shader
                // stage.
                std::ofstream(file) << BuildTFSkinningVertexShader(mask, bones, kind, 40);
                const std::string command =
                    "glslangValidator " + file.string() + " > /dev/null 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0)
                    << "mask " << mask << " bones " << bones << " kind " << kind;
                ++checked;
            }
        }
    }
    const std::filesystem::path fragment = folder / "skin.frag";
    std::ofstream(fragment) << kTFSkinningFragmentShader;
    EXPECT_EQ(std::system(("glslangValidator " + fragment.string() + " > /dev/null 2>&1").c_str()),
              0);
    EXPECT_EQ(std::strlen(kTFSkinningFragmentShader), 111u);
    // Reached even when a variant fails, because the checks above are EXPECT and do not leave the
    // test.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(checked, 27);
}

} // namespace
