// GUI styles from skins in downloaded bundles: a style's serialized bytes, read into a default
// style, written again, copied, and measured with a label content.
#include "IMGUI/GUIStyle.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static EngineLogCapture silence;
    const std::vector<uint8_t> bytes(data, data + size);
    GUIStyle style;
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        style.Transfer(read);
        read.GetCachedReader().End();
    }
    GUIStyle copy;
    copy.CopyConstruct(style);
    std::vector<uint8_t> written;
    MemoryCacheWriter sink(written);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    copy.Transfer(write);
    write.GetCachedWriter().CompleteWriting();
    silence.Clear();
    return 0;
}
