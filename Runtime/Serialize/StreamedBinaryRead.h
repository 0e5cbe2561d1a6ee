#pragma once
// Read transfer: fills every visited field, in transfer order, from a cached reader limited
// to the object's byte range. Reads past the range give zeros.
#include "Serialize/CachedReader.h"
#include "Serialize/SerializeTraits.h"
#include "Serialize/TransferFlags.h"

class StreamedBinaryRead {
public:
    explicit StreamedBinaryRead(uint32_t flags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    // Readies the transfer for the next object: new flags, no user data. The reader keeps its
    // block (see CachedReader::InitRead).
    void Reset(uint32_t flags) {
        m_Flags = flags;
        m_UserData = nullptr;
    }
    // One pointer the owner of a transfer hands to the fields it visits (blob allocators).
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }
    CachedReader& GetCachedReader() { return m_Cache; }
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0) {
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t value = 0;
            m_Cache.ReadValue(value);
            data = value != 0;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> value{};
            m_Cache.ReadValue(value);
            data = static_cast<T>(value);
        } else if constexpr (kIsBasicValue<T>) {
            m_Cache.ReadValue(data);
        } else if constexpr (std::is_same_v<T, std::string>) {
            const size_t length = ReadCount(name, 1);
            if (const uint8_t* text = m_Cache.TakeInBlock(length)) {
                data.assign(reinterpret_cast<const char*>(text), length);
            } else {
                data.resize(length);
                if (length != 0)
                    m_Cache.ReadDirect(data.data(), length);
            }
        } else if constexpr (kIsArrayField<T>) {
            using Element = ArrayFieldElement<T>;
            static_assert(!std::is_same_v<T, std::vector<bool>>, "vector<bool> has no stream form");
            const size_t count = ReadCount(name, ElementMinimum<Element>());
            if constexpr (kIsDynamicArray<T>) {
                // Elements are filled below; an array that cannot grow reads as empty.
                data.ResizeUninitialized(static_cast<uint32_t>(count));
                if (data.size() != count) {
                    data.clear();
                    return;
                }
            } else {
                data.resize(count);
            }
            if constexpr (kIsBasicValue<Element> && !std::is_same_v<Element, bool> &&
                          !std::is_enum_v<Element>) {
                if (count != 0)
                    m_Cache.ReadDirect(data.data(), count * sizeof(Element));
            } else {
                for (Element& element : data)
                    Transfer(element, "data");
            }
        } else {
            data.Transfer(*this);
        }
    }

    void Align() { m_Cache.Align(); }
    // Reads the byte count of typeless data; a count beyond the remaining bytes reads as 0.
    void TransferTypeless(int32_t* size, const char* name, uint32_t metaFlags = 0) {
        *size = static_cast<int32_t>(ReadCount(name, 1));
    }
    // Reads (or with a null destination skips) the bytes, then aligns.
    void TransferTypelessData(int32_t size, void* data, uint32_t metaFlags = 0);
    void ReadDirect(void* destination, size_t size) { m_Cache.ReadDirect(destination, size); }
    // A reference: (file ID, path ID). Path ID 0 is the null reference in every file and
    // reads as instance ID 0 without asking the file identifiers.
    void TransferPPtr(int32_t& instanceID, const char* typeName, const char* name,
                      uint32_t metaFlags) {
        int32_t identifiers[2] = {0, 0};
        // Both words at once when they lie in the block; otherwise one by one, so that a
        // reference cut by the object's end keeps the word before the cut.
        if (!m_Cache.ReadInBlock(identifiers, sizeof identifiers)) {
            m_Cache.ReadValue(identifiers[0]);
            m_Cache.ReadValue(identifiers[1]);
        }
        const int32_t fileID = identifiers[0];
        const int32_t pathID = identifiers[1];
        if (!(m_Flags & kTransferReadWriteFromSerializedFile))
            instanceID = fileID;
        else if (pathID == 0)
            instanceID = 0;
        else
            instanceID = ResolveFileAndPathID(fileID, pathID);
    }
    // Copies size bytes of plain fields in one piece when they lie in the held block and the
    // object's range; false (nothing read) otherwise, and the caller reads them one by one.
    bool ReadPlainRun(void* destination, size_t size) {
        return m_Cache.ReadInBlock(destination, size);
    }

private:
    template <class E> static constexpr size_t ElementMinimum() {
        if constexpr (std::is_same_v<E, std::string> || kIsArrayField<E>)
            return 4;
        else
            return MinimumStreamSize<E>();
    }
    // Reads an int32 element count and checks it against the bytes that remain in the
    // object's range; a negative or oversized count is logged and reads as 0.
    size_t ReadCount(const char* name, size_t elementMinimum) {
        int32_t count = 0;
        m_Cache.ReadValue(count);
        if (count == 0 || m_Cache.IsPastEnd())
            return 0;
        // count <= remaining / elementMinimum, without the division (count < 2^31 and the
        // minimum is a small constant: the product cannot overflow). The bytes left in the
        // held block never exceed those left in the range, so a count they hold needs no
        // further check; the range is asked only for counts that reach past the block.
        if (count > 0) [[likely]] {
            const uint64_t needed = uint64_t(count) * uint64_t(elementMinimum);
            if (needed <= m_Cache.GetBytesInBlock() || needed <= m_Cache.GetRemainingBytes())
                [[likely]]
                return static_cast<size_t>(count);
        }
        RejectCount(name, count);
        return 0;
    }
    // Logs an impossible element count and marks the reader past its end.
    void RejectCount(const char* name, int32_t count);
    int32_t ResolveFileAndPathID(int32_t fileID, int32_t pathID);

    void* m_UserData = nullptr;
    uint32_t m_Flags;
    CachedReader m_Cache;
};
