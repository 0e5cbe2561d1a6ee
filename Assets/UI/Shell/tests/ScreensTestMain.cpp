// The script image of the screens' and views' tests and the shared test helpers.
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "ScreensTestSupport.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

// The field list macro is expanded with the recorder, so the fields are entered in the class
// record from that one list.
FERROX_DESCRIBE(MemoryOperation) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
    VORN_MEMORYOPERATION_FIELDS(FERROX_RECORD_FIELD)
}

// The status is stored before the handlers run, so a handler that reads it back sees the new
// value. There is no comparison with the old one: setting the same status twice notifies twice.
void MemoryOperation::SetStatus(OperationStatus next) {
    status = next;
    if (onStatusChanged)
        onStatusChanged->Invoke(next);
}

void MemoryOperation::add_OnStatusChanged(
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> h) {
    onStatusChanged = ferrox::corlib::Combine(onStatusChanged, h);
}

void MemoryOperation::remove_OnStatusChanged(
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> h) {
    // Removing the last handler leaves null, which is why SetStatus tests the delegate before
    // invoking it.
    onStatusChanged = ferrox::corlib::Remove(onStatusChanged, h);
}

// New allocates the object and Ctor is called separately to run the script constructor; both steps
// are needed for a usable timer.
ferrox::Ref<ClientKit::Common::Timer> NewTimer() {
    ferrox::Ref<ClientKit::Common::Timer> timer = ferrox::New<ClientKit::Common::Timer>();
    timer->Ctor();
    return timer;
}

// Plays one timer step by hand, without a frame loop. Tick(timer, 0.5f) passes 0.5 to the OnTick
// handlers first and then raises OnUpdate, so an update handler sees what the tick handlers have
// just changed.
void Tick(const ferrox::Ref<ClientKit::Common::Timer>& timer, float dt) {
    timer->OnTick->Invoke(dt);
    timer->OnUpdate->Invoke();
}

// The new object hangs under the parent's transform, so it belongs to the parent's hierarchy.
// Tests use it to build the widgets a prefab would contain.
ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name) {
    auto child = OndraEngine::GameObject::New(S(name).Get());
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    return child;
}

void RegisterScreenTestSupportClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MemoryOperation>(image, "Tests");
}

// Each of these is defined beside the tests that own the classes, as
// RegisterRegionLockedTestClasses is. They are declared here by hand, so a changed signature shows
// up when linking.
void RegisterStartupTestClasses(ferrox::Image& image);
void RegisterDownloadingTestClasses(ferrox::Image& image);
void RegisterRegionLockedTestClasses(ferrox::Image& image);
void RegisterSimpleItemTestClasses(ferrox::Image& image);

// A new group of test doubles needs a declaration above and a call here.
void RegisterScreenTestClasses(ferrox::Image& image) {
    RegisterStartupTestClasses(image);
    RegisterDownloadingTestClasses(image);
    RegisterRegionLockedTestClasses(image);
    RegisterSimpleItemTestClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting

// The test harness finds the program's image by this function name. The scene tests define the
// same function, so the two cannot be linked into one program. The image is built on the first
// call and the same object is returned afterwards.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiShellScreensTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::Plexa::RegisterPlexaClasses(image);
            Vorn::JSON::RegisterJSONClasses(image);
            Vorn::MarlJSON::RegisterMarlJSONClasses(image);
            Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
            Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
            Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
            Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
            Vorn::ClientKit::Common::RegisterTimerClasses(image);
            Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
            Vorn::Tarnwick::Game::Model::Rules::RegisterRulesInterfaces(image);
            // Registers this single interface directly, with its namespace spelled out, where the
            // neighbouring lines register whole groups.
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::ISettings>(
                image, "Vorn.Tarnwick.Services");
            Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
            Vorn::Tarnwick::Registry::RegisterUIShellRegistrationClasses(image);
            // The test classes come last, after the framework and model groups whose interfaces
            // they add to their own class records.
            Vorn::Tarnwick::UIIoC::Game::ScreenTesting::RegisterScreenTestSupportClasses(image);
            Vorn::Tarnwick::UIIoC::Game::ScreenTesting::RegisterScreenTestClasses(image);
        },
        nullptr};
    return image;
}
