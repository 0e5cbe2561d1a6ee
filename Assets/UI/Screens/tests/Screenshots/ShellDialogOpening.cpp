/*
 * Opens a dialog instance through the shell's own dialog factories, inside a container built for
 * that one opening. The container first gets the values, commands and factories registered here;
 * the factory for the wanted kind then wraps the instance in an appearance, which is opened.
 * Container and appearance come back as one handle, which the caller holds while the following
 * frames run.
 */
#include "ShellDialogOpening.h"

#include "Core/BaseObject/GameObject.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Foundation/DI/Container.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
namespace appearances = Vorn::Tarnwick::UIIoC::Common::Views::Appearances;
using CRef = ferrox::Ref<Vorn::DI::Container>;

ferrox::Ref<OndraEngine::GameObject> WrapperOf(GameObject& go) {
    return OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(&go));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

bool SlidesIn(GameObject& dialog) {
    using namespace TARNWICK_TEST_UNIT;
    // A missing component gives an empty reference, which converts to false.
    return static_cast<bool>(
        WrapperOf(dialog)->GetComponent<common::Dialogs::UpTweenedDialogAppearance>());
}

bool OpensFullscreen(const std::string& prefab) {
    using namespace TARNWICK_TEST_UNIT;
    // The whole name has to match, case included: "ChatDialog" gives true, while "chatdialog" or a
    // path ending in "ChatDialog" gives false.
    for (const char* fullscreen : {"HelpDialog", "MysteryBoxDialog", "MysteryBoxOpenDialog",
                                   "AgentsCheckView", "ChatDialog", "BundleDialog"})
        if (prefab == fullscreen)
            return true;
    return false;
}

std::shared_ptr<void> OpenAsTheShellDoes(GameObject& dialog, bool fullscreen) {
    using namespace TARNWICK_TEST_UNIT;
    CRef c = Vorn::DI::Container::New();
    // What the main bar and the scene layout register for the dialogs.
    c->Register<std::int32_t>(
        ferrox::NewString(Vorn::Tarnwick::UIIoC::Game::MainBar::kMainBarTopHeight),
        [](CRef) { return Vorn::Tarnwick::UIIoC::Game::MainBar::kMainBarTopHeightValue; });
    c->Register<appearances::IAppearance>(
        ferrox::NewString("clickBlockerAppearance"),
        [](CRef) -> ferrox::Ref<System::Object> { return appearances::MultiAppearance::New(); });
    // This command and the next are bound to empty bodies, so running them has no effect on a
    // picture.
    c->Register<common::EnableInputCommand>([](CRef c) {
        return common::EnableInputCommand::Bind(c, [](Vorn::DI::Container*, bool) {});
    });
    c->Register<common::OnDialogAppearing>(
        [](CRef c) { return common::OnDialogAppearing::Bind(c, [](Vorn::DI::Container*) {}); });
    common::DialogAppearanceFactoryRegistration::Register(c);
    try {
        // The factory is picked by kind from the container, so the registrations above have to be
        // made before this call.
        ferrox::Ref<System::Object> appearance = common::RegistrationDetail::Wrap(
            *c,
            fullscreen ? common::ViewAppearanceKind::FullscreenDialog
                       : common::ViewAppearanceKind::Dialog,
            WrapperOf(dialog));
        auto* opened = dynamic_cast<appearances::IAppearance*>(appearance.Get());
        if (opened == nullptr) {
            ADD_FAILURE() << "the shell's dialog factory made no appearance";
            return nullptr;
        }
        opened->Open();
        // The returned pointer hides this type but still destroys it properly: dropping the last
        // copy releases both references.
        struct Kept {
            CRef container;
            ferrox::Ref<System::Object> appearance;
        };
        return std::make_shared<Kept>(Kept{c, appearance});
    } catch (const ferrox::ScriptException& e) {
        // A script exception becomes a recorded failure and a null result, so it does not leave
        // this function.
        ADD_FAILURE() << "opening the dialog raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return nullptr;
    }
}

} // namespace Screenshots
