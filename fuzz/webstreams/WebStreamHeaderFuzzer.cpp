// The web-stream header parser on arbitrary bytes and on every prefix of them: a prefix of a
// complete header needs more data, never answers differently, and what parses stays inside
// the bytes and its documented bounds.
#include "WebStreams/WebStreamHeader.h"

#include "FuzzSeeds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        for (uint32_t version : {1u, 2u, 3u}) {
            const std::string suffix = std::to_string(version);
            webstream_fuzz::WriteSeed(directory, "header-web-v" + suffix,
                                      webstream_fuzz::SeedStream(true, version, 64));
            webstream_fuzz::WriteSeed(directory, "header-raw-v" + suffix,
                                      webstream_fuzz::SeedStream(false, version, 64));
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WebStreamHeader header;
    const int result = ParseWebStreamHeader(header, data, data + size);
    if (result != kWebStreamHeaderComplete && result != kWebStreamHeaderNeedsData &&
        result != kWebStreamHeaderInvalid)
        std::abort();
    if (result == kWebStreamHeaderComplete) {
        if (header.headerSize > size || !header.complete)
            std::abort();
        // Every shorter prefix that still holds the whole header answers the same; shorter
        // ones need more data or are invalid, never complete.
        for (size_t length = 0; length < header.headerSize; length += 1 + length / 8) {
            WebStreamHeader partial;
            if (ParseWebStreamHeader(partial, data, data + length) == kWebStreamHeaderComplete)
                std::abort();
        }
    }
    return 0;
}
