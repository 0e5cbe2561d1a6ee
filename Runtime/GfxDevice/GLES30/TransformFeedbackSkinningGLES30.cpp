/*
 * Skins vertices on the GPU: they are drawn as points through a generated vertex shader, and
 * transform feedback captures the results in the destination buffer. UpdateSourceData fills an
 * object's source buffer, UpdateBonePoses passes the matrices to a TFMethod and builds the program
 * and vertex array when missing, and SkinOnGPU queues the object. FlushTransformFeedbackSkinning
 * then draws the whole queue. UpdateSourceData has to run before the vertex array is built,
 * because the array records the source buffer's name. Programs are shared by all objects through
 * process-wide state.
 */
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/VBOGLES30.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

// OpenGL ES 3.0 links a program only with both a vertex and a fragment shader. This one exists for
// the link; rasterizer discard keeps it from running.
const char* const kTFSkinningFragmentShader =
    "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = "
    "vec4(1.0, 1.0, 1.0, 1.0); }\n";

struct TransformFeedbackSkinningInfo::ProgramRecord {
    GLuint program = 0;
    GLuint vertexShader = 0;
    // A block index with the uniform buffer method, a uniform location with the other two.
    GLint bones = -1; // uniform location or block index
    // In the order position, normal, tangent, bone indices, bone weights. An input the shader
    // lacks stays at -1 and is skipped when the vertex array is built.
    GLint attributes[5] = {-1, -1, -1, -1, -1};
};

namespace {

using ProgramRecord = TransformFeedbackSkinningInfo::ProgramRecord;

// Process-wide state of the skinning passes.
struct TFSkinningState {
    // Objects keep pointers to these records. std::map does not move its nodes, so adding programs
    // leaves those pointers valid.
    std::map<uint64_t, ProgramRecord> programs;
    GLuint fragmentShader = 0;
    // (GL program, transform-feedback object, object): sorted by program.
    std::set<std::tuple<GLuint, GLuint, TransformFeedbackSkinningInfo*>> pending;
    int pendingCount = 0;
    std::vector<float> scratch; // rows for the block (unmapped) and texture methods
};

// Allocated once and never deleted, so no destructor of these containers runs at process exit.
TFSkinningState& State() {
    static TFSkinningState* state = new TFSkinningState();
    return *state;
}

std::string ShaderLog(GLuint shader, bool program) {
    // One byte more than the 512 offered to GL, and the reported length is clamped to that range
    // before it is used.
    char log[513] = {};
    GLsizei length = 0;
    if (program)
        gGL.glGetProgramInfoLog(shader, 512, &length, log);
    else
        gGL.glGetShaderInfoLog(shader, 512, &length, log);
    return std::string(log, size_t(std::clamp(length, 0, 512)));
}

// The caller owns the shader object and still needs it after a failure, to read the log before
// deleting it.
bool CompileTFShader(GLuint shader, const std::string& text) {
    const char* source = text.c_str();
    gGL.glShaderSource(shader, 1, &source, nullptr);
    gGL.glCompileShader(shader);
    GLint ok = 0;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

// Grows and never shrinks, so its size can exceed `count`. All objects share it, so its contents
// hold only from a BeginUpdate to the matching EndUpdate, and two updates must not overlap.
float* GrowScratch(int count) {
    std::vector<float>& scratch = State().scratch;
    if (scratch.size() < size_t(count))
        scratch.resize(size_t(count));
    return scratch.data();
}

// Keeps the rows in its own array and sends them as plain uniforms at draw time, so EndUpdate and
// Unbind have nothing to do.
class UniformTFMethod : public TFMethod {
public:
    explicit UniformTFMethod(const TFSkinningLimits& limits)
        : TFMethod(kTFMethodUniform), m_Limits(limits) {}
    float* BeginUpdate(int count) override {
        // Sized exactly, shrinking too, because Bind derives the number of vec4s from the array's
        // size.
        if (m_Array.size() != size_t(count))
            m_Array.resize(size_t(count));
        return m_Array.data();
    }
    void EndUpdate() override {}
    void Bind(int location) override {
        // glUniform4fv writes to the current program, so the flush selects the program before it
        // calls Bind.
        gGL.glUniform4fv(location, GLsizei(m_Array.size() / 4), m_Array.data());
    }
    void Unbind() override {}
    bool CanHandle(int n) const override {
        // A bone takes three vec4s, and ten vec4s are left free. With 1024 components that is (256
        // - 10) / 3 = 82, so up to 81 bones fit.
        return n < (m_Limits.maxVertexUniformComponents / 4 - 10) / 3;
    }

private:
    TFSkinningLimits m_Limits;
    std::vector<float> m_Array;
};

// Takes a fresh pool buffer for each update and returns it after the draw. The rows are written
// straight into mapped memory where possible, else into the scratch array, which EndUpdate
// uploads.
class UniformBufferTFMethod : public TFMethod {
public:
    explicit UniformBufferTFMethod(const TFSkinningLimits& limits)
        : TFMethod(kTFMethodUniformBuffer), m_Limits(limits) {}
    ~UniformBufferTFMethod() override {
        if (m_Buffer != nullptr)
            GetDataBufferPoolGLES30().Release(m_Buffer);
    }
    float* BeginUpdate(int count) override {
        DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
        // Still set only if the previous update was never drawn, since Unbind clears it; that
        // buffer goes back before a new one is taken.
        if (m_Buffer != nullptr)
            pool.Release(m_Buffer);
        m_Size = count * 4;
        m_Buffer = pool.Acquire(m_Size, kDataBufferDynamicUniform);
        m_Mapped = nullptr;
        if (m_Limits.mapDynamicBuffers) {
            m_Mapped = static_cast<float*>(
                m_Buffer->Map(0, m_Size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
            // A failed map falls through to the scratch array. m_Mapped stays null then, which
            // tells EndUpdate to upload instead of unmapping.
            if (m_Mapped != nullptr)
                return m_Mapped;
        }
        return GrowScratch(count);
    }
    void EndUpdate() override {
        if (m_Buffer == nullptr)
            return;
        if (m_Mapped != nullptr)
            m_Buffer->Unmap();
        else
            m_Buffer->Upload(0, m_Size, State().scratch.data());
        m_Mapped = nullptr;
    }
    void Bind(int) override {
        // Binding point 0 is the one BuildProgramAndVertexArray assigns to the shader's block.
        if (m_Buffer != nullptr)
            gGL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
    }
    void Unbind() override {
        if (m_Buffer == nullptr)
            return;
        // Marked as used before it returns to the pool. With m_Buffer now null, Bind does nothing
        // until another BeginUpdate.
        m_Buffer->MarkUsed();
        GetDataBufferPoolGLES30().Release(m_Buffer);
        m_Buffer = nullptr;
    }
    bool CanHandle(int n) const override {
        // 48 bytes are three vec4 rows of 16 bytes, so a 16384 byte block holds 341 bones.
        return m_Limits.uniformBuffersForSkinning && m_Limits.maxUniformBlockSize / 48 >= n;
    }

private:
    TFSkinningLimits m_Limits;
    DataBufferGLES30* m_Buffer = nullptr;
    int m_Size = 0;
    float* m_Mapped = nullptr;
};

// Stores the matrices in a float texture three texels wide with one row per bone. Three textures
// take turns, so an update after a draw does not write to the texture that draw reads.
class TextureTFMethod : public TFMethod {
public:
    explicit TextureTFMethod(const TFSkinningLimits& limits)
        : TFMethod(kTFMethodTexture), m_Limits(limits) {
        gGL.glGenTextures(3, m_Textures);
    }
    ~TextureTFMethod() override { gGL.glDeleteTextures(3, m_Textures); }
    float* BeginUpdate(int count) override {
        // Twelve floats make one bone, which is one texture row of three RGBA texels.
        m_Rows = count / 12;
        return GrowScratch(count);
    }
    void EndUpdate() override {
        const GLuint texture = m_Textures[m_Current];
        gGL.glBindTexture(GL_TEXTURE_2D, texture);
        const float* rows = State().scratch.data();
        if (m_Heights[m_Current] < m_Rows) {
            // RGBA32F is not filterable in core OpenGL ES 3.0, so anything but nearest would leave
            // the texture incomplete. The shader aims at texel centres and needs no filtering.
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, rows);
            m_Heights[m_Current] = m_Rows;
        } else {
            gGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, rows);
        }
    }
    void Bind(int) override {
        gGL.glActiveTexture(GL_TEXTURE0);
        gGL.glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    }
    void Unbind() override {
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        // Moves on only after a draw; repeated updates without one keep writing to the same
        // texture.
        m_Current = (m_Current + 1) % 3;
    }
    bool CanHandle(int n) const override { return m_Limits.maxTextureSize >= n; }

private:
    TFSkinningLimits m_Limits;
    GLuint m_Textures[3] = {0, 0, 0};
    int m_Heights[3] = {0, 0, 0};
    int m_Current = 0;
    int m_Rows = 0;
};

// The caller owns the result. Each method keeps its own copy of the limits and judges later bone
// counts by it.
TFMethod* MakeMethod(TFMethodKind kind, const TFSkinningLimits& limits) {
    switch (kind) {
    case kTFMethodUniform:
        return new UniformTFMethod(limits);
    case kTFMethodUniformBuffer:
        return new UniformBufferTFMethod(limits);
    default:
        return new TextureTFMethod(limits);
    }
}

// Floats per skinned vertex: position 3, normal 3, tangent 4. Mask 35 (1 + 2 + 32) gives 10
// floats, a stride of 40 bytes.
int OutputFloats(uint32_t mask) {
    return 3 + ((mask & 2u) != 0 ? 3 : 0) + ((mask & 32u) != 0 ? 4 : 0);
}

} // namespace

TFSkinningLimits TFSkinningLimits::FromCapabilities() {
    TFSkinningLimits limits;
    limits.maxVertexUniformComponents = gGraphicsCapsGLES.maxVertexUniformComponents;
    limits.uniformBuffersForSkinning = gGraphicsCapsGLES.uniformBuffersForSkinning;
    limits.maxUniformBlockSize = gGraphicsCapsGLES.maxUniformBlockSize;
    limits.maxTextureSize = gGraphicsCaps.maxTextureSize;
    limits.mapDynamicBuffers = gGraphicsCapsGLES.mapDynamicBuffers;
    return limits;
}

// Tries plain uniforms, then a uniform block, then a texture. The thresholds repeat those in the
// CanHandle methods and have to change together with them, since UpdateBonePoses uses CanHandle to
// decide whether a method may stay.
TFMethodKind ChooseTFMethod(int n, const TFSkinningLimits& limits) {
    if (n < (limits.maxVertexUniformComponents / 4 - 10) / 3)
        return kTFMethodUniform;
    if (limits.uniformBuffersForSkinning && limits.maxUniformBlockSize / 48 >= n)
        return kTFMethodUniformBuffer;
    return kTFMethodTexture;
}

// Expects 1, 2 or 4 bones per vertex. The bone count is compiled in as a constant, so each count
// needs its own program. GET_MATRIX hides where the rows come from, and the rest of the shader is
// the same for all three methods.
std::string BuildTFSkinningVertexShader(uint32_t mask, int bones, TFMethodKind kind,
                                        int boneCount) {
    const bool normal = (mask & 2u) != 0, tangent = (mask & 32u) != 0;
    std::string s = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                    ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); "
                    "\nconst highp float half_texel = 0.5 * max_bone_count_inv; \nin vec3 "
                    "in_vertex;\n";
    if (normal)
        s += "in vec3 in_normal;\n";
    if (tangent)
        s += "in vec4 in_tangent;\n";
    if (bones == 2)
        s += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bones == 4)
        s += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        s += "in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normal)
        s += "out vec3 out_normal;\n";
    if (tangent)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    if (kind == kTFMethodUniformBuffer)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (kind == kTFMethodTexture)
        // highp: a default-precision sampler may return half floats on drivers that lower
        // mediump, which loses the matrices' precision.
        s += "uniform highp sampler2D bones;\n";
    else
        s += "uniform vec4 bones[max_bone_count*3];\n";
    s += "#define GET_MATRIX(idx) ";
    if (kind == kTFMethodUniformBuffer) {
        s += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], "
             "Matrices.bones[int(idx)*3 + 2]";
    } else if (kind == kTFMethodTexture) {
        s += "mat4(";
        // The x values are the centres of three texels (1/6, 3/6, 5/6), and half_texel moves y to
        // the centre of the row. For bone 5 of 32, 5/32 + 1/64 = 0.171875, which is row 5.5 of the
        // texture.
        s += "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), "
             "0.0), ";
        s += "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), "
             "0.0), ";
        s += "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), "
             "0.0) ";
    } else {
        s += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    }
    // The three fetched rows become the columns of a mat4. That is why the vector stands on the
    // left in the products below: each component is its dot product with one row.
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, "
         "1.0);\n";
    if (bones == 1) {
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    } else {
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        // Further influences are fetched only when their weight is above zero. The weights should
        // add up to 1, as the blended position is not divided by anything.
        s += "\tif(in_boneWeights[1] > 0.0)\n";
        s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bones == 4) {
            s += "\tif(in_boneWeights[2] > 0.0)\n";
            s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            s += "\tif(in_boneWeights[3] > 0.0)\n";
            s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, "
         "1.0);\n";
    // With w = 0 the translation drops out, and the w of the product stays 0, so normalize works
    // on the three direction components alone. The tangent's own w is passed through unchanged.
    if (normal)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * "
             "localToWorldMatrix)).xyz, in_tangent.w);\n";
    s += "}\n";
    return s;
}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo() {
    TFSkinningState& state = State();
    // The queue holds raw pointers, so the object has to leave it here or the next flush would use
    // a destroyed one. The set is sorted by program, hence the full scan.
    for (auto it = state.pending.begin(); it != state.pending.end();) {
        if (std::get<2>(*it) == this)
            it = state.pending.erase(it);
        else
            ++it;
    }
    if (m_SourceBuffer != 0)
        gGL.glDeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0)
        gGL.glDeleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0)
        gGL.glDeleteTransformFeedbacks(1, &m_TransformFeedback);
    delete m_Method;
}

uint32_t TransformFeedbackSkinningInfo::ProgramName() const {
    return m_Program != nullptr ? m_Program->program : 0;
}

// Source record in 4-byte words: the vertex itself plus its influences. One bone needs only an
// index (1 word), two bones 2 weights and 2 indices (4), four bones 4 and 4 (8). Stride 40 with
// four bones gives 18 words, 72 bytes.
int TransformFeedbackSkinningInfo::WordsPerVertex() const {
    const int skin = m_BonesPerVertex == 1 ? 1 : (m_BonesPerVertex == 2 ? 4 : 8);
    return m_Stride / 4 + skin;
}

// Uploads when the storage is new or has grown, or when the caller reports changed data; otherwise
// the buffer is left as it is.
void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences,
                                                     bool dirty) {
    bool fresh = false;
    if (m_SourceBuffer == 0) {
        gGL.glGenBuffers(1, &m_SourceBuffer);
        fresh = true;
    }
    const int record = WordsPerVertex() * 4;
    const int needed = record * m_VertexCount;
    if (m_SourceSize < needed) {
        gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
        // New storage under the same GL name, so a vertex array that already refers to this buffer
        // stays valid.
        gGL.glBufferData(GL_ARRAY_BUFFER, needed, nullptr, GL_STATIC_DRAW);
        gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_SourceSize = needed;
        fresh = true;
    }
    if ((!fresh && !dirty) || vertices == nullptr || influences == nullptr || needed <= 0)
        return;
    // Both inputs are tightly packed arrays. Each record gets m_Stride vertex bytes and then its
    // influence bytes, the layout the vertex array describes.
    const int skinBytes = record - m_Stride;
    std::vector<uint8_t> interleaved(static_cast<size_t>(needed));
    const auto* from = static_cast<const uint8_t*>(vertices);
    const auto* skin = static_cast<const uint8_t*>(influences);
    for (int v = 0; v < m_VertexCount; ++v) {
        uint8_t* to = interleaved.data() + size_t(v) * size_t(record);
        std::memcpy(to, from + size_t(v) * size_t(m_Stride), size_t(m_Stride));
        std::memcpy(to + m_Stride, skin + size_t(v) * size_t(skinBytes), size_t(skinBytes));
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, needed, interleaved.data());
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Poses are 4x4 matrices of 16 floats stored by column. The count is rounded first, and the
// rounded value sizes the storage and selects the program, so counts that round alike share one
// program.
void TransformFeedbackSkinningInfo::UpdateBonePoses(int count, const float* poses) {
    if (count <= 0 || poses == nullptr)
        return;
    const int n = RoundTFBoneCount(count);
    // Another bone count means another program, so the vertex array is dropped and rebuilt below.
    // The method stays as long as it can hold the new count.
    if (n != m_BoneCount && m_Method != nullptr) {
        if (!m_Method->CanHandle(n)) {
            delete m_Method;
            m_Method = nullptr;
        }
        if (m_VertexArray != 0)
            gGL.glDeleteVertexArrays(1, &m_VertexArray);
        m_VertexArray = 0;
    }
    m_BoneCount = n;
    if (m_Method == nullptr) {
        const TFSkinningLimits limits = TFSkinningLimits::FromCapabilities();
        m_Method = MakeMethod(ChooseTFMethod(n, limits), limits);
    }
    float* rows = m_Method->BeginUpdate(n * 12);
    // The rounded count can exceed the number of poses passed in; the limit keeps the loop from
    // reading past them.
    const int used = std::min(n, count);
    for (int bone = 0; bone < used; ++bone) {
        const float* m = poses + size_t(bone) * 16;
        float* out = rows + size_t(bone) * 12;
        // Picks row r out of the columns, so the translation in m[12] to m[14] lands in the w of
        // each row. The fourth row is not stored, as the shader supplies it as a constant.
        for (int r = 0; r < 3; ++r) {
            out[r * 4 + 0] = m[r];
            out[r * 4 + 1] = m[r + 4];
            out[r * 4 + 2] = m[r + 8];
            out[r * 4 + 3] = m[r + 12];
        }
    }
    m_Method->EndUpdate();
    // Zero on first use, after a new bone count and after a failed build, so a failed build is
    // tried again at the next update.
    if (m_VertexArray == 0)
        BuildProgramAndVertexArray();
}

// Finds or builds the shared program and then makes this object's vertex array. On failure
// m_Program is null and no vertex array exists, which SkinOnGPU takes as the sign to refuse.
void TransformFeedbackSkinningInfo::BuildProgramAndVertexArray() {
    TFSkinningState& state = State();
    // Each part has its own bits: the mask below 16, bones per vertex in 16 to 18 (4 is the
    // largest), the method from 19 and the bone count from 25.
    const uint64_t key = uint64_t(m_ChannelMask) + (uint64_t(m_BonesPerVertex) << 16) +
                         (uint64_t(m_Method->Kind()) << 19) + (uint64_t(m_BoneCount) << 25);
    auto found = state.programs.find(key);
    if (found == state.programs.end()) {
        if (state.fragmentShader == 0) {
            state.fragmentShader = gGL.glCreateShader(GL_FRAGMENT_SHADER);
            if (!CompileTFShader(state.fragmentShader, kTFSkinningFragmentShader)) {
                PrintConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n Error "
                             "log:\n%s",
                             ShaderLog(state.fragmentShader, false).c_str());
                gGL.glDeleteShader(state.fragmentShader);
                state.fragmentShader = 0;
                m_Program = nullptr;
                return;
            }
        }
        ProgramRecord record;
        record.program = gGL.glCreateProgram();
        record.vertexShader = gGL.glCreateShader(GL_VERTEX_SHADER);
        // The fragment shader is left out because all programs share it. A failed record never
        // reaches the map.
        auto fail = [&record]() {
            gGL.glDeleteShader(record.vertexShader);
            gGL.glDeleteProgram(record.program);
        };
        if (!CompileTFShader(record.vertexShader,
                             BuildTFSkinningVertexShader(m_ChannelMask, m_BonesPerVertex,
                                                         m_Method->Kind(), m_BoneCount))) {
            PrintConsole(
                "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s",
                ShaderLog(record.vertexShader, false).c_str());
            fail();
            m_Program = nullptr;
            return;
        }
        gGL.glAttachShader(record.program, record.vertexShader);
        gGL.glAttachShader(record.program, state.fragmentShader);
        // The order here is the layout of the captured vertex, and interleaved capture packs the
        // outputs without gaps. DestinationFits compares the destination's stride with it, and
        // these names have to be set before the link to take effect.
        std::vector<const char*> varyings;
        if ((m_ChannelMask & 1u) != 0)
            varyings.push_back("out_pos");
        if ((m_ChannelMask & 2u) != 0)
            varyings.push_back("out_normal");
        if ((m_ChannelMask & 32u) != 0)
            varyings.push_back("out_tangent");
        gGL.glTransformFeedbackVaryings(record.program, GLsizei(varyings.size()), varyings.data(),
                                        GL_INTERLEAVED_ATTRIBS);
        gGL.glLinkProgram(record.program);
        GLint linked = 0;
        gGL.glGetProgramiv(record.program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            PrintConsole("ERROR: Unable to link Transform Feedback shader! Error: \n%s",
                         ShaderLog(record.program, true).c_str());
            fail();
            m_Program = nullptr;
            return;
        }
        if (m_Method->Kind() == kTFMethodUniformBuffer) {
            // Looked up by the block's name MtxBlock; Matrices is only the instance name inside
            // the shader.
            record.bones = GLint(gGL.glGetUniformBlockIndex(record.program, "MtxBlock"));
            gGL.glUniformBlockBinding(record.program, GLuint(record.bones), 0);
        } else {
            record.bones = gGL.glGetUniformLocation(record.program, "bones");
            if (m_Method->Kind() == kTFMethodTexture) {
                // glUniform1i acts on the current program, so it has to be selected first. Unit 0
                // is where TextureTFMethod::Bind puts the texture.
                UseGLProgram(record.program);
                gGL.glUniform1i(record.bones, 0);
            }
        }
        const char* names[5] = {"in_vertex", "in_normal", "in_tangent", "in_boneIndices",
                                "in_boneWeights"};
        for (int i = 0; i < 5; ++i)
            record.attributes[i] = gGL.glGetAttribLocation(record.program, names[i]);
        gGL.glGetError();
        found = state.programs.emplace(key, record).first;
    }
    m_Program = &found->second;

    const GLsizei stride = GLsizei(WordsPerVertex() * 4);
    gGL.glGenVertexArrays(1, &m_VertexArray);
    gGL.glBindVertexArray(m_VertexArray);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    // The pointers take up the buffer bound to GL_ARRAY_BUFFER at this moment, which is why
    // m_SourceBuffer is bound first. With mask 35, stride 40 and four bones the offsets are 0, 12
    // and 24, then weights at 40 and indices at 56.
    auto floats = [stride](GLint location, int size, size_t offset) {
        if (location < 0)
            return;
        gGL.glVertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
        gGL.glEnableVertexAttribArray(GLuint(location));
    };
    size_t offset = 0;
    floats(m_Program->attributes[0], 3, offset);
    offset += 12;
    if ((m_ChannelMask & 2u) != 0) {
        floats(m_Program->attributes[1], 3, offset);
        offset += 12;
    }
    if ((m_ChannelMask & 32u) != 0) {
        floats(m_Program->attributes[2], 4, offset);
        offset += 16;
    }
    // Influences begin after the full vertex stride, whatever the channels above add up to.
    offset = size_t(m_Stride);
    if (m_BonesPerVertex >= 2) {
        floats(m_Program->attributes[4], m_BonesPerVertex, offset);
        offset += size_t(m_BonesPerVertex) * 4;
    }
    const GLint indices = m_Program->attributes[3];
    if (indices >= 0) {
        // The integer variant is needed because the shader declares int inputs;
        // glVertexAttribPointer would convert the values to float.
        gGL.glVertexAttribIPointer(GLuint(indices), std::max(m_BonesPerVertex, 1), GL_INT, stride,
                                   reinterpret_cast<const void*>(offset));
        gGL.glEnableVertexAttribArray(GLuint(indices));
    }
    gGL.glBindVertexArray(0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The stride has to match exactly, since capture writes the outputs back to back. The 64-bit
// product keeps a large vertex count from overflowing.
bool TransformFeedbackSkinningInfo::DestinationFits() const {
    const int stride = OutputFloats(m_ChannelMask) * 4;
    if (m_Destination != nullptr)
        return m_DestinationStride == stride &&
               int64_t(m_Destination->GetCapacity()) >= int64_t(stride) * m_VertexCount;
    // The device's own vertex buffers: its stream 0 must be laid out as the skinned outputs.
    const auto* vbo = static_cast<const GLES3VBO*>(m_DestVBO);
    return vbo != nullptr && vbo->StreamStride(0) == stride &&
           vbo->GetVertexCount() >= m_VertexCount;
}

// Call only after DestinationFits has passed: without m_Destination it uses m_DestVBO with no null
// test.
uint32_t TransformFeedbackSkinningInfo::DestinationBufferName() {
    if (m_Destination != nullptr) {
        m_Destination->MarkUsed();
        return m_Destination->GetName();
    }
    return static_cast<GLES3VBO*>(m_DestVBO)->GetTransformFeedbackBuffer();
}

// Only queues the work; nothing is drawn before the flush. False means this object was not queued
// and the caller has to skin it on the CPU. The error is logged once per object, not every frame.
bool TransformFeedbackSkinningInfo::SkinOnGPU(bool lastThisFrame) {
    bool queued = false;
    if (m_Program == nullptr || m_VertexArray == 0) {
        if (!m_ReportedFallback)
            ONDRA_ERROR("GPU skinning has no program; skinning on the CPU");
        m_ReportedFallback = true;
    } else if (!DestinationFits()) {
        if (!m_ReportedFallback)
            ONDRA_ERROR("GPU skinning destination does not match the skinned outputs; skinning "
                        "on the CPU");
        m_ReportedFallback = true;
    } else {
        if (m_TransformFeedback == 0)
            gGL.glGenTransformFeedbacks(1, &m_TransformFeedback);
        TFSkinningState& state = State();
        // The queue is a set, so an object queued again with the same program is drawn once, with
        // its latest matrices.
        state.pending.emplace(m_Program->program, m_TransformFeedback, this);
        ++state.pendingCount;
        queued = true;
    }
    // Runs even when this object was refused, because others may be waiting in the queue.
    if (lastThisFrame)
        FlushTransformFeedbackSkinning();
    return queued;
}

// Draws the queued objects in program order, so objects with the same program follow each other.
// Returns whether there was anything to draw.
bool FlushTransformFeedbackSkinning() {
    TFSkinningState& state = State();
    if (state.pending.empty()) {
        state.pendingCount = 0;
        return false;
    }
    gGL.glEnable(GL_RASTERIZER_DISCARD);
    for (const auto& entry : state.pending) {
        const GLuint feedback = std::get<1>(entry);
        TransformFeedbackSkinningInfo* info = std::get<2>(entry);
        const ProgramRecord* program = info->m_Program;
        if (gGraphicsCapsGLES.isMaliEmulator)
            gGL.glFlush();
        // The indexed buffer binding belongs to the transform feedback object, so the object is
        // bound before its buffer.
        gGL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, feedback);
        gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, info->DestinationBufferName());
        // Through the shared binding record, so the next draw of another program rebinds it.
        UseGLProgram(program->program);
        info->m_Method->Bind(program->bones);
        gGL.glBindVertexArray(info->m_VertexArray);
        // Points capture each vertex exactly once and in order, so output vertex i comes from
        // source vertex i. Program, uniforms and vertex array are set before this call, since the
        // program may not change while capture is active.
        gGL.glBeginTransformFeedback(GL_POINTS);
        gGL.glDrawArrays(GL_POINTS, 0, info->m_VertexCount);
        gGL.glEndTransformFeedback();
        gGL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
        info->m_Method->Unbind();
        gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    }
    state.pending.clear();
    state.pendingCount = 0;
    // Has to be switched off again, or later draws would produce no pixels.
    gGL.glDisable(GL_RASTERIZER_DISCARD);
    gGL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gGL.glBindVertexArray(0);
    gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gGL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    return true;
}

int PendingTransformFeedbackSkinning() {
    return int(State().pending.size());
}

// Queued objects are dropped without being drawn. Clearing the map ends the life of the records
// that m_Program points to, and the zeroed fragment shader is compiled again by the next build.
void ReleaseTransformFeedbackPrograms() {
    TFSkinningState& state = State();
    for (auto& entry : state.programs) {
        gGL.glDeleteShader(entry.second.vertexShader);
        gGL.glDeleteProgram(entry.second.program);
    }
    state.programs.clear();
    state.pending.clear();
    state.pendingCount = 0;
    if (state.fragmentShader != 0)
        gGL.glDeleteShader(state.fragmentShader);
    state.fragmentShader = 0;
}
