/*
 * Joins two test worlds, the main bar's and the chat's, so that the bar's mini chat shows messages
 * from a real chat service. The messages, the stored visibility and the chat service's
 * registration are all in place before the container resolves the bar. The container's factory and
 * the entry factory capture nothing and reach both worlds through a static pointer, which is valid
 * from the start of the call until the returned function runs.
 */
#include "MainBarChatVariant.h"

#include "ChatTestWorld.h"
#include "Foundation/DI/Container.h"
#include "Game/Operators/Chat/ChatService.h"
#include "MainBarTestWorld.h"
#include "UI/Screens/MainBar/Chat/MiniChat.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Screens/MainBar/IMainBar.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "engine-api/Objects/GameObject.h"

#include <memory>

namespace Screenshots {
namespace Bar = Vorn::Tarnwick::UIIoC::Game::MainBar;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace MiniChat = Vorn::Tarnwick::UIIoC::Game::Chat;
namespace Ops = Vorn::Tarnwick::Game::Operators;

// What the container's factories read while the bar shows.
struct Shown {
    Bar::Testing::World bar;
    Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing::World chat;
    SpawnView spawn;
};
// A reference to the pointer, so callers can set and clear it. It owns nothing: the Shown behind
// it lives in the shared pointer that the returned function captures, so keep that function until
// it has been called.
Shown*& Current() {
    static Shown* shown = nullptr;
    return shown;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowMainBarChat(Bar::MainBarView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    auto shown = std::make_shared<Shown>();
    Current() = shown.get();
    shown->spawn = std::move(spawn);
    ferrox::Ref<Ops::BaseChatRoom> general = shown->chat.JoinGeneral();
    shown->chat.service->SetCurrentRoom(general);
    general->RecieveMessage(shown->chat.Say("p2", "Bob", "Anyone up for the harbour job?", 42));
    general->RecieveMessage(shown->chat.Say(
        "p3", "Ann", "Count me in. I will bring the lockpicks and the night goggles.", 30));
    general->RecieveMessage(shown->chat.Say("p2", "Bob", "Meet at the old pier", 12));
    // The name and the text carry colour and bold markup, so the picture shows what the strip does
    // with it. With two lines kept, this one and "Meet at the old pier" are those left.
    general->RecieveMessage(shown->chat.Say("p4", "[FF0000]Eve", "[b]On my way[/b]", 2));
    // The bar's registration makes its mini chat over the container's chat service; the strip
    // shows as the player last left it: open.
    shown->bar.prefs->ints[MiniChat::MINI_CHAT_VISIBILITY] = 1;
    shown->bar.container->Register<Ops::IChatService>(
        [](ferrox::Ref<Vorn::DI::Container>) -> ferrox::Ref<System::Object> {
            return Current()->chat.service;
        });
    ferrox::Ref<Bar::MainBarView> self(&view);
    self->Setup(nullptr, MiniChat::MiniChatItemFactory::Static([]() -> ferrox::Ref<System::Object> {
                    // Without a spawn function the factory gives a null entry.
                    return ferrox::Ref<System::Object>(
                        Current()->spawn
                            ? Current()->spawn(MiniChat::kMiniChatItemPrefab, "MiniChatItemView")
                            : nullptr);
                }));
    self->set_viewModel(shown->bar.container->Resolve<Bar::IMainBar>());
    shown->bar.container->Resolve<Vorn::Tarnwick::UIIoC::Game::Common::SetMainBarMode>()->Invoke(
        Vorn::Tarnwick::UIIoC::Game::Common::MainBarMode::Home);
    // The view model is taken off before the pointer is cleared, because both factories
    // dereference Current() without a test.
    return [self, shown] {
        self->set_viewModel(nullptr);
        Current() = nullptr;
    };
}

} // namespace Screenshots
