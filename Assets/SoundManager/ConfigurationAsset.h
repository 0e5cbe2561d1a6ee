// The sound manager's configuration as the engine stores it: a scripted data object in the
// built-in resources ("Conf/SoundManager/Config"), read into the manager's own form when the
// default loader finds it.
#pragma once

#include "SoundManager/SoundManagerConfiguration.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace ferrox {
class Image;
}

namespace Vorn::SoundManager::Internals {

#define VORN_IDTOASSETPATH_FIELDS(F)                                                               \
    F(ferrox::Ref<System::String>, ID, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<System::String>, AssetPath, ferrox::kFieldPublic)

// One effect id and the asset path of its definition.
class IDtoAssetPath final : public System::Object {
    FERROX_CLASS(IDtoAssetPath, System::Object)
public:
    VORN_IDTOASSETPATH_FIELDS(FERROX_DECLARE_FIELD)
    IDtoAssetPath() = default;
    IDtoAssetPath(ferrox::Ref<System::String> id, ferrox::Ref<System::String> assetPath)
        : ID(std::move(id)), AssetPath(std::move(assetPath)) {}
};

#define VORN_POOLSETTINGS_FIELDS(F)                                                                \
    F(ferrox::Ref<System::String>, ID, ferrox::kFieldPublic)                                       \
    F(std::int32_t, Size, ferrox::kFieldPublic)

// One shared pool: its id ("Default" unless set) and its number of sources (1 unless set).
class PoolSettings final : public System::Object {
    FERROX_CLASS(PoolSettings, System::Object)
public:
    VORN_POOLSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    PoolSettings();
};

#define VORN_SOUNDMANAGERCONFIGURATIONDATA_FIELDS(F)                                               \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<IDtoAssetPath>>>, Map,            \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::String>, LastSoundEffectConfigurationCreatedInFolder,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<PoolSettings>>>,                  \
      SharedPoolSettings, ferrox::kFieldPublic)

class SoundManagerConfigurationData final : public OndraEngine::ScriptableObject {
    FERROX_CLASS(SoundManagerConfigurationData, OndraEngine::ScriptableObject)
public:
    VORN_SOUNDMANAGERCONFIGURATIONDATA_FIELDS(FERROX_DECLARE_FIELD)
    SoundManagerConfigurationData();
};

// The manager's form: entries in order, null lists and entries left out, null texts empty.
std::shared_ptr<Vorn::SoundManager::SoundManagerConfigurationData>
ReadConfiguration(SoundManagerConfigurationData& asset);

void RegisterConfigurationClasses(ferrox::Image& image);

} // namespace Vorn::SoundManager::Internals
