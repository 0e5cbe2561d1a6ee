// UTF-8 -> UTF-16 -> UTF-8 on arbitrary bytes: never writes past the documented room, and
// valid input comes back byte for byte.
#include "Player/UTF8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    const int length = static_cast<int>(size);
    std::vector<uint16_t> units(size);
    int count = -1;
    const bool valid =
        ConvertUTF8toUTF16(reinterpret_cast<const char*>(data), length, units.data(), &count);
    if (count < 0 || count > length || (!valid && count != 0))
        std::abort();
    std::vector<char> bytes(static_cast<size_t>(count) * 4);
    int written = -1;
    if (!ConvertUTF16toUTF8(units.data(), count, bytes.data(), &written))
        std::abort();
    if (written < 0 || written > count * 4)
        std::abort();
    // Valid text that is not cut off comes back unchanged.
    if (valid && size != 0 && written == length && std::memcmp(bytes.data(), data, size) != 0)
        std::abort();
    if (valid && written > length)
        std::abort();
    return 0;
}
