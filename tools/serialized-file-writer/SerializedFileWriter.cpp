/*
 * Lays out a serialized file in memory from the added objects and externals and can save it to
 * disk. Build sorts the objects by path ID, works out where their data starts, lets BuildMetadata
 * write the tables, copies the data in and fills the header last, when the sizes are known. From
 * version 9 the metadata stands before the data; below that it is the tail of the file. A caller
 * that passes a layout gets the positions of the main parts back.
 */
#include "SerializedFileWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <type_traits>

namespace serialized_file_writer {
namespace {
// Four 32-bit words, the endianness byte at offset 16 and three zero bytes.
constexpr size_t kHeaderSize = 20;

// Appends values to a vector it does not own, which must outlive it. As it only appends, Size() is
// the offset of the next value.
class ByteSink {
public:
    ByteSink(std::vector<uint8_t>& bytes, bool bigEndian)
        : m_Bytes(bytes), m_BigEndian(bigEndian) {}

    template <class T> void Put(T value) {
        // The unsigned copy makes the shifts well defined for negative values: -2 as an int32
        // gives FE FF FF FF in little-endian order.
        const auto raw = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i) {
            const size_t shift = m_BigEndian ? (sizeof(T) - 1 - i) * 8 : i * 8;
            m_Bytes.push_back(static_cast<uint8_t>(raw >> shift));
        }
    }
    // Ends the text with a zero byte, with no length in front and no padding after it.
    void PutString(const std::string& text) {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t>& m_Bytes;
    bool m_BigEndian;
};

// Overwrites four bytes that must already exist, in big-endian order whatever the options say.
void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

size_t AlignUp(size_t value, size_t alignment) {
    // An alignment of 0 or 1 returns the value unchanged, which also avoids dividing by zero. It
    // need not be a power of two; 21 aligned to 16 gives 32, and 32 stays 32.
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}
} // namespace

SerializedFileWriter::SerializedFileWriter(WriterOptions options) : m_Options(std::move(options)) {}

void SerializedFileWriter::AddObject(WriterObject object) {
    m_Objects.push_back(std::move(object));
}

void SerializedFileWriter::AddObject(int64_t pathID, int32_t classID, std::vector<uint8_t> data) {
    WriterObject object;
    object.pathID = pathID;
    object.classID = classID;
    // This short form uses the class ID as the type ID too; the WriterObject overload lets a
    // caller set them apart.
    object.typeID = classID;
    object.data = std::move(data);
    AddObject(std::move(object));
}

void SerializedFileWriter::AddExternal(WriterExternal external) {
    m_Externals.push_back(std::move(external));
}

void SerializedFileWriter::AddExternal(const std::string& pathName) {
    WriterExternal external;
    external.pathName = pathName;
    AddExternal(std::move(external));
}

// The two lists run in parallel: starts[i] belongs to the object at order[i]. Positions noted in
// the layout count from the start of the metadata, and Build moves them to file offsets
// afterwards.
std::vector<uint8_t> SerializedFileWriter::BuildMetadata(const std::vector<size_t>& order,
                                                         const std::vector<int64_t>& starts,
                                                         WriterLayout* layout) const {
    const uint32_t version = m_Options.version;
    std::vector<uint8_t> metadata;
    ByteSink out(metadata, m_Options.bigEndian);
    if (version >= 7)
        out.PutString(m_Options.engineVersion);
    if (version >= 8)
        out.Put<int32_t>(m_Options.targetPlatform);
    out.Put<int32_t>(m_Options.typeTreeField);
    // Below version 7 there is no field to announce 64-bit path IDs, so the option is ignored
    // there and the IDs have to fit 32 bits.
    const bool longIDs = version >= 7 && m_Options.longPathIDs;
    if (version >= 7)
        out.Put<int32_t>(longIDs ? 1 : 0);
    if (layout != nullptr)
        layout->objectCountPosition = out.Size();
    out.Put<int32_t>(static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        const WriterObject& object = m_Objects[order[i]];
        if (layout != nullptr)
            layout->objectEntryPositions.push_back(out.Size());
        if (longIDs)
            out.Put<int64_t>(object.pathID);
        else
            out.Put<int32_t>(static_cast<int32_t>(object.pathID));
        // The start is written as Build passes it, relative to the data area from version 9 and to
        // the file below it. An entry takes 20 bytes, or 24 with long path IDs.
        out.Put<int32_t>(static_cast<int32_t>(starts[i]));
        out.Put<int32_t>(static_cast<int32_t>(object.data.size()));
        out.Put<int32_t>(object.typeID);
        out.Put<int16_t>(static_cast<int16_t>(object.classID));
        out.Put<uint16_t>(object.destroyed);
    }
    if (layout != nullptr)
        layout->externalCountPosition = out.Size();
    out.Put<int32_t>(static_cast<int32_t>(m_Externals.size()));
    for (const WriterExternal& external : m_Externals) {
        if (version >= 6)
            out.PutString(external.assetPath);
        // Version 5 stores the GUID, type and path name, version 6 puts the asset path in front,
        // and older versions hold the path name alone.
        if (version >= 5) {
            for (uint32_t word : external.guid)
                out.Put<uint32_t>(word);
            out.Put<int32_t>(external.type);
        }
        out.PutString(external.pathName);
    }
    if (version >= 5)
        out.PutString(m_Options.trailingString);
    return metadata;
}

std::vector<uint8_t> SerializedFileWriter::Build(WriterLayout* layout) const {
    std::vector<size_t> order(m_Objects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Indices are sorted, not the objects, so Build can stay const. Objects with equal path IDs
    // keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_Objects[a].pathID < m_Objects[b].pathID;
    });
    const bool version9 = m_Options.version >= 9;
    const size_t alignment = std::max<size_t>(1, m_Options.objectAlignment);

    // Object starts relative to the data area; its placement depends on the version.
    std::vector<int64_t> relativeStarts(order.size());
    size_t cursor = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // With alignment 8, objects of 5 and 3 bytes start at 0 and 8 and the data length is 11;
        // no padding follows the last one.
        cursor = AlignUp(cursor, alignment);
        relativeStarts[i] = static_cast<int64_t>(cursor);
        cursor += m_Objects[order[i]].data.size();
    }
    const size_t dataLength = cursor;

    std::vector<uint8_t> file(kHeaderSize, 0);
    size_t dataOffset = 0;
    std::vector<uint8_t> metadata;
    if (version9) {
        // Version 9: header, metadata, then the data area at a 16-byte aligned offset.
        metadata = BuildMetadata(order, relativeStarts, layout);
        // 50 bytes of metadata end at 70, so the data area begins at 80.
        dataOffset = AlignUp(kHeaderSize + metadata.size(), 16);
        file.insert(file.end(), metadata.begin(), metadata.end());
        file.resize(dataOffset, 0);
        if (layout != nullptr)
            layout->metadataStart = kHeaderSize;
    } else {
        // Below version 9 starts are relative to the file: the data area follows the header.
        dataOffset = AlignUp(kHeaderSize, alignment);
        // The shift has to come before BuildMetadata, which copies the starts into the object
        // entries.
        for (int64_t& start : relativeStarts)
            start += static_cast<int64_t>(dataOffset);
        metadata = BuildMetadata(order, relativeStarts, layout);
        file.resize(dataOffset, 0);
    }
    if (layout != nullptr) {
        layout->dataOffset = dataOffset;
        layout->objectDataPositions.clear();
    }
    // Growing the file with zeros first leaves the alignment gaps between objects zeroed.
    file.resize(dataOffset + dataLength, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const std::vector<uint8_t>& data = m_Objects[order[i]].data;
        const size_t at = version9 ? dataOffset + static_cast<size_t>(relativeStarts[i])
                                   : static_cast<size_t>(relativeStarts[i]);
        std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        if (layout != nullptr)
            layout->objectDataPositions.push_back(at);
    }
    uint32_t metadataSize = static_cast<uint32_t>(metadata.size());
    if (!version9) {
        // The metadata block is the file's tail: the endianness byte, then the metadata.
        file.push_back(m_Options.bigEndian ? 1 : 0);
        if (layout != nullptr)
            layout->metadataStart = file.size();
        file.insert(file.end(), metadata.begin(), metadata.end());
        // The stored size counts the endianness byte, while the layout's metadata start points
        // just past it.
        metadataSize += 1;
    }
    if (layout != nullptr) {
        layout->metadataSize = metadataSize;
        for (size_t& position : layout->objectEntryPositions)
            position += layout->metadataStart;
        layout->objectCountPosition += layout->metadataStart;
        layout->externalCountPosition += layout->metadataStart;
    }
    PutBigEndian32(file, 0, metadataSize);
    PutBigEndian32(file, 4, static_cast<uint32_t>(file.size()));
    PutBigEndian32(file, 8, m_Options.version);
    // Below version 9 this word and the byte at 16 stay zero, as the endianness byte stands before
    // the metadata instead.
    PutBigEndian32(file, 12, version9 ? static_cast<uint32_t>(dataOffset) : 0);
    file[16] = version9 && m_Options.bigEndian ? 1 : 0;
    return file;
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = Build();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The file is closed even after a short write, and buffered data that fails to reach the disk
    // on closing counts as a failure too.
    return std::fclose(out) == 0 && written;
}

} // namespace serialized_file_writer
