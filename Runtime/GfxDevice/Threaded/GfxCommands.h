/*
 * Numbers the commands and moves their bytes into and out of a ThreadedStreamBuffer. A writer
 * sends the ID with WriteStreamI32, then fills the payload through StreamGroupWriter, which
 * reserves room on construction and copies fields in as they are put; StreamGroupReader does the
 * reverse on the replaying side. The stream carries no field names or types, so both sides must
 * make the same reservations, with the same sizes, in the same order. Writes reserve through
 * ReserveAfterPublishing, which keeps a full ring from stalling both threads.
 */
#pragma once
// The command stream of the threaded device: command IDs and the helpers that write and
// read one reservation. Every command starts with its ID as a 32-bit word at a 4-byte
// boundary; its payload is a series of reservations, each at the next 4-byte boundary, whose
// fields lie back to back. Pointer fields are 8 bytes at 4-byte alignment on both sides.

#include "Core/Threads/ThreadedStreamBuffer.h"

#include <cstdint>
#include <cstring>

// The values are part of the stream format, so writer and reader must agree on them. Each is
// spelled out: adding a command does not move the others, and gaps such as 10002 and 10007 have no
// enumerator.
enum GfxCommand : int32_t {
    DeviceCmd_InvalidateState = 10001,
    DeviceCmd_SetBufferedFrameLimit = 10003,
    DeviceCmd_Clear = 10004,
    DeviceCmd_SetUserBackfaceMode = 10005,
    DeviceCmd_SetInvertProjectionMatrix = 10006,
    DeviceCmd_CreateBlendState = 10008,
    DeviceCmd_CreateDepthState = 10009,
    DeviceCmd_CreateStencilState = 10010,
    DeviceCmd_CreateRasterState = 10011,
    DeviceCmd_SetBlendState = 10012,
    DeviceCmd_SetDepthState = 10013,
    DeviceCmd_SetStencilState = 10014,
    DeviceCmd_SetRasterState = 10015,
    DeviceCmd_SetSRGBWrite = 10016,
    DeviceCmd_SetWorldMatrix = 10017,
    DeviceCmd_SetViewMatrix = 10018,
    DeviceCmd_SetProjectionMatrix = 10019,
    DeviceCmd_SetInverseScale = 10020,
    DeviceCmd_SetWorldTransformType = 10021,
    DeviceCmd_SetFFLighting = 10022,
    DeviceCmd_SetMaterial = 10023,
    DeviceCmd_SetColor = 10024,
    DeviceCmd_SetViewport = 10025,
    DeviceCmd_SetScissorRect = 10026,
    DeviceCmd_DisableScissor = 10027,
    DeviceCmd_CreateTextureCombiners = 10028,
    DeviceCmd_DeleteTextureCombiners = 10029,
    DeviceCmd_SetTextureCombiners = 10030,
    DeviceCmd_SetTexture = 10031,
    DeviceCmd_SetTextureParams = 10032,
    DeviceCmd_SetTextureTransform = 10033,
    DeviceCmd_SetTextureName = 10034,
    DeviceCmd_SetMaterialProperties = 10035,
    DeviceCmd_CreateGpuProgram = 10036,
    DeviceCmd_SetShaders = 10037,
    DeviceCmd_GetFogProgramVariant = 10038,
    DeviceCmd_DestroySubProgram = 10039,
    DeviceCmd_RegisterConstantBuffer = 10040,
    DeviceCmd_DisableLights = 10041,
    DeviceCmd_SetLight = 10042,
    DeviceCmd_SetAmbient = 10043,
    DeviceCmd_EnableFog = 10044,
    DeviceCmd_DisableFog = 10045,
    DeviceCmd_BeginSkinning = 10046,
    DeviceCmd_SkinMesh = 10047,
    DeviceCmd_EndSkinning = 10048,
    DeviceCmd_BeginStaticBatching = 10049,
    DeviceCmd_StaticBatchMesh = 10050,
    DeviceCmd_EndStaticBatching = 10051,
    DeviceCmd_BeginDynamicBatching = 10052,
    DeviceCmd_DynamicBatchMesh = 10053,
    DeviceCmd_DynamicBatchSprite = 10054,
    DeviceCmd_EndDynamicBatching = 10055,
    DeviceCmd_AddBatchingStats = 10056,
    DeviceCmd_CreateRenderColorSurface = 10057,
    DeviceCmd_CreateRenderDepthSurface = 10058,
    DeviceCmd_DestroyRenderSurface = 10059,
    DeviceCmd_DiscardContents = 10060,
    DeviceCmd_SetRenderTargets = 10061,
    DeviceCmd_SetRenderTargetsWithFlags = 10062,
    DeviceCmd_ResolveColorSurface = 10063,
    DeviceCmd_ResolveDepthIntoTexture = 10064,
    DeviceCmd_SetSurfaceHint = 10065,
    DeviceCmd_UploadTexture2D = 10066,
    DeviceCmd_UploadTextureSubData2D = 10067,
    DeviceCmd_UploadTextureCube = 10068,
    DeviceCmd_UploadTexture3D = 10069,
    DeviceCmd_DeleteTexture = 10070,
    DeviceCmd_QueryTexturePair = 10071,
    DeviceCmd_UploadTextureRegion = 10072,
    DeviceCmd_BeginFrame = 10073,
    DeviceCmd_EndFrame = 10074,
    DeviceCmd_PresentFrame = 10075,
    DeviceCmd_HandleInvalidState = 10076,
    DeviceCmd_FinishRendering = 10077,
    DeviceCmd_InsertCPUFence = 10078,
    DeviceCmd_ImmediateVertex = 10079,
    DeviceCmd_ImmediateNormal = 10080,
    DeviceCmd_ImmediateColor = 10081,
    DeviceCmd_ImmediateTexCoordAll = 10082,
    DeviceCmd_ImmediateTexCoord = 10083,
    DeviceCmd_ImmediateBegin = 10084,
    DeviceCmd_ImmediateEnd = 10085,
    DeviceCmd_CaptureScreenshot = 10086,
    DeviceCmd_ReadbackImage = 10087,
    DeviceCmd_GrabIntoRenderTexture = 10088,
    DeviceCmd_SynchronousHook = 10089,
    DeviceCmd_ResetFrameStats = 10090,
    DeviceCmd_BeginFrameStats = 10091,
    DeviceCmd_EndFrameStats = 10092,
    DeviceCmd_SaveStats = 10093,
    DeviceCmd_RestoreStats = 10094,
    DeviceCmd_SynchronizeStats = 10095,
    DeviceCmd_SetWireframe = 10097,
    DeviceCmd_Quit = 10099,
    DeviceCmd_VBOUpdateVertexData = 10100,
    DeviceCmd_VBOUpdateIndexData = 10101,
    DeviceCmd_VBODraw = 10102,
    DeviceCmd_VBODrawCustomIndexed = 10103,
    DeviceCmd_VBORecreate = 10104,
    DeviceCmd_VBOUnmapVertexStream = 10105,
    DeviceCmd_VBOSetStreamMode = 10107,
    DeviceCmd_VBOSetFlag = 10108,
    DeviceCmd_VBOCreate = 10113,
    DeviceCmd_VBODelete = 10114,
    DeviceCmd_VBOOperation20 = 10115,
    DeviceCmd_DynamicVBOChunk = 10116,
    DeviceCmd_DynamicVBODrawChunk = 10117,
    DeviceCmd_CallDisplayList = 10118,
    DeviceCmd_DisplayListEnd = 10119,
    DeviceCmd_ReleaseThreadOwnership = 10126,
    DeviceCmd_AcquireThreadOwnership = 10127,
    DeviceCmd_IssuePluginEvent = 10137,
    DeviceCmd_ExtendedOperation1 = 10138,
    DeviceCmd_ExtendedOperation2 = 10139,
    DeviceCmd_ExtendedOperation3 = 10140,
    DeviceCmd_ExtendedOperation4 = 10141,
    DeviceCmd_ExtendedOperation5 = 10142,
    DeviceCmd_ExtendedOperation6 = 10143,
    DeviceCmd_ExtendedOperation7 = 10144,
    DeviceCmd_ExtendedOperation8 = 10145,
    DeviceCmd_ExtendedOperation9 = 10146,
    DeviceCmd_ExtendedOperation10 = 10147,
    DeviceCmd_ExtendedOperation11 = 10148,
    DeviceCmd_ExtendedOperation12 = 10149,
    DeviceCmd_ExtendedOperation13 = 10150,
    DeviceCmd_ExtendedOperation14 = 10151,
    DeviceCmd_ExtendedOperation15 = 10152,
    DeviceCmd_ExtendedOperation16 = 10153,
    DeviceCmd_ExtendedOperation17 = 10154,
    DeviceCmd_ReadCaps = 10155,
    DeviceCmd_DeleteGPUSkinningInfo = 10157,
    DeviceCmd_SkinOnGPU = 10158,
    DeviceCmd_UpdateSkinSourceData = 10159,
    DeviceCmd_UpdateSkinBonePoses = 10160,
    DeviceCmd_SetStereoTarget = 10162,
    DeviceCmd_SetPlatformCameraValue = 10163,
};

enum : int32_t {
    kFirstGfxCommand = 10001,
    // Spans the numbers from first to last, gaps included: 10163 - 10001 + 1 = 163. A command
    // numbered above 10163 needs a larger count.
    kGfxCommandCount = 163,
    kGfxStreamChunkSize = 4096,
    // Largest piece of a capability reply. Its slot is 4 bytes longer, for the length word in
    // front: 16388 bytes.
    kReadCapsMaxChunk = 16384,
    kPresentParamsSize = 40,
    kMaxDisplayListDepth = 4, // replay levels of the worker
    kMaxCellListEntries = 16, // entries of a list-carrying command
};

// Size of a pointer field in the stream.
constexpr uint32_t kStreamPtrSize = 8;

// Reserves room for the writer; when the reservation may have to wait for the reader, what
// was written so far is published first, so that the reader can free the room.
inline void* ReserveAfterPublishing(ThreadedStreamBuffer& stream, uint32_t size,
                                    uint32_t alignment) {
    ThreadedStreamBuffer::StreamHeader& writer = stream.WriterHeader();
    // Padding counts towards the room: at position 4090 with limit 4096, 8 bytes aligned to 4
    // would end at 4092 + 8 = 4100, so the stream is published first. Ending exactly at the limit
    // still fits. A growable stream skips this because it has no reader to wait for.
    if (ThreadedStreamBuffer::AlignUp(writer.position, alignment) + size > writer.limit &&
        stream.GetMode() != ThreadedStreamBuffer::kModeGrowable)
        stream.WriteSubmitData();
    // The new room is not published here; its bytes become visible with a later WriteSubmitData. A
    // command's ID can therefore reach the reader before its payload does.
    return stream.ReserveWrite(size, alignment);
}

// Writes one reservation: the fields put one after the other.
class StreamGroupWriter {
public:
    // The size must be the exact byte total of the puts that follow, because the cursor moves on
    // without comparing. Four 32-bit values and two pointers, for example, need 16 + 2 * 8 = 32.
    StreamGroupWriter(ThreadedStreamBuffer& stream, uint32_t size)
        : m_Cursor(static_cast<uint8_t*>(ReserveAfterPublishing(stream, size, 4))) {}
    // The stored width is that of T, so callers name it, as in Put<int32_t>, where an expression
    // could deduce another type. T has to be trivially copyable, since its bytes are copied as
    // they are.
    template <class T> StreamGroupWriter& Put(const T& value) {
        std::memcpy(m_Cursor, &value, sizeof(T));
        m_Cursor += sizeof(T);
        return *this;
    }
    StreamGroupWriter& PutBytes(const void* bytes, size_t size) {
        // An empty block may come with a null pointer, which memcpy does not allow even for zero
        // bytes.
        if (size != 0)
            std::memcpy(m_Cursor, bytes, size);
        m_Cursor += size;
        return *this;
    }
    StreamGroupWriter& PutPtr(const void* pointer) {
        // Widened to 64 bits so that a 32-bit build fills the same 8 bytes. Just the address
        // travels: what it points to must live until the reader has used it.
        return Put<uint64_t>(uint64_t(reinterpret_cast<uintptr_t>(pointer)));
    }
    uint8_t* Cursor() const { return m_Cursor; }

private:
    uint8_t* m_Cursor;
};

// Reads one reservation in place.
class StreamGroupReader {
public:
    // Size and alignment must match the writer's reservation; a different size would shift
    // everything read afterwards.
    StreamGroupReader(ThreadedStreamBuffer& stream, uint32_t size)
        : m_Cursor(static_cast<const uint8_t*>(stream.ReserveRead(size, 4))) {}
    // The result depends on the order of calls. As C++ leaves the evaluation order of function
    // arguments open, several reads belong in separate statements, not in one argument list.
    template <class T> T Get() {
        T value;
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        return value;
    }
    template <class T> T* GetPtr() { return reinterpret_cast<T*>(uintptr_t(Get<uint64_t>())); }
    // Returns the start of the skipped bytes inside the stream, not a copy, so they have to be
    // used before the reader gives that room back.
    const uint8_t* Skip(size_t size) {
        const uint8_t* at = m_Cursor;
        m_Cursor += size;
        return at;
    }

private:
    const uint8_t* m_Cursor;
};

// Single-field reservations.
inline void WriteStreamI32(ThreadedStreamBuffer& stream, int32_t value) {
    StreamGroupWriter(stream, 4).Put(value);
}
inline void WriteStreamPtr(ThreadedStreamBuffer& stream, const void* pointer) {
    StreamGroupWriter(stream, kStreamPtrSize).PutPtr(pointer);
}
inline int32_t ReadStreamI32(ThreadedStreamBuffer& stream) {
    return StreamGroupReader(stream, 4).Get<int32_t>();
}
template <class T> T* ReadStreamPtr(ThreadedStreamBuffer& stream) {
    // The type is the caller's claim; the stream holds a bare address.
    return StreamGroupReader(stream, kStreamPtrSize).GetPtr<T>();
}
// Bytes placed at the current position without alignment (the text of SetTextureName, the
// parameter values of SetShaders, the flag byte ending the skinning commands).
inline void WriteStreamUnaligned(ThreadedStreamBuffer& stream, const void* bytes, uint32_t size) {
    // Alignment 1 leaves no padding before the bytes. Five bytes at position 100 end at 105, and
    // the next 4-byte aligned reservation starts at 108.
    void* at = ReserveAfterPublishing(stream, size, 1);
    if (size != 0)
        std::memcpy(at, bytes, size);
}
inline const uint8_t* ReadStreamUnaligned(ThreadedStreamBuffer& stream, uint32_t size) {
    // The caller must already know the size, from an earlier field or a fixed layout, as nothing
    // here marks the end of the bytes.
    return static_cast<const uint8_t*>(stream.ReserveRead(size, 1));
}
