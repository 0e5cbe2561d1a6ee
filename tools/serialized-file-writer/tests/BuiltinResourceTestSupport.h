// What the tests of the written built-in resource file share: a device that makes texture
// combiners, a temporary application folder, file and log reading.
#pragma once

#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Testing/LogCapture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace builtin_resource_testing {

// A headless device that makes texture combiners, so both sub-shader kinds can run.
struct CombinerDevice : RecordingGfxDevice {
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

class TemporaryApplicationFolder {
public:
    TemporaryApplicationFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "builtin-shaders-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~TemporaryApplicationFolder() {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

inline std::string LogText(const EngineLogCapture& log) {
    std::string text;
    for (const CapturedLog& entry : log.Logs())
        text += entry.message + "\n";
    return text;
}

} // namespace builtin_resource_testing
