#pragma once
// Stored script fields in the form the engine's script-field reader takes them: little-endian
// 32-bit numbers; an object reference a file index and a path ID; a bool one byte padded to 4; a
// string its length, its bytes, padding to 4; a list its count, then each element's fields; a
// record its fields in place. The writer has no script image, so the tool lays the bytes out from
// its declarations and checks the declared field names against the class's own field lists.

#include "ferrox/runtime/Layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace sample_content {

inline void AppendInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites the 32-bit number at `at`.
inline void SetInt32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void AlignTo4(std::vector<uint8_t>& bytes) {
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

inline void AppendString(std::vector<uint8_t>& bytes, const std::string& text) {
    AppendInt32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    AlignTo4(bytes);
}

// Writes one record's fields and keeps their names, in order, for the check against the class.
class FieldRecord {
public:
    explicit FieldRecord(std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
    void Int(const char* name, int32_t value) {
        m_Names.emplace_back(name);
        AppendInt32(m_Bytes, static_cast<uint32_t>(value));
    }
    void Float(const char* name, float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        m_Names.emplace_back(name);
        AppendInt32(m_Bytes, bits);
    }
    void Bool(const char* name, bool value) {
        m_Names.emplace_back(name);
        m_Bytes.push_back(value ? 1 : 0);
        AlignTo4(m_Bytes);
    }
    void String(const char* name, const std::string& text) {
        m_Names.emplace_back(name);
        AppendString(m_Bytes, text);
    }
    // An object reference: the file's index in the external list (0: this file) and the
    // object's path ID; (0, 0) is none. Returns where the path ID's bytes are, for a reference
    // whose path ID is known only when the objects are placed.
    size_t Reference(const char* name, int32_t fileID, int32_t pathID) {
        m_Names.emplace_back(name);
        AppendInt32(m_Bytes, static_cast<uint32_t>(fileID));
        const size_t at = m_Bytes.size();
        AppendInt32(m_Bytes, static_cast<uint32_t>(pathID));
        return at;
    }
    // A field whose bytes the caller writes (a list or a nested record).
    void Named(const char* name) { m_Names.emplace_back(name); }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }
    const std::vector<std::string>& Names() const { return m_Names; }

private:
    std::vector<uint8_t>& m_Bytes;
    std::vector<std::string> m_Names;
};

// A texture widget's own stored fields, after the widget's: the picture's uv rectangle (x, y,
// width, height: the whole picture), no texture or material, the shader (a file index and path
// ID; (0, 0) is none; by default the kit's plain "Unlit/Transparent Colored", 9101, in the
// built-in resource file, every prefab's first external, so a picture the game sets draws) and
// no border (left, bottom, right, top).
inline void TextureWidgetPictureFields(FieldRecord& record, int32_t shaderFileID = 1,
                                       int32_t shaderPathID = 9101) {
    const auto floats = [&record](const char* name, std::initializer_list<float> values) {
        record.Named(name);
        for (float value : values) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            AppendInt32(record.Bytes(), bits);
        }
    };
    record.Int("mType", 0); // the picture drawn whole
    floats("mRect", {0.0f, 0.0f, 1.0f, 1.0f});
    record.Reference("mTexture", 0, 0);
    record.Reference("mMat", 0, 0);
    record.Reference("mShader", shaderFileID, shaderPathID);
    floats("mBorder", {0.0f, 0.0f, 0.0f, 0.0f});
}

// A field as a class declares it: its name and attribute flags.
struct DeclaredField {
    const char* name;
    uint16_t flags;
};

// The names of the fields the engine's field selection stores, in order: public ones that are
// neither static, read-only nor marked not serialized, and the private or protected ones the
// class marks with a serialize-field attribute (`marked`, by name: the widget kit's *_STORED
// lists). (Delegate fields are not stored either; the classes mark theirs not serialized.) A
// class's stored fields are its base's first.
inline std::vector<std::string> StoredFieldNames(const std::vector<DeclaredField>& fields,
                                                 const std::vector<std::string>& marked = {}) {
    std::vector<std::string> names;
    for (const DeclaredField& field : fields) {
        const bool stored = (field.flags & ferrox::kFieldAccessMask) == ferrox::kFieldPublic ||
                            std::find(marked.begin(), marked.end(), field.name) != marked.end();
        if (stored && (field.flags & (ferrox::kFieldStatic | ferrox::kFieldInitOnly |
                                      ferrox::kFieldNotSerialized)) == 0)
            names.emplace_back(field.name);
    }
    return names;
}

// False with an error naming the first field where the sample's names and the class's differ.
inline bool SameFields(const std::string& record, const std::vector<std::string>& declared,
                       const std::vector<std::string>& inClass, std::string& error) {
    for (size_t i = 0; i < std::max(declared.size(), inClass.size()); ++i) {
        const std::string a = i < declared.size() ? declared[i] : "(none)";
        const std::string b = i < inClass.size() ? inClass[i] : "(none)";
        if (a != b) {
            error = record + " field " + std::to_string(i) + " is " + b + " in the class but " + a +
                    " in the sample";
            return false;
        }
    }
    return true;
}

} // namespace sample_content
