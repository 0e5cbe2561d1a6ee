// GfxDeviceClient: the device operations. Each is answered from the client's mirrors,
// forwarded to the real device (not serializing) or written as its command.

#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/SkinningKernels.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Calls on the client take one of two paths, chosen by m_SerializeCommands: straight through to
// m_RealDevice, or as a command id followed by its arguments in m_CurrentStream. Matrices, fog,
// viewport, scissor and light values are also copied into members first, so that getters and
// program preparation on this thread need no answer from the real device. State objects and
// combiners are handed out as client records, and serialized commands carry the record's address
// rather than the real object's. The Record variants leave room in the stream and resolve property
// references into it, noting patches in m_CurrentRecord. Callers set projection before view and
// view before world, since SetViewMatrix uses the first and resets the last.
const float kClientIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// out = a * b, column-major.
void Multiply(const float a[16], const float b[16], float out[16]) {
    // The product is built in a local array and copied at the end, so out may be the same array as
    // a or b without spoiling the inputs halfway through.
    float result[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            // Element (r, c) lives at index c * 4 + r. For r = 1 and c = 3 the sum is a[1]*b[12] +
            // a[5]*b[13] + a[9]*b[14] + a[13]*b[15], stored at index 13. With column vectors, b is
            // therefore applied before a.
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            result[c * 4 + r] = sum;
        }
    std::memcpy(out, result, sizeof(result));
}

// Finds the record whose descriptor has the same bytes, or adds a new one and reports that through
// inserted. The caller must then have the real object made, because only the descriptor is filled
// in here. The map keeps the record's pointer, so equal descriptors share one record.
template <class Record, class Map, class Descriptor>
Record* FindOrInsertState(Map& map, const Descriptor& descriptor, bool& inserted) {
    // The memcpy below copies sizeof(Descriptor) bytes into the record's fixed array, so a
    // descriptor that outgrows it has to stop the build.
    static_assert(sizeof(Descriptor) <= sizeof(Record::descriptor), "descriptor size");
    // The key is the raw memory of the descriptor, with an explicit length so that zero bytes
    // don't end it. Padding counts too: two descriptors with equal fields but different padding
    // bytes get separate records.
    std::string key(reinterpret_cast<const char*>(&descriptor), sizeof(Descriptor));
    auto found = map.find(key);
    inserted = found == map.end();
    if (!inserted)
        return found->second;
    auto* record = new Record;
    std::memcpy(record->descriptor, &descriptor, sizeof(Descriptor));
    map.emplace(std::move(key), record);
    return record;
}

} // namespace

// The descriptors of the OpenGL ES devices are those the records copy.
#include "GfxDevice/GLES/GLESDeviceTypes.h"

// ---- State ----

void GfxDeviceClient::InvalidateState() {
    // The mirrors are reset before the mode is checked, so both paths leave the client in the same
    // state.
    std::memcpy(m_World, kClientIdentity, sizeof(m_World));
    std::memcpy(m_WorldView, kClientIdentity, sizeof(m_WorldView));
    std::memcpy(m_View, kClientIdentity, sizeof(m_View));
    std::memcpy(m_DeviceProjection, kClientIdentity, sizeof(m_DeviceProjection));
    std::memcpy(m_ViewProjection, kClientIdentity, sizeof(m_ViewProjection));
    std::memcpy(m_Projection, kClientIdentity, sizeof(m_Projection));
    // 7 is 1 | 2 | 4: the world and view bits that GetWorldViewMatrix tests, plus the bit
    // SetProjectionMatrix raises.
    m_DirtyBits = 7;
    // Until fog is set again the mode stays negative, which SetShadersMainThread reads as mode 0
    // when it asks for a program variant.
    m_FogParams.mode = -1;
    for (float& c : m_FogParams.color)
        c = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    if (!m_SerializeCommands) {
        m_RealDevice->InvalidateState();
        return;
    }
    WriteCommand(DeviceCmd_InvalidateState);
}

void GfxDeviceClient::SetBufferedFrameLimit(int limit) {
    m_BufferedFrameLimit = limit;
    if (!m_SerializeCommands) {
        m_RealDevice->SetBufferedFrameLimit(limit);
        return;
    }
    WriteCommand(DeviceCmd_SetBufferedFrameLimit);
    WriteStreamI32(*m_CurrentStream, limit);
}

// Sends the clear on and, while timing is active, first marks the bound surfaces it touches. Bit 1
// of the flags concerns the active colors, and either of bits 2 and 4 concerns the active depth
// surface. With flags 5, for instance, both 5 & 1 and 5 & 6 are nonzero, so both kinds are marked.
void GfxDeviceClient::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    if (m_Stats.timingActive) {
        if (clearFlags & 1u)
            for (ClientRenderSurface* record : m_ActiveColors)
                if (record != nullptr)
                    record->usage = 1;
        if ((clearFlags & 6u) && m_ActiveDepth != nullptr)
            m_ActiveDepth->usage = 1;
    }
    if (!m_SerializeCommands) {
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
        return;
    }
    // The group is 28 bytes: 4 for the flags, 16 for the color, 4 for the depth and 4 for the
    // stencil value. The size given to the writer must equal the sum of what is put, here and in
    // the other commands.
    WriteCommand(DeviceCmd_Clear);
    StreamGroupWriter(*m_CurrentStream, 28)
        .Put<int32_t>(int32_t(clearFlags))
        .PutBytes(color, 16)
        .Put<float>(depth)
        .Put<int32_t>(stencil);
    Publish();
}

// An unchanged value returns early and writes no command. The flag is read when
// SetProjectionMatrix converts its matrix, so a change here affects m_DeviceProjection only from
// the next SetProjectionMatrix on.
void GfxDeviceClient::SetInvertProjectionMatrix(bool invert) {
    if (int(invert) == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    if (!m_SerializeCommands) {
        m_RealDevice->SetInvertProjectionMatrix(invert);
        return;
    }
    WriteCommand(DeviceCmd_SetInvertProjectionMatrix);
    WriteStreamI32(*m_CurrentStream, invert ? 1 : 0);
}

// Expands to one Create method per state kind. A descriptor seen before returns its existing
// record with no device call and no command. A new one gets its real object at once on the direct
// path; when serializing, only the record's address is sent and record->real is not set on this
// thread. The returned handle is the client record cast to the device type, so it must go back
// only to this client's setters, which cast it the other way.
#define ONDRA_CLIENT_CREATE_STATE(Name, Record, Map, Descriptor, Command)                          \
    Device##Name* GfxDeviceClient::Create##Name(const Descriptor& state) {                         \
        bool inserted = false;                                                                     \
        Record* record = FindOrInsertState<Record>(Map, state, inserted);                          \
        if (inserted) {                                                                            \
            if (!m_SerializeCommands) {                                                            \
                record->real = m_RealDevice->Create##Name(state);                                  \
            } else {                                                                               \
                WriteCommand(Command);                                                             \
                WriteStreamPtr(*m_CurrentStream, record);                                          \
                Publish();                                                                         \
            }                                                                                      \
        }                                                                                          \
        return reinterpret_cast<Device##Name*>(record);                                            \
    }
ONDRA_CLIENT_CREATE_STATE(BlendState, ClientBlendState, m_BlendStates, GfxBlendState,
                          DeviceCmd_CreateBlendState)
ONDRA_CLIENT_CREATE_STATE(DepthState, ClientDepthState, m_DepthStates, GfxDepthState,
                          DeviceCmd_CreateDepthState)
ONDRA_CLIENT_CREATE_STATE(StencilState, ClientStencilState, m_StencilStates, GfxStencilState,
                          DeviceCmd_CreateStencilState)
ONDRA_CLIENT_CREATE_STATE(RasterState, ClientRasterState, m_RasterStates, GfxRasterState,
                          DeviceCmd_CreateRasterState)
#undef ONDRA_CLIENT_CREATE_STATE

void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState* state,
                                          const FloatPropertyRef& alphaRef,
                                          const PropertySheet* sheet) {
    // Same command and argument order as SetBlendState, except that the alpha reference is
    // resolved into space reserved in the stream. The patch list and buffer base go along so the
    // value's place in the recording can be noted. GetBuffer is read after the reservation, so
    // that at and the base describe the buffer in the same state.
    WriteCommand(DeviceCmd_SetBlendState);
    WriteStreamPtr(*m_CurrentStream, state);
    auto* at = static_cast<float*>(ReserveAfterPublishing(*m_CurrentStream, 4, 4));
    ResolveFloatForRecording(m_CurrentRecord->patches, alphaRef, at, m_CurrentStream->GetBuffer(),
                             sheet);
}

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    if (!m_SerializeCommands) {
        // The handle is really a client record, so the direct path unwraps it to the real object;
        // a null state stays null.
        auto* record = reinterpret_cast<const ClientBlendState*>(state);
        m_RealDevice->SetBlendState(record != nullptr ? record->real : nullptr, alphaRef);
        return;
    }
    WriteCommand(DeviceCmd_SetBlendState);
    // The client record is written, not record->real: when serializing, the Create methods leave
    // real unset on this side, so reading it here could give a value that isn't there yet.
    WriteStreamPtr(*m_CurrentStream, state);
    StreamGroupWriter(*m_CurrentStream, 4).Put<float>(alphaRef);
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state) {
    if (!m_SerializeCommands) {
        auto* record = reinterpret_cast<const ClientRasterState*>(state);
        m_RealDevice->SetRasterState(record != nullptr ? record->real : nullptr);
        return;
    }
    WriteCommand(DeviceCmd_SetRasterState);
    WriteStreamPtr(*m_CurrentStream, state);
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state) {
    if (!m_SerializeCommands) {
        auto* record = reinterpret_cast<const ClientDepthState*>(state);
        m_RealDevice->SetDepthState(record != nullptr ? record->real : nullptr);
        return;
    }
    WriteCommand(DeviceCmd_SetDepthState);
    WriteStreamPtr(*m_CurrentStream, state);
}

// Works like SetBlendState, with the record unwrapped on the direct path and sent as it is when
// serializing. The reference value follows the pointer as a separate i32, so the order of the two
// writes is part of the command's format.
void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    if (!m_SerializeCommands) {
        auto* record = reinterpret_cast<const ClientStencilState*>(state);
        m_RealDevice->SetStencilState(record != nullptr ? record->real : nullptr, stencilRef);
        return;
    }
    WriteCommand(DeviceCmd_SetStencilState);
    WriteStreamPtr(*m_CurrentStream, state);
    WriteStreamI32(*m_CurrentStream, stencilRef);
}

// An operation with one i32 argument that is only serialized.
#define ONDRA_CLIENT_SERIALIZE_I32(Call, Command, Value)                                           \
    if (!m_SerializeCommands) {                                                                    \
        m_RealDevice->Call;                                                                        \
        return;                                                                                    \
    }                                                                                              \
    WriteCommand(Command);                                                                         \
    WriteStreamI32(*m_CurrentStream, int32_t(Value));

// The mirror is set before the macro because the macro contains a return for the direct path. Code
// placed after it would run only when serializing.
void GfxDeviceClient::SetSRGBWrite(bool enable) {
    m_SRGBWrite = enable;
    ONDRA_CLIENT_SERIALIZE_I32(SetSRGBWrite(enable), DeviceCmd_SetSRGBWrite, enable)
}

void GfxDeviceClient::SetUserBackfaceMode(bool enable) {
    ONDRA_CLIENT_SERIALIZE_I32(SetUserBackfaceMode(enable), DeviceCmd_SetUserBackfaceMode, enable)
}

void GfxDeviceClient::SetWireframe(bool wire) {
    m_Wireframe = wire;
    ONDRA_CLIENT_SERIALIZE_I32(SetWireframe(wire), DeviceCmd_SetWireframe, wire)
}

void GfxDeviceClient::SetWorldMatrix(const float matrix[16]) {
    // Bit 1 alone is raised: the view is unchanged, but the cached world-view product no longer
    // matches. The product is recomputed on demand in GetWorldViewMatrix, so a run of world
    // changes costs no multiplications here.
    m_DirtyBits |= 1;
    std::memcpy(m_World, matrix, sizeof(m_World));
    if (!m_SerializeCommands) {
        m_RealDevice->SetWorldMatrix(matrix);
        return;
    }
    WriteCommand(DeviceCmd_SetWorldMatrix);
    StreamGroupWriter(*m_CurrentStream, 64).PutBytes(matrix, 64);
}

void GfxDeviceClient::SetViewMatrix(const float matrix[16]) {
    // 3 raises both the view and the world bit, because this call replaces the view and also
    // resets the world matrix.
    m_DirtyBits |= 3;
    std::memcpy(m_View, matrix, sizeof(m_View));
    // The client's lights are placed in this view, as the devices place theirs.
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    // The product uses the device projection stored by the latest SetProjectionMatrix, so that
    // call has to come first for m_ViewProjection to match the new pair.
    Multiply(m_DeviceProjection, m_View, m_ViewProjection);
    // A new view drops the world matrix back to identity in the mirror. A caller that needs a
    // world transform has to call SetWorldMatrix after this, not before.
    std::memcpy(m_World, kClientIdentity, sizeof(m_World));
    if (!m_SerializeCommands) {
        m_RealDevice->SetViewMatrix(matrix);
        return;
    }
    WriteCommand(DeviceCmd_SetViewMatrix);
    StreamGroupWriter(*m_CurrentStream, 64).PutBytes(matrix, 64);
}

// Keeps two forms: m_Projection as the caller gave it, and m_DeviceProjection after conversion for
// the texture coordinate convention and the current invert flag.
void GfxDeviceClient::SetProjectionMatrix(const float matrix[16]) {
    m_DirtyBits |= 4;
    std::memcpy(m_Projection, matrix, sizeof(m_Projection));
    Matrix4x4f given;
    std::memcpy(given.m_Data, matrix, sizeof(given.m_Data));
    const Matrix4x4f device = CalculateDeviceProjectionMatrix(given, m_UsesOpenGLTextureCoords,
                                                              m_InvertProjectionMatrix != 0);
    std::memcpy(m_DeviceProjection, device.m_Data, sizeof(m_DeviceProjection));
    if (!m_SerializeCommands) {
        // The real device gets the matrix as given, not the converted copy, and the command below
        // carries the same unconverted 64 bytes.
        m_RealDevice->SetProjectionMatrix(matrix);
        return;
    }
    WriteCommand(DeviceCmd_SetProjectionMatrix);
    StreamGroupWriter(*m_CurrentStream, 64).PutBytes(matrix, 64);
}

// Returns the cached view times world product, rebuilding it if either has changed since the last
// call. The cache and the dirty bits are updated even though the method is const. The pointer
// refers to the member, so its contents change with a later rebuild; copy the values to keep them.
const float* GfxDeviceClient::GetWorldViewMatrix() const {
    if (m_DirtyBits & 3) {
        Multiply(m_View, m_World, m_WorldView);
        // Only the two bits this product depends on are cleared. After InvalidateState the value 7
        // becomes 4, so the projection bit survives.
        m_DirtyBits &= ~3;
    }
    return m_WorldView;
}

void GfxDeviceClient::SetInverseScale(float invScale) {
    GfxDevice::SetInverseScale(invScale);
    if (!m_SerializeCommands) {
        m_RealDevice->SetInverseScale(invScale);
        return;
    }
    WriteCommand(DeviceCmd_SetInverseScale);
    StreamGroupWriter(*m_CurrentStream, 4).Put<float>(invScale);
}

void GfxDeviceClient::SetWorldTransformType(int normalization, bool flipFrontFace) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetWorldTransformType(normalization, flipFrontFace);
        return;
    }
    WriteCommand(DeviceCmd_SetWorldTransformType);
    StreamGroupWriter(*m_CurrentStream, 8)
        .Put<int32_t>(normalization)
        .Put<int32_t>(flipFrontFace ? 1 : 0);
}

void GfxDeviceClient::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetFFLighting(on, separateSpecular, colorMaterial);
        return;
    }
    WriteCommand(DeviceCmd_SetFFLighting);
    // Two booleans share one integer: on uses bit 0 and separateSpecular uses bit 8. With both
    // true the value is 1 + 256 = 257.
    StreamGroupWriter(*m_CurrentStream, 8)
        .Put<int32_t>((on ? 1 : 0) | (separateSpecular ? 1 << 8 : 0))
        .Put<int32_t>(colorMaterial);
}

// Reserves the payload in one piece and resolves each property into its slot. The layout has to
// match SetMaterial, since both write the same command: four vectors of 16 bytes and one float
// make 68.
void GfxDeviceClient::RecordSetMaterial(const VectorPropertyRef& ambient,
                                        const VectorPropertyRef& diffuse,
                                        const VectorPropertyRef& specular,
                                        const VectorPropertyRef& emissive,
                                        const FloatPropertyRef& shininess,
                                        const PropertySheet* sheet) {
    WriteCommand(DeviceCmd_SetMaterial);
    auto* at = static_cast<float*>(ReserveAfterPublishing(*m_CurrentStream, 68, 4));
    const uint8_t* base = m_CurrentStream->GetBuffer();
    GfxPatchInfo& patches = m_CurrentRecord->patches;
    // Offsets are counted in floats, so the vectors start at 0, 4, 8 and 12 and the shininess at
    // 16, which is byte 64 and the last float of the 68 bytes.
    ResolveVectorForRecording(patches, ambient, at, base, sheet);
    ResolveVectorForRecording(patches, diffuse, at + 4, base, sheet);
    ResolveVectorForRecording(patches, specular, at + 8, base, sheet);
    ResolveVectorForRecording(patches, emissive, at + 12, base, sheet);
    ResolveFloatForRecording(patches, shininess, at + 16, base, sheet);
}

void GfxDeviceClient::SetMaterial(const float ambient[4], const float diffuse[4],
                                  const float specular[4], const float emissive[4],
                                  float shininess) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetMaterial(ambient, diffuse, specular, emissive, shininess);
        return;
    }
    WriteCommand(DeviceCmd_SetMaterial);
    StreamGroupWriter(*m_CurrentStream, 68)
        .PutBytes(ambient, 16)
        .PutBytes(diffuse, 16)
        .PutBytes(specular, 16)
        .PutBytes(emissive, 16)
        .Put<float>(shininess);
}

void GfxDeviceClient::RecordSetColor(const VectorPropertyRef& color, const PropertySheet* sheet) {
    WriteCommand(DeviceCmd_SetColor);
    auto* at = static_cast<float*>(ReserveAfterPublishing(*m_CurrentStream, 16, 4));
    ResolveVectorForRecording(m_CurrentRecord->patches, color, at, m_CurrentStream->GetBuffer(),
                              sheet);
}

void GfxDeviceClient::SetColor(const float color[4]) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetColor(color);
        return;
    }
    WriteCommand(DeviceCmd_SetColor);
    StreamGroupWriter(*m_CurrentStream, 16).PutBytes(color, 16);
}

void GfxDeviceClient::SetViewport(int x, int y, int width, int height) {
    // The mirror is filled on both paths, which lets GetViewport answer without asking the real
    // device. It also serves as the source of the command's 16 bytes, so it must be up to date
    // before the write.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    if (!m_SerializeCommands) {
        m_RealDevice->SetViewport(x, y, width, height);
        return;
    }
    WriteCommand(DeviceCmd_SetViewport);
    StreamGroupWriter(*m_CurrentStream, 16).PutBytes(m_Viewport, 16);
}

void GfxDeviceClient::GetViewport(int out[4]) const {
    std::memcpy(out, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceClient::SetScissorRect(int x, int y, int width, int height) {
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    m_ScissorState = 1;
    if (!m_SerializeCommands) {
        m_RealDevice->SetScissorRect(x, y, width, height);
        return;
    }
    WriteCommand(DeviceCmd_SetScissorRect);
    StreamGroupWriter(*m_CurrentStream, 16).PutBytes(m_ScissorRect, 16);
}

void GfxDeviceClient::DisableScissor() {
    // Only the state flag changes. The rectangle is kept, so GetScissorRect still returns the last
    // one set while scissoring is off.
    m_ScissorState = 0;
    if (!m_SerializeCommands) {
        m_RealDevice->DisableScissor();
        return;
    }
    WriteCommand(DeviceCmd_DisableScissor);
}

void GfxDeviceClient::GetScissorRect(int out[4]) const {
    std::memcpy(out, m_ScissorRect, sizeof(m_ScissorRect));
}

// ---- Texture combiners and textures ----

TextureCombinersHandle GfxDeviceClient::CreateTextureCombiners(int count,
                                                               const TextureStageDesc* stages,
                                                               const PropertySheet* sheet,
                                                               bool hasVertexColor,
                                                               bool usesAddSpecular) {
    TextureCombinersHandle none;
    // Zero stages are allowed, even with a null array. A negative count, more stages than texture
    // units or a missing array with a positive count is refused.
    if (count < 0 || count > gGraphicsCaps.maxTexUnits || (count > 0 && stages == nullptr))
        return none;
    // A threadable device may refuse combiners it can not set up from the worker; a client
    // without a worker has no device to ask and leaves that to the ring's reader.
    if (count > 0 && m_RealDevice != nullptr && m_RealDevice->IsThreadable() &&
        !static_cast<GfxThreadableDevice*>(m_RealDevice)->ThreadableQuery())
        return none;
    // Without a sheet the stages' textures come from the global one, as they do when drawn.
    const PropertySheet& lookup = sheet != nullptr ? *sheet : PropertySheet::Global();
    for (int i = 0; i < count; ++i) {
        // Both start at -1. If the lookup leaves the dimension negative, the stage passes without
        // a support check, so an unknown texture alone doesn't reject the combiners.
        int dimension = -1, texGen = -1;
        lookup.GetTexEnvForShader(stages[i].textureName, dimension, texGen);
        if (dimension >= 0 && !TexEnv::IsSupportedDimension(dimension, gGraphicsCaps.hasCubeMaps))
            return none;
    }
    auto* record = new ClientTextureCombiners;
    record->count = count;
    // The record owns its copy of the stages, because SetTextureCombiners reads them long after
    // the caller's array may be gone. At least one element is allocated, so count 0 also has an
    // array for delete[].
    record->stages = new TextureStageDesc[size_t(count > 0 ? count : 1)];
    for (int i = 0; i < count; ++i)
        record->stages[i] = stages[i];
    record->hasVertexColor = hasVertexColor;
    record->usesAddSpecular = usesAddSpecular;
    TextureCombinersHandle handle;
    handle.object = record;
    if (!m_SerializeCommands) {
        record->real = m_RealDevice->CreateTextureCombiners(count, record->stages, sheet,
                                                            hasVertexColor, usesAddSpecular);
        return handle;
    }
    // This runs for serialized creation in general, not only while recording, and comes before the
    // command is written.
    MarkUnusable();
    WriteCommand(DeviceCmd_CreateTextureCombiners);
    WriteStreamPtr(*m_CurrentStream, record);
    // The stage array isn't written to the stream; the command carries the record's address, the
    // count and the flags. The flags use bit 0 for vertex color and bit 8 for add specular, so
    // specular alone gives 256.
    StreamGroupWriter(*m_CurrentStream, 8)
        .Put<int32_t>(count)
        .Put<int32_t>((hasVertexColor ? 1 : 0) | (usesAddSpecular ? 1 << 8 : 0));
    return handle;
}

void GfxDeviceClient::DeleteTextureCombiners(TextureCombinersHandle& handle) {
    auto* record = static_cast<ClientTextureCombiners*>(handle.object);
    if (record == nullptr)
        return;
    // When serializing, the record and its stages are not freed here, because the command just
    // written still refers to them. On the direct path nothing is pending, so the real combiners
    // go first and then the client's memory.
    if (m_SerializeCommands) {
        WriteCommand(DeviceCmd_DeleteTextureCombiners);
        WriteStreamPtr(*m_CurrentStream, record);
    } else {
        m_RealDevice->DeleteTextureCombiners(record->real);
        delete[] record->stages;
        delete record;
    }
    // The handle was passed by reference and is cleared, so a second delete through the same
    // variable stops at the null check. Other copies of the handle still hold the old address.
    handle.object = nullptr;
}

// Updates the texgen masks for the stages and then sets the combiners. The serialized form is the
// record's address, one TexEnvData per stage and then one 16-byte constant color per stage, with
// the count taken from the record rather than written again.
void GfxDeviceClient::SetTextureCombiners(TextureCombinersHandle handle,
                                          const PropertySheet* sheet) {
    auto* record = static_cast<ClientTextureCombiners*>(handle.object);
    if (record == nullptr)
        return;
    const PropertySheet& lookup = sheet != nullptr ? *sheet : PropertySheet::Global();
    for (int i = 0; i < record->count; ++i) {
        int kind = 0;
        const TexEnv* env = lookup.GetTextureForShader(record->stages[i].textureName, kind);
        // A stage whose texture isn't found passes mode 0, which clears its bit in both masks
        // instead of leaving the previous texture's setting behind.
        UpdateTexGenMasks(i, env != nullptr ? env->texGen : 0);
    }
    // Units past the last stage lose their bits. With count 2, keep is (1 << 2) - 1 = 3, so only
    // units 0 and 1 can stay set; with count 0 both masks become 0. The limit of 31 avoids
    // shifting a 32-bit value by 32, and at 32 stages the loop has already updated each bit.
    if (record->count <= 31) {
        const uint32_t keep = (1u << record->count) - 1u;
        m_TexGenPositionMask &= keep;
        m_TexGenNormalMask &= keep;
    }
    if (!m_SerializeCommands) {
        m_RealDevice->SetTextureCombiners(record->real, sheet);
        return;
    }
    WriteCommand(DeviceCmd_SetTextureCombiners);
    WriteStreamPtr(*m_CurrentStream, record);
    const int count = record->count;
    auto* textures = static_cast<TexEnvData*>(
        ReserveAfterPublishing(*m_CurrentStream, uint32_t(count) * sizeof(TexEnvData), 4));
    for (int i = 0; i < count; ++i) {
        const TextureStageDesc& stage = record->stages[i];
        if (Recording()) {
            // While recording, textures are resolved through the patch list so the stored data can
            // be tied to its properties. If one can't be resolved, the recording is marked
            // unusable, but the command is still written in full.
            if (!ResolveTextureForRecording(m_CurrentRecord->patches, stage.textureName,
                                            stage.matrixName, kTexDimAny, textures[i],
                                            m_CurrentStream->GetBuffer(), &lookup))
                MarkUnusable();
        } else {
            int kind = 0;
            const TexEnv* env = lookup.GetTextureForShader(stage.textureName, kind);
            env->PrepareData(stage.textureName, stage.matrixName, &lookup, textures[i]);
        }
    }
    // The colors are resolved after the texture block has been filled. The second reservation must
    // not come before that loop, because textures points into space obtained from the first one.
    auto* colors =
        static_cast<Vector4f*>(ReserveAfterPublishing(*m_CurrentStream, uint32_t(count) * 16, 4));
    for (int i = 0; i < count; ++i)
        colors[i] = ResolveVectorProperty(record->stages[i].constantColor, &lookup);
    Publish();
}

void GfxDeviceClient::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture,
                                 int dimension, float mipBias) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetTexture(shaderType, unit, samplerUnit, texture, dimension, mipBias);
        return;
    }
    WriteCommand(DeviceCmd_SetTexture);
    StreamGroupWriter(*m_CurrentStream, 24)
        .Put<int32_t>(shaderType)
        .Put<int32_t>(unit)
        .Put<int32_t>(samplerUnit)
        .Put<int32_t>(texture)
        .Put<int32_t>(dimension)
        .Put<float>(mipBias);
}

void GfxDeviceClient::SetTextureParams(TextureID texture, int dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipMaps, int colorSpace) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetTextureParams(texture, dimension, filter, wrap, anisoLevel, hasMipMaps,
                                       colorSpace);
        return;
    }
    WriteCommand(DeviceCmd_SetTextureParams);
    // The flag is sent as four bytes with three explicit zeros, so the fields after it stay on
    // 4-byte boundaries and no undefined bytes enter the stream. The total is six i32 fields and
    // these four bytes, 28 in all.
    const uint8_t hasMips[4] = {uint8_t(hasMipMaps ? 1 : 0), 0, 0, 0};
    StreamGroupWriter(*m_CurrentStream, 28)
        .Put<int32_t>(texture)
        .Put<int32_t>(dimension)
        .Put<int32_t>(filter)
        .Put<int32_t>(wrap)
        .Put<int32_t>(anisoLevel)
        .PutBytes(hasMips, 4)
        .Put<int32_t>(colorSpace);
    Publish();
}

// Records which units generate coordinates from the position (modes 2 and 3) and which from the
// normal (modes 1, 4 and 5). Each call sets or clears the unit's bit in both masks, so no stale
// bit remains: going from mode 2 to mode 1 on unit 3 removes 8 from the position mask and adds 8
// to the normal mask.
void GfxDeviceClient::UpdateTexGenMasks(int unit, int texGenMode) {
    // The masks have 32 bits, so a unit outside 0 to 31 has no bit and would make the shift
    // undefined.
    if (unit < 0 || unit >= 32)
        return;
    const uint32_t bit = 1u << unit;
    if (texGenMode == 2 || texGenMode == 3)
        m_TexGenPositionMask |= bit;
    else
        m_TexGenPositionMask &= ~bit;
    if (texGenMode == 1 || texGenMode == 4 || texGenMode == 5)
        m_TexGenNormalMask |= bit;
    else
        m_TexGenNormalMask &= ~bit;
}

void GfxDeviceClient::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                          const float matrix[16]) {
    // The masks are updated on both paths, before the forwarded call or the command.
    UpdateTexGenMasks(unit, texGen);
    if (!m_SerializeCommands) {
        m_RealDevice->SetTextureTransform(unit, dimension, texGen, identity, matrix);
        return;
    }
    WriteCommand(DeviceCmd_SetTextureTransform);
    // Four integers and a matrix make 16 + 64 = 80 bytes. The size is fixed, so a null matrix is
    // written as the identity; the direct path passes the pointer on unchanged.
    StreamGroupWriter(*m_CurrentStream, 80)
        .Put<int32_t>(unit)
        .Put<int32_t>(dimension)
        .Put<int32_t>(texGen)
        .Put<int32_t>(identity ? 1 : 0)
        .PutBytes(matrix != nullptr ? matrix : kClientIdentity, 64);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetTextureName(texture, name);
        return;
    }
    // A null name is serialized as an empty string, so the length is at least 1.
    const char* text = name != nullptr ? name : "";
    // The terminating zero is counted and copied with the text. The name "wood" gives length 5,
    // and the reader gets a complete C string.
    const uint32_t length = uint32_t(std::strlen(text)) + 1;
    WriteCommand(DeviceCmd_SetTextureName);
    StreamGroupWriter(*m_CurrentStream, 8).Put<int32_t>(texture).Put<int32_t>(int32_t(length));
    WriteStreamUnaligned(*m_CurrentStream, text, length);
}

void GfxDeviceClient::SetMaterialProperties(const PropertyBlock& block) {
    if (!m_SerializeCommands) {
        m_RealDevice->SetMaterialProperties(block);
        return;
    }
    const uint32_t propertyCount = block.GetPropertyCount();
    const uint32_t valueCount = block.GetValueCount();
    static_assert(sizeof(PropertyBlock::Property) == 16, "a property entry is 16 bytes");
    WriteCommand(DeviceCmd_SetMaterialProperties);
    // The two counts come first because they determine the sizes of the blocks behind them. Two
    // properties with eight values in total give 8 bytes of counts, 32 bytes of entries and 32
    // bytes of values.
    StreamGroupWriter(*m_CurrentStream, 8)
        .Put<int32_t>(int32_t(propertyCount))
        .Put<int32_t>(int32_t(valueCount));
    StreamGroupWriter(*m_CurrentStream, propertyCount * 16)
        .PutBytes(block.GetProperties(), propertyCount * 16);
    StreamGroupWriter(*m_CurrentStream, valueCount * 4).PutBytes(block.GetValues(), valueCount * 4);
}

// ---- Programs ----

void GfxDeviceClient::SetShadersMainThread(const GpuProgramSet& programs,
                                           const PropertySheet* sheet) {
    const PropertySheet& lookup = sheet != nullptr ? *sheet : PropertySheet::Global();
    const int fogMode = m_FogParams.mode >= 0 ? m_FogParams.mode : 0;
    ClientStreamRecord& record = *m_CurrentRecord;
    // Activity is rebuilt from nothing for each set of programs, so stages of the previous set
    // don't remain active in IsShaderActive.
    std::memset(record.shaderActive, 0, sizeof(record.shaderActive));
    GpuProgramParameters* params[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        GpuProgram* program = programs.programs[stage];
        params[stage] = const_cast<GpuProgramParameters*>(programs.params[stage]);
        if (program == nullptr || params[stage] == nullptr)
            continue;
        // Parameters that aren't ready need the program's variant for the current fog mode first.
        // This has to finish before MakeReady, and before the value sizes are read further down.
        if (params[stage]->GetStatus() != GpuProgramParameters::kReady) {
            if (m_Threaded && m_Worker != nullptr && m_SerializeCommands) {
                // The request goes to the stream meant for waiting, since the current one may be a
                // recording. The previous stream is restored afterwards, so the SetShaders command
                // still lands where the caller was writing.
                ThreadedStreamBuffer* previous = m_CurrentStream;
                m_CurrentStream = &MainStreamForWaits();
                WriteCommand(DeviceCmd_GetFogProgramVariant);
                StreamGroupWriter(*m_CurrentStream, kStreamPtrSize + 4)
                    .PutPtr(program)
                    .Put<int32_t>(fogMode);
                // This blocks until the request has been handled, because MakeReady below runs on
                // this thread and relies on the result.
                PublishAndWait();
                m_CurrentStream = previous;
            } else if (m_RealDevice != nullptr && m_RealDevice->IsThreadable()) {
                static_cast<GfxThreadableDevice*>(m_RealDevice)
                    ->GetFogProgramVariant(program, fogMode);
            }
            params[stage]->MakeReady();
        }
        if (program->implType == stage)
            record.shaderActive[stage] = 1;
        // A program of implType 6 covers two stages at once, so vertex and fragment are both
        // marked whichever slot it sits in.
        if (program->implType == 6) {
            record.shaderActive[kShaderVertex] = 1;
            record.shaderActive[kShaderFragment] = 1;
        }
    }
    record.shadersSet = 1;
    // Sizes stay 0 for a stage without a program or parameters, and such a stage gets no value
    // block later.
    uint32_t sizes[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        if (programs.programs[stage] != nullptr && params[stage] != nullptr)
            sizes[stage] = uint32_t(params[stage]->GetValueStreamSize());
    if (m_SerializeCommands) {
        WriteCommand(DeviceCmd_SetShaders);
        // The header is three arrays in a row, not one struct per stage: the program pointers, the
        // parameter pointers and the sizes. Stages without a program are written as null, so the
        // header length is constant. With 8-byte pointers it takes 20 bytes per stage.
        StreamGroupWriter header(*m_CurrentStream, kShaderTypeCount * (2 * kStreamPtrSize + 4));
        for (GpuProgram* program : programs.programs)
            header.PutPtr(program);
        for (GpuProgramParameters* p : params)
            header.PutPtr(p);
        for (uint32_t size : sizes)
            header.Put<int32_t>(int32_t(size));
        for (int stage = 0; stage < kShaderTypeCount; ++stage) {
            if (sizes[stage] == 0)
                continue;
            auto* at =
                static_cast<uint8_t*>(ReserveAfterPublishing(*m_CurrentStream, sizes[stage], 1));
            // The space is cleared first, so bytes that PrepareValuesForDevice doesn't fill are
            // zero rather than leftovers in the buffer.
            std::memset(at, 0, sizes[stage]);
            bool missing = false;
            // While recording, the base is the start of the stream's buffer and the patch list is
            // passed, so patch positions count from the whole recording. Otherwise the block is
            // its own base and no patches are collected.
            params[stage]->PrepareValuesForDevice(
                lookup, at, Recording() ? m_CurrentStream->GetBuffer() : at,
                Recording() ? &record.patches : nullptr, &missing);
            if (missing && Recording())
                MarkUnusable();
        }
        return;
    }
    // A device that isn't threadable evaluates the sheet itself, so it gets the sheet instead of
    // prepared values.
    if (!m_RealDevice->IsThreadable()) {
        m_RealDevice->SetShadersMainThread(programs, sheet);
        return;
    }
    // The buffers own the prepared bytes and values only points into them, so they must live until
    // SetShadersThreadable returns. A stage without values keeps a null pointer.
    std::vector<uint8_t> buffers[kShaderTypeCount];
    const uint8_t* values[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        if (sizes[stage] == 0)
            continue;
        buffers[stage].assign(sizes[stage], 0);
        bool missing = false;
        params[stage]->PrepareValuesForDevice(lookup, buffers[stage].data(), buffers[stage].data(),
                                              nullptr, &missing);
        values[stage] = buffers[stage].data();
    }
    static_cast<GfxThreadableDevice*>(m_RealDevice)
        ->SetShadersThreadable(programs.channels != nullptr ? *programs.channels : ChannelAssigns(),
                               programs.programs, programs.params, values);
}

// Answers from the current record, which SetShadersMainThread fills. A shader type outside the
// valid range counts as inactive rather than being used as an index.
bool GfxDeviceClient::IsShaderActive(int shaderType) const {
    return shaderType >= 0 && shaderType < kShaderTypeCount &&
           m_CurrentRecord->shaderActive[shaderType] != 0;
}

// The serialized command carries only the address, so the sub-program must still exist when the
// command is carried out.
void GfxDeviceClient::DestroySubProgram(ShaderLab_SubProgram* subProgram) {
    if (!m_SerializeCommands) {
        m_RealDevice->DestroySubProgram(subProgram);
        return;
    }
    WriteCommand(DeviceCmd_DestroySubProgram);
    WriteStreamPtr(*m_CurrentStream, subProgram);
}

int GfxDeviceClient::RegisterConstantBuffer(int nameID, int size) {
    // The direct path is the only one that returns the real device's own answer.
    if (!m_SerializeCommands)
        return m_RealDevice->RegisterConstantBuffer(nameID, size);
    WriteCommand(DeviceCmd_RegisterConstantBuffer);
    WriteStreamI32(*m_CurrentStream, nameID);
    WriteStreamI32(*m_CurrentStream, size);
    // The real device's answer stays on the worker; the caller gets the base answer.
    return GfxDevice::RegisterConstantBuffer(nameID, size);
}

// ---- Lights and fog ----

// The client keeps its own built-in light values: programs prepared on this thread read them.
void GfxDeviceClient::DisableLights(int startLight) {
    // A negative start is treated as 0 for the client's colors, while the value passed on is the
    // one given. With startLight 2, lights 0 and 1 keep their colors and those from 2 up to the
    // limit become black.
    for (int i = std::max(startLight, 0); i < kMaxSupportedVertexLights; ++i)
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0, 0, 0, 0));
    ONDRA_CLIENT_SERIALIZE_I32(DisableLights(startLight), DeviceCmd_DisableLights, startLight)
}

void GfxDeviceClient::SetLight(int light, const GfxVertexLight& data) {
    // An index out of range is dropped before the client's values are touched, so it produces
    // neither a command nor a device call.
    if (light < 0 || light >= kMaxSupportedVertexLights)
        return;
    // The light is placed using the client's current view, so SetViewMatrix has to come before
    // SetLight for the two to agree.
    SetupVertexLight(*this, light, data);
    if (!m_SerializeCommands) {
        m_RealDevice->SetLight(light, data);
        return;
    }
    WriteCommand(DeviceCmd_SetLight);
    WriteStreamI32(*m_CurrentStream, light);
    // The struct is copied byte for byte, so it must stay free of members that own memory, and the
    // reader has to use the same layout.
    StreamGroupWriter(*m_CurrentStream, sizeof(GfxVertexLight)).PutBytes(&data, sizeof(data));
}

void GfxDeviceClient::SetAmbient(const float ambient[4]) {
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
    if (!m_SerializeCommands) {
        m_RealDevice->SetAmbient(ambient);
        return;
    }
    WriteCommand(DeviceCmd_SetAmbient);
    StreamGroupWriter(*m_CurrentStream, 16).PutBytes(ambient, 16);
}

// Writes the fog command with its values resolved from properties. The 32 bytes match EnableFog:
// mode at 0, color at 4, start at 20, end at 24 and density at 28.
void GfxDeviceClient::RecordEnableFog(int fogMode, const FloatPropertyRef& fogDensity,
                                      const FloatPropertyRef& fogStart,
                                      const FloatPropertyRef& fogEnd,
                                      const VectorPropertyRef& fogColor,
                                      const PropertySheet* sheet) {
    WriteCommand(DeviceCmd_EnableFog);
    // The offset is noted after the command id and before the reservation, rounded up as the
    // reservation will align it. If the stream holds 10 bytes at this point, the payload starts at
    // 12. Taking it later would point behind the payload.
    m_CurrentRecord->fogPayloadOffset =
        int(ThreadedStreamBuffer::AlignUp(m_CurrentStream->GetDataSize(), 4));
    auto* at = static_cast<uint8_t*>(ReserveAfterPublishing(*m_CurrentStream, 32, 4));
    std::memcpy(at, &fogMode, 4);
    const uint8_t* base = m_CurrentStream->GetBuffer();
    GfxPatchInfo& patches = m_CurrentRecord->patches;
    ResolveVectorForRecording(patches, fogColor, reinterpret_cast<float*>(at + 4), base, sheet);
    ResolveFloatForRecording(patches, fogStart, reinterpret_cast<float*>(at + 20), base, sheet);
    ResolveFloatForRecording(patches, fogEnd, reinterpret_cast<float*>(at + 24), base, sheet);
    ResolveFloatForRecording(patches, fogDensity, reinterpret_cast<float*>(at + 28), base, sheet);
    // The client's fog is taken from the payload just written, so this must come after the values
    // have been resolved.
    SetFogMirror(at);
}

void GfxDeviceClient::EnableFog(const GfxFogParams& fog) {
    m_FogParams = fog;
    if (!m_SerializeCommands) {
        m_RealDevice->EnableFog(fog);
        return;
    }
    WriteCommand(DeviceCmd_EnableFog);
    // Only a recording keeps the payload's position. As in RecordEnableFog, it has to be computed
    // between the command id and the payload.
    if (Recording())
        m_CurrentRecord->fogPayloadOffset =
            int(ThreadedStreamBuffer::AlignUp(m_CurrentStream->GetDataSize(), 4));
    StreamGroupWriter(*m_CurrentStream, 32)
        .Put<int32_t>(fog.mode)
        .PutBytes(fog.color, 16)
        .Put<float>(fog.start)
        .Put<float>(fog.end)
        .Put<float>(fog.density);
}

void GfxDeviceClient::DisableFog() {
    m_FogParams.mode = 0;
    // -2 can't be a real payload position, so a record whose last fog call was a disable can be
    // told from one that holds fog values.
    if (Recording())
        m_CurrentRecord->fogPayloadOffset = -2;
    if (!m_SerializeCommands) {
        m_RealDevice->DisableFog();
        return;
    }
    WriteCommand(DeviceCmd_DisableFog);
}

// ---- Buffers ----

VBO* GfxDeviceClient::CreateVBO() {
    auto* vbo = new ThreadedVBO(*this);
    // The client keeps track of its buffers, so each one made here must be returned through
    // DeleteVBO rather than deleted directly.
    RegisterVBO(*vbo);
    return vbo;
}

void GfxDeviceClient::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr)
        return;
    // Unregistering comes before the delete, so the client's list doesn't hold a pointer to freed
    // memory.
    UnregisterVBO(*vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceClient::GetDynamicVBO() {
    // The client's own dynamic buffer is preferred if there is one. Without it the call needs a
    // real device, whose buffer is returned directly.
    if (m_DynamicVBO != nullptr)
        return *m_DynamicVBO;
    return m_RealDevice->GetDynamicVBO();
}
