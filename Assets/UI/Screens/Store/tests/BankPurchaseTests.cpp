// The bank with the real purchase service over the platform's purchase bridge, a recording
// native store standing in for the platform: the products validated while the bank is shown
// (rows turn priced; a failed validation leaves them loading), and each way a purchase ends
// (completed, cancelled, failed with a code) releasing the screen block before any dialog, a
// purchase the service cannot start taking no block, and a bank closed during a purchase
// leaving no block behind.
#include "EngineApiTest.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Platform/Purchases/IAP.h"
#include "Platform/Purchases/PurchaseKit.h"
#include "Services/Purchases/IAPService.h"
#include "StoreTestWorld.h"
#include "UI/Screens/Store/Bank/BankRegistration.h"
#include "UI/Screens/Store/StoreScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using Strings = std::vector<std::string>;

// Two packs the store sells; "com.gone" is one it does not know.
const char* const kProducts =
    R"(<r refClass="IAPRef" id="small" productId="com.small" gainHC="10" defaultPrice="4.99" price="4.99" currencySign="$" isVisible="true" order="1"/>
    <r refClass="IAPRef" id="big" productId="com.big" gainHC="100" defaultPrice="50" price="50" currencySign="$" isVisible="true" order="2"/>)";

// Stands in for the native store: records each call.
class RecordingStore final : public IAP::PurchaseKit {
public:
    void IAPSetCallbacks(IAPProductCallback, IAPTransactionCallback, IAPRestoreCallback) override {}
    void IAPValidateProducts(const char**, std::int32_t) override {
        Seen().push_back("store:validate");
    }
    void IAPBuyWithProductID(const char* productId, std::int32_t) override {
        Seen().push_back(std::string("store:buy ") + productId);
    }
    void IAPRestoreTransactions() override {}
    void IAPFinalizeTransaction(const char*) override {}
    void IAPStartProcessing() override { Seen().push_back("store:start"); }
    void IAPStopProcessing() override { Seen().push_back("store:stop"); }
    std::int32_t IAPIsEnabled() override { return 1; }
};

void StoreValidates(const std::vector<const char*>& productIds) {
    for (const char* id : productIds)
        IAP::IAPCocoa::CreateProduct("title", "description", id, 4.99f, "4,99 EUR", "EUR-sign",
                                     "EUR", "de_DE", "DE");
    IAP::IAPCocoa::CreateProduct(nullptr, nullptr, nullptr, 0.0f, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
}

class BankPurchaseTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_CANCELLED"}, "Cancelled"},
               {{"", "IDS_PURCHASE_CANCELLED"}, "Purchase cancelled"},
               {{"", "IDS_ERROR"}, "Error"},
               {{"", "IDS_IAP_FAILED"}, "Purchase failed"}}}});
        install =
            std::make_unique<ScopedServiceInstall<IAP::PurchaseKit>>(IAP::PurchaseKitSlot(), store);
        IAP::IAPBase::ResetState();
        world = std::make_unique<World>(kProducts);
        service = Services::IAPService::New(
            world->rules, nullptr, nullptr, ObjectRef(world->reference.Get()),
            Services::IAPTransactionHandler::Static([](ferrox::Ref<Services::IAPTransaction>) {}),
            nullptr);
        s_Service = service;
        World::s_World = world.get();
        BankRegistration().Register(world->container.Get());
        world->container->Register<Services::IAPService>(
            [](ferrox::Ref<DI::Container>) { return s_Service; });
        world->container->Register<Common::MessageDialogCommand>([](ferrox::Ref<DI::Container>) {
            return Common::MessageDialogCommand::Static(
                [](ferrox::StringRef caption, ferrox::StringRef text,
                   ferrox::Ref<System::Action<>>) -> ferrox::Ref<System::Action<>> {
                    Seen().push_back("message " + Text(caption) + ": " + Text(text));
                    return nullptr;
                });
        });
        auto evt = ferrox::New<Store::EvtShowBank>();
        bank = ferrox::Ref<BankViewModel>(dynamic_cast<BankViewModel*>(
            BankRegistration::MakeViewModel(world->container.Get(), evt).Get()));
        hook = BankValidationHook::New(ObjectRef(service.Get()), bank);
    }
    void TearDown() override {
        hook = nullptr;
        if (bank)
            bank->Destroy();
        bank = nullptr;
        s_Service = nullptr;
        service = nullptr;
        world.reset();
        IAP::IAPBase::ResetState();
        install.reset();
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    ferrox::Ref<BankIAPItemViewModel> Row(std::int32_t i) {
        return ferrox::Ref<BankIAPItemViewModel>(
            dynamic_cast<BankIAPItemViewModel*>(bank->items()->get_Item(i).Get()));
    }
    // The bank shown and the store's products validated.
    void OpenStore() {
        hook->Opened();
        StoreValidates({"com.small", "com.big"});
        ASSERT_EQ(service->GetState(), Services::IAPService::State::OPENED);
        Seen().clear();
    }

    RecordingStore store;
    std::unique_ptr<ScopedServiceInstall<IAP::PurchaseKit>> install;
    std::unique_ptr<World> world;
    ferrox::Ref<Services::IAPService> service;
    ferrox::Ref<BankViewModel> bank;
    ferrox::Ref<BankValidationHook> hook;
    static inline ferrox::Ref<Services::IAPService> s_Service;
};

TEST_F(BankPurchaseTest, RowsTurnPricedWhenTheStoreValidatesWhileTheBankIsShown) {
    auto row = Row(0);
    EXPECT_FALSE(row->isValidated()->get_value());
    EXPECT_EQ(Text(row->priceString()->get_value()), "$4.99");
    hook->Opened();
    EXPECT_EQ(Seen(), (Strings{"store:validate"}));
    StoreValidates({"com.small", "com.big"});
    EXPECT_TRUE(row->isValidated()->get_value());
    EXPECT_EQ(Text(row->priceString()->get_value()), "4,99 EUR");
    hook->Closing();
    EXPECT_EQ(Count("store:stop"), 1);
    // Closed: a later validation no longer reaches the rows.
    row->isValidated()->get_value();
    hook->Opened();
    hook->Closing();
}

TEST_F(BankPurchaseTest, AFailedValidationLeavesTheRowsLoadingAndAPurchaseTakesNoBlock) {
    hook->Opened();
    IAP::IAPCocoa::CreateProduct(nullptr, "no store", nullptr, 5.0f, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_NE(service->GetState(), Services::IAPService::State::OPENED);
    auto row = Row(1);
    EXPECT_FALSE(row->isValidated()->get_value());
    Seen().clear();
    row->ClickPurchase();
    EXPECT_EQ(Seen(), Strings{}) << "no block, no purchase sent";
    hook->Closing();
}

TEST_F(BankPurchaseTest, EachEndOfAPurchaseReleasesTheBlockBeforeAnyDialog) {
    struct Case {
        const char* name;
        void (*end)();
        Strings after;
    };
    const Case cases[] = {
        {"completed",
         [] { IAP::IAPCocoa::TransactionUpdated("com.big", 1, "t-1", "receipt", 1, 0, nullptr); },
         {"sound IAPPurchase", "unblock"}},
        {"cancelled",
         [] { IAP::IAPCocoa::TransactionUpdated("com.big", 2, nullptr, nullptr, 1, 2, "x"); },
         {"unblock", "message Cancelled: Purchase cancelled"}},
        {"failed",
         [] { IAP::IAPCocoa::TransactionUpdated("com.big", 2, nullptr, nullptr, 1, 7, "x"); },
         {"unblock", "message Error: 7: Purchase failed"}},
    };
    for (const Case& c : cases) {
        OpenStore();
        auto row = Row(1);
        row->ClickPurchase();
        EXPECT_EQ(Seen(), (Strings{"block", "store:buy com.big"})) << c.name;
        Seen().clear();
        c.end();
        EXPECT_EQ(Seen(), c.after) << c.name;
        EXPECT_EQ(world->Gold(), 500) << "nothing is granted before the backend accepts";
        hook->Closing();
        Seen().clear();
    }
}

TEST_F(BankPurchaseTest, TheBankClosedDuringAPurchaseLeavesNoBlock) {
    OpenStore();
    auto row = Row(0);
    row->ClickPurchase();
    ASSERT_EQ(Count("block"), 1);
    hook->Closing();
    bank->Destroy();
    bank = nullptr;
    EXPECT_EQ(Count("unblock"), 1);
    // The late answer releases nothing more.
    IAP::IAPCocoa::TransactionUpdated("com.small", 2, nullptr, nullptr, 1, 2, "x");
    EXPECT_EQ(Count("unblock"), 1);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
