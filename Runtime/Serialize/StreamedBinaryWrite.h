/*
 * Turns an object into a byte stream by visiting its fields: Transfer picks the form of each field
 * at compile time, and a class type recurses through its own Transfer routine. All bytes go to the
 * one cached writer, so the order of calls is the layout, and the read transfer must visit the
 * same fields in the same order.
 */
#pragma once
// Write transfer: appends every visited field's bytes, in transfer order, to a cached writer.
#include "Serialize/CachedWriter.h"
#include "Serialize/SerializeTraits.h"
#include "Serialize/TransferFlags.h"

class StreamedBinaryWrite {
public:
    explicit StreamedBinaryWrite(uint32_t flags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    // One pointer the owner of a transfer hands to the fields it visits (blob allocators).
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }
    CachedWriter& GetCachedWriter() { return m_Cache; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0) {
        if constexpr (kIsBasicValue<T>) {
            m_Cache.WriteValue(data);
        } else if constexpr (std::is_same_v<T, std::string>) {
            // An int32 length, then the characters without a terminator: "abc" takes 4 + 3 bytes.
            // No padding follows unless the class calls Align.
            const int32_t length = static_cast<int32_t>(data.size());
            m_Cache.WriteValue(length);
            m_Cache.WriteDirect(data.data(), data.size());
        } else if constexpr (kIsArrayField<T>) {
            using Element = ArrayFieldElement<T>;
            static_assert(!std::is_same_v<T, std::vector<bool>>, "vector<bool> has no stream form");
            const int32_t count = static_cast<int32_t>(data.size());
            m_Cache.WriteValue(count);
            // Basic elements go out as one block, so three 4-byte values take 4 + 12 bytes. Other
            // elements are written one by one, and a nested string or array brings its own count.
            if constexpr (kIsBasicValue<Element>) {
                m_Cache.WriteDirect(data.data(), data.size() * sizeof(Element));
            } else {
                for (Element& element : data)
                    Transfer(element, "data");
            }
        } else {
            data.Transfer(*this);
        }
    }

    void Align() { m_Cache.Align(); }
    void TransferTypeless(int32_t* size, const char* name, uint32_t metaFlags = 0) {
        // Writes only the count; the bytes follow in a separate TransferTypelessData call, which
        // must be given the same size.
        m_Cache.WriteValue(*size);
    }
    void TransferTypelessData(int32_t size, const void* data, uint32_t metaFlags = 0) {
        // size must be zero or more: the cast would turn a negative value into a huge length.
        m_Cache.WriteDirect(data, static_cast<size_t>(size));
        m_Cache.Align();
    }
    // An object reference; converted to (file ID, path ID) for serialized files.
    void TransferPPtr(int32_t& instanceID, const char* typeName, const char* name,
                      uint32_t metaFlags);

private:
    void* m_UserData = nullptr;
    uint32_t m_Flags;
    CachedWriter m_Cache;
};
