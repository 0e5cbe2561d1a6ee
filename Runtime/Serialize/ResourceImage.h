#pragma once
// A companion file of bulk data that fields refer to by offset and size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ResourceImage {
public:
    // A streamed image keeps only its path. Otherwise the whole file is loaded; a file that
    // cannot be read completely is refused (no data, size 0).
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    std::string m_Path;
};

enum ResourceImageSlot {
    kResourceImageGPU = 0,
    kResourceImagePlain = 1,
    kResourceImageStreamed = 2
};

struct ResourceImageGroup {
    std::array<std::shared_ptr<ResourceImage>, 3> images;
};

// Offset, size and path of data left in a streamed resource image.
struct StreamingInfo {
    uint32_t offset = 0;
    uint32_t size = 0;
    std::string path;
};
