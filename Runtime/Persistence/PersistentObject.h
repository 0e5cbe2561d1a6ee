#pragma once
// The part of the engine object header that persistence drives: instance ID, flags word,
// awake calls and the four transfer operations. Until the core's `Object` carries these
// operations, engine classes that persist derive from this class.
#include <cstdint>
#include <string>

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;

class PersistentObject {
public:
    // Flags word: memory label in bits 0-12, hide flags in bits 15-18, persistent flag in
    // bit 19, class ID in bits 20-31.
    static constexpr uint32_t kHideFlagsShift = 15;
    static constexpr uint32_t kHideFlagsMask = 0xFu << kHideFlagsShift;
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr uint32_t kClassIDShift = 20;

    PersistentObject() = default;
    PersistentObject(const PersistentObject&) = delete;
    PersistentObject& operator=(const PersistentObject&) = delete;
    virtual ~PersistentObject() = default;

    virtual void AwakeFromLoad(int loadMode) {}
    virtual void AwakeFromLoadThreaded() {}
    virtual std::string GetName() const { return std::string(); }
    virtual bool HasPerInstanceLayout() const { return false; }
    virtual void TransferWrite(StreamedBinaryWrite&) {}
    virtual void TransferRead(StreamedBinaryRead&) {}
    virtual void TransferRemap(RemapPPtrTransfer&) {}
    virtual void TransferTypeTree(TypeTreeBuilder&) {}

    // The base class transfers no fields; derived transfer code calls it first.
    template <class TransferFunction> void Transfer(TransferFunction&) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t id) { m_InstanceID = id; }
    int32_t GetClassID() const { return static_cast<int32_t>(m_Flags >> kClassIDShift); }
    void SetClassID(int32_t classID) {
        m_Flags = (m_Flags & ((1u << kClassIDShift) - 1)) |
                  (static_cast<uint32_t>(classID) << kClassIDShift);
    }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent) {
        m_Flags = persistent ? (m_Flags | kPersistentBit) : (m_Flags & ~kPersistentBit);
    }
    uint32_t GetHideFlags() const { return (m_Flags & kHideFlagsMask) >> kHideFlagsShift; }
    void SetHideFlags(uint32_t hideFlags) {
        m_Flags = (m_Flags & ~kHideFlagsMask) | ((hideFlags & 0xFu) << kHideFlagsShift);
    }
    uint32_t GetFlagsWord() const { return m_Flags; }

private:
    int32_t m_InstanceID = 0;
    uint32_t m_Flags = 0;
};
