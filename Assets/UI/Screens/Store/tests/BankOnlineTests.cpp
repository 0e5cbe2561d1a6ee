// The bank online: its rows over the real purchase service, the store stand-in scripted per case
// (paid, cancelled, failed with a code) and the purchase's validation answered by the game
// server behind the loopback backend peer. However a purchase ends the screen block taken at the
// click is released once, before any message; the gold comes only from an accepted validation.
#include "PurchaseWorld.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Screens/Store/Bank/BankRegistration.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {
namespace {

using Services::IAPService;
using Services::Tests::Log;
using Strings = std::vector<std::string>;
using ObjectRef = ferrox::Ref<System::Object>;

// What the bank did, in order: "block", "unblock", "sound <id>", "message <caption>: <text>".
Strings& Screen() {
    static Strings seen;
    return seen;
}

std::string Text(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

void RegisterBankOnlineClasses(ferrox::Image& image) {
    UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    RegisterBankViewModelClasses(image);
    ferrox::RegisterClass<Common::MessageDialogCommand>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
    ferrox::RegisterClass<Common::EnableScreenCommand>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
    ferrox::RegisterClass<BankValidationHook>(image, kBankNamespace);
    Audio::Testing::RegisterRecordingAudioManager(image);
}

const bool kClasses =
    (Services::Tests::ExtraPurchaseTestClasses() = &RegisterBankOnlineClasses, true);

class BankOnlineTest : public Services::Tests::PurchaseWorld {
protected:
    void SetUp() override {
        try {
            Build();
        } catch (const ferrox::ScriptException& e) {
            FAIL() << "the bank's world raised " << e.Get()->GetClass()->FullName() << ": "
                   << ferrox::ExceptionMessage(e.Get());
        }
    }
    void Build() {
        PurchaseWorld::SetUp();
        Screen().clear();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_CANCELLED"}, "Cancelled"},
               {{"", "IDS_PURCHASE_CANCELLED"}, "Purchase cancelled"},
               {{"", "IDS_ERROR"}, "Error"},
               {{"", "IDS_IAP_FAILED"}, "Purchase failed"}}}});
        Online();
        service = NewService();
        audio = ferrox::New<Audio::Testing::RecordingAudioManager>();
        audio->EchoTo(Audio::Testing::AudioCall::Sound, Screen());
        s_Service = ObjectRef(service.Get());
        s_Audio = ObjectRef(audio.Get());
        s_Rules = ObjectRef(rules.Get());
        s_Events = ObjectRef(gameEvents.Get());
        bank = BankViewModel::New(
            ObjectRef(rules.Get()), nullptr,
            BankItemViewModelFactory::Static([](IAPRefPtr pack) -> BankItemViewModelRef {
                return BankIAPItemViewModel::New(
                    s_Rules, std::move(pack), s_Service,
                    Common::MessageDialogCommand::Static(
                        [](ferrox::StringRef caption, ferrox::StringRef text,
                           ferrox::Ref<System::Action<>>) -> ferrox::Ref<System::Action<>> {
                            Screen().push_back("message " + Text(caption) + ": " + Text(text));
                            return nullptr;
                        }),
                    Common::EnableScreenCommand::Static(
                        [](bool enabled) { Screen().push_back(enabled ? "unblock" : "block"); }),
                    s_Audio, s_Events);
            }),
            0, nullptr, ObjectRef(gameEvents.Get()));
        hook = BankValidationHook::New(ObjectRef(service.Get()), bank);
    }
    void TearDown() override {
        if (hook)
            hook->Closing();
        hook = nullptr;
        if (bank)
            bank->Destroy();
        bank = nullptr;
        s_Service = s_Audio = s_Rules = s_Events = nullptr;
        service = nullptr;
        audio = nullptr;
        Localization::Strings::Destroy();
        PurchaseWorld::TearDown();
    }
    ferrox::Ref<BankIAPItemViewModel> Row(const char* packId) {
        auto items = bank->items();
        for (std::int32_t i = 0; i < items->get_Count(); ++i) {
            auto* row = dynamic_cast<BankIAPItemViewModel*>(items->get_Item(i).Get());
            if (row && Text(row->_iapRef->id) == packId)
                return ferrox::Ref<BankIAPItemViewModel>(row);
        }
        ADD_FAILURE() << "no row of " << packId;
        return nullptr;
    }
    // The bank shown, the store's products validated: the rows turn buyable.
    void OpenBank() {
        hook->Opened();
        StoreValidates({"com.small", "com.big"});
        ASSERT_EQ(service->GetState(), IAPService::State::OPENED);
        Log().clear();
        kit.calls.clear();
        Screen().clear();
    }

    ferrox::Ref<IAPService> service;
    ferrox::Ref<Audio::Testing::RecordingAudioManager> audio;
    ferrox::Ref<BankViewModel> bank;
    ferrox::Ref<BankValidationHook> hook;
    static inline ObjectRef s_Service, s_Audio, s_Rules, s_Events;
};

TEST_F(BankOnlineTest, TheRowsTurnBuyableWhenTheStoreValidatesTheProducts) {
    auto row = Row("small");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isValidated()->get_value());
    hook->Opened();
    StoreValidates({"com.small", "com.big"});
    EXPECT_TRUE(row->isValidated()->get_value());
    EXPECT_EQ(Text(row->priceString()->get_value()), "4,99 EUR");
}

TEST_F(BankOnlineTest, EachEndOfAPurchaseReleasesTheBlockOnceBeforeAnyMessage) {
    struct Case {
        const char* name;
        void (*end)(Services::Tests::GameServer&, VornonTests::EdgePeer&);
        // The bank's reactions once the store has answered.
        Strings screen;
        // Whether the receipt goes to the backend for validation, and whether it is accepted.
        bool validated;
        std::int32_t gold;
        const char* serviceEnd; // the service's last line
    };
    // The completed purchase last: a player who has paid sees the payers' packs, which the
    // world's records do not list.
    const Case cases[] = {
        {"cancelled",
         [](Services::Tests::GameServer&, VornonTests::EdgePeer&) { StoreCancelled("com.big"); },
         {"block", "unblock", "message Cancelled: Purchase cancelled"},
         false,
         20,
         "ended com.big - CANCELED"},
        {"failed with code 5",
         [](Services::Tests::GameServer&, VornonTests::EdgePeer&) {
             StoreFailed("com.big", 5, "the store failed");
         },
         {"block", "unblock", "message Error: 5: Purchase failed"},
         false,
         20,
         "ended com.big - FAILED"},
        // The store's code 2 is its cancellation: the bridge reports a cancel.
        {"failed with the store's cancellation code 2",
         [](Services::Tests::GameServer&, VornonTests::EdgePeer&) {
             StoreFailed("com.big", 2, "cancelled by the player");
         },
         {"block", "unblock", "message Cancelled: Purchase cancelled"},
         false,
         20,
         "ended com.big - CANCELED"},
        {"refused by the validation",
         [](Services::Tests::GameServer& server, VornonTests::EdgePeer& peer) {
             server.Accept(std::nullopt);
             peer.PushFailureOnce("cgsq", "cgsp", "NOT_VALID", "refused");
             StorePaid("com.big", "t-2", "receipt-2");
         },
         {"block", "sound IAPPurchase", "unblock"},
         true,
         20,
         "ended com.big t-2 FAILED"},
        {"completed",
         [](Services::Tests::GameServer& server, VornonTests::EdgePeer&) {
             server.Accept(R"({"result":"OK"})");
             StorePaid("com.big", "t-1", "receipt-1");
         },
         {"block", "sound IAPPurchase", "unblock"},
         true,
         120,
         "success com.big t-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->resources->set_Item(Tarnwick::Game::Model::Enums::Resource::HC, 20);
        bank->HandleSomeStateChanged();
        const std::size_t sent = server->Count();
        OpenBank();
        Row("big")->ClickPurchase();
        EXPECT_EQ(Screen(), Strings{"block"});
        EXPECT_EQ(kit.calls, Strings{"buy com.big 1"});
        c.end(*server, *peer);
        ASSERT_TRUE(LogHas(c.serviceEnd)) << ::testing::PrintToString(Log());
        EXPECT_EQ(Screen(), c.screen);
        EXPECT_EQ(std::count(Screen().begin(), Screen().end(), "unblock"), 1);
        EXPECT_EQ(server->Count(), sent + (c.validated ? 1u : 0u));
        EXPECT_EQ(HC(), c.gold);
        EXPECT_EQ(bank->goldAmount()->get_value(), c.gold) << "the gold label follows the state";
        EXPECT_EQ(service->ActiveTransactionCount(), 0);
        hook->Closing();
    }
}

// A failure the purchase service hands on with code 2 (as the service passes the store's code):
// the caption is the error text, a colon, a blank and 2.
TEST_F(BankOnlineTest, AFailureHandedOnWithCode2SaysErrorColon2) {
    OpenBank();
    auto row = Row("small");
    row->ClickPurchase();
    row->OnFailed(2, ferrox::NewString("declined"));
    EXPECT_EQ(Screen(), (Strings{"block", "unblock", "message Error: 2: Purchase failed"}));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
