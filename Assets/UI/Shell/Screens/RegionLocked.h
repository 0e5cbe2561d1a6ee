// The region-locked dialog: on the globe, it tells the player that a region is not available
// yet and in which region the missions that unlock it are played; closing it turns the globe to
// that region. A location without required missions names no required region: the required
// texts stay empty and closing leaves the globe where it is.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

// What the dialog needs of the globe screen's view model, declared here until the globe screen
// lands: the location it centres on, an object that is a readable and writable value of a
// LocationRef (writing it turns the globe there).
class IGlobe {
    FERROX_INTERFACE(IGlobe)
public:
    virtual ~IGlobe() = default;
    virtual ferrox::Ref<System::Object> get_centerLocation() = 0;
};

void RegisterGlobeSeamClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe

namespace Vorn::Tarnwick::UIIoC::Game::RegionLocked {

inline constexpr const char* kRegionLockedNamespace = "Vorn.Tarnwick.UIIoC.Game.RegionLocked";
inline constexpr const char* kRegionLockedPrefab = "RegionLockedDialog";

using LocationRef = Tarnwick::Game::Model::Reference::World::LocationRef;
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// location: the locked location; globe: the globe screen's view model (an IGlobe).
#define VORN_EVTSHOWREGIONLOCKED_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>, location,         \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, globe, ferrox::kFieldPublic)

class EvtShowRegionLocked final : public System::Object {
    FERROX_CLASS(EvtShowRegionLocked, System::Object)
public:
    VORN_EVTSHOWREGIONLOCKED_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowRegionLocked() = default;
};

class EvtExitFromRegionLocked final : public System::Object {
    FERROX_CLASS(EvtExitFromRegionLocked, System::Object)
public:
    EvtExitFromRegionLocked() = default;
};

// (close) → the dialog's state; the close argument is not used: the dialog always closes
// through EvtExitFromRegionLocked.
VORN_SHELL_DELEGATE(RegionLockedUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)

class IRegionLockedViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRegionLockedViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRegionLockedViewModel() = default;
    virtual Readable<ferrox::StringRef> regionName() = 0;
    // Null for a location without required missions.
    virtual Readable<ferrox::StringRef> regionRequiredName() = 0;
    virtual Readable<ferrox::StringRef> image() = 0;
    virtual void Close() = 0;
};

#define VORN_REGIONLOCKEDVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>, _location,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _globe, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

class RegionLockedViewModel final : public IRegionLockedViewModel {
    FERROX_CLASS(RegionLockedViewModel, IRegionLockedViewModel)
public:
    VORN_REGIONLOCKEDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RegionLockedViewModel() = default;
    // info: the rules' IPlayInfo; globe: an IGlobe. Every argument must be given
    // (ArgumentNullException otherwise).
    static ferrox::Ref<RegionLockedViewModel> New(ferrox::Ref<System::Object> info,
                                                  ferrox::Ref<LocationRef> location,
                                                  ferrox::Ref<System::Object> globe,
                                                  ferrox::Ref<System::Action<>> close);

    Readable<ferrox::StringRef> regionName() override;
    Readable<ferrox::StringRef> regionRequiredName() override;
    Readable<ferrox::StringRef> image() override;
    void Close() override;

    void HandleStateChanged() { SignalStuffThatChanged(); }
    ferrox::StringRef ReadRegionName();
    ferrox::StringRef ReadRegionRequiredName();
    ferrox::StringRef ReadImage();

protected:
    void OnDestroyed() override;

private:
    // Where the first required mission is played; null without required missions.
    ferrox::Ref<LocationRef> RequiredLocation();
    ferrox::Ref<System::Action<>> StateHandler();
};

#define VORN_REGIONLOCKEDVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UILabel>, RegionNameLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, RegionRequiredLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, GoToRegionLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIButton>, CrossButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

class RegionLockedView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRegionLockedViewModel> {
    FERROX_CLASS(RegionLockedView,
                 UIIoC::Common::Views::FerroxBehaviourView<IRegionLockedViewModel>)
public:
    VORN_REGIONLOCKEDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RegionLockedView() = default;
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    void ShowRegionName(ferrox::StringRef regionName);
    void ShowRequired(ferrox::StringRef regionName, ferrox::StringRef requiredName);
    void ShowGoTo(ferrox::StringRef requiredName);

protected:
    void Wire() override;
};

namespace RegionLockedRegistration {
// ShowRegionLockedDialogCommand, ExitFromRegionLockedDialogCommand, RegionLockedUIStateFactory.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace RegionLockedRegistration

void RegisterRegionLockedClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::RegionLocked
