#pragma once
// A renderer's own material property overrides: floats and four-wide vectors or colours by
// property ID, stored in two arrays (descriptions and values). Colours are stored as given
// by the caller; the linear conversion happens at the call site.

#include "Core/Containers/DynamicArray.h"

#include <cstdint>

class PropertyBlock {
public:
    PropertyBlock();

    void ReplaceFloat(int propertyID, float value);
    // Replaces one component of a 4-wide entry, creating it (zeros) when absent.
    void ReplaceFloatComponent(int propertyID, float value, int width, int component);
    const float* FindFloat(int propertyID) const;
    // The 4-wide entry, or null.
    const float* FindVector(int propertyID) const;
    bool IsEmpty() const { return m_Properties.empty(); }
    // A 4x4 matrix entry (16 values, column-major).
    void ReplaceMatrix(int propertyID, const float values[16]);
    void Clear();

    // The entries in order, each with its shape (1 x 1 float, 1 x 4 vector, 4 x 4 matrix),
    // and the value words they index.
    struct Record {
        std::int32_t id;
        std::int32_t rows;
        std::int32_t columns;
        const float* values;
    };
    int GetRecordCount() const { return static_cast<int>(m_Properties.size()); }
    Record GetRecord(int index) const;
    const float* GetValues() const { return m_Values.data(); }
    std::uint32_t GetValueCount() const { return m_Values.size(); }

private:
    struct Property {
        std::int32_t id;
        std::int32_t width; // 1, 4 or 16
        std::uint32_t offset;
    };
    Property* Find(int propertyID, int width);
    const Property* Find(int propertyID, int width) const;

    DynamicArray<Property> m_Properties;
    DynamicArray<float> m_Values;
};

// Table-driven CRC-32 of a property name (start 0xFFFFFFFF, inverted), masked to 28 bits.
std::uint32_t HashPropertyName(const char* name, std::size_t length);
