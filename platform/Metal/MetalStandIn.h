// A recording stand-in for the Metal framework (this host has none). Objects are plain C++
// values handed out as shared pointers (the stand-in's retain/release); every selector sent
// is recorded as text in the process-wide recorder, state objects are counted, and the
// encoder rules are enforced (a rule broken is recorded as a violation, never a crash).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MetalTexture {
    int width = 0, height = 0, samples = 1;
    unsigned pixelFormat = 0;
    std::string label;
    int type = 2; // 2D; 4 = 2D multisample, 5 = cube
    int depth = 1, arrayLength = 1, mipmapLevelCount = 1;
    std::vector<uint8_t> bytes; // level 0, slice 0; 4 bytes per pixel when filled
};
using MetalTextureRef = std::shared_ptr<MetalTexture>;

struct MetalBuffer {
    std::string label;
    std::vector<uint8_t> bytes;
    unsigned options = 0;
    size_t length() const { return bytes.size(); }
    uint8_t* contents() { return bytes.data(); }
};
using MetalBufferRef = std::shared_ptr<MetalBuffer>;

// A compiled shading-language library and the functions found in it.
struct MetalFunction {
    std::string name;
    std::string source; // the library's text
};
using MetalFunctionRef = std::shared_ptr<MetalFunction>;
struct MetalLibrary {
    std::string source;
    // Functions exist for names followed by a parameter list in the text.
    std::shared_ptr<MetalFunction> newFunctionWithName(const std::string& name) const;
};
using MetalLibraryRef = std::shared_ptr<MetalLibrary>;

// The counted state objects (pipeline, depth-stencil, sampler, vertex descriptor).
struct MetalStateObject {
    std::string kind, label;
    std::string description; // what it was made from, for tests
};
using MetalStateRef = std::shared_ptr<MetalStateObject>;

class MetalRecorder {
public:
    std::vector<std::string> calls;
    std::vector<std::string> violations; // broken encoder or region rules
    bool drawableAvailable = true;
    bool metalAvailable = true; // false: the framework and the device are missing
    // Completion handlers of committed command buffers, run when the "GPU" finishes.
    std::vector<std::function<void()>> pendingCompletions;
    std::vector<uint32_t> completedFrames;
    int stateObjectsCreated = 0;
    int buffersCreated = 0;
    int texturesCreated = 0;
    int librariesCompiled = 0;
    // Compile library texts with clang-14 -fsyntax-only against a stub of the shading
    // language's types (slow: tests of generated texts turn it on).
    bool checkSourcesWithClang = false;
    // The texts that failed the clang check, with clang's messages.
    std::vector<std::string> compileErrors;
    void Record(const std::string& call) { calls.push_back(call); }
    void Violation(const std::string& what) { violations.push_back(what); }
    void FinishGPUWork();
    // Number of recorded calls that start with `prefix`.
    int Count(const std::string& prefix) const;
};
MetalRecorder& GetMetalRecorder();

// Pixel formats the stand-in knows sizes of.
enum : unsigned {
    kMTLPixelFormatR8Unorm = 10,
    kMTLPixelFormatRGBA8Unorm = 70,
    kMTLPixelFormatRGBA8Unorm_sRGB = 71,
    kMTLPixelFormatBGRA8Unorm = 80,
    kMTLPixelFormatBGRA8Unorm_sRGB = 81,
    kMTLPixelFormatRGBA16Float = 115,
    kMTLPixelFormatDepth32Float = 252,
    kMTLPixelFormatStencil8 = 253,
};

struct MetalTextureDescriptor {
    int textureType = 2, width = 1, height = 1, depth = 1, arrayLength = 1, mipmapLevelCount = 1,
        sampleCount = 1;
    unsigned pixelFormat = kMTLPixelFormatRGBA8Unorm;
};

struct MetalRenderPassAttachment {
    MetalTextureRef texture, resolveTexture;
    int slice = 0, level = 0, loadAction = 0, storeAction = 0;
    double clearColor[4] = {0, 0, 0, 1};
    double clearDepth = 1.0;
    uint32_t clearStencil = 0;
};
struct MetalRenderPassDescriptor {
    std::shared_ptr<MetalRenderPassAttachment> colorAttachments[4];
    std::shared_ptr<MetalRenderPassAttachment> depthAttachment, stencilAttachment;
};

class MetalCommandBuffer;

class MetalRenderCommandEncoder {
public:
    explicit MetalRenderCommandEncoder(MetalCommandBuffer* owner) : m_Owner(owner) {}
    void setViewport(double x, double y, double w, double h, double znear, double zfar);
    void setScissorRect(int x, int y, int w, int h);
    void setRenderPipelineState(const MetalStateRef& state);
    void setDepthStencilState(const MetalStateRef& state);
    void setStencilReferenceValue(uint32_t value);
    void setCullMode(int mode);
    void setFrontFacingWinding(int winding);
    void setDepthBias(float bias, float slopeScale, float clamp);
    void setTriangleFillMode(int mode);
    void setVertexBuffer(const MetalBufferRef& buffer, size_t offset, int index);
    void setFragmentBuffer(const MetalBufferRef& buffer, size_t offset, int index);
    void drawPrimitives(int type, int start, int count);
    // Index type 0 = UInt16; the index range is checked against the buffer.
    void drawIndexedPrimitives(int type, int indexCount, int indexType,
                               const MetalBufferRef& indexBuffer, size_t offset);
    void setVertexTexture(const MetalTextureRef& texture, int index);
    void setFragmentTexture(const MetalTextureRef& texture, int index);
    void setVertexSamplerState(const MetalStateRef& sampler, int index);
    void setFragmentSamplerState(const MetalStateRef& sampler, int index);
    void endEncoding();
    bool ended() const { return m_Ended; }

private:
    bool Check(const char* selector);
    MetalCommandBuffer* m_Owner;
    bool m_Ended = false;
};
using MetalRenderEncoderRef = std::shared_ptr<MetalRenderCommandEncoder>;

class MetalBlitCommandEncoder {
public:
    explicit MetalBlitCommandEncoder(MetalCommandBuffer* owner) : m_Owner(owner) {}
    void generateMipmapsForTexture(const MetalTextureRef& texture);
    // Copies slice 0 level 0 regions; checks both regions lie inside their textures.
    void copyFromTexture(const MetalTextureRef& source, int x, int y, int w, int h,
                         const MetalTextureRef& destination, int dx, int dy);
    void endEncoding();

private:
    MetalCommandBuffer* m_Owner;
    bool m_Ended = false;
};
using MetalBlitEncoderRef = std::shared_ptr<MetalBlitCommandEncoder>;

class MetalCommandBuffer {
public:
    // One encoder at a time: a new one while another is open is a violation.
    MetalRenderEncoderRef renderCommandEncoderWithDescriptor(const MetalRenderPassDescriptor& pass);
    MetalBlitEncoderRef blitCommandEncoder();
    void addCompletedHandler(std::function<void()> handler);
    void commit();
    // Runs the GPU work committed so far (the stand-in's GPU is instant on waiting).
    void waitUntilCompleted();
    bool committed() const { return m_Committed; }
    bool encoderOpen = false;

private:
    std::function<void()> m_Completion;
    bool m_Committed = false;
};
using MetalCommandBufferRef = std::shared_ptr<MetalCommandBuffer>;

class MetalCommandQueue {
public:
    MetalCommandBufferRef commandBuffer();
};
using MetalCommandQueueRef = std::shared_ptr<MetalCommandQueue>;

class MetalDevice {
public:
    std::string name = "Stand-in Metal GPU";
    MetalBufferRef newBufferWithLength(size_t length, unsigned options);
    MetalBufferRef newBufferWithBytes(const void* bytes, size_t length, unsigned options);
    MetalTextureRef newTextureWithDescriptor(const MetalTextureDescriptor& descriptor);
    MetalCommandQueueRef newCommandQueue();
    // Compiles a library; `error` receives the compiler's message (a library is returned even
    // then, as compiler warnings come with one). A text containing "#error" always fails.
    MetalLibraryRef newLibraryWithSource(const std::string& source, std::string* error);
    // Counted state objects; `description` is whatever the caller baked into the object.
    MetalStateRef newStateObject(const std::string& kind, const std::string& label,
                                 const std::string& description);
};
using MetalDeviceRef = std::shared_ptr<MetalDevice>;

// The framework bundle's class lookup: non-null for the classes the stand-in provides, none
// when Metal is unavailable.
const void* MetalClassNamed(const char* name);
// The system default device, none when Metal is unavailable.
MetalDeviceRef MetalCreateSystemDefaultDevice();
// Writes rows into level 0 slice 0 of a texture (4-byte pixels and 8-byte half pixels kept);
// the region is checked.
// Other levels and slices are recorded (and their region checked against the level's size)
// but keep no bytes. `z` is the depth origin of a 3D texture's region (recorded for 3D
// textures, checked against the level's depth; only z 0 keeps bytes).
void MetalReplaceRegion(MetalTexture& texture, int x, int y, int width, int height,
                        const void* bytes, int bytesPerRow, int level = 0, int slice = 0,
                        int z = 0);
// Bytes per pixel of a pixel format the stand-in knows (0 for compressed or unknown).
int MetalBytesPerPixel(unsigned pixelFormat);
