// The BSON codec of the backend protocol: turns a script object into a BSON document through
// its class record (public fields and properties, own class first, then its bases) and a
// document back into an object of a given class.
#pragma once

#include "Vornon/Serialization/BsonBuffer.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CoreLib::Serialization {

// Marker: an object of a class that implements it carries its class's short name under
// "@customType", so that a receiver that does not know the class in advance can find it.
class IJsonSerializable {
    FERROX_INTERFACE(IJsonSerializable)
public:
    virtual ~IJsonSerializable() = default;
};

class Bson final {
public:
    static constexpr std::uint8_t TERMINATOR = 0;
    static constexpr std::uint8_t TYPE_DOUBLE = 1;
    static constexpr std::uint8_t TYPE_STRING = 2;
    static constexpr std::uint8_t TYPE_OBJECT = 3;
    static constexpr std::uint8_t TYPE_ARRAY = 4;
    static constexpr std::uint8_t TYPE_BINARY = 5;
    static constexpr std::uint8_t TYPE_BOOLEAN = 8;
    static constexpr std::uint8_t TYPE_UTCDATE = 9;
    static constexpr std::uint8_t TYPE_NULL = 10;
    static constexpr std::uint8_t TYPE_INT32 = 16;
    static constexpr std::uint8_t TYPE_INT64 = 18;

    // Writes the object's document at the writer's position; returns its length less one.
    static std::int32_t Serialize(System::Object* obj, BsonWriter& writer);
    // Writes the document as Serialize does, returns a copy of the writer's whole buffer and
    // moves the writer back to where the document began.
    static std::vector<std::uint8_t> SerializeToByteArray(System::Object* obj, BsonWriter& writer);
    // The document alone.
    static std::vector<std::uint8_t> SerializeToByteArray(System::Object* obj);
    // The text's UTF-8 bytes, without length or terminator.
    static void SerializeBase64String(std::string_view text, BsonWriter& writer);

    // Reads one document at the reader's position into a new object of `target` (null or
    // System.Object: an anonymous document, see DeserializeObjectAnon).
    static ferrox::ObjectRef Deserialize(const ferrox::Class* target, BsonReader& reader);
    static ferrox::ObjectRef DeserializeFromBson(std::span<const std::uint8_t> bytes,
                                                 const ferrox::Class* target);

    // Milliseconds since 1970-01-01 00:00:00 UTC; a time that is not UTC counts as local time.
    // Rounded to the nearest millisecond, a tie to the even neighbour.
    static std::int64_t ConvertDateTimeToUnixTimestamp(System::DateTime value);
    // The local time of the instant.
    static System::DateTime ConvertUnixTimestampToDateTime(std::int64_t milliseconds);
    static System::DateTime GetUnixTimestampDateTime();
};

// Where the codec's log lines go (level 0 debug ... 3 error; the codec's log identifier is 1).
// The backend client routes them to its LogMessage; unset, they are dropped.
using BsonLogFunction = void (*)(std::string_view text, std::int32_t level);
void SetBsonLog(BsonLogFunction log) noexcept;
void BsonLog(std::string_view text, std::int32_t level);

// The classes an anonymous document may name under "@customType": registered message and
// custom game-server classes only, so that received data never makes an object of an
// arbitrary class. Registering is idempotent; every thread may read.
void RegisterCustomType(const ferrox::Class* cls);
void UnregisterCustomType(const ferrox::Class* cls);
bool IsRegisteredCustomType(const ferrox::Class* cls);
// The backend client's map from a "@customType" name to a full class name; an entry whose full
// name names no class is an error when a document uses it.
void SetCustomTypeMapping(std::string name, std::string fullName);
void ClearCustomTypeMappings();

} // namespace CoreLib::Serialization

namespace CoreLib::Serialization {
// Registers IJsonSerializable in the image (namespace "CoreLib.Serialization").
void RegisterSerializationClasses(ferrox::Image& image);
} // namespace CoreLib::Serialization
