/*
 * Sets up the main bar's test world so that its badges have something to count, binds the bar and
 * then announces the data. Objectives go straight into the world's state, the mail comes from a
 * fixed inbox and the support count from a stub desk. All three are in place before the container
 * resolves the bar, and the change events are raised after the binding, when the bar's handlers
 * are there to hear them. The returned function owns the world and the desk.
 */
#include "MainBarBadgesVariant.h"

#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "MainBarTestWorld.h"
#include "Platform/HelpShift/HelpShift.h"
#include "Platform/HelpShift/HelpShiftSdk.h"
#include "Services/Social/HelpShiftService.h"
#include "UI/Screens/MainBar/IMainBar.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "seams/ServiceSlot.h"

#include <memory>
#include <vector>

namespace Screenshots {

namespace Bar = Vorn::Tarnwick::UIIoC::Game::MainBar;
namespace Mailing = Vorn::Tarnwick::Game::Model::Mailing;
namespace Operators = Vorn::Tarnwick::Game::Operators;

// A mailbox holding a fixed inbox; the combined list's change handlers are kept so that the
// inbox can be announced once the bar has subscribed.
class FixedInbox final : public System::Object, public Operators::NullMailboxMembers {
    FERROX_CLASS(FixedInbox, System::Object)
public:
    FixedInbox() = default;
    ferrox::Ref<Operators::MailList> inbox;
    std::vector<ferrox::Ref<Operators::MailChangedHandler>> changed;
    // Handlers are only stored, so adding one does not call it; ShowMainBarBadges() invokes them
    // itself.
    void add_OnMailChanged(ferrox::Ref<Operators::MailChangedHandler> value) override {
        changed.push_back(std::move(value));
    }
    ferrox::Ref<Operators::MailList> GetInbox() override { return inbox; }
    // Counted afresh at each call, so a changed isRead shows at once. A null inbox counts as 0.
    std::int32_t GetInboxUnread() override {
        std::int32_t unread = 0;
        for (std::int32_t i = 0; inbox && i < inbox->get_Count(); ++i)
            unread += (*inbox)[i]->isRead ? 0 : 1;
        return unread;
    }
};

} // namespace Screenshots

FERROX_DESCRIBE(Screenshots::FixedInbox) {
    // The inbox is handed on as a plain System::Object, so the class description has to name
    // IMailbox for the runtime to know that the object implements it.
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Operators::IMailbox>());
}

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

// The support desk's kit answering a fixed unread count.
struct CountingDesk final : Vorn::HelpShiftSdk {
    void Install(const std::string&, const std::string&, const std::string&,
                 const Vorn::SupportPairs&) override {}
    void ShowFAQs(const Vorn::SupportPairs&, const Vorn::SupportMetadata&) override {}
    void SetUserIdentifier(const std::string&) override {}
    void SetNameAndEmail(const std::string&, const std::string&) override {}
    void PauseDisplayOfInAppNotification(bool) override {}
    // Gives 5 whatever the flag, so the badge does not depend on how the count is asked for.
    std::int32_t GetNotificationCount(bool) override { return 5; }
};

// The order of the members matters: installed refers to desk, so desk is declared before it and,
// as members are destroyed in reverse, outlives it.
struct Shown {
    Bar::Testing::World world;
    CountingDesk desk;
    ScopedServiceInstall<Vorn::HelpShiftSdk> installed{Vorn::HelpShiftSdkSlot(), desk};
};

ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

void RegisterMainBarVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    // Has to run before ShowMainBarBadges(), which makes a FixedInbox through the runtime.
    ferrox::RegisterClass<FixedInbox>(image, "ScreenshotTests");
}

std::function<void()> ShowMainBarBadges(Bar::MainBarView& view) {
    using namespace TARNWICK_TEST_UNIT;
    using ObjectRef = ferrox::Ref<System::Object>;
    auto shown = std::make_shared<Shown>();
    auto& world = shown->world;
    // Two objectives done and waiting for their claim, one still running.
    for (bool complete : {true, false, true}) {
        auto objective =
            ferrox::New<Vorn::Tarnwick::Game::Model::State::Objectives::ObjectiveState>();
        // Both finished objectives carry the id "done", so it is the complete flag and not the id
        // that sets the entries apart.
        objective->objectiveId = Text(complete ? "done" : "running");
        objective->complete = complete;
        world.state->currentObjectives->Add(objective);
    }
    // Four notes, the second one read.
    auto inbox = ferrox::New<FixedInbox>();
    inbox->inbox = Operators::MailList::New();
    for (const char* id : {"n1", "n2", "n3", "n4"}) {
        ferrox::Ref<Mailing::GameMail> note = ferrox::New<Mailing::NotificationMail>();
        note->messageId = Text(id);
        // Looks at the second character: "n2" has '2' there and is read, the others are not, which
        // leaves GetInboxUnread() at 3.
        note->isRead = id[1] == '2';
        inbox->inbox->Add(note);
    }
    Bar::Testing::World::s_Mailbox = ObjectRef(inbox.Get());
    // The desk answers through its bridge as if installed (without the bridge's game object).
    Vorn::HelpShift::_support = &shown->desk;
    // Registered ahead of the Resolve below, so that a bar asking the container for the support
    // service gets this one.
    world.container->Register<Vorn::Tarnwick::Services::HelpShiftService>(
        [](ferrox::Ref<Vorn::DI::Container>) {
            return Vorn::Tarnwick::Services::HelpShiftService::New(false, {}, {}, {}, {}, nullptr);
        });
    ferrox::Ref<Bar::MainBarView> self(&view);
    self->Setup(nullptr, nullptr);
    self->set_viewModel(world.container->Resolve<Bar::IMainBar>());
    world.container->Resolve<Vorn::Tarnwick::UIIoC::Game::Common::SetMainBarMode>()->Invoke(
        Vorn::Tarnwick::UIIoC::Game::Common::MainBarMode::Home);
    // This walks the very vector that add_OnMailChanged() appends to, so a handler must not
    // subscribe again while it is being invoked.
    for (const auto& changed : inbox->changed)
        changed->Invoke();
    // The objectives were added to the state directly, so the rules' event is raised by hand for
    // whoever subscribed during the binding.
    world.rules->ThrowEvent();
    // _support is a raw pointer to the desk inside shown, so it is cleared here, while the capture
    // still keeps shown alive.
    return [self, shown] {
        self->set_viewModel(nullptr);
        Vorn::HelpShift::_support = nullptr;
    };
}

} // namespace Screenshots
