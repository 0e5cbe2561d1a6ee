// Vorn.Tarnwick.Services.PlayerPrefsWrapper: the game's player preferences over the engine's
// PlayerPrefs, raising OnChanged after every write (the new-item badges of the screens follow
// it). Entities the player has seen are marked with 1 under their id.
#pragma once

#include "Game/Play/PlayOrdersSeams.h"

namespace Vorn::Tarnwick::Services {

#define VORN_PLAYERPREFSWRAPPER_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::PrefsChangedHandler>, OnChanged,                     \
      ferrox::kFieldPrivate)

class PlayerPrefsWrapper final : public System::Object, public IPlayerPrefsWrapper {
    FERROX_CLASS(PlayerPrefsWrapper, System::Object)
public:
    VORN_PLAYERPREFSWRAPPER_FIELDS(FERROX_DECLARE_FIELD)
    PlayerPrefsWrapper() = default;
    static ferrox::Ref<PlayerPrefsWrapper> New();

    // "defaultPlayerInventoryMarked": 1 once the default inventory was marked.
    static constexpr const char* kDefaultInventoryMarked = "defaultPlayerInventoryMarked";

    void add_OnChanged(ferrox::Ref<PrefsChangedHandler> value) override;
    void remove_OnChanged(ferrox::Ref<PrefsChangedHandler> value) override;
    std::int32_t GetInt(ferrox::StringRef key) override;
    void SetInt(ferrox::StringRef key, std::int32_t value) override;
    std::int32_t AddDelta(ferrox::StringRef key, std::int32_t delta) override;
    float GetFloat(ferrox::StringRef key) override;
    void SetFloat(ferrox::StringRef key, float value) override;
    void DeleteAll() override;
    void SetString(ferrox::StringRef key, ferrox::StringRef value) override;
    ferrox::StringRef GetString(ferrox::StringRef key) override;
    void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object> playInfo) override;

private:
    void RaiseChanged();
};

void RegisterPlayerPrefsWrapperClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
