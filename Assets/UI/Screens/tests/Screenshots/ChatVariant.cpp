#include "ChatVariant.h"
#include "ScreenshotCatalogues.h"

#include "ChatTestWorld.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <time.h>
#include <unicode/ucal.h>

namespace Screenshots {
namespace Chat = Vorn::Tarnwick::UIIoC::Game::Common::Chat;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Ops = Vorn::Tarnwick::Game::Operators;

// What the static factories read while the chat shows, and the rows they made.
SpawnView& Spawner() {
    static SpawnView spawn;
    return spawn;
}
std::vector<ferrox::Ref<Chat::ChatItemView>>& Rows() {
    static std::vector<ferrox::Ref<Chat::ChatItemView>> rows;
    return rows;
}

// The rows' heights in the room's order: the header, 70 a wrapped line in the row's font (the
// paragraph wraps to four lines at the measured width) and the footer, at least the smallest
// row; the picture shows each row's lines inside that height.
void ExpectTheRowsHeights() {
    const std::int32_t expected[] = {238, 448, 378, 238};
    std::vector<std::int32_t> heights;
    for (const ferrox::Ref<Chat::ChatItemView>& row : Rows())
        if (row && row->get_gameObject()->get_activeInHierarchy() && row->ResizableWidgets &&
            row->ResizableWidgets.Length() > 0)
            heights.push_back(row->ResizableWidgets[0]->get_height());
    EXPECT_EQ(heights, std::vector<std::int32_t>(std::begin(expected), std::end(expected)));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleChat(Chat::ChatView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    // Times in UTC, as the clock's noon; the program's own zone comes back with the undo.
    const char* zone = getenv("TZ");
    const std::string oldZone = zone ? zone : "";
    const bool hadZone = zone != nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UChar oldDefault[128] = {};
    ucal_getDefaultTimeZone(oldDefault, 128, &status);
    setenv("TZ", "UTC", 1);
    tzset();
    status = U_ZERO_ERROR;
    ucal_setDefaultTimeZone(u"UTC", &status);
    InstallScreenshotCatalogues(
        {{"en", {{{"", "IDS_CONNECTED_TO_CHANNEL_X"}, "Connected to channel {0}"}}}});
    Spawner() = std::move(spawn);
    auto world = std::make_shared<Chat::Testing::World>();
    ferrox::Ref<Ops::BaseChatRoom> general = world->JoinGeneral();
    world->service->SetCurrentRoom(general);
    general->RecieveMessage(world->Say("p2", "Bob", "Anyone up for the harbour job?", 42));
    general->RecieveMessage(
        world->Say("p3", "Ann",
                   "Count me in. I will bring the lockpicks and the night goggles, "
                   "but somebody else has to keep the guards busy at the gate.",
                   30));
    general->RecieveMessage(world->Say("p2", "Bob", "one\ntwo\nthree", 12));
    ferrox::Ref<Ops::TextMessage> mine = world->Say("me", "Me", "On my way.", 2);
    mine->isDeliveredToServer = true;
    general->RecieveMessage(mine);

    ferrox::Ref<Chat::ChatViewModel> chat = Chat::ChatViewModel::New(
        world->rules,
        ferrox::Ref<System::Object>(
            world->container->Resolve<Tarnwick::Game::Model::Chat::ChatRules>()),
        world->service, System::Action<>::Static([] {}),
        world->container->Resolve<Chat::MessageFactory>(), nullptr, nullptr, nullptr, nullptr,
        nullptr);
    ferrox::Ref<Chat::ChatView> self(&view);
    self->Setup(
        Chat::ChatViewMessageFactory::Static([]() -> ferrox::Ref<Chat::ChatItemView> {
            System::Object* made =
                Spawner() ? Spawner()(Chat::kChatItemPrefab, "ChatItemView") : nullptr;
            ferrox::Ref<Chat::ChatItemView> row(static_cast<Chat::ChatItemView*>(made));
            if (row) {
                row->Setup(nullptr, nullptr);
                Rows().push_back(row);
            }
            return row;
        }),
        Chat::ChatViewInterlocutorFactory::Static([]() -> ferrox::Ref<Chat::ChatRoomButtonView> {
            System::Object* made =
                Spawner() ? Spawner()(Chat::kChatInterlocutorPrefab, "ChatRoomButtonView")
                          : nullptr;
            return ferrox::Ref<Chat::ChatRoomButtonView>(
                static_cast<Chat::ChatRoomButtonView*>(made));
        }));
    // The kit's panel keeps its clip window in fields a prefab does not store: the list's window
    // (1,100 by 1,500 at the rows' measures, from the panel's origin down) is set here.
    if (self->MessagesPanel) {
        self->MessagesPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
        self->MessagesPanel->set_baseClipRegion({550.0f, -750.0f, 1100.0f, 1500.0f});
    }
    self->set_viewModel(chat);
    const std::u16string oldIcuZone(reinterpret_cast<const char16_t*>(oldDefault));
    return [self, chat, world, hadZone, oldZone, oldIcuZone]() mutable {
        ExpectTheRowsHeights();
        self->set_viewModel(nullptr);
        chat->Destroy();
        world.reset();
        Spawner() = nullptr;
        Rows().clear();
        if (hadZone)
            setenv("TZ", oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        UErrorCode restored = U_ZERO_ERROR;
        if (!oldIcuZone.empty())
            ucal_setDefaultTimeZone(reinterpret_cast<const UChar*>(oldIcuZone.c_str()), &restored);
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
