#pragma once
// The fixed memory labels. Every engine allocation names one of them; the memory
// manager maps each label to the allocator that serves it.

#include <cstdint>

enum MemLabelIdentifier : int32_t {
    kMemDefault = 0,
    kMemPermanent,
    kMemNewDelete,
    kMemMallocFree,
    kMemThread,
    kMemPVS,
    kMemManager,
    kMemDynamicGeometry,
    kMemVertexData,
    kMemImmediateGeometry,
    kMemGeometry, // 10
    kMemBatchedGeometry,
    kMemParticles,
    kMemTexture,
    kMemShader,
    kMemTextureCache,
    kMemGfxDevice,
    kMemGfxThread,
    kMemAnimation,
    kMemAudio,
    kMemAudioData, // 20
    kMemAudioProcessing,
    kMemFMOD,
    kMemFMODStream,
    kMemFMODSample,
    kMemFMODExtraDSP,
    kMemFont,
    kMemPhysics,
    kMemSerialization,
    kMemInput,
    kMemIO, // 30
    kMemIO2,
    kMemThreadStack,
    kMemTextAsset,
    kMemGarbageCollector,
    kMemGLib,
    kMemGLibImage,
    kMemFerrox,
    kMemFerroxCode,
    kMemScriptingNativeRuntime,
    kMemBaseObject, // 40
    kMemResource,
    kMemRenderer,
    kMemTransform,
    kMemFile,
    kMemTempOverflow,
    kMemNetwork,
    kMemWebCam,
    kMemProfiler,
    kMemMemoryProfiler,
    kMemMemoryProfilerString, // 50
    kMemCulling,
    kMemSkinning,
    kMemTerrain,
    kMemShadow,
    kMemSTL,
    kMemString,
    kMemStaticString,
    kMemDynamicArray,
    kMemUTF16String,
    kMemUtility, // 60
    kMemCurl,
    kMemPoolAlloc,
    kMemNavigation,
    kMemAssetServerCache,
    kMemTypeTree,
    kMemScriptManager,
    kMemSubstance,
    kMemSprites,
    kMemClusterRenderer,
    kMemEditorGui, // 70
    kMemEditorUtility,
    kMemVersionControl,
    kMemUndoBuffer,
    kMemUndo,
    kMemAssetDatabase,
    kMemPreviewImage,
    kMemAssetImporter,
    kMemFBXImporter,
    kMemTempAlloc,
    kMemPS3VideoMemory, // 80
    kMemPS3RingBuffers,
    kMemPS3RSXBuffers,
    kMemPS3DelayedRelease,
    kMemPSP2GXMBuffers,
    kMemPSP2GXMVertexData,
    kMemWinRTTLS,
    kMemLabelCount, // 87: also "no label at all"
    kMemNoLabel = kMemLabelCount,
};

static_assert(kMemLabelCount == 87, "the engine has exactly 87 memory labels");
static_assert(kMemBaseObject == 40 && kMemTempOverflow == 45 && kMemSTL == 55 &&
                  kMemStaticString == 57 && kMemUtility == 60 && kMemPoolAlloc == 62 &&
                  kMemTempAlloc == 79 && kMemWinRTTLS == 86,
              "label numbers are fixed");

// A label as it travels in calls: a small record whose first word is the identifier.
// Numbers above 87 are custom labels (none are defined; they map to no allocator).
struct MemLabelId {
    int32_t identifier;
    constexpr MemLabelId(int32_t id) : identifier(id) {}
};

// The label's name as the out-of-memory report prints it ("Custom" above 86).
const char* GetMemoryLabelName(MemLabelId label);
