#include "Scene/Renderer/PropertyBlock.h"

#include <array>

namespace {

constexpr MemLabelId kPropertyBlockLabel{58};

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

} // namespace

std::uint32_t HashPropertyName(const char* name, std::size_t length) {
    static const std::array<std::uint32_t, 256> kTable = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = kTable[(crc ^ static_cast<std::uint8_t>(name[i])) & 0xFFu] ^ (crc >> 8);
    return ~crc & 0x0FFFFFFFu;
}

PropertyBlock::PropertyBlock() : m_Properties(kPropertyBlockLabel), m_Values(kPropertyBlockLabel) {}

PropertyBlock::Property* PropertyBlock::Find(int propertyID, int width) {
    for (Property& p : m_Properties)
        if (p.id == propertyID && p.width == width)
            return &p;
    return nullptr;
}

const PropertyBlock::Property* PropertyBlock::Find(int propertyID, int width) const {
    return const_cast<PropertyBlock*>(this)->Find(propertyID, width);
}

void PropertyBlock::ReplaceFloat(int propertyID, float value) {
    if (Property* p = Find(propertyID, 1)) {
        m_Values[p->offset] = value;
        return;
    }
    m_Properties.PushBack(Property{propertyID, 1, m_Values.size()});
    m_Values.PushBack(value);
}

void PropertyBlock::ReplaceFloatComponent(int propertyID, float value, int width, int component) {
    Property* p = Find(propertyID, width);
    if (p == nullptr) {
        m_Properties.PushBack(Property{propertyID, width, m_Values.size()});
        for (int i = 0; i < width; ++i)
            m_Values.PushBack(0.0f);
        p = &m_Properties.back();
    }
    if (component >= 0 && component < width)
        m_Values[p->offset + static_cast<std::uint32_t>(component)] = value;
}

const float* PropertyBlock::FindFloat(int propertyID) const {
    const Property* p = Find(propertyID, 1);
    return p != nullptr ? &m_Values[p->offset] : nullptr;
}

const float* PropertyBlock::FindVector(int propertyID) const {
    const Property* p = Find(propertyID, 4);
    return p != nullptr ? &m_Values[p->offset] : nullptr;
}

void PropertyBlock::ReplaceMatrix(int propertyID, const float values[16]) {
    for (int i = 0; i < 16; ++i)
        ReplaceFloatComponent(propertyID, values[i], 16, i);
}

void PropertyBlock::Clear() {
    m_Properties.clear();
    m_Values.clear();
}

PropertyBlock::Record PropertyBlock::GetRecord(int index) const {
    const Property& p = m_Properties[static_cast<std::uint32_t>(index)];
    const std::int32_t rows = p.width == 16 ? 4 : 1;
    return Record{p.id, rows, p.width / rows, &m_Values[p.offset]};
}
