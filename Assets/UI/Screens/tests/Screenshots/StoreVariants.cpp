/*
 * Binds store and refill views to view models over real play rules, so that a picture shows true
 * prices and amounts. Each show function installs its texts, makes a new player, adjusts the
 * player's state, binds the view, and returns a closure that undoes the binding. The bank and the
 * class shop also share one static record, which their item factories read when they are called.
 * Only one of those two can therefore be up at a time, and its closure has to run before the next
 * is shown.
 */
#include "StoreVariants.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleContent.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Screens/ClassShop/ClassShopScreen.h"
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Screens/HPRestoration/HPRestoration.h"
#include "UI/Screens/MoneyProtection/MoneyProtection.h"
#include "UI/Screens/RefillEnergy/RefillEnergy.h"
#include "UI/Screens/Store/Bank/BankViewModels.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Shell/Common/AssetFactories.h"

#include <span>
#include <string>

namespace Screenshots {
namespace Bank = Vorn::Tarnwick::UIIoC::Game::Bank;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace ClassShop = Vorn::Tarnwick::UIIoC::Game::ClassShop;
namespace M = Vorn::Tarnwick::Game::Model;

// What the item factories of the bank and the class shop need after the show function has
// returned: the rules for new view models and the caller's way to make prefab instances.
struct Shown {
    ferrox::Ref<M::Rules::PlayRules> rules;
    SpawnView spawn;
};
// The single record for the whole program. The factory lambdas capture nothing and come here
// instead, so the record has to be filled before a view asks them for items, and it is emptied by
// the closures.
Shown& Current() {
    static Shown shown;
    return shown;
}

// A new player over the sample catalogue.
ferrox::Ref<M::Rules::PlayRules> NewPlayer(ferrox::Ref<System::Object>& keep) {
    using namespace Vorn;
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only points into the string's bytes, so the string has to stay in place until the
    // parse returns.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    auto rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState();
    // Handed out beside the rules so that the caller can hold the catalogue for as long as it uses
    // them. It is typed as a plain object; the money protection picture casts it back to read more
    // entries.
    keep = ferrox::Ref<System::Object>(reference.Get());
    return rules;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// The other dialogs follow this pattern: texts, new player, state, view model, binding, closure.
// The closure is the caller's to run once the picture is taken.
std::function<void()>
ShowSampleRefillEnergy(Vorn::Tarnwick::UIIoC::Game::RefillEnergy::RefillEnergyView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace Refill = Vorn::Tarnwick::UIIoC::Game::RefillEnergy;
    // Each text is keyed by a context and an id, here "Reference" and "IDS_REFILL_PVE", under its
    // language.
    InstallScreenshotCatalogues({{"en", {{{"Reference", "IDS_REFILL_PVE"}, "Energy refill"}}}});
    ferrox::Ref<System::Object> reference;
    ferrox::Ref<M::Rules::PlayRules> rules = NewPlayer(reference);
    // Lowered before the view model is made, so it never sees the new player's starting value.
    rules->GetPlayState()->curStats->set_Item(M::Enums::CoreStat::EPvE, 20);
    // The picture presses nothing: the spend dialog is never asked.
    auto spend =
        Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommandWithNoGoldAction::Static(
            [](std::int32_t, ferrox::Ref<System::Action<>>, ferrox::Ref<System::Action<>>) {});
    auto vm = Refill::RefillEnergyViewModel::New(
        spend, rules, NewNoOrders(), Refill::EnergyKind::Pve, System::Action<>::Static([] {}),
        System::Action<>::Static([] {}), nullptr);
    ferrox::Ref<Refill::RefillEnergyView> self(&view);
    self->set_viewModel(vm);
    // The view is unbound first, so that it no longer refers to the view model when that is
    // destroyed; the texts go last. The catalogue and the rules are captured without being used,
    // only to keep them alive until the closure itself is gone.
    return [self, vm, reference, rules] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Vorn::Localization::Strings::Destroy();
    };
}

std::function<void()>
ShowSampleHPRestoration(Vorn::Tarnwick::UIIoC::Game::HPRestoration::HPRestorationView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace HP = Vorn::Tarnwick::UIIoC::Game::HPRestoration;
    InstallScreenshotCatalogues({});
    ferrox::Ref<System::Object> reference;
    ferrox::Ref<M::Rules::PlayRules> rules = NewPlayer(reference);
    // The maximum comes from the rules, not from a fixed number, so the picture still shows half
    // when the sample content changes. The division drops the remainder: a maximum of 75 would
    // leave 37.
    const std::int32_t most = rules->GetEffectiveCoreMaxStat(M::Enums::CoreStat::HP);
    rules->GetPlayState()->curStats->set_Item(M::Enums::CoreStat::HP, most / 2);
    // The picture presses nothing: the money is never asked.
    auto spend = HP::SpendMoneyDialogCommand::Static(
        [](std::int32_t, M::Enums::Resource, ferrox::Ref<System::Action<>>,
           ferrox::Ref<System::Action<>>, ferrox::Ref<M::Enums::AnalyticSinkInfo>) {});
    auto vm = HP::HPRestorationViewModel::New(rules, NewNoOrders(), spend,
                                              System::Action<>::Static([] {}), nullptr);
    ferrox::Ref<HP::HPRestorationView> self(&view);
    self->set_viewModel(vm);
    return [self, vm, reference, rules] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Vorn::Localization::Strings::Destroy();
    };
}

std::function<void()>
ShowSampleMoneyProtection(Vorn::Tarnwick::UIIoC::Game::MoneyProtection::MoneyProtectionView& view) {
    using namespace TARNWICK_TEST_UNIT;
    namespace Protection = Vorn::Tarnwick::UIIoC::Game::MoneyProtection;
    namespace Facilities = M::Reference::Facilities;
    InstallScreenshotCatalogues({});
    ferrox::Ref<System::Object> reference;
    ferrox::Ref<M::Rules::PlayRules> rules = NewPlayer(reference);
    // The unchecked cast holds because NewPlayer puts a Reference, and nothing else, into this
    // object.
    auto* catalogue = static_cast<Vorn::ClientKit::Reference::Reference*>(reference.Get());
    // Adding the facility gives back its state, whose upgrade is then set to the first level by
    // hand. No build is started and nothing is paid for in this function.
    rules->AddFacility(catalogue->Get<Facilities::FacilityRef>(ferrox::NewString("facility_safe")))
        ->upgrade =
        catalogue->Get<Facilities::FacilityUpgradeRef>(ferrox::NewString("facility_safe_1"));
    // Set after the facility is added and before the view model is made, so the picture starts
    // from exactly 400.
    rules->GetPlayState()->resources->set_Item(M::Enums::Resource::Money, 400);
    auto vm = Protection::MoneyProtectionViewModel::New(rules, NewNoOrders(),
                                                        System::Action<>::Static([] {}), nullptr,
                                                        System::Action<>::Static([] {}), nullptr);
    ferrox::Ref<Protection::MoneyProtectionView> self(&view);
    self->set_viewModel(vm);
    return [self, vm, reference, rules] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Vorn::Localization::Strings::Destroy();
    };
}

// Unlike the dialogs above, the bank makes its rows and bundle entries through factories, so its
// rules and spawner live in the shared record and not just in local variables.
std::function<void()> ShowSampleBank(Bank::BankView& view, SpawnView spawn, bool expandBundle) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"", "IDS_SALE"}, "SALE"},
                                   {{"", "IDS_MOST_POPULAR"}, "MOST POPULAR"},
                                   {{"", "IDS_BEST_VALUE"}, "BEST VALUE"},
                                   {{"Reference", "IDS_GEAR_GADGET"}, "Lockpick"},
                                   {{"Reference", "IDS_ITEM_LENS"}, "Lens"},
                                   {{"Reference", "IDS_REFILL_PVE"}, "Energy"}}}});
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    // Stored before the view is set up, because the bundle entry factory looks for it there.
    shown.spawn = std::move(spawn);
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's
    // The store stand-in's validation as the purchase service records it on each pack.
    for (const auto& pack : shown.rules->GetIAPs()) {
        // The price text comes from the rules and is written to the pack before the view model is
        // made, so the rows have it from the start.
        pack->priceStr = shown.rules->GetIAPPriceString(pack.Get());
        pack->validated = true;
    }

    auto vm = Bank::BankViewModel::New(shown.rules, nullptr,
                                       Bank::BankItemViewModelFactory::Static(
                                           [](Bank::IAPRefPtr pack) -> Bank::BankItemViewModelRef {
                                               // Runs once for each row asked for, and reads the
                                               // rules from the shared record at that time.
                                               // Clearing the record earlier would hand the row
                                               // null rules.
                                               return Bank::BankIAPItemViewModel::New(
                                                   Current().rules, std::move(pack), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
                                           }),
                                       0, nullptr, nullptr);
    ferrox::Ref<Bank::BankView> self(&view);
    // The view gets its factories before its view model, so they are in place by the time binding
    // asks for rows.
    self->Setup(
        Bank::BankIAPBundleItemViewFactory::Static([]() {
            // An empty spawner, or one that finds no prefab, leads to a null entry, and its set-up
            // is then skipped. The cast below is unchecked, so the view name passed here has to
            // match the type it casts to.
            System::Object* made =
                Current().spawn ? Current().spawn("BankIAPBundleItem", "BankIAPBundleItemView")
                                : nullptr;
            auto entry = ferrox::Ref<Bank::BankIAPBundleItemView>(
                static_cast<Bank::BankIAPBundleItemView*>(made));
            if (entry)
                entry->Setup(nullptr);
            return entry;
        }),
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(vm);
    // The bundle's row expanded once the list is laid out, as its "SEE ALL" button does, and the
    // list put back at rest at its top, where the player first sees it (the expansion starts a
    // scroll towards the row).
    auto items = vm->items();
    // Without expandBundle, or when the view has no DelayCall, the loop ends before its first
    // item. Otherwise it goes through the whole list, passing over items that are not pack rows
    // and packs without a bundle.
    for (std::int32_t i = 0; expandBundle && self->DelayCall && i < items->get_Count(); ++i)
        if (auto* row = dynamic_cast<Bank::BankIAPItemViewModel*>(items->get_Item(i).Get()))
            if (row->bundle()) {
                // The expansion is added at 10 and the scroll reset at 20, so the reset follows
                // the expansion and undoes the scroll it starts. Swapping them would leave the
                // list away from its top.
                self->DelayCall->Add(
                    10, System::Action<>::Create<&Bank::BankIAPItemViewModel::ToggleExpand>(
                            ferrox::Ref<Bank::BankIAPItemViewModel>(row)));
                self->DelayCall->Add(20, System::Action<>::Create<&Bank::BankView::ResetScroll>(
                                             ferrox::Ref<Bank::BankView>(self)));
                // Called only after both entries are added.
                self->DelayCall->Restart();
            }
    // The rules are not captured here because the shared record holds them. That record is emptied
    // only after the view is unbound and the view model destroyed, as the factories may be called
    // until then; emptying it also lets go of the caller's spawner.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

// Works like the bank, but takes a plain object and finds out the view's type itself.
std::function<void()> ShowSampleClassShop(System::Object& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    // A view of another type gives an empty function before anything is installed. Calling an
    // empty std::function throws, so the caller has to test the result first.
    auto* shop = dynamic_cast<ClassShop::ClassShopView*>(&view);
    if (shop == nullptr)
        return {};
    // The plates show the classes' names: the sample's entity texts.
    Vorn::Localization::Testing::Catalogue english;
    // Keeps only the texts in the reference context, so the sample's other texts are not part of
    // this catalogue.
    for (const sample_content::CatalogueKey& key : sample_content::SampleCatalogueKeys())
        if (key.context == sample_content::kReferenceContext)
            english[{key.context, key.id}] = key.english;
    InstallScreenshotCatalogues({{"en", english}});
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    shown.spawn = std::move(spawn);
    ferrox::Ref<System::Object> reference;
    shown.rules = NewPlayer(reference);
    // The first class active: the shop draws none at random, and centres its plate.
    const auto classes = shown.rules->GetAllPlayerClasses();
    // With no classes in the catalogue the active class stays as the new player has it, and
    // front() is not called on an empty list.
    if (!classes.empty())
        shown.rules->GetPlayState()->activePlayerClassRef = classes.front();
    // The details part is not laid out in the sample screen: its lists make no items.
    auto details = ClassShop::PlayerClassViewModelFactory::Static([]() {
        // Both item factories answer with null references, so a details view model can be made
        // without any gear or ability items behind it.
        return ferrox::Ref<ClassShop::IPlayerClassViewModel>(ClassShop::PlayerClassViewModel::New(
            Current().rules, ClassShop::ClassShopGearItemViewModelFactory::Static([](auto) {
                return ferrox::Ref<ClassShop::IClassShopGearItemViewModel>();
            }),
            ClassShop::PlayerClassAbilityItemViewModelFactory::Static(
                [](auto) { return ferrox::Ref<ClassShop::IPlayerClassAbilityItemViewModel>(); })));
    });
    auto plates = ClassShop::SelectablePlayerClassItemViewModelFactory::Static(
        [](ClassShop::ClassRefPtr playerClass, ferrox::Ref<ClassShop::SelectClass> onSelect) {
            // Each plate gets its own class and the selection callback the shop passes in, over
            // the same rules as the shop itself.
            return ClassShop::SelectableItemRef(ClassShop::SelectablePlayerClassItemViewModel::New(
                Current().rules, std::move(playerClass), std::move(onSelect)));
        });
    auto vm = ClassShop::ClassShopViewModel::New(shown.rules, NewNoOrders(), nullptr, nullptr,
                                                 plates, details, nullptr, nullptr);
    ferrox::Ref<ClassShop::ClassShopView> self(shop);
    self->Setup(
        ClassShop::SelectablePlayerClassItemViewFactory::Static([]() {
            // As for the bundle entries, no spawner or no prefab gives a null plate, and the name
            // has to match the unchecked cast. A plate needs no set-up call of its own here.
            System::Object* made =
                Current().spawn
                    ? Current().spawn("PlayerClassItem", "SelectablePlayerClassItemView")
                    : nullptr;
            return ferrox::Ref<ClassShop::SelectablePlayerClassItemView>(
                static_cast<ClassShop::SelectablePlayerClassItemView*>(made));
        }),
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(vm);
    // Same order as for the bank: unbind, destroy, empty the shared record, end the pictures, drop
    // the texts.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
