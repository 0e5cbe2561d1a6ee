// A part of a mystery box prefab that plays the box's opening on a tap: a tap starts the
// animation, a second tap (or its end) finishes it and shows the done part.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

enum class ObtainState : std::int32_t { Initial = 0, OpenAnimation = 1, Opened = 2 };
FERROX_ENUM(ObtainState);

#define VORN_MYSTERYBOXOBTAINUIPART_FIELDS(F)                                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::ObtainState, inState,               \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, TapButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, DoneUIPart, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, AttachItemsTo, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, BuyMoreButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, BuyMoreLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      BuyMorePriceLabel, ferrox::kFieldPublic)

class MysteryBoxObtainUIPart final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MysteryBoxObtainUIPart, OndraEngine::FerroxBehaviour)
public:
    VORN_MYSTERYBOXOBTAINUIPART_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxObtainUIPart() = default;
    // The initial state, then the tap button's click list holds only OnTapButton.
    void Awake();
    void SetInitialState();
    // Initial: starts and finishes the animation; during it: finishes it; opened: ignored.
    void OnTapButton();
    void PlayOpenAnimation();
    // Only during the animation: opened, the tap button hidden, the done part shown.
    void AnimationDone();
};

void RegisterMysteryBoxObtainClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog
