// webstream-writer: writes a web stream or bundle file from files.
//
//   webstream-writer [--web|--raw] [--version N] [--levels-ready N] [--preset N]
//                    -o OUTPUT [NAME=]PATH...
//
// --web writes an LZMA-compressed "OndraWeb" stream, --raw (the default) a stored "OndraRaw"
// stream, which is also an uncompressed bundle file. Each input becomes one file of the
// stream's directory, named NAME or, without it, the last component of PATH; the files keep
// the order given (a bundle's main file first).

#include "WebStreamWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: webstream-writer [--web|--raw] [--version N] [--levels-ready N] "
                         "[--preset N] -o OUTPUT [NAME=]PATH...\n");
    return 2;
}

bool ReadNumber(const char* text, uint32_t& out) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != 0 || value > 0xFFFFFFFFul)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    webstream_writer::StreamOptions options;
    std::string output;
    std::vector<webstream_writer::StreamFile> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--web") {
            options.compressed = true;
        } else if (argument == "--raw") {
            options.compressed = false;
        } else if (argument == "--version" && hasValue) {
            if (!ReadNumber(argv[++i], options.streamVersion) || options.streamVersion < 1 ||
                options.streamVersion > 3)
                return Usage();
        } else if (argument == "--levels-ready" && hasValue) {
            if (!ReadNumber(argv[++i], options.levelsBeforeReady))
                return Usage();
        } else if (argument == "--preset" && hasValue) {
            if (!ReadNumber(argv[++i], options.lzmaPreset) || options.lzmaPreset > 9)
                return Usage();
        } else if (argument == "-o" && hasValue) {
            output = argv[++i];
        } else if (!argument.empty() && argument[0] == '-') {
            return Usage();
        } else {
            const size_t equals = argument.find('=');
            const std::string path =
                equals == std::string::npos ? argument : argument.substr(equals + 1);
            std::string name = equals == std::string::npos ? path : argument.substr(0, equals);
            if (equals == std::string::npos && name.find('/') != std::string::npos)
                name = name.substr(name.rfind('/') + 1);
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "webstream-writer: cannot read '%s'\n", path.c_str());
                return 1;
            }
            files.push_back({name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>())});
        }
    }
    if (output.empty())
        return Usage();
    webstream_writer::WrittenStream stream;
    if (!webstream_writer::WriteStream(files, options, stream)) {
        std::fprintf(stderr, "webstream-writer: the LZMA encoder failed\n");
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stream.bytes.data()),
              static_cast<std::streamsize>(stream.bytes.size()));
    if (!out) {
        std::fprintf(stderr, "webstream-writer: cannot write '%s'\n", output.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes, %zu files, content CRC-32 %08x\n", output.c_str(),
                stream.bytes.size(), files.size(), stream.crc);
    return 0;
}
