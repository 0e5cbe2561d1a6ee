#pragma once
// What the texture targets share: one engine with the object model, the textures and the
// procedural library on the headless device, silenced logs, and the writing of seeds.

#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Procedural/ProceduralMaterial.h"
#include "Procedural/ProceduralModule.h"
#include "Procedural/ProceduralTexture.h"
#include "Procedural/SubstanceLinker.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture3D.h"
#include "Textures/TexturesModule.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace texture_fuzz {

inline NullGfxDevice g_Device;

inline EngineWorldOptions WorldOptions() {
    EngineWorldOptions options;
    options.modules = {&ObjectModelModule(), &TexturesModule(), &ProceduralModule()};
    options.registerClasses = [] {
        ProceduralTexture::RegisterClass();
        ProceduralMaterial::RegisterClass();
        SubstanceArchive::RegisterClass();
    };
    options.installServices = [] {
        SetGfxDevice(&g_Device);
        SetRealGfxDevice(&g_Device);
    };
    options.uninstallServices = [] {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    };
    return options;
}

inline void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world(WorldOptions());
    // The capture would grow with every input: keep only the silencing.
    silence.Clear();
}

inline void WriteSeed(const std::string& directory, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> WithMode(uint8_t mode, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), mode);
    return bytes;
}

} // namespace texture_fuzz
