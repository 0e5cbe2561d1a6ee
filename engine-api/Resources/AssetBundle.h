// OndraEngine.AssetBundle: the handle of a loaded bundle, opened from a file and queried by name
// and type.
#pragma once

#include "engine-api/Objects/Object.h"

#include <cstdint>

namespace OndraEngine {

class AssetBundleRequest;

class AssetBundle : public Object {
    FERROX_CLASS(AssetBundle, Object)
public:
    AssetBundle() = default;
    // An uncompressed bundle file, synchronously; null when it cannot be opened.
    static ferrox::Ref<AssetBundle> CreateFromFile(System::String* path);
    // The bundle starting at `offset` in the file (0 to 4294967295; others raise
    // System.ArgumentException, as the engine reads 32-bit offsets).
    static ferrox::Ref<AssetBundle> Internal_CreateFromFile(System::String* path,
                                                            std::int64_t offset);
    ferrox::Ref<Object> get_mainAsset();
    bool Contains(System::String* name);
    ferrox::Ref<Object> Load(System::String* name, System::Type* type);
    ferrox::Ref<AssetBundleRequest> LoadAsync(System::String* name, System::Type* type);
    ferrox::ArrayRef<ferrox::Ref<Object>> LoadAll(System::Type* type);
    void Unload(bool unloadAllLoadedObjects);
};

} // namespace OndraEngine
