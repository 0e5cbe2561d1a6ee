#pragma once
// The engine's growable array of plain elements, allocated under its owner's memory label.
// It may also point at storage it does not own (borrowed); it then copies that storage into
// memory of its own the first time it has to grow, and never frees it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "Core/Memory/MemoryManager.h"

template <class T> class DynamicArray {
    static_assert(std::is_trivially_copyable_v<T>, "DynamicArray holds plain elements");

public:
    static constexpr uint32_t kBorrowedBit = 0x80000000u;
    static constexpr uint32_t kCapacityMask = 0x7fffffffu;

    explicit DynamicArray(MemLabelId label = kMemDynamicArray) : m_Label(label.identifier) {}
    DynamicArray(const DynamicArray& other) : m_Label(other.m_Label) {
        Assign(other.begin(), other.end());
    }
    DynamicArray(DynamicArray&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size),
          m_Capacity(other.m_Capacity) {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    DynamicArray& operator=(const DynamicArray& other) {
        if (this != &other)
            Assign(other.begin(), other.end());
        return *this;
    }
    DynamicArray& operator=(DynamicArray&& other) noexcept {
        if (this != &other) {
            FreeAndClear();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }
    ~DynamicArray() { FreeAndClear(); }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](uint32_t i) { return m_Data[i]; }
    const T& operator[](uint32_t i) const { return m_Data[i]; }
    T& back() { return m_Data[m_Size - 1]; }
    uint32_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    uint32_t capacity() const { return m_Capacity & kCapacityMask; }
    bool owns_data() const { return (m_Capacity & kBorrowedBit) == 0; }
    MemLabelId label() const { return m_Label; }
    // Lowers the size to 0; the storage stays.
    void clear() { m_Size = 0; }
    void pop_back() { --m_Size; }

    // Grows the capacity to at least n. A failed allocation keeps the old storage.
    void Reserve(uint32_t n) {
        if (capacity() >= n)
            return;
        if (!owns_data()) {
            T* fresh = static_cast<T*>(AllocateWithLabel(sizeof(T) * size_t(n), alignof(T), m_Label,
                                                         0, __FILE__, __LINE__));
            if (fresh == nullptr)
                return;
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(fresh), m_Data, sizeof(T) * size_t(m_Size));
            m_Data = fresh;
            m_Capacity = n;
            return;
        }
        T* grown = static_cast<T*>(ReallocWithLabel(m_Data, sizeof(T) * size_t(n), alignof(T),
                                                    m_Label, 0, __FILE__, __LINE__));
        if (grown == nullptr)
            return;
        m_Data = grown;
        m_Capacity = n;
    }

    T& PushBackUninitialized() {
        if (m_Size + 1 > capacity()) {
            // For borrowed storage the shift drops the borrowed bit: twice the old capacity.
            uint32_t doubled = m_Capacity << 1;
            Reserve(doubled == 0 ? 1 : doubled);
            if (m_Size + 1 > capacity())
                std::abort(); // out of memory, reported already: there is no slot to return
        }
        ++m_Size;
        return m_Data[m_Size - 1];
    }
    T& PushBack(const T& value) {
        T copy = value; // value may live inside the storage that grows
        T& slot = PushBackUninitialized();
        slot = copy;
        return slot;
    }

    // growthMode 1 reserves at least twice the capacity when the array must grow.
    void Resize(uint32_t n, const T& value = T(), int growthMode = 0) {
        if (n > capacity()) {
            uint32_t want = n;
            if (growthMode == 1 && capacity() * 2 > want)
                want = capacity() * 2;
            T copy = value;
            Reserve(want);
            if (n > capacity())
                return;
            for (uint32_t i = m_Size; i < n; ++i)
                m_Data[i] = copy;
        } else {
            for (uint32_t i = m_Size; i < n; ++i)
                m_Data[i] = value;
        }
        m_Size = n;
    }
    void ResizeUninitialized(uint32_t n) {
        Reserve(n);
        if (n <= capacity())
            m_Size = n;
    }

    void Assign(const T* first, const T* last) {
        uint32_t count = uint32_t(last - first);
        Reserve(count);
        if (count > capacity())
            return;
        m_Size = count;
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, sizeof(T) * size_t(count));
    }

    // Like Assign: the size becomes the range length, reserving exactly that when short.
    void AssignRange(const T* first, const T* last) { Assign(first, last); }

    // Inserts [first, last) before index position and returns position. A short array grows
    // to the larger of twice its capacity and the new size, so repeated insertion stays
    // amortised constant. The range may lie inside this array.
    uint32_t InsertRange(uint32_t position, const T* first, const T* last) {
        const uint32_t count = uint32_t(last - first);
        if (position > m_Size)
            position = m_Size;
        if (count == 0)
            return position;
        if (first < end() && last > begin()) {
            DynamicArray copy(m_Label);
            copy.Assign(first, last);
            return InsertRange(position, copy.begin(), copy.end());
        }
        const uint32_t newSize = m_Size + count;
        if (newSize > capacity()) {
            const uint32_t doubled = capacity() * 2;
            Reserve(doubled > newSize ? doubled : newSize);
            if (newSize > capacity())
                std::abort(); // out of memory, reported already
        }
        if (position < m_Size)
            std::memmove(static_cast<void*>(m_Data + position + count), m_Data + position,
                         sizeof(T) * size_t(m_Size - position));
        std::memcpy(static_cast<void*>(m_Data + position), first, sizeof(T) * size_t(count));
        m_Size = newSize;
        return position;
    }

    // Uses [first, last) without owning it.
    void AssignExternal(T* first, T* last) {
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
        m_Data = first;
        m_Size = uint32_t(last - first);
        m_Capacity = m_Size | kBorrowedBit;
    }

    void FreeAndClear() {
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

private:
    T* m_Data = nullptr;
    MemLabelId m_Label;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
};
