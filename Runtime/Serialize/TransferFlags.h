#pragma once
// Transfer flags carried by every transfer object, and meta flags carried by every field.
#include <cstdint>

enum TransferFlags : uint32_t {
    kTransferReadWriteFromSerializedFile = 0x1, // references as (file ID, path ID)
    kTransferIgnoreDebugPropertiesForIndex = 0x20,
    kTransferSerializedFileOption = 0x100,
    kTransferPerformUnloadDependencyTracking = 0x4000, // in-memory copy of live objects
    kTransferLoadingThread = 0x800000,
    kTransferBuiltinResourceFile = 0x1000000,
};

enum TransferMetaFlags : uint32_t {
    kMetaNone = 0,
    kMetaStrongReference = 0x40, // followed by the referenced-object collector
    kMetaDebugProperty = 0x1000,
    kMetaAlignBytes = 0x4000,     // the stream is aligned after this field
    kMetaAnyChildAligns = 0x8000, // some descendant carries kMetaAlignBytes
};
