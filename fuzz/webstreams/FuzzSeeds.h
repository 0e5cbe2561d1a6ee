/*
 * Builds small web streams in memory and writes byte vectors out as seed files. SeedStream returns
 * just the bytes of what SeedWritten builds, and WriteSeed stores such bytes under a name.
 */
#pragma once
// Seeds of the web-stream targets: streams and bundle files written by the project's stream
// writer, and the writing of a seed directory.

#include "WebStreamWriter.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace webstream_fuzz {

inline void WriteSeed(const std::string& directory, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    // The folder must already exist, as the stream does not create it. The temporary closes the
    // file at the end of this statement.
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline webstream_writer::WrittenStream SeedWritten(bool compressed, uint32_t version,
                                                   size_t fileSize) {
    webstream_writer::StreamOptions options;
    options.compressed = compressed;
    options.streamVersion = version;
    std::vector<uint8_t> bytes(fileSize);
    // The contents repeat with a period of five, so they are the same on every run and
    // compressible: a size of 7 gives "abcabab".
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>("abcab"[i % 5]);
    webstream_writer::WrittenStream stream;
    webstream_writer::WriteStream({{"CAB-seed", bytes}, {"CAB-seed.resS", {1, 2, 3}}}, options,
                                  stream);
    return stream;
}

inline std::vector<uint8_t> SeedStream(bool compressed, uint32_t version, size_t fileSize) {
    return SeedWritten(compressed, version, fileSize).bytes;
}

} // namespace webstream_fuzz
