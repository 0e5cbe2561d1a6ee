#pragma once
// A renderer's own shader property values, applied over its materials' property sheets
// without making material copies: floats, vectors, colours, matrices and textures by property
// ID. Plain data in two arrays (records and 32-bit values) so that it copies into a recorded
// command stream and is rebuilt from one on the graphics worker.
//
// Add* always appends a record (also for a name already present); Replace* updates the first
// record of that name when its shape matches, logs "The material property is different from
// already stored property." and changes nothing when it does not, and adds when the name is
// absent. Find* answer the first record of that name and shape. Colours are converted between
// sRGB and linear when the active colour space is linear (the material services answer it).
// Owned and written by one thread at a time.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Color.h"
#include "Core/Utilities/Crc32.h" // HashPropertyName, for the includers of this header

#include <cstddef>
#include <cstdint>

class PropertyBlock {
public:
    // One property: rows x columns x count consecutive 32-bit values from `offset`.
    struct Property {
        std::int32_t nameID;
        std::uint8_t rows;             // 1 for floats, vectors and textures, 4 for matrices
        std::uint8_t columns;          // 1 for floats and textures, 4 for vectors and matrices
        std::uint8_t textureDimension; // textures only, else 0
        std::int32_t count;            // 1 for everything added here
        std::int32_t offset;           // first value, in 32-bit words
    };

    PropertyBlock();
    // A block over recorded data: the records are borrowed (copied on the first growth or
    // write), the values copied. Records that point past the values are dropped.
    PropertyBlock(Property* records, std::size_t recordCount, const void* values,
                  std::size_t valueCount);

    void AddFloat(int nameID, float value);
    void AddVector(int nameID, const float value[4]);
    void AddColor(int nameID, const ColorRGBAf& color);
    // Sixteen floats in the matrix's own element order.
    void AddMatrix(int nameID, const float value[16]);
    void AddTexture(int nameID, int textureDimension, std::uint32_t textureID);

    void ReplaceTexture(int nameID, int textureDimension, std::uint32_t textureID);
    void ReplaceVector(int nameID, const float value[4]);
    void ReplaceFloat(int nameID, float value);
    // One component of a `width`-wide record; absent, a record of zeros is added first.
    void ReplaceFloatComponent(int nameID, float value, int width, int component);
    // As ReplaceFloatComponent, the value converted to linear first in linear colour space
    // (any component, alpha included).
    void ReplaceColorComponent(int nameID, float value, int width, int component);

    // The float, the four values, or null.
    const float* FindFloat(int nameID) const;
    const float* FindVector(int nameID) const;
    // The vector as a colour, converted back to sRGB in linear colour space; false when absent.
    bool GetColor(int nameID, ColorRGBAf& out) const;

    void Clear();
    bool IsEmpty() const { return m_Properties.empty(); }
    // A 4x4 matrix entry (16 values, column-major).
    void ReplaceMatrix(int propertyID, const float values[16]);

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

    // The two arrays, as the graphics device copies them. A texture's value holds the bits of
    // its texture ID (TextureIDAt reads them back).
    const Property* GetProperties() const { return m_Properties.data(); }
    std::uint32_t GetPropertyCount() const { return m_Properties.size(); }
    const float* GetValues() const { return m_Values.data(); }
    std::uint32_t GetValueCount() const { return m_Values.size(); }
    bool OwnsProperties() const { return m_Properties.owns_data(); }
    std::uint32_t TextureIDAt(std::uint32_t valueOffset) const;

private:
    // Index of the first record with that name and shape (or, for FindNameIndex, that name
    // whatever its shape); -1 when none.
    int FindIndex(int nameID, int rows, int columns) const;
    int FindNameIndex(int nameID) const;
    // Appends a record of rows x columns words (zeros) and answers its values.
    float* Append(int nameID, int rows, int columns, int textureDimension);
    // The writable record at `index`, copying borrowed records into owned storage first.
    Property& WritableProperty(int index);
    // Replace* for a 1 x columns record: the record to write into, null after a shape error.
    float* FindOrAddForReplace(int nameID, int columns, int textureDimension);

    DynamicArray<Property> m_Properties;
    DynamicArray<float> m_Values;
};
static_assert(sizeof(PropertyBlock::Property) == 16, "a property record is 16 bytes");
