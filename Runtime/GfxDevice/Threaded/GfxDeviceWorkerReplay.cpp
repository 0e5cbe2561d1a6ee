// GfxDeviceWorker: the replay of the device commands on the real device. Each command's
// payload is read exactly as the client wrote it (GfxCommands.h).

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GPUSkinningInfo.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/SkinningKernels.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"
#include "GfxDevice/VertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Commands are turned back into calls on the real device by three switches, for state, resources
// and frames, which RunCommand tries in that order. A matching case reads its whole payload, makes
// the call and returns true; an unknown ID returns false with the stream untouched. Objects the
// client creates are records it shares by pointer: a create command fills in the record's real
// handle, and later commands in the same stream look it up there. Commands that answer the client
// write through its pointers and then signal completion. Payload used in place must not be
// released before the call that uses it.
template <class T> T ReadValue(ThreadedStreamBuffer& stream) {
    return StreamGroupReader(stream, sizeof(T)).Get<T>();
}

// Null stands both for a missing record and for a record whose real surface was not made, so
// callers test one value for both.
RenderSurfaceHandle RealOf(ClientRenderSurface* record) {
    return record != nullptr ? record->real : nullptr;
}

} // namespace

// Handles state, shader and material commands. Cases without a ReadReleaseData leave their bytes
// to be handed back by a later command, or by RunCommand when it runs out of published data.
bool GfxDeviceWorker::ReplayState(int id, ThreadedStreamBuffer& stream) {
    GfxDevice& real = *m_RealDevice;
    switch (id) {
    case DeviceCmd_InvalidateState:
        real.InvalidateState();
        return true;
    case DeviceCmd_SetBufferedFrameLimit:
        real.SetBufferedFrameLimit(ReadStreamI32(stream));
        return true;
    case DeviceCmd_Clear: {
        // The group is 28 bytes: flags 4, color 16, depth 4, stencil 4. Fields must be taken in
        // that order, because each Get or Skip moves on from the last.
        StreamGroupReader group(stream, 28);
        const uint32_t flags = group.Get<uint32_t>();
        float color[4];
        std::memcpy(color, group.Skip(16), 16);
        const float depth = group.Get<float>();
        const int stencil = group.Get<int32_t>();
        real.Clear(flags, color, depth, stencil);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_SetUserBackfaceMode:
        real.SetUserBackfaceMode(ReadStreamI32(stream) != 0);
        return true;
    case DeviceCmd_SetInvertProjectionMatrix:
        real.SetInvertProjectionMatrix(ReadStreamI32(stream) != 0);
        return true;
    // The descriptor travels in the client's record and the real state is written back into it. No
    // completion is signalled: a DeviceCmd_SetBlendState later in the stream is replayed after
    // this, so it finds the handle filled in. The depth, stencil and raster states work the same
    // way.
    case DeviceCmd_CreateBlendState: {
        auto* record = ReadStreamPtr<ClientBlendState>(stream);
        record->real =
            real.CreateBlendState(*reinterpret_cast<const GfxBlendState*>(record->descriptor));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_CreateDepthState: {
        auto* record = ReadStreamPtr<ClientDepthState>(stream);
        record->real =
            real.CreateDepthState(*reinterpret_cast<const GfxDepthState*>(record->descriptor));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_CreateStencilState: {
        auto* record = ReadStreamPtr<ClientStencilState>(stream);
        record->real =
            real.CreateStencilState(*reinterpret_cast<const GfxStencilState*>(record->descriptor));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_CreateRasterState: {
        auto* record = ReadStreamPtr<ClientRasterState>(stream);
        record->real =
            real.CreateRasterState(*reinterpret_cast<const GfxRasterState*>(record->descriptor));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_SetBlendState: {
        auto* record = ReadStreamPtr<ClientBlendState>(stream);
        // Read before the null test on the record, as the value is in the stream either way. A
        // null record passes a null state on to the device.
        const float alphaRef = ReadValue<float>(stream);
        real.SetBlendState(record != nullptr ? record->real : nullptr, alphaRef);
        return true;
    }
    case DeviceCmd_SetDepthState: {
        auto* record = ReadStreamPtr<ClientDepthState>(stream);
        real.SetDepthState(record != nullptr ? record->real : nullptr);
        return true;
    }
    case DeviceCmd_SetStencilState: {
        auto* record = ReadStreamPtr<ClientStencilState>(stream);
        const int stencilRef = ReadStreamI32(stream);
        real.SetStencilState(record != nullptr ? record->real : nullptr, stencilRef);
        return true;
    }
    case DeviceCmd_SetRasterState: {
        auto* record = ReadStreamPtr<ClientRasterState>(stream);
        real.SetRasterState(record != nullptr ? record->real : nullptr);
        return true;
    }
    case DeviceCmd_SetSRGBWrite:
        real.SetSRGBWrite(ReadStreamI32(stream) != 0);
        return true;
    // The matrix is 16 floats, 64 bytes, handed to the device straight from the stream without a
    // copy.
    case DeviceCmd_SetWorldMatrix:
        real.SetWorldMatrix(static_cast<const float*>(stream.ReserveRead(64, 4)));
        return true;
    case DeviceCmd_SetViewMatrix:
        real.SetViewMatrix(static_cast<const float*>(stream.ReserveRead(64, 4)));
        return true;
    case DeviceCmd_SetProjectionMatrix:
        real.SetProjectionMatrix(static_cast<const float*>(stream.ReserveRead(64, 4)));
        return true;
    case DeviceCmd_SetInverseScale:
        real.SetInverseScale(ReadValue<float>(stream));
        return true;
    case DeviceCmd_SetWorldTransformType: {
        StreamGroupReader group(stream, 8);
        // Taken into a local because C++ does not fix the order in which arguments are evaluated;
        // with two reads in one call the values could change places. One read may stay in the
        // argument list, as below.
        const int normalization = group.Get<int32_t>();
        real.SetWorldTransformType(normalization, group.Get<int32_t>() != 0);
        return true;
    }
    case DeviceCmd_SetFFLighting: {
        StreamGroupReader group(stream, 8);
        const int32_t packed = group.Get<int32_t>();
        // Two flags share one word, one per byte: 0x0100 gives false and true, 0x0101 gives true
        // for both. The third argument is a word of its own.
        real.SetFFLighting((packed & 0xff) != 0, ((packed >> 8) & 0xff) != 0, group.Get<int32_t>());
        return true;
    }
    case DeviceCmd_SetMaterial: {
        // 17 floats make the 68 bytes: four vectors starting at 0, 4, 8 and 12, then a single
        // value at 16.
        const auto* values = static_cast<const float*>(stream.ReserveRead(68, 4));
        real.SetMaterial(values, values + 4, values + 8, values + 12, values[16]);
        return true;
    }
    case DeviceCmd_SetColor:
        real.SetColor(static_cast<const float*>(stream.ReserveRead(16, 4)));
        return true;
    case DeviceCmd_SetViewport: {
        const auto* v = static_cast<const int32_t*>(stream.ReserveRead(16, 4));
        real.SetViewport(v[0], v[1], v[2], v[3]);
        return true;
    }
    case DeviceCmd_SetScissorRect: {
        const auto* v = static_cast<const int32_t*>(stream.ReserveRead(16, 4));
        real.SetScissorRect(v[0], v[1], v[2], v[3]);
        return true;
    }
    case DeviceCmd_DisableScissor:
        real.DisableScissor();
        return true;
    case DeviceCmd_SetWireframe:
        real.SetWireframe(ReadStreamI32(stream) != 0);
        return true;
    case DeviceCmd_DisableLights:
        real.DisableLights(ReadStreamI32(stream));
        return true;
    case DeviceCmd_SetLight: {
        const int light = ReadStreamI32(stream);
        GfxVertexLight data;
        // Exactly sizeof(GfxVertexLight) bytes are taken, so the writer must use the same struct
        // layout; a changed field changes the command's length.
        std::memcpy(&data, stream.ReserveRead(sizeof(data), 4), sizeof(data));
        real.SetLight(light, data);
        return true;
    }
    case DeviceCmd_SetAmbient:
        real.SetAmbient(static_cast<const float*>(stream.ReserveRead(16, 4)));
        return true;
    case DeviceCmd_EnableFog: {
        FogPayload payload;
        // The command takes a fixed 32 bytes whatever the size of FogPayload, so a change to that
        // struct has to keep within this number and in step with the writer.
        std::memcpy(&payload, stream.ReserveRead(32, 4), sizeof(payload));
        GfxFogParams fog;
        fog.mode = payload.mode;
        std::memcpy(fog.color, payload.color, sizeof(fog.color));
        fog.start = payload.start;
        fog.end = payload.end;
        fog.density = payload.density;
        real.EnableFog(fog);
        return true;
    }
    case DeviceCmd_DisableFog:
        real.DisableFog();
        return true;
    case DeviceCmd_SetShaders: {
        GpuProgram* programs[kShaderTypeCount];
        const GpuProgramParameters* params[kShaderTypeCount];
        int32_t sizes[kShaderTypeCount];
        {
            // The header holds three runs, not one entry per stage: all program pointers, then all
            // parameter pointers, then all value sizes.
            StreamGroupReader header(stream, kShaderTypeCount * (2 * kStreamPtrSize + 4));
            for (auto& program : programs)
                program = header.GetPtr<GpuProgram>();
            for (auto& p : params)
                p = header.GetPtr<const GpuProgramParameters>();
            for (auto& size : sizes)
                size = header.Get<int32_t>();
        }
        // Value bytes follow only for stages with a positive size. Sizes that begin 64, 0, 16 mean
        // 64 bytes for stage 0, nothing for stage 1, whose pointer stays null, and 16 bytes for
        // stage 2. They are read before the IsThreadable test, so the stream stays in step on a
        // device that can not use them.
        const uint8_t* values[kShaderTypeCount] = {};
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
            if (sizes[stage] > 0)
                values[stage] = ReadStreamUnaligned(stream, uint32_t(sizes[stage]));
        // The command's bytes carry no channel assignment.
        if (real.IsThreadable())
            static_cast<GfxThreadableDevice&>(real).SetShadersThreadable(ChannelAssigns(), programs,
                                                                         params, values);
        return true;
    }
    case DeviceCmd_GetFogProgramVariant: {
        StreamGroupReader group(stream, kStreamPtrSize + 4);
        auto* program = group.GetPtr<GpuProgram>();
        const int fogMode = group.Get<int32_t>();
        if (real.IsThreadable())
            static_cast<GfxThreadableDevice&>(real).GetFogProgramVariant(program, fogMode);
        // Outside the condition on purpose of the protocol: the client waits for this command
        // whether or not the device is threadable.
        SignalCompletion();
        return true;
    }
    case DeviceCmd_CreateGpuProgram: {
        StreamGroupReader group(stream, 3 * kStreamPtrSize);
        // The source is reached through a client pointer and copied up to its terminating zero, so
        // it must not be null. The error object and the result slot are client memory too and must
        // live until completion is signalled, which happens after the result has been stored.
        const std::string source = group.GetPtr<const char>();
        auto* errors = group.GetPtr<ShaderErrors>();
        auto* result = group.GetPtr<GpuProgram*>();
        *result = real.CreateGpuProgram(source.c_str(), *errors);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        SignalCompletion();
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DestroySubProgram:
        real.DestroySubProgram(ReadStreamPtr<ShaderLab_SubProgram>(stream));
        return true;
    case DeviceCmd_RegisterConstantBuffer: {
        // Read in a statement of its own, so that the name comes off the stream before the second
        // argument.
        const int nameID = ReadStreamI32(stream);
        real.RegisterConstantBuffer(nameID, ReadStreamI32(stream));
        return true;
    }
    case DeviceCmd_SetMaterialProperties: {
        // 16 bytes per property are followed by 4 bytes per value word: 3 properties and 5 words
        // take 48 + 20 bytes after the counts. PropertyBlock::Property must therefore stay 16
        // bytes long.
        StreamGroupReader counts(stream, 8);
        const uint32_t propertyCount = counts.Get<uint32_t>();
        const uint32_t valueCount = counts.Get<uint32_t>();
        std::vector<PropertyBlock::Property> properties(propertyCount);
        // With no properties an empty reservation is still made, so the same sequence of reads
        // runs in both cases and nothing is copied into an empty vector.
        if (propertyCount != 0)
            std::memcpy(properties.data(), stream.ReserveRead(propertyCount * 16, 4),
                        propertyCount * 16);
        else
            stream.ReserveRead(0, 4);
        // The values stay in the stream and the block is given a pointer to them, so nothing may
        // be released until SetMaterialProperties has returned.
        const void* values = stream.ReserveRead(valueCount * 4, 4);
        PropertyBlock block(properties.data(), propertyCount, values, valueCount);
        real.SetMaterialProperties(block);
        return true;
    }
    default:
        return false;
    }
}

// Handles textures, texture combiners and render surfaces. Upload sizes, handles and flags come
// from the stream; the real surface handles come from the client's records.
bool GfxDeviceWorker::ReplayResources(int id, ThreadedStreamBuffer& stream) {
    GfxDevice& real = *m_RealDevice;
    switch (id) {
    case DeviceCmd_CreateTextureCombiners: {
        auto* record = ReadStreamPtr<ClientTextureCombiners>(stream);
        StreamGroupReader group(stream, 8);
        const int count = group.Get<int32_t>();
        // Two flags, one in each of the low bytes: 0x0001 gives true and false. The stage array is
        // read from the record, so it must be filled in before the command is written.
        const int32_t packed = group.Get<int32_t>();
        record->real = real.CreateTextureCombiners(count, record->stages, nullptr,
                                                   (packed & 0xff) != 0, (packed >> 8 & 0xff) != 0);
        return true;
    }
    // The client gives up the record with this command. The real combiners go first, since their
    // handle is stored in the record, then the stage array, then the record itself; the client
    // must not touch it afterwards.
    case DeviceCmd_DeleteTextureCombiners: {
        auto* record = ReadStreamPtr<ClientTextureCombiners>(stream);
        real.DeleteTextureCombiners(record->real);
        delete[] record->stages;
        delete record;
        return true;
    }
    case DeviceCmd_SetTextureCombiners: {
        auto* record = ReadStreamPtr<ClientTextureCombiners>(stream);
        // The count is not in the stream but in the record, and it sets the payload length: 2
        // stages mean 160 bytes of texture data and 32 of colors. It must still have the value the
        // writer used.
        const int count = record->count;
        const auto* textures =
            static_cast<const TexEnvData*>(stream.ReserveRead(uint32_t(count) * 80, 4));
        const auto* colors =
            static_cast<const Vector4f*>(stream.ReserveRead(uint32_t(count) * 16, 4));
        // Both arrays have already been read here, so skipping the call leaves the stream at the
        // next command.
        if (record->real.object != nullptr && real.IsThreadable()) {
            // Two words per stage, color then alpha: stage 1 fills words 2 and 3. The unit list
            // points into this vector, which has to outlive the call.
            std::vector<uint32_t> words(size_t(count) * 2);
            for (int i = 0; i < count; ++i) {
                words[size_t(i) * 2] = record->stages[i].colorCombiner;
                words[size_t(i) * 2 + 1] = record->stages[i].alphaCombiner;
            }
            TextureUnitList units;
            units.count = count;
            units.combinerData = words.data();
            static_cast<GfxThreadableDevice&>(real).SetTexturesThreadable(units, textures, colors);
        }
        return true;
    }
    case DeviceCmd_SetTexture: {
        StreamGroupReader group(stream, 24);
        const int shaderType = group.Get<int32_t>();
        const int unit = group.Get<int32_t>();
        const int samplerUnit = group.Get<int32_t>();
        const int texture = group.Get<int32_t>();
        const int dimension = group.Get<int32_t>();
        // The last float is the one read left in the argument list; the five before it went into
        // locals to fix their order.
        real.SetTexture(shaderType, unit, samplerUnit, texture, dimension, group.Get<float>());
        return true;
    }
    case DeviceCmd_SetTextureParams: {
        StreamGroupReader group(stream, 28);
        const int texture = group.Get<int32_t>();
        const int dimension = group.Get<int32_t>();
        const int filter = group.Get<int32_t>();
        const int wrap = group.Get<int32_t>();
        const int aniso = group.Get<int32_t>();
        // The flag is one byte in a four-byte slot. Skip moves past the whole slot and the first
        // byte is tested, so the other three have no effect.
        const bool hasMips = group.Skip(4)[0] != 0;
        real.SetTextureParams(texture, dimension, filter, wrap, aniso, hasMips,
                              group.Get<int32_t>());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_SetTextureTransform: {
        StreamGroupReader group(stream, 80);
        const int unit = group.Get<int32_t>();
        const int dimension = group.Get<int32_t>();
        const int texGen = group.Get<int32_t>();
        // The 64-byte matrix follows even when this flag is true, and is passed on in place in
        // both cases.
        const bool identity = group.Get<int32_t>() != 0;
        real.SetTextureTransform(unit, dimension, texGen, identity,
                                 reinterpret_cast<const float*>(group.Skip(64)));
        return true;
    }
    case DeviceCmd_SetTextureName: {
        StreamGroupReader group(stream, 8);
        const int texture = group.Get<int32_t>();
        const int32_t length = group.Get<int32_t>();
        // The name is used in place and passed without its length, so the writer must include the
        // terminating zero. A length of 0 gives an empty string instead of a pointer to no bytes.
        const auto* text =
            reinterpret_cast<const char*>(ReadStreamUnaligned(stream, uint32_t(length)));
        real.SetTextureName(texture, length > 0 ? text : "");
        return true;
    }
    case DeviceCmd_UploadTexture2D: {
        int32_t v[11];
        // The 11 words are copied out because ReadBufferData may release the stream before it
        // reads the pixels, and the writer could then overwrite them. The other uploads copy their
        // words for the same reason.
        std::memcpy(v, stream.ReserveRead(44, 4), 44);
        // The size is v[2] here but v[1] in the sub-data, cube and 3D uploads. The block is read
        // even for size 0, and the device then gets null in place of a pointer to no data.
        const uint8_t* data = ReadBufferData(stream, uint32_t(v[2]));
        real.UploadTexture2D(v[0], v[1], v[2] > 0 ? data : nullptr, v[2], v[3], v[4], v[5], v[6],
                             uint32_t(v[7]), v[8], v[9], v[10]);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_UploadTextureSubData2D: {
        int32_t v[9];
        std::memcpy(v, stream.ReserveRead(36, 4), 36);
        const uint8_t* data = ReadBufferData(stream, uint32_t(v[1]));
        real.UploadTextureSubData2D(v[0], v[1] > 0 ? data : nullptr, v[1], v[2], v[3], v[4], v[5],
                                    v[6], v[7], v[8]);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_UploadTextureCube: {
        int32_t v[8];
        std::memcpy(v, stream.ReserveRead(32, 4), 32);
        const uint8_t* data = ReadBufferData(stream, uint32_t(v[1]));
        real.UploadTextureCube(v[0], v[1] > 0 ? data : nullptr, v[1], v[2], v[3], v[4], v[5],
                               uint32_t(v[6]), v[7]);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_UploadTexture3D: {
        int32_t v[8];
        std::memcpy(v, stream.ReserveRead(32, 4), 32);
        const uint8_t* data = ReadBufferData(stream, uint32_t(v[1]));
        real.UploadTexture3D(v[0], v[1] > 0 ? data : nullptr, v[1], v[2], v[3], v[4], v[5], v[6],
                             uint32_t(v[7]));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_UploadTextureRegion: {
        int32_t v[6];
        std::memcpy(v, stream.ReserveRead(24, 4), 24);
        // Unlike the other uploads, a size of 0 reads no block at all, not even an empty one; the
        // writer has to leave it out in the same case.
        const uint8_t* data = v[4] != 0 ? ReadBufferData(stream, uint32_t(v[4])) : nullptr;
        real.UploadTextureRegion(v[0], v[1], v[2], v[3], data, v[4], v[5]);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DeleteTexture:
        real.DeleteTexture(ReadStreamI32(stream));
        return true;
    case DeviceCmd_QueryTexturePair: {
        StreamGroupReader group(stream, 24 + kStreamPtrSize);
        int32_t v[6];
        for (int32_t& value : v)
            value = group.Get<int32_t>();
        // Points to room for two ints in client memory. Both are stored before the signal, and the
        // client must keep the memory alive until then.
        auto* result = group.GetPtr<int32_t>();
        const std::pair<int, int> answer =
            real.QueryTexturePair(v[0], v[1], v[2], v[3], v[4], v[5]);
        result[0] = answer.first;
        result[1] = answer.second;
        stream.ReadReleaseData();
        SignalCompletion();
        return true;
    }
    case DeviceCmd_CreateRenderColorSurface: {
        auto* record = ReadStreamPtr<ClientRenderSurface>(stream);
        int32_t v[8];
        std::memcpy(v, stream.ReserveRead(32, 4), 32);
        // The record must stay alive until this has run, since the handle is written into it with
        // no signal to the client. Commands that name the record later in the stream see the new
        // handle.
        record->real =
            real.CreateRenderColorSurface(v[0], v[1], v[2], v[3], v[4], v[5], v[6], uint32_t(v[7]));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_CreateRenderDepthSurface: {
        auto* record = ReadStreamPtr<ClientRenderSurface>(stream);
        int32_t v[7];
        std::memcpy(v, stream.ReserveRead(28, 4), 28);
        record->real =
            real.CreateRenderDepthSurface(v[0], v[1], v[2], v[3], v[4], v[5], uint32_t(v[6]));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DestroyRenderSurface: {
        auto* record = ReadStreamPtr<ClientRenderSurface>(stream);
        // The record belongs to the worker from here on and is deleted even when it has no real
        // surface; only the device call depends on the handle.
        RenderSurfaceHandle handle = record->real;
        if (handle != nullptr)
            real.DestroyRenderSurface(handle);
        delete record;
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DiscardContents: {
        auto* record = ReadStreamPtr<ClientRenderSurface>(stream);
        // A null record is accepted, and one without a real surface is skipped, so the command may
        // do nothing but consume its pointer.
        RenderSurfaceHandle handle = RealOf(record);
        if (handle != nullptr)
            real.DiscardContents(handle);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_SetRenderTargets:
    case DeviceCmd_SetRenderTargetsWithFlags: {
        // Both commands share this group: four color pointers, a depth pointer and three ints. The
        // four pointers are in the payload whatever the count says.
        StreamGroupReader group(stream, 5 * kStreamPtrSize + 12);
        ClientRenderSurface* colors[4];
        for (auto& color : colors)
            color = group.GetPtr<ClientRenderSurface>();
        auto* depth = group.GetPtr<ClientRenderSurface>();
        // Clamped to the size of the arrays: 0 becomes 1, 7 becomes 4. At least one color target
        // is therefore always set.
        const int count = std::clamp(group.Get<int32_t>(), 1, 4);
        const int mipLevel = group.Get<int32_t>();
        const int face = group.Get<int32_t>();
        // A null record, or one without a real surface, falls back to the back buffer. With a
        // count of 2 and a null second record, slot 1 gets the back buffer's color surface; slots
        // 2 and 3 stay null.
        RenderSurfaceHandle realColors[4] = {};
        for (int i = 0; i < count; ++i)
            realColors[i] =
                RealOf(colors[i]) != nullptr ? RealOf(colors[i]) : real.GetBackBufferColorSurface();
        RenderSurfaceHandle realDepth =
            RealOf(depth) != nullptr ? RealOf(depth) : real.GetBackBufferDepthSurface();
        // The flags word follows the shared group and is in the stream only for this ID, so the
        // other command must not read it.
        if (id == DeviceCmd_SetRenderTargetsWithFlags)
            real.SetRenderTargetsWithFlags(count, realColors, realDepth, mipLevel, face,
                                           uint32_t(ReadStreamI32(stream)));
        else
            real.SetRenderTargets(count, realColors, realDepth, mipLevel, face);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ResolveColorSurface: {
        auto* source = ReadStreamPtr<ClientRenderSurface>(stream);
        auto* destination = ReadStreamPtr<ClientRenderSurface>(stream);
        // Missing surfaces are passed on as null, with no back-buffer fallback as in the
        // render-target commands.
        real.ResolveColorSurface(RealOf(source), RealOf(destination));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ResolveDepthIntoTexture: {
        StreamGroupReader group(stream, 2 * kStreamPtrSize);
        auto* color = group.GetPtr<ClientRenderSurface>();
        auto* depth = group.GetPtr<ClientRenderSurface>();
        real.ResolveDepthIntoTexture(RealOf(color), RealOf(depth));
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_SetSurfaceHint: {
        StreamGroupReader group(stream, kStreamPtrSize + 8);
        auto* record = group.GetPtr<ClientRenderSurface>();
        // Kept in a local so that it is read before the last argument takes the next word.
        const int kind = group.Get<int32_t>();
        real.SetSurfaceHint(RealOf(record), kind, group.Get<int32_t>());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_GrabIntoRenderTexture: {
        StreamGroupReader group(stream, 2 * kStreamPtrSize + 16);
        auto* color = group.GetPtr<ClientRenderSurface>();
        auto* depth = group.GetPtr<ClientRenderSurface>();
        int32_t v[4];
        for (int32_t& value : v)
            value = group.Get<int32_t>();
        real.GrabIntoRenderTexture(RealOf(color), RealOf(depth), v[0], v[1], v[2], v[3]);
        stream.ReadReleaseData();
        return true;
    }
    default:
        return false;
    }
}

// Handles frames, presents, immediate drawing, readback, skinning and batching. Many of these
// commands carry pointers to client memory instead of the data itself, so that memory has to stay
// valid until the command has been replayed.
bool GfxDeviceWorker::ReplayFrame(int id, ThreadedStreamBuffer& stream) {
    GfxDevice& real = *m_RealDevice;
    switch (id) {
    case DeviceCmd_BeginFrame:
        real.BeginFrame();
        return true;
    case DeviceCmd_EndFrame:
        real.EndFrame();
        return true;
    case DeviceCmd_PresentFrame: {
        StreamGroupReader group(stream, 8);
        // Bit 0 asks for a present signal and bit 8 says that a parameter block follows: 0x101
        // does both, 0x001 presents without parameters and signals.
        const int32_t packed = group.Get<int32_t>();
        group.Get<int32_t>(); // present count
        if (packed & (1 << 8)) {
            // Used in place, so the stream is released only after the present call has returned.
            const void* params = stream.ReserveRead(kPresentParamsSize, 4);
            real.PresentFrameWithParams(static_cast<const GfxPresentParams*>(params));
        } else {
            real.PresentFrame();
        }
        // Signalled after the present call, so a client in WaitForPresent does not go on before
        // the device has taken the frame.
        if (packed & 1)
            SignalPresent();
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_FinishRendering:
        real.FinishRendering();
        // Comes after the device call, so the client's wait covers the whole of FinishRendering.
        SignalCompletion();
        return true;
    case DeviceCmd_HandleInvalidState: {
        // The answer goes straight into the client's bool, which must be written before the signal
        // lets the client read it.
        auto* result = ReadStreamPtr<bool>(stream);
        *result = real.HandleInvalidState();
        SignalCompletion();
        return true;
    }
    case DeviceCmd_ImmediateVertex: {
        StreamGroupReader g(stream, 12);
        // Declarators in one statement are initialized from left to right, so x, y and z match the
        // stream order. Reads placed in the argument list would have no fixed order. The other
        // immediate commands rely on this too.
        const float x = g.Get<float>(), y = g.Get<float>(), z = g.Get<float>();
        real.ImmediateVertex(x, y, z);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ImmediateNormal: {
        StreamGroupReader g(stream, 12);
        const float x = g.Get<float>(), y = g.Get<float>(), z = g.Get<float>();
        real.ImmediateNormal(x, y, z);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ImmediateColor: {
        StreamGroupReader g(stream, 16);
        const float r = g.Get<float>(), gr = g.Get<float>(), b = g.Get<float>(), a = g.Get<float>();
        real.ImmediateColor(r, gr, b, a);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ImmediateTexCoordAll: {
        StreamGroupReader g(stream, 12);
        const float x = g.Get<float>(), y = g.Get<float>(), z = g.Get<float>();
        real.ImmediateTexCoordAll(x, y, z);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ImmediateTexCoord: {
        StreamGroupReader g(stream, 16);
        // The unit precedes the three coordinates, which makes this group 16 bytes against 12 for
        // DeviceCmd_ImmediateTexCoordAll.
        const int unit = g.Get<int32_t>();
        const float x = g.Get<float>(), y = g.Get<float>(), z = g.Get<float>();
        real.ImmediateTexCoord(unit, x, y, z);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ImmediateBegin:
        real.ImmediateBegin(ReadStreamI32(stream));
        return true;
    case DeviceCmd_ImmediateEnd:
        real.ImmediateEnd();
        stream.ReadReleaseData();
        return true;
    case DeviceCmd_CaptureScreenshot: {
        StreamGroupReader g(stream, 16 + 2 * kStreamPtrSize);
        int32_t v[4];
        for (int32_t& value : v)
            value = g.Get<int32_t>();
        // The pixels and the success flag are written directly into client memory, so both must
        // live until the signal. The stream carries only their addresses.
        auto* rgba = g.GetPtr<uint8_t>();
        auto* result = g.GetPtr<bool>();
        *result = real.CaptureScreenshot(v[0], v[1], v[2], v[3], rgba);
        stream.ReadReleaseData();
        SignalCompletion();
        return true;
    }
    case DeviceCmd_ReadbackImage: {
        StreamGroupReader g(stream, 2 * kStreamPtrSize + 24);
        // The image is filled through a reference to the client's object, and the client must
        // leave it alone until completion is signalled.
        auto* image = g.GetPtr<ImageReference>();
        int32_t v[6];
        for (int32_t& value : v)
            value = g.Get<int32_t>();
        auto* result = g.GetPtr<bool>();
        *result = real.ReadbackImage(*image, v[0], v[1], v[2], v[3], v[4], v[5]);
        SignalCompletion();
        return true;
    }
    case DeviceCmd_SynchronousHook:
        real.SynchronousHook(ReadStreamI32(stream));
        SignalCompletion();
        return true;
    case DeviceCmd_ResetFrameStats:
        real.ResetFrameStats();
        return true;
    case DeviceCmd_SaveStats:
        real.SaveStats();
        return true;
    case DeviceCmd_RestoreStats:
        real.RestoreStats();
        return true;
    case DeviceCmd_BeginSkinning:
        real.BeginSkinning(ReadStreamI32(stream));
        return true;
    case DeviceCmd_SkinMesh: {
        SkinMeshInfo info;
        // Copied out because the stream is released before the device call, after which these
        // bytes may be overwritten.
        std::memcpy(&info, stream.ReserveRead(sizeof(SkinMeshInfo), 4), sizeof(info));
        auto* cell = ReadStreamPtr<VBOCell>(stream);
        stream.ReadReleaseData();
        // The cell is looked up at replay time, when earlier commands have had their effect.
        // Without a real buffer the skinning is dropped, with the payload already consumed.
        if (cell != nullptr && cell->real != nullptr)
            real.SkinMesh(info, cell->real);
        return true;
    }
    case DeviceCmd_EndSkinning:
        real.EndSkinning();
        return true;
    case DeviceCmd_DeleteGPUSkinningInfo:
        real.DeleteGPUSkinningInfo(ReadStreamPtr<GPUSkinningInfo>(stream));
        stream.ReadReleaseData();
        return true;
    case DeviceCmd_SkinOnGPU: {
        auto* info = ReadStreamPtr<GPUSkinningInfo>(stream);
        auto* cell = ReadStreamPtr<VBOCell>(stream);
        // A single byte read without alignment, so the writer must put it directly after the
        // pointers and not widen it to a word.
        const bool last = *ReadStreamUnaligned(stream, 1) != 0;
        stream.ReadReleaseData();
        if (info != nullptr) {
            // The destination is set on each call, to null if there is no cell, so one left by an
            // earlier call is not reused.
            info->SetDestVBO(cell != nullptr ? cell->real : nullptr);
            real.SkinOnGPU(info, last);
        }
        return true;
    }
    case DeviceCmd_UpdateSkinSourceData: {
        auto* info = ReadStreamPtr<GPUSkinningInfo>(stream);
        // Only the addresses of the vertices and influences are in the stream, and no completion
        // is signalled. The client needs another way, such as a CPU fence, to know when it may
        // change or free them.
        const auto* vertices = ReadStreamPtr<const void>(stream);
        const auto* influences = ReadStreamPtr<const void>(stream);
        const bool dirty = *ReadStreamUnaligned(stream, 1) != 0;
        real.UpdateSkinSourceData(info, vertices, influences, dirty);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_UpdateSkinBonePoses: {
        auto* info = ReadStreamPtr<GPUSkinningInfo>(stream);
        // Each pose is a 64-byte matrix, so 20 bones take 1280 bytes. They are released only after
        // the device call, and a count of 0 passes null.
        const int32_t count = ReadStreamI32(stream);
        // The poses are read in place.
        const auto* poses = reinterpret_cast<const float*>(
            StreamGroupReader(stream, uint32_t(count) * 64).Skip(size_t(count) * 64));
        real.UpdateSkinBonePoses(info, count, count > 0 ? poses : nullptr);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_BeginStaticBatching: {
        StreamGroupReader g(stream, 44);
        ChannelAssigns channels;
        // The channel assignment travels as its raw 40 bytes, with one int after it in the 44-byte
        // group. A change to the layout of ChannelAssigns changes this command and
        // DeviceCmd_BeginDynamicBatching.
        std::memcpy(&channels, g.Skip(40), 40);
        real.BeginStaticBatching(channels, g.Get<int32_t>());
        return true;
    }
    case DeviceCmd_StaticBatchMesh: {
        StreamGroupReader g(stream, 16 + kStreamPtrSize);
        const uint32_t first = g.Get<uint32_t>();
        const uint32_t count = g.Get<uint32_t>();
        // The indices stay in client memory and only their address is replayed, so they must
        // remain valid and unchanged until this command has run.
        const auto* indices = g.GetPtr<const uint16_t>();
        const uint32_t firstIndexByte = g.Get<uint32_t>();
        real.StaticBatchMesh(first, count, indices, firstIndexByte, g.Get<uint32_t>());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_EndStaticBatching: {
        StreamGroupReader g(stream, kStreamPtrSize + 72);
        auto* cell = g.GetPtr<VBOCell>();
        float matrix[16];
        std::memcpy(matrix, g.Skip(64), 64);
        const int transformType = g.Get<int32_t>();
        // The whole group has been reserved by now, so a missing buffer skips the device call
        // without putting the stream out of step.
        if (cell != nullptr && cell->real != nullptr)
            real.EndStaticBatching(*cell->real, matrix, transformType);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_BeginDynamicBatching: {
        // 40 bytes of channel assignment and four words make 56. The first three words go into
        // locals to keep their order, and the last is read in the call.
        StreamGroupReader g(stream, 56);
        ChannelAssigns channels;
        std::memcpy(&channels, g.Skip(40), 40);
        const uint32_t mask = g.Get<uint32_t>();
        const uint32_t maxVertices = g.Get<uint32_t>();
        const uint32_t maxIndices = g.Get<uint32_t>();
        real.BeginDynamicBatching(channels, mask, maxVertices, maxIndices, g.Get<int32_t>());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DynamicBatchMesh: {
        // The matrix and the VertexBufferData struct are inline, followed by four words and the
        // index pointer. The struct is copied byte for byte, so writer and reader must agree on
        // its size and layout.
        StreamGroupReader g(stream, 64 + sizeof(VertexBufferData) + 16 + kStreamPtrSize);
        float matrix[16];
        std::memcpy(matrix, g.Skip(64), 64);
        VertexBufferData vertices;
        std::memcpy(static_cast<void*>(&vertices), g.Skip(sizeof(vertices)), sizeof(vertices));
        const uint32_t first = g.Get<uint32_t>();
        const uint32_t count = g.Get<uint32_t>();
        const auto* indices = g.GetPtr<const uint16_t>();
        const uint32_t firstIndexByte = g.Get<uint32_t>();
        real.DynamicBatchMesh(matrix, vertices, first, count, indices, firstIndexByte,
                              g.Get<uint32_t>());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_DynamicBatchSprite: {
        StreamGroupReader g(stream, 64 + 2 * kStreamPtrSize + 12);
        float matrix[16];
        std::memcpy(matrix, g.Skip(64), 64);
        // Sprite vertices and indices are both passed by address, each followed by its count.
        // Neither array is copied here, so both must outlive the replay.
        const void* vertices = g.GetPtr<const void>();
        const uint32_t vertexCount = g.Get<uint32_t>();
        const auto* indices = g.GetPtr<const uint16_t>();
        const uint32_t indexCount = g.Get<uint32_t>();
        real.DynamicBatchSprite(matrix, vertices, vertexCount, indices, indexCount,
                                g.Get<uint32_t>());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_EndDynamicBatching:
        real.EndDynamicBatching(ReadStreamI32(stream));
        stream.ReadReleaseData();
        return true;
    case DeviceCmd_AddBatchingStats: {
        StreamGroupReader g(stream, 12);
        const int a = g.Get<int32_t>(), b = g.Get<int32_t>(), c = g.Get<int32_t>();
        real.AddBatchingStats(a, b, c);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_IssuePluginEvent:
        real.IssuePluginEvent(ReadStreamI32(stream));
        return true;
    case DeviceCmd_ExtendedOperation3: {
        // Single reads in one declaration run from left to right, so a, b and c follow the order
        // in the stream; the other extended operations read their ints in this way too.
        const int a = ReadStreamI32(stream), b = ReadStreamI32(stream), c = ReadStreamI32(stream);
        real.ExtendedOperation3(a, b, c);
        return true;
    }
    case DeviceCmd_ExtendedOperation4: {
        const int a = ReadStreamI32(stream), b = ReadStreamI32(stream);
        real.ExtendedOperation4(a, b);
        return true;
    }
    case DeviceCmd_ExtendedOperation5: {
        const int a = ReadStreamI32(stream), b = ReadStreamI32(stream);
        real.ExtendedOperation5(a, b);
        return true;
    }
    case DeviceCmd_ExtendedOperation6:
        real.ExtendedOperation6();
        return true;
    case DeviceCmd_ExtendedOperation11: {
        const int a = ReadStreamI32(stream), b = ReadStreamI32(stream), c = ReadStreamI32(stream),
                  d = ReadStreamI32(stream);
        real.ExtendedOperation11(a, b, c, d);
        return true;
    }
    case DeviceCmd_ExtendedOperation12:
        real.ExtendedOperation12(ReadStreamI32(stream));
        return true;
    case DeviceCmd_ExtendedOperation16: {
        const int a = ReadStreamI32(stream), b = ReadStreamI32(stream), c = ReadStreamI32(stream);
        real.ExtendedOperation16(a, b, c);
        return true;
    }
    case DeviceCmd_ExtendedOperation17: {
        const int a = ReadStreamI32(stream), b = ReadStreamI32(stream), c = ReadStreamI32(stream);
        real.ExtendedOperation17(a, b, c);
        return true;
    }
    case DeviceCmd_SetStereoTarget:
        real.SetStereoTarget(ReadStreamI32(stream));
        return true;
    case DeviceCmd_SetPlatformCameraValue:
        real.SetPlatformCameraValue(ReadStreamI32(stream));
        return true;
    // Nothing has been read from the stream at this point, so RunCommand can offer the same ID to
    // the vertex buffer commands and then to the extended ones.
    default:
        return false;
    }
}
