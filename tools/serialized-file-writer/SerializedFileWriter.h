#pragma once
// The project's own writer of serialized files: a big-endian 20-byte header, the metadata
// (engine version, target platform, type-tree field, long-path-ID flag, object table,
// external references, trailing string) in the layout of each format version, and the
// objects' data. It writes exactly what the engine's reader reads; object data is given as
// bytes (normally produced by the engine's write transfer).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace serialized_file_writer {

struct WriterObject {
    int64_t pathID = 0;
    int32_t classID = 0;
    int32_t typeID = 0;
    uint16_t destroyed = 0;
    std::vector<uint8_t> data;
};

struct WriterExternal {
    std::string assetPath; // version 6 and above: the string before the GUID (not kept)
    std::array<uint32_t, 4> guid{};
    int32_t type = 0;
    std::string pathName;
};

struct WriterOptions {
    uint32_t version = 9;     // 0 or 2 to 9
    bool bigEndian = false;   // metadata in big-endian order, endianness byte 1
    bool longPathIDs = false; // version 7 and above: 8-byte path IDs
    std::string engineVersion = "4.6.6p1";
    int32_t targetPlatform = 9;
    int32_t typeTreeField = 0;
    std::string trailingString;   // version 5 and above
    uint32_t objectAlignment = 8; // alignment of each object's data in the data area
};

// Positions of the parts of a written file, for tests that corrupt a given field.
struct WriterLayout {
    size_t metadataStart = 0; // first byte of the metadata proper (after the endianness byte
                              // below version 9)
    size_t metadataSize = 0;  // as stored in the header
    size_t dataOffset = 0;    // start of the data area
    size_t objectCountPosition = 0;
    size_t externalCountPosition = 0;
    std::vector<size_t> objectEntryPositions;
    std::vector<size_t> objectDataPositions;
};

class SerializedFileWriter {
public:
    explicit SerializedFileWriter(WriterOptions options = WriterOptions());

    void AddObject(WriterObject object);
    void AddObject(int64_t pathID, int32_t classID, std::vector<uint8_t> data);
    void AddExternal(WriterExternal external);
    void AddExternal(const std::string& pathName);

    // Builds the whole file. Objects are written in ascending path-ID order.
    std::vector<uint8_t> Build(WriterLayout* layout = nullptr) const;
    // Writes the file; false (with errno set) when it cannot be written.
    bool WriteToFile(const std::string& path) const;

private:
    std::vector<uint8_t> BuildMetadata(const std::vector<size_t>& order,
                                       const std::vector<int64_t>& starts,
                                       WriterLayout* layout) const;

    WriterOptions m_Options;
    std::vector<WriterObject> m_Objects;
    std::vector<WriterExternal> m_Externals;
};

} // namespace serialized_file_writer
