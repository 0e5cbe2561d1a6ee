// The banner plates' view models: the banner's title and subtitle (re-read when the rules raise
// their state change) and the tap; the promo plate also names the agent pictures of its box,
// fixed when it is made: agents in package order, then placed by their display order 1 to 3.
#pragma once

#include "UI/Screens/Home/HomeViewModelTypes.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

using MysteryBoxAction = System::Action<ferrox::Ref<System::Object>>;

// `_playInfo` is the play rules; `_onClick` the tap (an Action, or for the promo plate a
// MysteryBoxAction).
#define VORN_HOMEPLATEVM_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Game::BannerRef>, _bannerRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _onClick, ferrox::kFieldPrivate)

// The promo plate's own: its box and the agent icon names of the left, centre and right places.
#define VORN_HOMEPROMOPLATEVM_FIELDS(F)                                                            \
    VORN_HOMEPLATEVM_FIELDS(F)                                                                     \
    F(ferrox::Ref<System::Object>, _mysteryBoxRef, ferrox::kFieldPrivate)                          \
    F(ferrox::ArrayRef<ferrox::StringRef>, _icons, ferrox::kFieldPrivate)

// Each plate declares its own fields after this.
#define VORN_HOME_PLATE_COMMON(Name_)                                                              \
public:                                                                                            \
    Name_() = default;                                                                             \
    Readable<ferrox::StringRef> title() override;                                                  \
    Readable<ferrox::StringRef> subtitle() override;                                               \
    ferrox::StringRef ReadTitle();                                                                 \
    ferrox::StringRef ReadSubtitle();                                                              \
    void Click() override;                                                                         \
    void HandleChanged() {                                                                         \
        SignalStuffThatChanged();                                                                  \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    void OnDestroyed() override;                                                                   \
                                                                                                   \
public:

class HomeEventPlateViewModel final : public IHomeEventPlateViewModel {
    FERROX_CLASS(HomeEventPlateViewModel, IHomeEventPlateViewModel)
    VORN_HOME_PLATE_COMMON(HomeEventPlateViewModel)
    VORN_HOMEPLATEVM_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<HomeEventPlateViewModel>
    New(ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Game::BannerRef> banner,
        ferrox::Ref<System::Action<>> onClick);
};

class HomeNewContentPlateViewModel final : public IHomeNewContentPlateViewModel {
    FERROX_CLASS(HomeNewContentPlateViewModel, IHomeNewContentPlateViewModel)
    VORN_HOME_PLATE_COMMON(HomeNewContentPlateViewModel)
    VORN_HOMEPLATEVM_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<HomeNewContentPlateViewModel>
    New(ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Game::BannerRef> banner,
        ferrox::Ref<System::Action<>> onClick);
};

class HomePromoPlateViewModel final : public IHomePromoPlateViewModel {
    FERROX_CLASS(HomePromoPlateViewModel, IHomePromoPlateViewModel)
    VORN_HOME_PLATE_COMMON(HomePromoPlateViewModel)
    VORN_HOMEPROMOPLATEVM_FIELDS(FERROX_DECLARE_FIELD)
    // The banner's box must exist and have a package list (see CanShow): InvalidOperation
    // otherwise.
    static ferrox::Ref<HomePromoPlateViewModel>
    New(ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Game::BannerRef> banner,
        ferrox::Ref<MysteryBoxAction> onClick);
    // Whether a promo banner can become a plate: its box is in the reference data and has a
    // package list.
    static bool CanShow(System::Object* playInfo,
                        ::Vorn::Tarnwick::Game::Model::Reference::Game::BannerRef* banner);
    Readable<ferrox::StringRef> iconLeft() override;
    Readable<ferrox::StringRef> iconCenter() override;
    Readable<ferrox::StringRef> iconRight() override;
    ferrox::StringRef ReadLeft() { return _icons[0]; }
    ferrox::StringRef ReadCenter() { return _icons[1]; }
    ferrox::StringRef ReadRight() { return _icons[2]; }
};

#undef VORN_HOME_PLATE_COMMON

void RegisterHomePlateViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
