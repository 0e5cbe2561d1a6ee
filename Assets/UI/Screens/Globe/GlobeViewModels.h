// The globe screen's view models: the globe (the PvE locations, the location to centre on and
// the tutorial's switches for scrolling and the help button) and one location spot (its place,
// name and lock, read once).
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

inline constexpr const char* kGlobeNamespace = "Vorn.Tarnwick.UIIoC.Game.Globe";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using LocationRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>;

class ILocationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ILocationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ILocationViewModel() = default;
    virtual Readable<float> latitude() = 0;
    virtual Readable<float> longitude() = 0;
    virtual Readable<ferrox::StringRef> mapID() = 0;
    virtual Readable<LocationRefRef> location() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<bool> isLocked() = 0;
};

using LocationCollection =
    UIIoC::Common::ViewModels::DelegateCollection<LocationRefRef, ferrox::Ref<ILocationViewModel>>;
using CenterLocation = UIIoC::Common::ViewModels::ValueHolder<LocationRefRef>;

// The globe screen's view model; the region-locked dialog reaches its centre through the
// shell's IGlobe.
class IGlobeViewModel : public UIIoC::Common::ViewModels::BaseViewModel, public IGlobe {
    FERROX_CLASS(IGlobeViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGlobeViewModel() = default;
    virtual ferrox::Ref<LocationCollection> maps() = 0;
    // Read and written; while the tutorial centres the globe, every read rewrites it first.
    virtual ferrox::Ref<CenterLocation> centerLocation() = 0;
    virtual Readable<bool> isScrollEnabled() = 0;
    virtual Readable<bool> isHelpButtonVisible() = 0;
    virtual void ShowHelp() = 0;
    ferrox::Ref<System::Object> get_centerLocation() override;
};

VORN_SHELL_DELEGATE(LocationViewModelFactory, ferrox::Ref<ILocationViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Globe::LocationRefRef)

#define VORN_LOCATIONVIEWMODEL_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Globe::LocationRefRef, _location, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)

// Never signals: each value keeps what its first read gave.
class LocationViewModel final : public ILocationViewModel {
    FERROX_CLASS(LocationViewModel, ILocationViewModel)
public:
    VORN_LOCATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    LocationViewModel() = default;
    // info: the play rules. Both arguments are required.
    static ferrox::Ref<LocationViewModel> New(LocationRefRef location,
                                              ferrox::Ref<System::Object> info);

    Readable<float> latitude() override;
    Readable<float> longitude() override;
    Readable<ferrox::StringRef> mapID() override;
    Readable<LocationRefRef> location() override;
    Readable<ferrox::StringRef> name() override;
    Readable<bool> isLocked() override;

    float ReadLatitude();
    float ReadLongitude();
    ferrox::StringRef ReadName();
    // The same text as the name, cached apart.
    ferrox::StringRef ReadMapId() { return ReadName(); }
    LocationRefRef ReadLocation() { return _location; }
    bool ReadLocked();
};

#define VORN_GLOBEVIEWMODEL_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::CenterLocation>, _centerLocation,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::LocationViewModelFactory>,                 \
      _locationFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

class GlobeViewModel final : public IGlobeViewModel {
    FERROX_CLASS(GlobeViewModel, IGlobeViewModel)
public:
    VORN_GLOBEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GlobeViewModel() = default;
    // info: the play rules. Every argument is required.
    static ferrox::Ref<GlobeViewModel> New(ferrox::Ref<System::Object> info,
                                           ferrox::Ref<LocationViewModelFactory> locationFactory,
                                           ferrox::Ref<System::Action<>> showHelp);

    ferrox::Ref<LocationCollection> maps() override;
    ferrox::Ref<CenterLocation> centerLocation() override;
    Readable<bool> isScrollEnabled() override;
    Readable<bool> isHelpButtonVisible() override;
    void ShowHelp() override;

    ferrox::Ref<System::Collections::Generic::List<LocationRefRef>> ReadLocations();
    ferrox::Ref<ILocationViewModel> MakeLocation(LocationRefRef location);
    bool ReadScrollEnabled();
    bool ReadHelpVisible();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterGlobeViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
