/*
 * Puts the ways into and out of the mission map in the container as delegates. Opening a region
 * asks the downloader whether the region's content is present and navigates at once if it is;
 * otherwise a confirmation, a download request and a downloading dialog come first, and the
 * navigation runs as that dialog's success action. The marker factories pair each new view model
 * with a ready-made navigation action, so the markers themselves know nothing of the container.
 * State crosses from one callback to the next through closures whose captures are read back by
 * index.
 */
#include "UI/Screens/Map/MapRegistration.h"

#include "DLC/AssetsDownloader.h"
#include "DLC/Registration/DownloadingOperation.h"
#include "DLC/Registration/NativeServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Screens/Map/MapItemViewModels.h"
#include "UI/Screens/Map/MapScreenRegistration.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Map {

namespace {
namespace DLC = ::Vorn::ClientKit::DLC;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// An action that does nothing, for the dialog callbacks that need no reaction here.
ferrox::Ref<System::Action<>> Nothing() {
    return System::Action<>::Static([] {});
}

void OpenDownloaded(DI::Container* c, const Pve::LocationRefRef& location) {
    c->Resolve<Common::NavigateToDownloadedMapCommand>()->Invoke(ObjectRef(location.Get()));
}
} // namespace

// A null location or a null id gives the bare prefix, so callers need not check first. A location
// with the id "north" gives "dlc_region_north".
std::string RegionContentName(const Pve::LocationRefRef& location) {
    return "dlc_region_" + (location && location->id ? ferrox::ToUtf8(location->id.Get()) : "");
}

// The division drops the remainder: 3670016 bytes (three and a half megabytes) gives 3, and
// 1048575 bytes gives 0.
std::int64_t WholeMegabytes(std::int64_t bytes) {
    return bytes / 1048576;
}

FERROX_DESCRIBE(MapNavigationRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Returns without waiting for the player: on the download path it has merely shown the
// confirmation by the time it ends, and the rest runs from the callbacks.
void MapNavigationRegistration::OpenRegion(DI::Container* c, Pve::LocationRefRef location) {
    const std::string content = RegionContentName(location);
    auto downloader = c->Resolve<DLC::Services::IAssetsDownloader>()->value;
    // With no downloader in the container the content counts as present, and the region opens
    // straight away.
    if (!downloader || downloader->IsAssetDownloaded(DLC::AssetType::Set, content, std::nullopt)) {
        OpenDownloaded(c, location);
        return;
    }
    const std::int64_t megabytes = WholeMegabytes(
        downloader->EstimateSizeToDownloadContent(DLC::AssetType::Set, content, std::nullopt));
    using System::Runtime::CompilerServices::Closure;
    // The lambda captures nothing itself; the container and location travel in the closure and are
    // read by position, so the order in Capture must match the indices 0 and 1 below.
    auto confirm = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), location), [](Closure* captured) {
            CRef from(captured->Get<DI::Container>(0));
            Pve::LocationRefRef region(
                captured->Get<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>(1));
            // The downloader is resolved again when the player confirms, not carried over from the
            // moment the question was asked.
            auto native = from->Resolve<DLC::Services::IAssetsDownloader>()->value;
            auto downloading = native->RequestDownloading(
                DLC::AssetType::Set, RegionContentName(region), std::nullopt,
                DLC::QueuePriority::Normal, DLC::QueuePosition::Head);
            // A second closure is needed because this action outlives the confirm callback and its
            // locals. It holds its own references to the container and the region until the dialog
            // lets it go.
            auto success = System::Action<>::Bind(
                System::Runtime::CompilerServices::Capture(from, region), [](Closure* kept) {
                    OpenDownloaded(
                        kept->Get<DI::Container>(0),
                        Pve::LocationRefRef(
                            kept->Get<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>(
                                1)));
                });
            // Stays null when the request returned nothing; the dialog is still shown, with a null
            // operation.
            ObjectRef operation;
            if (downloading)
                operation = DLC::DownloadingOperation::New(downloading);
            from->Resolve<Common::ShowDownloadingDialog>()->Invoke(operation, success, Nothing());
        });
    // Nothing has been requested up to this point. The download starts from `confirm`, while the
    // last action leaves the player where they are.
    c->Resolve<Common::ConfirmationDialogCommand>()->Invoke(
        Localization::Strings::GetString("IDS_DOWNLOAD_REQUIRED"),
        Localization::Strings::GetStringFormat(
            "IDS_TO_ACCESS_THE_FEATURE_YOU_NEED_TO_DOWNLOAD_NEW_DATA_X_MB", {megabytes}),
        confirm, Nothing());
}

// Each registration binds the container into its delegate and resolves the services when the
// delegate is invoked, so the order of the registrations here does not matter.
void MapNavigationRegistration::Register(DI::Container* container) {
    container->Register<NavigateToMapCommand>([](CRef c) {
        return NavigateToMapCommand::Bind(c, [](DI::Container* c, Pve::LocationRefRef location) {
            MapNavigationRegistration::OpenRegion(c, std::move(location));
        });
    });
    container->Register<ExitPve>([](CRef c) {
        return ExitPve::Bind(
            c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<EvtExitPve>()); });
    });
    container->Register<MapItemViewModelFactory>([](CRef c) {
        return MapItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::StringRef area, Pve::PveMissionRefRef mission,
               bool isSpecial, Pve::LocationRefRef location) -> ferrox::Ref<IMapItemViewModel> {
                using System::Runtime::CompilerServices::Closure;
                // The closure holds object references, so the bool is boxed on the way in and
                // unboxed at index 2. The mission is fixed here, which lets the marker call the
                // action without arguments.
                auto go = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(
                        CRef(c), mission, ferrox::Ref<System::Object>(ferrox::Box(isSpecial))),
                    [](Closure* captured) {
                        captured->Get<DI::Container>(0)->Resolve<Common::NavigateToPve>()->Invoke(
                            ObjectRef(captured->Get<System::Object>(1)),
                            ferrox::UnboxAs<bool>(captured->Get<System::Object>(2)));
                    });
                return MapItemViewModel::New(
                    c->Resolve<IPlayInfo>(),
                    c->Resolve<::Vorn::Tarnwick::Game::Play::IPlayOrders>(), std::move(area),
                    std::move(mission), isSpecial, std::move(location), go);
            });
    });
    container->Register<MapSecretOperationItemViewModelFactory>([](CRef c) {
        return MapSecretOperationItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::StringRef area, Pve::SecretOperationRefRef operation,
               Pve::LocationRefRef) -> ferrox::Ref<IMapSecretOperationItemViewModel> {
                // Unlike the mission action above, this one binds the container alone: the
                // operation and area id arrive as arguments when it is invoked.
                auto go = GoToSecretOperation::Bind(CRef(c), [](DI::Container* c,
                                                                Pve::SecretOperationRefRef op,
                                                                ferrox::StringRef areaId) {
                    c->Resolve<Common::NavigateToPveSecretOperation>()->Invoke(ObjectRef(op.Get()),
                                                                               std::move(areaId));
                });
                return MapSecretOperationItemViewModel::New(
                    c->Resolve<IPlayInfo>(), std::move(area), std::move(operation), go);
            });
    });
}

// Registers the map screen's classes too, so one call covers both registrators.
void RegisterMapRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MapNavigationRegistration>(image, kMapNamespace);
    RegisterMapScreenRegistrationClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
