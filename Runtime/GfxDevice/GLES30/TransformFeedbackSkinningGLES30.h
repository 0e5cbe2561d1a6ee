#pragma once
// GPU skinning on the OpenGL ES 3.0 device through transform feedback: a vertex program blends
// each vertex with its bones and writes position (and normal, tangent) into the destination
// buffer with rasterisation discarded. Requests queue up and run in one batch, sorted by
// program, when the caller marks the last one of the frame. Bone matrices reach the program
// as a uniform array, a uniform block or a float texture, chosen by bone count and limits.
// Render thread only; the program cache and the queue are process-wide.

#include "GfxDevice/GPUSkinningInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class DataBufferGLES30;

enum TFMethodKind : int { kTFMethodUniform = 0, kTFMethodUniformBuffer = 1, kTFMethodTexture = 2 };

// The limits that choose the bone method (from the capability records by default).
struct TFSkinningLimits {
    int maxVertexUniformComponents = 0;
    bool uniformBuffersForSkinning = false;
    int maxUniformBlockSize = 0;
    int maxTextureSize = 0;
    bool mapDynamicBuffers = false;
    static TFSkinningLimits FromCapabilities();
};

// The method for a bone count (already rounded to a multiple of 8).
TFMethodKind ChooseTFMethod(int boneCount, const TFSkinningLimits& limits);
// Bone counts are rounded up to a multiple of 8.
inline int RoundTFBoneCount(int count) {
    return (count + 7) & ~7;
}
// The vertex program text for a channel mask (bit 0 position, 1 normal, 5 tangent), bones per
// vertex (1, 2, 4), method and rounded bone count.
std::string BuildTFSkinningVertexShader(uint32_t channelMask, int bonesPerVertex, TFMethodKind kind,
                                        int boneCount);
extern const char* const kTFSkinningFragmentShader;

class TFMethod {
public:
    explicit TFMethod(TFMethodKind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    virtual float* BeginUpdate(int floatCount) = 0;
    virtual void EndUpdate() = 0;
    virtual void Bind(int locationOrBlock) = 0;
    virtual void Unbind() = 0;
    virtual bool CanHandle(int boneCount) const = 0;
    TFMethodKind Kind() const { return m_Kind; }

protected:
    TFMethodKind m_Kind;
};

// The destination is the mesh's vertex buffer (`SetDestVBO`, a GLES3VBO), whose
// transform-feedback buffer each pass asks for; `SetDestination` names a data buffer
// directly instead.
class TransformFeedbackSkinningInfo final : public GPUSkinningInfo {
public:
    TransformFeedbackSkinningInfo() = default;
    ~TransformFeedbackSkinningInfo() override;
    TransformFeedbackSkinningInfo(const TransformFeedbackSkinningInfo&) = delete;
    TransformFeedbackSkinningInfo& operator=(const TransformFeedbackSkinningInfo&) = delete;

    DataBufferGLES30* GetDestination() const { return m_Destination; }
    int GetDestinationStride() const { return m_DestinationStride; }
    // A data buffer written in place of the destination vertex buffer, and its stride.
    void SetDestination(DataBufferGLES30* buffer, int stride) {
        m_Destination = buffer;
        m_DestinationStride = stride;
    }

    // 4-byte words of one source record.
    int WordsPerVertex() const;
    // Interleaves vertices and influences into the source buffer (when new, grown or dirty).
    void UpdateSourceData(const void* vertices, const void* influences, bool dirty) override;
    // Stores the bone rows through the method (chosen or switched by the rounded count) and
    // builds program and vertex array object when needed.
    void UpdateBonePoses(int count, const float* poses) override;
    // Queues the object; the last request of the frame runs the queue. False when the object
    // cannot be skinned on the GPU (no program, or a destination that does not fit the
    // outputs): the caller skins on the CPU instead.
    bool SkinOnGPU(bool lastThisFrame) override;

    bool HasProgram() const { return m_Program != nullptr; }
    const TFMethod* Method() const { return m_Method; }
    int BoneCount() const { return m_BoneCount; }
    uint32_t VertexArray() const { return m_VertexArray; }
    uint32_t ProgramName() const;

    // The cached program of a (channels, bones per vertex, method, bone count) combination.
    struct ProgramRecord;

private:
    friend bool FlushTransformFeedbackSkinning();
    void BuildProgramAndVertexArray();
    bool DestinationFits() const;
    // The GL buffer this pass writes into, marked used.
    uint32_t DestinationBufferName();

    DataBufferGLES30* m_Destination = nullptr;
    int m_DestinationStride = 0;
    uint32_t m_SourceBuffer = 0;
    int m_SourceSize = 0;
    TFMethod* m_Method = nullptr;
    int m_BoneCount = 0;
    uint32_t m_VertexArray = 0;
    uint32_t m_TransformFeedback = 0;
    const ProgramRecord* m_Program = nullptr;
    bool m_ReportedFallback = false;
};

// Runs every queued request; false when none was queued. A run leaves uniform binding point 0
// and the vertex array unbound.
bool FlushTransformFeedbackSkinning();
// Number of queued requests (distinct objects).
int PendingTransformFeedbackSkinning();
// Deletes the cached programs and the shared fragment shader (device destruction).
void ReleaseTransformFeedbackPrograms();
