/*
 * Stores shader property values as small records that point by offset into one shared array of
 * 32-bit words. Adding grows the word array first and then appends a record; replacing finds the
 * first record of the name and overwrites its words in place. Records may be borrowed from a
 * caller's buffer, so changing an existing record goes through a step that takes ownership first,
 * while the words are the block's own copy. Pointers into the words hold only until the array next
 * grows or is cleared.
 */
#include "Scene/Renderer/PropertyBlock.h"

#include "Core/Log/LogMessage.h"
#include "Core/Utilities/ColorSpaceConversion.h"
#include "Scene/Renderer/RendererScene.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr MemLabelId kPropertyBlockLabel{58};
constexpr char kShapeMismatch[] =
    "The material property is different from already stored property.";

bool IsLinearColorSpace() {
    return MaterialServicesSlot().Get().IsLinearColorSpace();
}

} // namespace

PropertyBlock::PropertyBlock() : m_Properties(kPropertyBlockLabel), m_Values(kPropertyBlockLabel) {}

// The values are copied first because the record check measures against their stored size. If they
// are missing or could not be allocated, that size is 0 and any record with words is rejected.
PropertyBlock::PropertyBlock(Property* records, std::size_t recordCount, const void* values,
                             std::size_t valueCount)
    : PropertyBlock() {
    if (values != nullptr && valueCount > 0) {
        m_Values.ResizeUninitialized(static_cast<std::uint32_t>(valueCount));
        if (m_Values.size() == valueCount)
            std::memcpy(m_Values.data(), values, valueCount * sizeof(float));
    }
    if (records == nullptr || recordCount == 0)
        return;
    // Borrow the records when every one stays within the values; otherwise keep the sound ones
    // in owned storage.
    bool allSound = true;
    // The 64-bit product keeps large counts from overflowing. With 20 values, a 4 x 4 record at
    // offset 4 ends at 20 and is accepted; at offset 5 it ends at 21 and is not.
    for (std::size_t i = 0; i < recordCount && allSound; ++i) {
        const Property& p = records[i];
        const std::int64_t words = std::int64_t(p.rows) * p.columns * p.count;
        allSound = p.offset >= 0 && p.count >= 0 && p.offset + words <= m_Values.size();
    }
    if (allSound) {
        // The caller's records must outlive the block or its first change to them, since no copy
        // is made here.
        m_Properties.AssignExternal(records, records + recordCount);
        return;
    }
    ONDRA_ERROR("A property block record points past its values; the record is dropped.");
    for (std::size_t i = 0; i < recordCount; ++i) {
        const Property& p = records[i];
        const std::int64_t words = std::int64_t(p.rows) * p.columns * p.count;
        if (p.offset >= 0 && p.count >= 0 && p.offset + words <= m_Values.size())
            m_Properties.PushBack(p);
    }
}

// Copies the bits instead of converting the float's value; an offset past the end answers 0.
std::uint32_t PropertyBlock::TextureIDAt(std::uint32_t valueOffset) const {
    std::uint32_t id = 0;
    if (valueOffset < m_Values.size())
        std::memcpy(&id, &m_Values[valueOffset], sizeof(id));
    return id;
}

int PropertyBlock::FindIndex(int nameID, int rows, int columns) const {
    for (std::uint32_t i = 0; i < m_Properties.size(); ++i) {
        const Property& p = m_Properties[i];
        if (p.nameID == nameID && p.rows == rows && p.columns == columns)
            return static_cast<int>(i);
    }
    return -1;
}

int PropertyBlock::FindNameIndex(int nameID) const {
    for (std::uint32_t i = 0; i < m_Properties.size(); ++i)
        if (m_Properties[i].nameID == nameID)
            return static_cast<int>(i);
    return -1;
}

// Order is kept when borrowed records are copied, so `index` stays valid, but references to
// records taken earlier do not.
PropertyBlock::Property& PropertyBlock::WritableProperty(int index) {
    if (!m_Properties.owns_data()) {
        DynamicArray<Property> owned(kPropertyBlockLabel);
        owned.Assign(m_Properties.begin(), m_Properties.end());
        m_Properties = std::move(owned);
    }
    return m_Properties[static_cast<std::uint32_t>(index)];
}

// Offsets run on from the current end: in an empty block a float gets offset 0, a vector then gets
// 1 and a matrix 5, leaving 21 words. The returned pointer must be used before the next append.
float* PropertyBlock::Append(int nameID, int rows, int columns, int textureDimension) {
    const std::uint32_t offset = m_Values.size();
    const std::uint32_t words = static_cast<std::uint32_t>(rows * columns);
    // The values grow to exactly the size needed; the records double (DynamicArray).
    m_Values.Resize(offset + words, 0.0f);
    // Checked before the record is added, so a failed growth leaves no record pointing at words
    // that do not exist.
    if (m_Values.size() != offset + words)
        return nullptr; // out of memory, reported by the allocator
    Property record{};
    record.nameID = nameID;
    record.rows = static_cast<std::uint8_t>(rows);
    record.columns = static_cast<std::uint8_t>(columns);
    record.textureDimension = static_cast<std::uint8_t>(textureDimension);
    record.count = 1;
    record.offset = static_cast<std::int32_t>(offset);
    m_Properties.PushBack(record);
    return &m_Values[offset];
}

void PropertyBlock::AddFloat(int nameID, float value) {
    if (float* v = Append(nameID, 1, 1, 0))
        *v = value;
}

void PropertyBlock::AddVector(int nameID, const float value[4]) {
    if (float* v = Append(nameID, 1, 4, 0))
        std::memcpy(v, value, 4 * sizeof(float));
}

// Alpha is left as it is; only red, green and blue are converted.
void PropertyBlock::AddColor(int nameID, const ColorRGBAf& color) {
    float value[4] = {color.r, color.g, color.b, color.a};
    if (IsLinearColorSpace())
        for (int i = 0; i < 3; ++i)
            value[i] = GammaToLinearSpace(value[i]);
    AddVector(nameID, value);
}

void PropertyBlock::AddMatrix(int nameID, const float value[16]) {
    if (float* v = Append(nameID, 4, 4, 0))
        std::memcpy(v, value, 16 * sizeof(float));
}

void PropertyBlock::AddTexture(int nameID, int textureDimension, std::uint32_t textureID) {
    if (float* v = Append(nameID, 1, 1, textureDimension))
        std::memcpy(v, &textureID, sizeof(textureID));
}

// The first record of the name decides, whatever its shape: if a float precedes a vector of the
// same name, replacing the vector fails, although FindVector would find it.
float* PropertyBlock::FindOrAddForReplace(int nameID, int columns, int textureDimension) {
    const int index = FindNameIndex(nameID);
    if (index < 0)
        return Append(nameID, 1, columns, textureDimension);
    const Property& p = m_Properties[static_cast<std::uint32_t>(index)];
    if (p.rows != 1 || p.columns != columns || p.count != 1) {
        ONDRA_ERROR(kShapeMismatch);
        return nullptr;
    }
    return &m_Values[static_cast<std::uint32_t>(p.offset)];
}

void PropertyBlock::ReplaceTexture(int nameID, int textureDimension, std::uint32_t textureID) {
    float* v = FindOrAddForReplace(nameID, 1, textureDimension);
    if (v == nullptr)
        return;
    // The ID is written before the record is touched. WritableProperty may move the records but
    // not the words, so `v` stays valid.
    std::memcpy(v, &textureID, sizeof(textureID));
    // The index is looked up again because the record may have just been appended. An existing
    // record takes the new dimension, so a texture can be swapped for one of another kind.
    WritableProperty(FindNameIndex(nameID)).textureDimension =
        static_cast<std::uint8_t>(textureDimension);
}

void PropertyBlock::ReplaceVector(int nameID, const float value[4]) {
    if (float* v = FindOrAddForReplace(nameID, 4, 0))
        std::memcpy(v, value, 4 * sizeof(float));
}

void PropertyBlock::ReplaceFloat(int nameID, float value) {
    ReplaceFloatComponent(nameID, value, 1, 0);
}

// The range is checked before anything is added, so a rejected call leaves the block unchanged. On
// an absent name, width 4, component 2 and value 0.5 store (0, 0, 0.5, 0); on an existing record
// the other components keep their values.
void PropertyBlock::ReplaceFloatComponent(int nameID, float value, int width, int component) {
    if (width < 1 || width > 4 || component < 0 || component >= width) {
        ONDRA_ERROR("A property block component write is outside its width.");
        return;
    }
    if (float* v = FindOrAddForReplace(nameID, width, 0))
        v[component] = value;
}

void PropertyBlock::ReplaceColorComponent(int nameID, float value, int width, int component) {
    ReplaceFloatComponent(nameID, IsLinearColorSpace() ? GammaToLinearSpace(value) : value, width,
                          component);
}

const float* PropertyBlock::FindFloat(int nameID) const {
    const int index = FindIndex(nameID, 1, 1);
    return index < 0 ? nullptr
                     : &m_Values[static_cast<std::uint32_t>(
                           m_Properties[static_cast<std::uint32_t>(index)].offset)];
}

const float* PropertyBlock::FindVector(int nameID) const {
    const int index = FindIndex(nameID, 1, 4);
    return index < 0 ? nullptr
                     : &m_Values[static_cast<std::uint32_t>(
                           m_Properties[static_cast<std::uint32_t>(index)].offset)];
}

// Undoes AddColor's conversion, again without alpha, and leaves `out` untouched when there is no 1
// x 4 record.
bool PropertyBlock::GetColor(int nameID, ColorRGBAf& out) const {
    const float* v = FindVector(nameID);
    if (v == nullptr)
        return false;
    out = ColorRGBAf(v[0], v[1], v[2], v[3]);
    if (IsLinearColorSpace()) {
        out.r = LinearToGammaSpace(out.r);
        out.g = LinearToGammaSpace(out.g);
        out.b = LinearToGammaSpace(out.b);
    }
    return true;
}

void PropertyBlock::Clear() {
    if (!m_Properties.owns_data())
        m_Properties.FreeAndClear(); // never write into borrowed records
    // The values need no ownership test, because the constructor copied them.
    m_Properties.clear();
    m_Values.clear();
}

// Works like FindOrAddForReplace, which handles single-row records only, but for the 4 x 4 shape.
void PropertyBlock::ReplaceMatrix(int propertyID, const float values[16]) {
    const int index = FindNameIndex(propertyID);
    if (index < 0) {
        AddMatrix(propertyID, values);
        return;
    }
    const Property& p = m_Properties[static_cast<std::uint32_t>(index)];
    if (p.rows != 4 || p.columns != 4 || p.count != 1) {
        ONDRA_ERROR(kShapeMismatch);
        return;
    }
    std::memcpy(&m_Values[static_cast<std::uint32_t>(p.offset)], values, 16 * sizeof(float));
}

// The index must be below GetRecordCount(); it is not checked here. `values` points into the
// block's own words.
PropertyBlock::Record PropertyBlock::GetRecord(int index) const {
    const Property& p = m_Properties[static_cast<std::uint32_t>(index)];
    return Record{p.nameID, p.rows, p.columns, &m_Values[static_cast<std::uint32_t>(p.offset)]};
}
