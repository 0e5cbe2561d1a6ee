#pragma once
// The header of a web stream: a big-endian record that names the format ("OndraWeb": LZMA
// data area, "OndraRaw": stored), lists the levels with the decoded offset at which each
// one ends, and says where the data area starts. The parser can be called again on every
// arrival of more bytes; it keeps no state.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The first chunk the decompression thread receives; the whole header must lie within it.
constexpr uint32_t kWebStreamHeaderLimit = 0x20000;

struct WebStreamHeader {
    uint32_t streamVersion = 0;
    std::string firstVersion;
    std::string secondVersion;
    uint32_t uninterpreted = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeReady = 0;
    std::vector<std::pair<uint32_t, uint32_t>> levels; // (uninterpreted, level end)
    bool complete = false;
    bool compressed = false;
};

enum WebStreamHeaderResult : int {
    kWebStreamHeaderComplete = 0,
    kWebStreamHeaderNeedsData = 1,
    kWebStreamHeaderInvalid = 2,
};

// Parses [begin, end) from the first byte of a file.
int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
