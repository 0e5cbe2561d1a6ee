/*
 * Implements a graphics device that renders nothing: a traced operation first reports itself
 * through a macro and then updates the little state the device keeps, such as matrices, viewport,
 * active targets and frame statistics. The macros turn the arguments into text with FormatArgs and
 * hand it to the virtual OnCall, which is empty in NullGfxDevice and appends to a list in
 * RecordingGfxDevice. The two buffer classes reach the same trace and statistics through their
 * device reference. Dynamic chunks go through GetChunk, ReleaseChunk and DrawChunk in that order,
 * immediate drawing through ImmediateBegin, ImmediateVertex and ImmediateEnd.
 */
#include "GfxDevice/NullGfxDevice.h"

#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void AppendArg(std::string& out, int value) {
    out += std::to_string(value);
}
void AppendArg(std::string& out, unsigned value) {
    out += std::to_string(value);
}
void AppendArg(std::string& out, bool value) {
    out += value ? "true" : "false";
}
// %g prints up to six significant digits and drops trailing zeros: 1.0f becomes "1", the same text
// as the integer 1, and 0.1f becomes "0.1". Long results such as "-3.40282e+38" take 12 characters
// and fit the buffer.
void AppendArg(std::string& out, float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    out += text;
}
// A null string is written as "(null)", because appending a null char pointer to a std::string is
// undefined behaviour.
void AppendArg(std::string& out, const char* value) {
    out += value != nullptr ? value : "(null)";
}
// Addresses differ from run to run; writing only null or not null keeps recorded text comparable.
void AppendArg(std::string& out, const void* value) {
    out += value != nullptr ? "ptr" : "null";
}

// Joins the arguments with ", " by a fold over the comma operator, which runs the lambda on them
// from left to right. FormatArgs(3, true, 0.5f) gives "3, true, 0.5"; an empty pack gives an empty
// string.
template <class... Args> std::string FormatArgs(const Args&... args) {
    std::string out;
    bool first = true;
    (
        [&](const auto& arg) {
            if (!first)
                out += ", ";
            first = false;
            using T = std::decay_t<decltype(arg)>;
            // bool has to be tested first: std::is_unsigned also holds for it, so the unsigned
            // branch would write 1 instead of "true". Char pointers likewise come before the
            // general pointer test, which would write just "ptr".
            if constexpr (std::is_same_v<T, bool>)
                AppendArg(out, bool(arg));
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                AppendArg(out, float(arg));
            else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
                AppendArg(out, static_cast<const char*>(arg));
            else if constexpr (std::is_pointer_v<T>)
                AppendArg(out, static_cast<const void*>(arg));
            else if constexpr (std::is_unsigned_v<T>)
                AppendArg(out, unsigned(arg));
            else
                AppendArg(out, int(arg));
        }(args),
        ...);
    (void)first;
    return out;
}

} // namespace

// The arguments are evaluated only while tracing is on, so they must have no side effects the
// operation relies on. The do/while wrapper makes the macro a single statement, usable in an if
// without braces.
#define GFX_TRACE(name, ...)                                                                       \
    do {                                                                                           \
        if (m_Tracing)                                                                             \
            OnCall(name, FormatArgs(__VA_ARGS__));                                                 \
    } while (0)
// The same for the buffer classes, which go through the public IsTracing and OnCall because
// m_Tracing is protected.
#define DEVICE_TRACE(name, ...)                                                                    \
    do {                                                                                           \
        if (m_Device.IsTracing())                                                                  \
            m_Device.OnCall(name, FormatArgs(__VA_ARGS__));                                        \
    } while (0)

// Overwrites every stream description, so none of an earlier upload survives, before the base
// class takes the data. Not traced.
void NullVBO::UpdateVertexData(const VertexBufferData& buffer) {
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        m_Streams[s] = buffer.streams[s];
    BufferAllVertexData(buffer);
}

void NullVBO::UpdateIndexData(const IndexBufferData& buffer) {
    // A null index pointer gives an empty range and so clears the copy, whatever the count says.
    m_Indices.assign(buffer.indices, buffer.indices + (buffer.indices ? buffer.count : 0));
}

void NullVBO::DrawVBO(const ChannelAssigns&, uint32_t firstIndexByte, uint32_t indexCount,
                      int topology, uint32_t firstVertex, uint32_t vertexCount) {
    DEVICE_TRACE("DrawVBO", firstIndexByte, indexCount, topology, firstVertex, vertexCount);
    m_Device.GetFrameStats().AddDrawCall(GetPrimitiveCount(int(indexCount), topology),
                                         int(vertexCount));
}

void NullVBO::DrawCustomIndexed(const ChannelAssigns&, const uint16_t* indices, uint32_t indexCount,
                                int topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                uint32_t drawVertexCount) {
    DEVICE_TRACE("DrawCustomIndexed", indexCount, topology, vertexRangeBegin, vertexRangeEnd,
                 drawVertexCount);
    // Given indices replace those of UpdateIndexData, so GetIndices then shows this draw's; with
    // null the earlier copy stays, and the draw is still counted with indexCount.
    if (indices != nullptr)
        m_Indices.assign(indices, indices + indexCount);
    m_Device.GetFrameStats().AddDrawCall(GetPrimitiveCount(int(indexCount), topology),
                                         int(drawVertexCount));
}

bool NullVBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    // Refuses before the base class is called, so outData stays as the caller passed it.
    if (m_FailMapping)
        return false;
    return BufferedVBO::MapVertexStream(outData, stream);
}

bool NullDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                              int renderMode, void** outVertices, void** outIndices) {
    // Traced before the checks, so a refused request is listed too.
    DEVICE_TRACE("GetChunk", channelMask, maxVertices, maxIndices, renderMode);
    // One chunk can be out at a time: a second request fails until ReleaseChunk. The vertex limit
    // is inclusive, so with a limit of 100 a request for 100 passes and one for 101 is refused. A
    // refusal changes neither the out pointers nor the stored state.
    if (m_Fail || m_LendedChunk || outVertices == nullptr ||
        (m_VertexLimit != 0 && maxVertices > m_VertexLimit))
        return false;
    // Bytes per vertex for this mask. With a stride of 24, 100 vertices need 2400 bytes, and a
    // later request for 50 finds the room already there. The size_t casts below widen before
    // multiplying, so with a 64-bit size_t the product does not wrap at 32 bits.
    const uint32_t stride = uint32_t(GetStrideForChannels(channelMask));
    // The memory is kept between chunks; it only grows.
    if (m_Vertices.size() < size_t(maxVertices) * stride)
        m_Vertices.resize(size_t(maxVertices) * stride);
    // Grows even when the caller passes no outIndices. Growing may move the memory, so it must
    // happen only while no chunk is lent.
    if (m_Indices.size() < maxIndices)
        m_Indices.resize(maxIndices);
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = stride;
    m_LastRenderMode = renderMode;
    m_LendedChunk = true;
    *outVertices = m_Vertices.data();
    if (outIndices != nullptr)
        *outIndices = m_Indices.data();
    return true;
}

void NullDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    DEVICE_TRACE("ReleaseChunk", actualVertices, actualIndices);
    // Lets the next GetChunk succeed. The memory stays, so the released vertices can still be
    // read.
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
}

// Combines the counts from ReleaseChunk with the render mode from GetChunk; calling it again
// counts the same chunk again.
void NullDynamicVBO::DrawChunk(const ChannelAssigns&) {
    DEVICE_TRACE("DrawChunk", m_LastChunkVertices, m_LastChunkIndices);
    // Indexed by render mode: 0 and 6 map to triangles, 3 to a strip, 4 to lines and 5 to points.
    // Modes 1 and 2, like any mode outside 0 to 6, use the value 0.
    static const int kTopologyOfMode[7] = {
        kPrimitiveTriangles, 0, 0, kPrimitiveTriangleStrip, kPrimitiveLines, kPrimitivePoints,
        kPrimitiveTriangles};
    const int topology =
        m_LastRenderMode >= 0 && m_LastRenderMode < 7 ? kTopologyOfMode[m_LastRenderMode] : 0;
    m_Device.GetFrameStats().AddDrawCall(GetPrimitiveCount(int(m_LastChunkIndices), topology),
                                         int(m_LastChunkVertices));
}

// m_DynamicVBO receives a reference to a device still under construction, so its constructor may
// bind the reference but must not call the device.
NullGfxDevice::NullGfxDevice(int renderer) : m_DynamicVBO(*this) {
    m_Renderer = renderer;
    m_UsesOpenGLTextureCoords = renderer != kGfxRendererMetal;
    // The matrix arrays have no initialisers in the class; without these copies a getter would
    // return indeterminate values until the first Set call.
    std::memcpy(m_World, kIdentityMatrix, sizeof(m_World));
    std::memcpy(m_View, kIdentityMatrix, sizeof(m_View));
    std::memcpy(m_Projection, kIdentityMatrix, sizeof(m_Projection));
    std::memcpy(m_WorldView, kIdentityMatrix, sizeof(m_WorldView));
}

NullGfxDevice::~NullGfxDevice() = default;

void NullGfxDevice::OnCall(const char*, std::string) {}

void NullGfxDevice::InvalidateState() {
    GFX_TRACE("InvalidateState");
}
void NullGfxDevice::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    GFX_TRACE("Clear", clearFlags, color ? color[0] : 0.0f, color ? color[1] : 0.0f,
              color ? color[2] : 0.0f, color ? color[3] : 0.0f, depth, stencil);
}
// The four state Create functions ignore the description and return null, so null is the normal
// state object of this device; the Set functions accept it and trace it as "null".
DeviceBlendState* NullGfxDevice::CreateBlendState(const GfxBlendState&) {
    GFX_TRACE("CreateBlendState");
    return nullptr;
}
DeviceDepthState* NullGfxDevice::CreateDepthState(const GfxDepthState&) {
    GFX_TRACE("CreateDepthState");
    return nullptr;
}
DeviceStencilState* NullGfxDevice::CreateStencilState(const GfxStencilState&) {
    GFX_TRACE("CreateStencilState");
    return nullptr;
}
DeviceRasterState* NullGfxDevice::CreateRasterState(const GfxRasterState&) {
    GFX_TRACE("CreateRasterState");
    return nullptr;
}
void NullGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    GFX_TRACE("SetBlendState", state, alphaRef);
}
void NullGfxDevice::SetRasterState(const DeviceRasterState* state) {
    GFX_TRACE("SetRasterState", state);
}
void NullGfxDevice::SetDepthState(const DeviceDepthState* state) {
    GFX_TRACE("SetDepthState", state);
}
void NullGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    GFX_TRACE("SetStencilState", state, stencilRef);
}
void NullGfxDevice::SetSRGBWrite(bool enable) {
    GFX_TRACE("SetSRGBWrite", enable);
    m_SRGBWrite = enable;
}
void NullGfxDevice::SetUserBackfaceMode(bool enable) {
    GFX_TRACE("SetUserBackfaceMode", enable);
}
void NullGfxDevice::SetWireframe(bool wire) {
    GFX_TRACE("SetWireframe", wire);
    m_Wireframe = wire;
}
void NullGfxDevice::SetWorldMatrix(const float matrix[16]) {
    // Only elements 12 to 14 are listed, which hold the translation in a column-major matrix; a
    // change in the others does not show in the trace.
    GFX_TRACE("SetWorldMatrix", matrix[12], matrix[13], matrix[14]);
    std::memcpy(m_World, matrix, sizeof(m_World));
}
void NullGfxDevice::SetViewMatrix(const float matrix[16]) {
    GFX_TRACE("SetViewMatrix", matrix[12], matrix[13], matrix[14]);
    std::memcpy(m_View, matrix, sizeof(m_View));
    // The view also goes to the built-in shader parameters, as the projection does below; the
    // world matrix is kept in m_World alone.
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
}
void NullGfxDevice::SetProjectionMatrix(const float matrix[16]) {
    GFX_TRACE("SetProjectionMatrix");
    std::memcpy(m_Projection, matrix, sizeof(m_Projection));
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
}
// Builds view times world anew on each call, so no setter has to invalidate it. With the view
// moving by (0, 0, -5) and the world by (1, 0, 0), the product moves by (1, 0, -5). The result
// lives in a mutable member that the next call overwrites: copy it to keep it, and do not call
// this from two threads at once.
const float* NullGfxDevice::GetWorldViewMatrix() const {
    Matrix4x4f view, world, product;
    std::memcpy(view.m_Data, m_View, sizeof(m_View));
    std::memcpy(world.m_Data, m_World, sizeof(m_World));
    product = view;
    product *= world;
    std::memcpy(m_WorldView, product.m_Data, sizeof(m_WorldView));
    return m_WorldView;
}
void NullGfxDevice::SetWorldTransformType(int normalization, bool flipFrontFace) {
    GFX_TRACE("SetWorldTransformType", normalization, flipFrontFace);
}
void NullGfxDevice::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    GFX_TRACE("SetFFLighting", on, separateSpecular, colorMaterial);
}
void NullGfxDevice::SetMaterial(const float ambient[4], const float diffuse[4],
                                const float specular[4], const float emissive[4], float shininess) {
    // Just the first component of each colour is listed; while tracing, all four pointers are
    // dereferenced and must not be null.
    GFX_TRACE("SetMaterial", ambient[0], diffuse[0], specular[0], emissive[0], shininess);
}
void NullGfxDevice::SetColor(const float color[4]) {
    GFX_TRACE("SetColor", color[0], color[1], color[2], color[3]);
}
void NullGfxDevice::SetViewport(int x, int y, int width, int height) {
    GFX_TRACE("SetViewport", x, y, width, height);
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
}
void NullGfxDevice::GetViewport(int out[4]) const {
    // The size comes from the member because out is really a pointer here, and sizeof(out) would
    // give the pointer's size.
    std::memcpy(out, m_Viewport, sizeof(m_Viewport));
}
void NullGfxDevice::SetScissorRect(int x, int y, int width, int height) {
    GFX_TRACE("SetScissorRect", x, y, width, height);
    m_Scissor[0] = x, m_Scissor[1] = y, m_Scissor[2] = width, m_Scissor[3] = height;
    m_ScissorEnabled = true;
}
void NullGfxDevice::DisableScissor() {
    GFX_TRACE("DisableScissor");
    // The rectangle stays, so GetScissorRect still returns the last one set.
    m_ScissorEnabled = false;
}
void NullGfxDevice::GetScissorRect(int out[4]) const {
    std::memcpy(out, m_Scissor, sizeof(m_Scissor));
}
TextureCombinersHandle NullGfxDevice::CreateTextureCombiners(int count, const TextureStageDesc*,
                                                             const PropertySheet*, bool, bool) {
    GFX_TRACE("CreateTextureCombiners", count);
    return TextureCombinersHandle{};
}
void NullGfxDevice::DeleteTextureCombiners(TextureCombinersHandle& handle) {
    GFX_TRACE("DeleteTextureCombiners");
    handle.object = nullptr;
}
void NullGfxDevice::SetTextureCombiners(TextureCombinersHandle, const PropertySheet*) {
    GFX_TRACE("SetTextureCombiners");
}
void NullGfxDevice::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture,
                               int dimension, float mipBias) {
    GFX_TRACE("SetTexture", shaderType, unit, samplerUnit, texture, dimension, mipBias);
}
void NullGfxDevice::SetTextureParams(TextureID texture, int dimension, int filter, int wrap,
                                     int anisoLevel, bool hasMipMaps, int colorSpace) {
    GFX_TRACE("SetTextureParams", texture, dimension, filter, wrap, anisoLevel, hasMipMaps,
              colorSpace);
}
void NullGfxDevice::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                        const float matrix[16]) {
    GFX_TRACE("SetTextureTransform", unit, dimension, texGen, identity, matrix);
}
void NullGfxDevice::SetTextureName(TextureID texture, const char* name) {
    GFX_TRACE("SetTextureName", texture, name);
}
void NullGfxDevice::SetShadersMainThread(const GpuProgramSet&, const PropertySheet*) {
    GFX_TRACE("SetShadersMainThread");
}
bool NullGfxDevice::IsShaderActive(int shaderType) const {
    // The range test comes first, so -1 or kShaderTypeCount gives false instead of reading outside
    // the array.
    return shaderType >= 0 && shaderType < kShaderTypeCount && m_ShaderActive[shaderType];
}
void NullGfxDevice::DestroySubProgram(ShaderLab_SubProgram* subProgram) {
    GFX_TRACE("DestroySubProgram", subProgram);
}
void NullGfxDevice::DisableLights(int startLight) {
    GFX_TRACE("DisableLights", startLight);
}
void NullGfxDevice::SetLight(int light, const GfxVertexLight& data) {
    GFX_TRACE("SetLight", light);
    // Runs after the trace, so "SetLight" stands in the list before any call the helper makes on
    // this device.
    SetupVertexLight(*this, light, data);
}
void NullGfxDevice::SetAmbient(const float ambient[4]) {
    GFX_TRACE("SetAmbient", ambient[0], ambient[1], ambient[2], ambient[3]);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}
void NullGfxDevice::EnableFog(const GfxFogParams& fog) {
    GFX_TRACE("EnableFog", fog.mode, fog.density, fog.start, fog.end);
    m_FogParams = fog;
}
void NullGfxDevice::DisableFog() {
    GFX_TRACE("DisableFog");
    // Only the mode is reset; density, start and end keep their last values.
    m_FogParams.mode = 0;
}
VBO* NullGfxDevice::CreateVBO() {
    GFX_TRACE("CreateVBO");
    // Owned by the caller, who has to give it back through DeleteVBO.
    auto* vbo = new NullVBO(*this);
    RegisterVBO(*vbo);
    return vbo;
}
void NullGfxDevice::DeleteVBO(VBO* vbo) {
    GFX_TRACE("DeleteVBO");
    if (vbo == nullptr)
        return;
    // Must precede the delete, otherwise the base class would keep an entry for a destroyed
    // buffer. The null test above is needed because the pointer is dereferenced here.
    UnregisterVBO(*vbo);
    delete vbo;
}
RenderSurfaceHandle NullGfxDevice::CreateRenderColorSurface(TextureID texture, int width,
                                                            int height, int samples, int depth,
                                                            int dimension, int format, uint32_t) {
    GFX_TRACE("CreateRenderColorSurface", texture, width, height, samples, depth, dimension,
              format);
    // Null is the regular answer of this device, not a sign of failure.
    return nullptr;
}
RenderSurfaceHandle NullGfxDevice::CreateRenderDepthSurface(TextureID texture, int width,
                                                            int height, int samples, int dimension,
                                                            int depthFormat, uint32_t) {
    GFX_TRACE("CreateRenderDepthSurface", texture, width, height, samples, dimension, depthFormat);
    return nullptr;
}
void NullGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface) {
    GFX_TRACE("DestroyRenderSurface");
    surface = nullptr;
}
void NullGfxDevice::SetRenderTargets(int count, RenderSurfaceHandle* colors,
                                     RenderSurfaceHandle depth, int mipLevel, int face) {
    GFX_TRACE("SetRenderTargets", count, mipLevel, face);
    // Just the first colour target is kept; a count of 0 or a null array leaves no active colour.
    // mipLevel and face go to the trace only.
    m_ActiveColor = count > 0 && colors != nullptr ? colors[0] : nullptr;
    m_ActiveDepth = depth;
}
void NullGfxDevice::ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) {
    GFX_TRACE("ResolveColorSurface");
}
void NullGfxDevice::DiscardContents(RenderSurfaceHandle&) {
    GFX_TRACE("DiscardContents");
}
RenderSurfaceHandle NullGfxDevice::GetActiveRenderColorSurface(int index) {
    return index == 0 ? m_ActiveColor : nullptr;
}
void NullGfxDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t*, int dataSize,
                                    int width, int height, int format, int mipCount, uint32_t, int,
                                    int, int) {
    // The upload functions list the size and layout of the data but never read the pointer, so
    // null is accepted.
    GFX_TRACE("UploadTexture2D", texture, dimension, dataSize, width, height, format, mipCount);
}
void NullGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t*, int dataSize,
                                           int mipLevel, int x, int y, int width, int height,
                                           int format, int) {
    GFX_TRACE("UploadTextureSubData2D", texture, dataSize, mipLevel, x, y, width, height, format);
}
void NullGfxDevice::UploadTextureCube(TextureID texture, const uint8_t*, int dataSize,
                                      int faceDataSize, int size, int format, int mipCount,
                                      uint32_t, int) {
    GFX_TRACE("UploadTextureCube", texture, dataSize, faceDataSize, size, format, mipCount);
}
void NullGfxDevice::UploadTexture3D(TextureID texture, const uint8_t*, int dataSize, int width,
                                    int height, int depth, int format, int mipCount, uint32_t) {
    GFX_TRACE("UploadTexture3D", texture, dataSize, width, height, depth, format, mipCount);
}
void NullGfxDevice::DeleteTexture(TextureID texture) {
    GFX_TRACE("DeleteTexture", texture);
}
void NullGfxDevice::BeginFrame() {
    GFX_TRACE("BeginFrame");
    m_InsideFrame = true;
}
void NullGfxDevice::EndFrame() {
    GFX_TRACE("EndFrame");
    m_InsideFrame = false;
}
void NullGfxDevice::PresentFrame() {
    GFX_TRACE("PresentFrame");
    // Presenting is left to the host's callback, which runs with tracing on or off.
    GfxPlatformServicesSlot().Get().PresentFrameCallback();
}
void NullGfxDevice::FinishRendering() {
    GFX_TRACE("FinishRendering");
}
void NullGfxDevice::ImmediateVertex(float x, float y, float z) {
    GFX_TRACE("ImmediateVertex", x, y, z);
    ++m_ImmediateVertices;
}
void NullGfxDevice::ImmediateNormal(float x, float y, float z) {
    GFX_TRACE("ImmediateNormal", x, y, z);
}
void NullGfxDevice::ImmediateColor(float r, float g, float b, float a) {
    GFX_TRACE("ImmediateColor", r, g, b, a);
}
void NullGfxDevice::ImmediateTexCoordAll(float x, float y, float z) {
    GFX_TRACE("ImmediateTexCoordAll", x, y, z);
}
void NullGfxDevice::ImmediateTexCoord(int unit, float x, float y, float z) {
    GFX_TRACE("ImmediateTexCoord", unit, x, y, z);
}
void NullGfxDevice::ImmediateBegin(int primitive) {
    GFX_TRACE("ImmediateBegin", primitive);
    m_ImmediatePrimitive = primitive;
    // Starts a new count; the old one stays readable after ImmediateEnd until this point.
    m_ImmediateVertices = 0;
}
void NullGfxDevice::ImmediateEnd() {
    GFX_TRACE("ImmediateEnd", m_ImmediateVertices);
    // One draw per begin and end pair: three vertices between them are reported as one call with
    // vertex count 3, and a pair without vertices still reports a call with 0.
    m_Stats.AddDrawCall(GetPrimitiveCount(m_ImmediateVertices, m_ImmediatePrimitive),
                        m_ImmediateVertices);
}
bool NullGfxDevice::CaptureScreenshot(int x, int y, int width, int height, uint8_t*) {
    GFX_TRACE("CaptureScreenshot", x, y, width, height);
    // Tells the caller that the pixel buffer was not written.
    return false;
}
bool NullGfxDevice::ReadbackImage(ImageReference&, int x, int y, int width, int height, int destX,
                                  int destY) {
    GFX_TRACE("ReadbackImage", x, y, width, height, destX, destY);
    return false;
}
void NullGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int x, int y,
                                          int width, int height) {
    GFX_TRACE("GrabIntoRenderTexture", x, y, width, height);
}
void NullGfxDevice::BeforeDrawCall(bool immediateMode) {
    GFX_TRACE("BeforeDrawCall", immediateMode);
}
void NullGfxDevice::ResetDynamicResources() {
    GFX_TRACE("ResetDynamicResources");
}

RecordingGfxDevice::RecordingGfxDevice(int renderer) : NullGfxDevice(renderer) {
    m_Tracing = true;
}

void RecordingGfxDevice::OnCall(const char* name, std::string arguments) {
    // The name is copied into a std::string, so the caller's pointer need not last; the argument
    // text is moved.
    m_Calls.push_back(RecordedGfxCall{name, std::move(arguments)});
}

std::vector<std::string> RecordingGfxDevice::CallNames() const {
    std::vector<std::string> names;
    for (const RecordedGfxCall& call : m_Calls)
        names.push_back(call.name);
    return names;
}

// Compares whole names, so "SetTexture" does not match "SetTextureName". The result is a copy and
// survives ClearCalls.
std::vector<RecordedGfxCall> RecordingGfxDevice::CallsNamed(const std::string& name) const {
    std::vector<RecordedGfxCall> calls;
    for (const RecordedGfxCall& call : m_Calls)
        if (call.name == name)
            calls.push_back(call);
    return calls;
}

int RecordingGfxDevice::Count(const std::string& name) const {
    int count = 0;
    for (const RecordedGfxCall& call : m_Calls)
        count += call.name == name ? 1 : 0;
    return count;
}

// The Record overrides call OnCall directly, so they list their call without looking at m_Tracing,
// and they do not forward to the base class.
void RecordingGfxDevice::RecordSetBlendState(const DeviceBlendState* state,
                                             const FloatPropertyRef& alphaRef,
                                             const PropertySheet*) {
    OnCall("RecordSetBlendState", FormatArgs(state, alphaRef.value, alphaRef.name));
}
void RecordingGfxDevice::RecordSetMaterial(const VectorPropertyRef& ambient,
                                           const VectorPropertyRef&, const VectorPropertyRef&,
                                           const VectorPropertyRef&,
                                           const FloatPropertyRef& shininess,
                                           const PropertySheet*) {
    // Of the colours only the ambient name is listed, so a change in diffuse, specular or emissive
    // does not show.
    OnCall("RecordSetMaterial", FormatArgs(ambient.name, shininess.value, shininess.name));
}
void RecordingGfxDevice::RecordSetColor(const VectorPropertyRef& color, const PropertySheet*) {
    OnCall("RecordSetColor", FormatArgs(color.name, color.x.value, color.x.name));
}
void RecordingGfxDevice::RecordEnableFog(int fogMode, const FloatPropertyRef& density,
                                         const FloatPropertyRef&, const FloatPropertyRef&,
                                         const VectorPropertyRef& color, const PropertySheet*) {
    // Start and end are left out of the text.
    OnCall("RecordEnableFog", FormatArgs(fogMode, density.value, density.name, color.name));
}
