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

// Meta flags are recorded in the type tree; a node carries its own flags and those of its
// ancestors. kMetaStrongReference, kMetaDebugProperty and the two align flags change what a
// transfer does; the others only describe the field to tools.
enum TransferMetaFlags : uint32_t {
    kMetaNone = 0,
    kMetaHidden = 0x1,           // not shown to a person editing the object
    kMetaNotEditable = 0x10,     // shown, fixed (built-in layer names)
    kMetaStrongReference = 0x40, // followed by the referenced-object collector
    kMetaCheckBox = 0x100,       // a flag byte shown as a check box
    kMetaPlainSetting = 0x800,   // a setting edited as one plain value (settings, vectors)
    kMetaDebugProperty = 0x1000,
    kMetaAlignBytes = 0x4000,      // the stream is aligned after this field
    kMetaAnyChildAligns = 0x8000,  // some descendant carries kMetaAlignBytes
    kMetaHierarchyLink = 0x10000,  // a link between a game object, its components, parents
    kMetaCompactNode = 0x200000,   // the members form one compact value (vectors, colours)
    kMetaLayerMaskBits = 0x400000, // the bits of a layer mask
    kMetaBakedLighting = 0x800000, // written by lighting bakes (lightmap index, tiling)

    // Combinations the engine classes use.
    // 0x10041: a component's owner, a game object's components, a transform's children.
    kMetaStrongLink = kMetaHierarchyLink | kMetaStrongReference | kMetaHidden,
    kMetaWeakLink = kMetaHierarchyLink | kMetaHidden, // 0x10001: a transform's parent
    kMetaEnabledFlag = kMetaCheckBox | kMetaHidden,   // 0x101: a behaviour's "m_Enabled"
};
