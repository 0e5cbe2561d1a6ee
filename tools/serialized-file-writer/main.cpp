// serialized-file-writer: writes a serialized file from object data files.
//
//   serialized-file-writer -o OUT [--version N] [--big-endian] [--long-path-ids]
//       [--engine-version TEXT] [--platform N]
//       [--object PATHID:CLASSID:DATAFILE]... [--external PATHNAME]...
#include "SerializedFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>

using namespace serialized_file_writer;

namespace {
// Returns 2 so that main can pass it straight on as the exit status of a malformed command line; a
// bad object or a failed write ends with 1 instead.
int Usage() {
    std::fprintf(stderr,
                 "usage: serialized-file-writer -o OUT [--version N] [--big-endian] "
                 "[--long-path-ids]\n"
                 "           [--engine-version TEXT] [--platform N]\n"
                 "           [--object PATHID:CLASSID:DATAFILE]... [--external PATHNAME]...\n");
    return 2;
}

// Accepts the text only when strtoll consumes all of it: "12" passes, while "12x", an empty string
// and an out-of-range number fail. The value is overwritten even on failure, so callers use it
// only after true.
bool ParseInteger(const std::string& text, long long& value) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
}

// Fills the object only after both numbers and the data file have passed, so a false return leaves
// it untouched.
bool ParseObject(const std::string& spec, WriterObject& object) {
    const size_t first = spec.find(':');
    // Passes npos through when there is no first colon, because npos + 1 would wrap to 0 and
    // restart the search.
    const size_t second = first == std::string::npos ? first : spec.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    long long pathID = 0;
    long long classID = 0;
    if (!ParseInteger(spec.substr(0, first), pathID) ||
        !ParseInteger(spec.substr(first + 1, second - first - 1), classID) || classID < 0 ||
        classID > 32767)
        return false;
    // Everything after the second colon is the path, so it may hold colons itself: "1:28:a:b.bin"
    // opens "a:b.bin".
    std::ifstream in(spec.substr(second + 1), std::ios::binary);
    if (!in)
        return false;
    object.pathID = pathID;
    object.classID = static_cast<int32_t>(classID);
    object.typeID = object.classID;
    object.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
} // namespace

int main(int argc, char** argv) {
    WriterOptions options;
    std::string output;
    std::vector<WriterObject> objects;
    std::vector<std::string> externals;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that lacks its value at the end of the line matches no branch below and ends
        // in the usage text.
        const bool hasValue = i + 1 < argc;
        long long number = 0;
        if (argument == "-o" && hasValue) {
            output = argv[++i];
        } else if (argument == "--version" && hasValue) {
            if (!ParseInteger(argv[++i], number) || number < 0 || number > 9 || number == 1)
                return Usage();
            options.version = static_cast<uint32_t>(number);
        } else if (argument == "--big-endian") {
            options.bigEndian = true;
        } else if (argument == "--long-path-ids") {
            options.longPathIDs = true;
        } else if (argument == "--engine-version" && hasValue) {
            options.engineVersion = argv[++i];
        } else if (argument == "--platform" && hasValue) {
            if (!ParseInteger(argv[++i], number))
                return Usage();
            options.targetPlatform = static_cast<int32_t>(number);
        } else if (argument == "--object" && hasValue) {
            WriterObject object;
            if (!ParseObject(argv[++i], object)) {
                std::fprintf(stderr, "serialized-file-writer: bad object '%s'\n", argv[i]);
                return 1;
            }
            objects.push_back(std::move(object));
        } else if (argument == "--external" && hasValue) {
            externals.push_back(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (output.empty())
        return Usage();
    // Built only after the whole line is parsed, so an --object given before --version is still
    // written in that version.
    SerializedFileWriter writer(options);
    for (WriterObject& object : objects)
        writer.AddObject(std::move(object));
    for (const std::string& external : externals)
        writer.AddExternal(external);
    // Nothing may run between a failed write and strerror, or errno could change.
    if (!writer.WriteToFile(output)) {
        std::fprintf(stderr, "serialized-file-writer: cannot write '%s': %s\n", output.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
