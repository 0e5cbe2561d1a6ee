#pragma once
// One serialized file being built by the data-folder and bundle writers: its objects live in
// memory under instance IDs that the persistent manager maps to (this file, path ID), so
// references between them are written as (0, path ID). A reference to an object of another file
// (an instance ID mapped to that file's name and path ID) is written through the file's external
// list, which names the other file. Needs a booted engine.

#include "SerializedFileWriter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Object;

namespace data_folder_writer::detail {

class FileBuilder {
public:
    explicit FileBuilder(std::string name);

    // The object of the class at the path ID of this file; null for an unknown class.
    Object* Create(int32_t pathID, int32_t classID);
    // The instance ID of the file's object at the path ID.
    int32_t InstanceID(int32_t pathID) const;
    void AddRaw(int32_t pathID, int32_t classID, std::vector<uint8_t> bytes);
    // Bytes made while the file is written, after its objects are created; empty: left out.
    void AddMade(int32_t pathID, int32_t classID, std::function<std::vector<uint8_t>()> make);

    // Bytes written after the stream form of the object created at the path ID.
    void AppendBytes(int32_t pathID, std::vector<uint8_t> bytes);

    // The file's bytes; the objects made for it are deleted. Call once.
    std::vector<uint8_t> Build();
    bool Write(const std::string& path, std::string& error);

private:
    struct PendingObject {
        int32_t pathID;
        int32_t classID;
        Object* object;
    };
    struct MadeObject {
        int32_t pathID;
        int32_t classID;
        std::function<std::vector<uint8_t>()> make;
    };

    std::string m_Name;
    serialized_file_writer::SerializedFileWriter m_Writer;
    std::vector<uint8_t> m_Header;
    int32_t m_FileIndex = -1;
    std::vector<PendingObject> m_Objects;
    std::vector<MadeObject> m_Made;
    std::map<int32_t, std::vector<uint8_t>> m_Appended;
};

} // namespace data_folder_writer::detail
