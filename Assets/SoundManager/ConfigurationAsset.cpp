/*
 * Turns the engine-stored configuration object into the plain data the sound manager works with,
 * and describes and registers the stored classes with the runtime. ReadConfiguration copies texts
 * and numbers out, so its result holds no reference to the engine's objects.
 */
#include "SoundManager/ConfigurationAsset.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::SoundManager::Internals {

namespace {
std::string TextOf(const ferrox::Ref<System::String>& text) {
    return text == nullptr ? std::string() : ferrox::ToUtf8(text.Get());
}
} // namespace

PoolSettings::PoolSettings() : ID(ferrox::NewString("Default")), Size(1) {}

SoundManagerConfigurationData::SoundManagerConfigurationData()
    : LastSoundEffectConfigurationCreatedInFolder(ferrox::NewString("Assets")) {}

// Skipped null entries close up the lists: a map of A, null, B becomes A, B, so positions may
// differ from the asset's. Sizes are copied unchecked.
std::shared_ptr<Vorn::SoundManager::SoundManagerConfigurationData>
ReadConfiguration(SoundManagerConfigurationData& asset) {
    auto data = std::make_shared<Vorn::SoundManager::SoundManagerConfigurationData>();
    data->LastSoundEffectConfigurationCreatedInFolder =
        TextOf(asset.LastSoundEffectConfigurationCreatedInFolder);
    if (asset.Map != nullptr)
        for (std::int32_t i = 0; i < asset.Map->get_Count(); ++i)
            if (const ferrox::Ref<IDtoAssetPath> entry = asset.Map->get_Item(i))
                data->Map.push_back({TextOf(entry->ID), TextOf(entry->AssetPath)});
    if (asset.SharedPoolSettings != nullptr)
        for (std::int32_t i = 0; i < asset.SharedPoolSettings->get_Count(); ++i)
            if (const ferrox::Ref<PoolSettings> pool = asset.SharedPoolSettings->get_Item(i))
                data->SharedPoolSettings.push_back({TextOf(pool->ID), pool->Size});
    return data;
}

// The map entries and pool settings are stored inside the configuration.
FERROX_DESCRIBE(IDtoAssetPath) {
    // The same field list declares the members in the header, so a field added there is both
    // declared and recorded.
    VORN_IDTOASSETPATH_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(PoolSettings) {
    VORN_POOLSETTINGS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
// Carries no kClassSerializable flag, unlike the two records above, which are stored inside it.
FERROX_DESCRIBE(SoundManagerConfigurationData) {
    VORN_SOUNDMANAGERCONFIGURATIONDATA_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterConfigurationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IDtoAssetPath>(image, "Vorn.SoundManager.Internals");
    ferrox::RegisterClass<PoolSettings>(image, "Vorn.SoundManager.Internals");
    ferrox::RegisterClass<SoundManagerConfigurationData>(image, "Vorn.SoundManager.Internals");
}

} // namespace Vorn::SoundManager::Internals
