// The XML forms the save-file storage writes and reads: the standard form of a type
// (XmlSerializer<T>: texts, numbers and booleans as one element; a class through its own
// WriteXml/ReadXml and root name), XmlDictionary, and the document round trip over libxml2
// (no network, no DTD).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

struct _xmlTextWriter;
struct _xmlTextReader;

namespace Vorn::StorageXml {

using Writer = _xmlTextWriter;
using Reader = _xmlTextReader;

// A document that does not fit the type.
class XmlException : public std::runtime_error {
public:
    explicit XmlException(const std::string& message) : std::runtime_error(message) {}
};

// Writer steps; each raises XmlException when the writer fails.
void WriteStartElement(Writer* writer, const char* name);
void WriteEndElement(Writer* writer);
void WriteElementString(Writer* writer, const char* name, const std::string& text);

// Reader steps over the element the reader stands on (whitespace and comments skipped).
// Raise XmlException when the document is not as asked.
// Moves to the next element start or end; false at the end of the document.
bool MoveToContent(Reader* reader);
bool IsStartElement(Reader* reader, const char* name);
bool IsEndElement(Reader* reader);
bool IsEmptyElement(Reader* reader);
// Past the start of the element "name" (an empty one: past it entirely; returns its emptiness).
bool ReadStartElement(Reader* reader, const char* name);
// Past the end element the reader stands on (after MoveToContent).
void ReadEndElement(Reader* reader);
// The text content of the element "name", the reader left past it.
std::string ReadElementString(Reader* reader, const char* name);

// The standard form of simple values; class types bring their own.
template <class T, class = void> struct XmlSerializer {
    static_assert(std::is_class_v<T>, "no XML form for this type");
    static void Serialize(Writer* writer, const T& value) {
        WriteStartElement(writer, T::XmlRootName);
        if (!value.WriteXml(writer))
            throw XmlException("There is an error writing the XML document");
        WriteEndElement(writer);
    }
    static T Deserialize(Reader* reader) {
        if (!MoveToContent(reader) || !IsStartElement(reader, T::XmlRootName))
            throw XmlException(std::string("There is an error in XML document: <") +
                               T::XmlRootName + "> expected");
        T value{};
        if (!value.ReadXml(reader))
            throw XmlException("There is an error in XML document");
        return value;
    }
};

// Texts and numbers in their invariant forms.
std::string ToXmlText(const std::string& value);
std::string ToXmlText(std::int32_t value);
std::string ToXmlText(std::int64_t value);
std::string ToXmlText(bool value);
std::string ToXmlText(double value);
std::string ToXmlText(float value);
void FromXmlText(const std::string& text, std::string& value);
void FromXmlText(const std::string& text, std::int32_t& value);
void FromXmlText(const std::string& text, std::int64_t& value);
void FromXmlText(const std::string& text, bool& value);
void FromXmlText(const std::string& text, double& value);
void FromXmlText(const std::string& text, float& value);

template <class T> struct SimpleXmlName;
template <> struct SimpleXmlName<std::string> { static constexpr const char* value = "string"; };
template <> struct SimpleXmlName<std::int32_t> { static constexpr const char* value = "int"; };
template <> struct SimpleXmlName<std::int64_t> { static constexpr const char* value = "long"; };
template <> struct SimpleXmlName<bool> { static constexpr const char* value = "boolean"; };
template <> struct SimpleXmlName<double> { static constexpr const char* value = "double"; };
template <> struct SimpleXmlName<float> { static constexpr const char* value = "float"; };

template <class T> struct XmlSerializer<T, std::void_t<decltype(SimpleXmlName<T>::value)>> {
    static void Serialize(Writer* writer, const T& value) {
        WriteElementString(writer, SimpleXmlName<T>::value, ToXmlText(value));
    }
    static T Deserialize(Reader* reader) {
        T value{};
        FromXmlText(ReadElementString(reader, SimpleXmlName<T>::value), value);
        return value;
    }
};

// A whole document: the declaration (UTF-8) and the value's element.
std::vector<std::uint8_t> WriteDocument(const std::function<void(Writer*)>& body);
// Reads a whole document; the body reads the root element. Raises XmlException when the bytes
// are not a document or the body fails.
void ReadDocument(const std::vector<std::uint8_t>& bytes, const std::function<void(Reader*)>& body);

template <class T> std::vector<std::uint8_t> ToXml(const T& value) {
    return WriteDocument([&value](Writer* writer) { XmlSerializer<T>::Serialize(writer, value); });
}
template <class T> T FromXml(const std::vector<std::uint8_t>& bytes) {
    T value{};
    ReadDocument(bytes,
                 [&value](Reader* reader) { value = XmlSerializer<T>::Deserialize(reader); });
    return value;
}

} // namespace Vorn::StorageXml

namespace Vorn {

// A dictionary that keeps its keys in the order they were added and writes itself as XML:
// <item><key>(key's form)</key><value>(value's form)</value></item> per key.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class XmlDictionary {
public:
    static constexpr const char* XmlRootName = "XmlDictionary";
    XmlDictionary() = default;
    explicit XmlDictionary(Equal equal) : m_Index(0, Hash(), std::move(equal)) {}

    // A key already present raises std::invalid_argument.
    void Add(K key, V value) {
        if (m_Index.count(key) != 0)
            throw std::invalid_argument("An item with the same key has already been added.");
        m_Index.emplace(key, m_Entries.size());
        m_Entries.emplace_back(std::move(key), std::move(value));
    }
    V& operator[](const K& key) {
        auto it = m_Index.find(key);
        if (it != m_Index.end())
            return m_Entries[it->second].second;
        Add(key, V{});
        return m_Entries.back().second;
    }
    const V* Find(const K& key) const {
        auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].second;
    }
    bool Remove(const K& key) {
        auto it = m_Index.find(key);
        if (it == m_Index.end())
            return false;
        const size_t at = it->second;
        m_Index.erase(it);
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, index] : m_Index)
            if (index > at)
                --index;
        return true;
    }
    size_t Count() const { return m_Entries.size(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

    bool WriteXml(StorageXml::Writer* writer) const {
        for (const auto& entry : m_Entries) {
            StorageXml::WriteStartElement(writer, "item");
            StorageXml::WriteStartElement(writer, "key");
            StorageXml::XmlSerializer<K>::Serialize(writer, entry.first);
            StorageXml::WriteEndElement(writer);
            StorageXml::WriteStartElement(writer, "value");
            StorageXml::XmlSerializer<V>::Serialize(writer, entry.second);
            StorageXml::WriteEndElement(writer);
            StorageXml::WriteEndElement(writer);
        }
        return true;
    }
    // The reader stands on the dictionary's element; leaves it past its end.
    bool ReadXml(StorageXml::Reader* reader) {
        using namespace StorageXml;
        if (IsEmptyElement(reader))
            return ReadStartElement(reader, nullptr);
        ReadStartElement(reader, nullptr);
        while (MoveToContent(reader) && !IsEndElement(reader)) {
            if (ReadStartElement(reader, "item") || ReadStartElement(reader, "key"))
                throw XmlException("There is an error in XML document: empty item");
            K key = XmlSerializer<K>::Deserialize(reader);
            MoveToContent(reader);
            ReadEndElement(reader);
            if (ReadStartElement(reader, "value"))
                throw XmlException("There is an error in XML document: empty value");
            V value = XmlSerializer<V>::Deserialize(reader);
            MoveToContent(reader);
            ReadEndElement(reader);
            MoveToContent(reader);
            ReadEndElement(reader);
            Add(std::move(key), std::move(value));
        }
        ReadEndElement(reader);
        return true;
    }

private:
    std::vector<std::pair<K, V>> m_Entries;
    std::unordered_map<K, size_t, Hash, Equal> m_Index;
};

} // namespace Vorn
