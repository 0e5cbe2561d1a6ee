/*
 * Computes what a mystery box dialog offers, carries out the purchase and binds the result to
 * widgets. A buy button goes through the view model's Buy to the spend-money callback, then to
 * PerformBuy, which listens for the rules' opening event, places the order and passes the agents
 * obtained to the opening screen. Each rarity row has a view model and a view, and both can
 * outlive one showing: KeptRarityGroups holds the view models, while the view leaves its groups in
 * place or parks them in the row pool. Wire must run before the dialog reacts to anything, and
 * Unwire must run before the bindings are removed.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxKeptDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Purchase = MysteryBoxPurchase;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::IPlayOrders;
using PackageList = System::Collections::Generic::List<ferrox::Ref<PackageItemRef>>;
using StringList = System::Collections::Generic::List<ferrox::StringRef>;
using GroupList = System::Collections::Generic::List<ferrox::Ref<IMysteryBoxAgentRarityViewModel>>;
// The groups a keeper holds at most (a box has five rarities).
constexpr std::int32_t kKeptRarityGroups = 16;

// The rules object is stored as a plain Object, so it is cast again on each use. Null and an
// object of another type both end in the same null reference error.
PlayRules& DialogRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A null object is skipped, so callers may pass a widget that the layout does not have.
void Show(OndraEngine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

void SetLabel(const ferrox::Ref<VORN_MYSTERYBOX_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

} // namespace

// Groups the box's agents by rarity and turns their weights into whole percentages, highest rarity
// first. Only agents count towards the total: weights of 3 and 1 beside a non-agent entry of 6
// give 75 and 25, not 30 and 10. A missing box or package gives an empty list, never null.
ferrox::Ref<RarityItemList> RarityItemsOf(const MysteryBoxRef* box) {
    ferrox::Ref<RarityItemList> items = RarityItemList::New();
    if (!box || !box->itemsPackage)
        return items;
    float total = 0.0f;
    for (const auto& entry : *box->itemsPackage) {
        auto* agent = entry ? dynamic_cast<AgentRef*>(entry->item.Get()) : nullptr;
        if (!agent)
            continue;
        ferrox::Ref<RarityItem> item;
        // A rarity is added only when this search finds none, so at most one item matches and the
        // loop needs no early exit.
        for (std::int32_t i = 0; i < items->Count(); ++i)
            if ((*items)[i]->rarity == agent->rarity)
                item = (*items)[i];
        if (!item) {
            item = ferrox::New<RarityItem>();
            item->rarity = agent->rarity;
            items->Add(item);
        }
        item->totalWeight += entry->weight;
        total += entry->weight;
    }
    std::vector<ferrox::Ref<RarityItem>> sorted;
    for (std::int32_t i = 0; i < items->Count(); ++i) {
        ferrox::Ref<RarityItem> item = (*items)[i];
        // Each share is rounded on its own, halves away from zero, so the sum can miss 100:
        // weights 1 and 7 give 12.5 and 87.5, shown as 13 and 88. The test on total avoids
        // dividing zero by zero when the agents carry no weight.
        item->chance =
            total > 0.0f ? static_cast<std::int32_t>(std::round(item->totalWeight / total * 100.0f))
                         : 0;
        sorted.push_back(item);
    }
    // Sorts by the numeric value of the enum, so reordering the Rarity values would reorder the
    // rows.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->rarity) > static_cast<int>(b->rarity);
    });
    items->Clear();
    for (auto& item : sorted)
        items->Add(item);
    return items;
}

// Picks up to five agents for the headline and puts the fourth in front. Entries with display
// orders 1 to 5 come out as 4, 1, 2, 3, 5; with only two entries the order stays 1, 2.
ferrox::Ref<AgentList> UpdateBestAgents(const MysteryBoxRef* box) {
    ferrox::Ref<AgentList> best = AgentList::New();
    if (!box || !box->itemsPackage)
        return best;
    std::vector<ferrox::Ref<PackageItemRef>> headline;
    // Checking the agent type here is what lets agentAt dereference its entries later without a
    // null test. Entries with a display order outside 1 to 5 are left out.
    for (const auto& entry : *box->itemsPackage)
        if (entry && dynamic_cast<AgentRef*>(entry->item.Get()) && entry->displayOrder >= 1 &&
            entry->displayOrder <= 5)
            headline.push_back(entry);
    // A stable sort keeps package order among entries that share a display order. Duplicates can
    // make the list longer than five, and then the entries after the fifth are ignored.
    std::stable_sort(headline.begin(), headline.end(), [](const auto& a, const auto& b) {
        return a->displayOrder < b->displayOrder;
    });
    const auto agentAt = [&](std::size_t i) {
        return ferrox::Ref<AgentRef>(dynamic_cast<AgentRef*>(headline[i]->item.Get()));
    };
    // These are positions in the sorted list, not display orders: entries with orders 2 and 5 sit
    // at positions 0 and 1. Positions beyond the end are skipped, so a short list closes up
    // without gaps.
    for (std::size_t position : {3u, 0u, 1u, 2u})
        if (position < headline.size())
            best->Add(agentAt(position));
    if (headline.size() >= 5)
        best->Add(agentAt(4));
    return best;
}

// ---- the groups kept between openings

FERROX_DESCRIBE(KeptRarityGroups) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_KEPTRARITYGROUPS_FIELDS(FERROX_RECORD_FIELD)
}

// Both lists are created here because Take and Keep use them without a null test.
ferrox::Ref<KeptRarityGroups> KeptRarityGroups::New() {
    ferrox::Ref<KeptRarityGroups> keeper = ferrox::New<KeptRarityGroups>();
    keeper->_kept = GroupList::New();
    keeper->_lent = GroupList::New();
    return keeper;
}

// Returns a kept group of the same box, rarity and chance after refreshing it, or has the factory
// make a new one. Either way the group is noted as lent, which is how Keep later recognises it.
// The chance is part of the key because a group is made for one chance: a rarity that moved from
// 10 to 12 gets a new group.
ferrox::Ref<IMysteryBoxAgentRarityViewModel>
KeptRarityGroups::Take(ferrox::Ref<MysteryBoxRef> box, Rarity rarity, std::int32_t chance,
                       const ferrox::Ref<AgentRarityViewModelFactory>& factory) {
    // Only groups of one box are kept at a time, compared by identity. Groups still lent for the
    // previous box are left alone here and sorted out when they come back to Keep.
    if (box.Get() != _box.Get()) {
        DestroyKept();
        _box = box;
    }
    ferrox::Ref<IMysteryBoxAgentRarityViewModel> group;
    for (std::size_t i = 0; i < m_KeptKeys.size(); ++i)
        if (m_KeptKeys[i].rarity == rarity && m_KeptKeys[i].chance == chance) {
            group = (*_kept)[static_cast<std::int32_t>(i)];
            // _kept and m_KeptKeys are parallel, so an entry must leave both at the same index.
            // The loop has to stop afterwards because the indexes have shifted.
            _kept->RemoveAt(static_cast<std::int32_t>(i));
            m_KeptKeys.erase(m_KeptKeys.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (group) {
        group->Refresh();
    } else {
        if (!factory)
            ferrox::RaiseNullReference();
        group = factory->Invoke(box, rarity, chance);
        // A factory that yields nothing is passed on to the caller without being recorded, so
        // _lent never holds a null.
        if (!group)
            return group;
    }
    // _lent and m_LentKeys are parallel too and must grow together.
    _lent->Add(group);
    m_LentKeys.push_back(Key{rarity, chance});
    return group;
}

// Takes back a group handed out by Take and either stores it for the next opening or destroys it.
// The caller gives the group up in both cases.
void KeptRarityGroups::Keep(ferrox::Ref<IMysteryBoxAgentRarityViewModel> group) {
    if (!group)
        return;
    // Matches by identity. A group that was not lent from here has no key to store it under, so it
    // falls through to Destroy.
    for (std::int32_t i = 0; i < _lent->Count(); ++i)
        if ((*_lent)[i].Get() == group.Get()) {
            const Key key = m_LentKeys[static_cast<std::size_t>(i)];
            _lent->RemoveAt(i);
            m_LentKeys.erase(m_LentKeys.begin() + i);
            // Lent before the box changed: its box is no longer the one kept.
            bool ofKeptBox = true;
            // The box can only be read from this concrete class; a group of another class is taken
            // to belong to the kept box.
            if (auto* made = dynamic_cast<MysteryBoxAgentRarityViewModel*>(group.Get()))
                ofKeptBox = made->_mysteryBoxRef.Get() == _box.Get();
            // With 16 groups already kept, the next one returned is destroyed instead of pushing
            // out an older one.
            if (ofKeptBox && _kept->Count() < kKeptRarityGroups) {
                _kept->Add(group);
                m_KeptKeys.push_back(key);
                return;
            }
            break;
        }
    // Reached by a group that was never lent, one that belongs to another box, and one that finds
    // the keeper full.
    group->Destroy();
}

std::int32_t KeptRarityGroups::KeptCount() const {
    return _kept ? _kept->Count() : 0;
}

// Empties the keeper and destroys what it held. Lent groups are not touched, since their borrowers
// still use them.
void KeptRarityGroups::DestroyKept() {
    if (!_kept)
        return;
    // The list is swapped out before the first Destroy, so code reached from there that calls the
    // keeper finds it already empty and cannot disturb this loop.
    ferrox::Ref<GroupList> kept = _kept;
    _kept = GroupList::New();
    m_KeptKeys.clear();
    for (std::int32_t i = 0; i < kept->Count(); ++i)
        if (ferrox::Ref<IMysteryBoxAgentRarityViewModel> group = (*kept)[i])
            group->Destroy();
}

// Clearing the box also settles groups that are still lent: a MysteryBoxAgentRarityViewModel with
// a box that comes back later no longer matches and is destroyed by Keep.
void KeptRarityGroups::Dispose() {
    DestroyKept();
    _box = nullptr;
}

// ---- the view model

FERROX_DESCRIBE(RarityItem) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_RARITYITEM_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(IMysteryBoxDialogViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(MysteryBoxDialogViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXDIALOGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open1);
    FERROX_METHOD(builder, Buy);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ReadLevelReq);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, ReadFreeCount);
    FERROX_METHOD(builder, QueryRarities);
    FERROX_METHOD(builder, MakeRarity);
    FERROX_METHOD(builder, SameRarity);
    FERROX_METHOD(builder, DestroyRarity);
    FERROX_METHOD(builder, HandleStateChanged);
    FERROX_METHOD(builder, HandleObtained);
    FERROX_METHOD(builder, BuyNow);
}

// Builds the view model and subscribes it to the rules, so every instance must end in OnDestroyed,
// which undoes that. The rules and the orders are required. A missing box is only logged: the
// dialog still opens, with no price and with PerformBuy doing nothing.
ferrox::Ref<MysteryBoxDialogViewModel> MysteryBoxDialogViewModel::New(const Args& args) {
    // The cast also turns away an object of the wrong type, which is reported in the same way as a
    // null argument.
    if (!dynamic_cast<PlayRules*>(args.playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<IPlayOrders*>(args.playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    using UIIoC::Common::ViewModels::ValueHolder;
    ferrox::Ref<MysteryBoxDialogViewModel> vm = ferrox::New<MysteryBoxDialogViewModel>();
    vm->_dialogState = ValueHolder<MysteryBoxDialogState>::New();
    vm->_price = ValueHolder<ferrox::Ref<IPricedViewModel>>::New();
    vm->_bestAgents = ValueHolder<ferrox::Ref<AgentList>>::New();
    vm->_agents = AgentList::New();
    vm->_allAgents = AgentList::New();
    // The preference is written as soon as the dialog is created, whether or not anything is
    // bought. It is keyed by the box id, so without a box there is nothing to write.
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(args.playerPrefs.Get());
        prefs && args.mysteryBox)
        prefs->SetInt(args.mysteryBox->id, 1);
    vm->_playInfo = args.playInfo;
    vm->_playOrders = args.playOrders;
    vm->_mysteryBox = args.mysteryBox;
    vm->_commonItemFactory = args.commonItemFactory;
    vm->_agentItemFactory = args.agentItemFactory;
    vm->_agentRarityFactory = args.agentRarityFactory;
    vm->_onClose = args.onClose;
    vm->_enableScreen = args.enableScreen;
    vm->_showMysteryBoxOpen = args.showMysteryBoxOpen;
    vm->_spendMoney = args.spendMoney;
    vm->_keptRarities = args.keptRarities;
    vm->_dialogState->set_value(args.justOpen ? MysteryBoxDialogState::InitialOpen
                                              : MysteryBoxDialogState::InitialBuy);
    if (args.mysteryBox)
        vm->_price->set_value(Store::MysteryBoxStore::PricedViewModel::New(args.mysteryBox));
    else
        OndraEngine::Debug::LogError(
            ferrox::NewString("MysteryBoxDialog: opened without a box; nothing can be bought")
                .Get());
    // The delegate is stored because OnDestroyed has to hand this same one back to remove it.
    vm->_stateChanged =
        System::Action<>::Create<&MysteryBoxDialogViewModel::HandleStateChanged>(vm);
    DialogRules(vm->_playInfo).add_OnSomeStateChanged(vm->_stateChanged);
    // Worked out once from the box; a later state change does not recompute it.
    vm->_bestAgents->set_value(UpdateBestAgents(args.mysteryBox.Get()));
    return vm;
}

// Without a box the readers fall back to plain defaults, level 0 here and Common for the rarity,
// so the bindings still have a value.
std::int32_t MysteryBoxDialogViewModel::ReadLevelReq() {
    return _mysteryBox ? _mysteryBox->levelReq : 0;
}
Rarity MysteryBoxDialogViewModel::ReadRarity() {
    return _mysteryBox ? _mysteryBox->rarity : Rarity::Common;
}
// Asks the rules on each read instead of storing the count.
std::int32_t MysteryBoxDialogViewModel::ReadFreeCount() {
    return DialogRules(_playInfo).GetFreeMboxCount();
}
void MysteryBoxDialogViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

// Each expansion defines one getter that gives Cache a reader bound to this view model, so a new
// cached value needs a Read method and one line below.
#define VORN_DIALOG_CACHED(Type_, Member_, Reader_)                                                \
    Readable<Type_> MysteryBoxDialogViewModel::Member_() {                                         \
        return Cache<Type_>(System::Func<Type_>::Create<&MysteryBoxDialogViewModel::Reader_>(      \
            ferrox::Ref<MysteryBoxDialogViewModel>(this)));                                        \
    }
VORN_DIALOG_CACHED(std::int32_t, mysteryBoxLevelReq, ReadLevelReq)
VORN_DIALOG_CACHED(Rarity, mysteryBoxRarity, ReadRarity)
VORN_DIALOG_CACHED(std::int32_t, mysteryBoxFreeCount, ReadFreeCount)
#undef VORN_DIALOG_CACHED

Readable<ferrox::Ref<IPricedViewModel>> MysteryBoxDialogViewModel::price() {
    return _price;
}
Readable<ferrox::Ref<AgentList>> MysteryBoxDialogViewModel::bestAgents() {
    return _bestAgents;
}

ferrox::Ref<RarityItemList> MysteryBoxDialogViewModel::QueryRarities() {
    return RarityItemsOf(_mysteryBox.Get());
}

// Makes the row for one rarity, through the keeper when there is one. It pairs with DestroyRarity:
// a group from Take has to return through Keep, or it stays listed as lent.
ferrox::Ref<IMysteryBoxAgentRarityViewModel>
MysteryBoxDialogViewModel::MakeRarity(ferrox::Ref<RarityItem> item) {
    if (_keptRarities)
        return _keptRarities->Take(_mysteryBox, item->rarity, item->chance, _agentRarityFactory);
    if (!_agentRarityFactory)
        ferrox::RaiseNullReference();
    return _agentRarityFactory->Invoke(_mysteryBox, item->rarity, item->chance);
}

// Only the rarity decides, not the chance, so an item whose chance moved from 10 to 12 still
// counts as the same one. Two nulls are not equal.
bool MysteryBoxDialogViewModel::SameRarity(ferrox::Ref<RarityItem> a, ferrox::Ref<RarityItem> b) {
    return a && b && a->rarity == b->rarity;
}

// With a keeper the group may live on for the next opening; without one it ends here.
void MysteryBoxDialogViewModel::DestroyRarity(ferrox::Ref<IMysteryBoxAgentRarityViewModel> group) {
    if (!group)
        return;
    if (_keptRarities)
        _keptRarities->Keep(std::move(group));
    else
        group->Destroy();
}

ferrox::Ref<RarityCollection> MysteryBoxDialogViewModel::mysteryBoxAgentRarities() {
    const ferrox::Ref<MysteryBoxDialogViewModel> self(this);
    return CacheCollection<ferrox::Ref<RarityItem>, ferrox::Ref<IMysteryBoxAgentRarityViewModel>>(
        RarityCollection::Query::Create<&MysteryBoxDialogViewModel::QueryRarities>(self),
        RarityCollection::Comparer::Static(&MysteryBoxDialogViewModel::SameRarity),
        RarityCollection::Factory::Create<&MysteryBoxDialogViewModel::MakeRarity>(self),
        RarityCollection::Remover::Create<&MysteryBoxDialogViewModel::DestroyRarity>(self));
}

// Opens one box directly, without going through _spendMoney, and lets the order use a free box.
void MysteryBoxDialogViewModel::Open1() {
    PerformBuy(1, true);
}

void MysteryBoxDialogViewModel::BuyNow(std::int32_t count) {
    PerformBuy(count, true);
}

// Works out the price and leaves the decision to _spendMoney. Nothing is ordered until it runs
// onSpend, which leads to BuyNow; onNoGold closes the dialog.
void MysteryBoxDialogViewModel::Buy(std::int32_t count) {
    if (!_spendMoney)
        ferrox::RaiseNullReference();
    const std::int32_t price = Purchase::PriceOf(_mysteryBox.Get(), count);
    using System::Runtime::CompilerServices::Closure;
    // The closure stores objects, so the count is boxed. The slots follow the order of capture, 0
    // for the view model and 1 for the count, and the lambda must read them in that order.
    auto onSpend = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(
            ferrox::Ref<MysteryBoxDialogViewModel>(this),
            ferrox::Ref<System::Object>(ferrox::Box<std::int32_t>(count))),
        [](Closure* captured) {
            captured->Get<MysteryBoxDialogViewModel>(0)->BuyNow(
                ferrox::UnboxAs<std::int32_t>(captured->Get<System::Object>(1)));
        });
    auto onNoGold = System::Action<>::Create<&MysteryBoxDialogViewModel::Close>(
        ferrox::Ref<MysteryBoxDialogViewModel>(this));
    _spendMoney->Invoke(price, onSpend, onNoGold);
}

void MysteryBoxDialogViewModel::Close() {
    // The local reference keeps the action alive while it runs, even if closing clears _onClose or
    // drops this view model.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// Ends the wait for an opening. It may be called at any time and repeatedly: with _obtain null the
// cast yields null and nothing is removed.
void MysteryBoxDialogViewModel::StopListening() {
    if (auto* handler =
            dynamic_cast<Tarnwick::Game::Model::Rules::PlayRulesTypes::PackageItemsHandler*>(
                _obtain.Get()))
        DialogRules(_playInfo).remove_OnMysteryBoxOpened(
            ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRulesTypes::PackageItemsHandler>(
                handler));
    // A null _obtain also means that no order is waiting, which PerformBuy reads to tell success
    // from refusal.
    _obtain = nullptr;
}

// Places the order and finds out from _obtain whether the box opened. On success HandleObtained
// has already run inside BuyStoreItem and finished the purchase; otherwise the listener and the
// screen block are undone here and the refusal is logged.
void MysteryBoxDialogViewModel::PerformBuy(std::int32_t amount, bool canUseFree) {
    // The callbacks reached from the order may drop the last outside reference, so this one keeps
    // the object alive until the method returns.
    const ferrox::Ref<MysteryBoxDialogViewModel> keep(this);
    if (!_mysteryBox)
        return;
    // The lists are reused for every purchase. OnObtain passes these same objects to the opening
    // screen's callback, so they are emptied only when a new purchase starts.
    _agents->Clear();
    _allAgents->Clear();
    // The block is held while the order runs and released in OnObtain, on refusal below, or in
    // OnDestroyed. Without _enableScreen an empty block takes its place.
    m_Block = _enableScreen ? ScreenBlock::Take(_enableScreen) : ScreenBlock();
    // Drops a listener left from an earlier order, so that one opening is not handled twice.
    StopListening();
    auto handler = Tarnwick::Game::Model::Rules::PlayRulesTypes::PackageItemsHandler::Create<
        &MysteryBoxDialogViewModel::HandleObtained>(keep);
    _obtain = handler;
    // Must come before BuyStoreItem, because the event is raised during that call and would
    // otherwise be missed.
    DialogRules(_playInfo).add_OnMysteryBoxOpened(handler);
    dynamic_cast<IPlayOrders&>(*_playOrders).BuyStoreItem(_mysteryBox->id, amount, canUseFree);
    // OnObtain clears _obtain through StopListening, so null here means the box was opened and
    // everything is done.
    if (!_obtain)
        return;
    // Orders run locally at once: one that returned without opening the box was refused.
    StopListening();
    m_Block.Release();
    OndraEngine::Debug::LogError(
        ferrox::NewString("MysteryBoxDialog: the purchase of " + std::to_string(amount) + " of '" +
                          ferrox::ToUtf8(_mysteryBox->id.Get()) +
                          "' opened nothing (the order was refused); the dialog stays")
            .Get());
}

// Copies the entries into a list of the type OnObtain takes. A null argument becomes an empty
// list, so the purchase is still completed and the screen unblocked.
void MysteryBoxDialogViewModel::HandleObtained(
    ::Vorn::ClientKit::Reference::EntityList<PackageItemRef> opened) {
    ferrox::Ref<PackageList> list = PackageList::New();
    if (opened)
        for (const auto& entry : *opened)
            list->Add(entry);
    OnObtain(list);
}

// Completes a purchase: collects the agents, frees the screen, stops listening and then shows the
// opening. The callback comes last, when both lists are filled and sorted and no block is held.
void MysteryBoxDialogViewModel::OnObtain(ferrox::Ref<PackageList> opened) {
    const ferrox::Ref<MysteryBoxDialogViewModel> keep(this);
    Purchase::AppendAgents(opened, *_agents);
    m_Block.Release();
    StopListening();
    Purchase::FillAllAgents(_mysteryBox.Get(), *_allAgents);
    Purchase::SortStrongestFirst(*_agents);
    // _onClose is handed on so that the opening screen can close this dialog; without a callback
    // nothing is shown.
    if (_showMysteryBoxOpen)
        _showMysteryBoxOpen->Invoke(_mysteryBox, _allAgents, _agents, _onClose);
}

// The price is a view model of its own and needs the timer separately. It is null when the dialog
// was opened without a box.
void MysteryBoxDialogViewModel::UseTimer(ferrox::Ref<System::Object> timer) {
    Setup(timer);
    if (ferrox::Ref<IPricedViewModel> price = _price->get_value())
        price->Setup(timer);
}

// Undoes what New and PerformBuy set up: both rules listeners, the screen block and the price view
// model created here. The base class goes last.
void MysteryBoxDialogViewModel::OnDestroyed() {
    StopListening();
    m_Block.Release();
    if (_playInfo && _stateChanged)
        DialogRules(_playInfo).remove_OnSomeStateChanged(_stateChanged);
    if (_price)
        if (ferrox::Ref<IPricedViewModel> price = _price->get_value())
            price->Destroy();
    IMysteryBoxDialogViewModel::OnDestroyed();
}

// ---- the view

FERROX_DESCRIBE(MysteryBoxDialogView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXDIALOGVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, HandleUpdatePrice);
    FERROX_METHOD(builder, ShowFreeCount);
    FERROX_METHOD(builder, ShowTimeRemaining);
    FERROX_METHOD(builder, CreateRarity);
    FERROX_METHOD(builder, PlaceRarity);
    FERROX_METHOD(builder, RemoveRarity);
    FERROX_METHOD(builder, RepositionItems);
}

// Has to run before Wire, which leaves out the agent icons when their factory is missing.
void MysteryBoxDialogView::Setup(
    ferrox::Ref<MysteryBoxCommonItemViewFactory> commonItemViewFactory,
    ferrox::Ref<MysteryBoxAgentRarityViewFactory> agentRarityViewFactory,
    ferrox::Ref<Asset::CharactersArrayIconBindingFactory> iconArrayBindingFactory) {
    _commonItemViewFactory = std::move(commonItemViewFactory);
    _agentRarityViewFactory = std::move(agentRarityViewFactory);
    _iconArrayBindingFactory = std::move(iconArrayBindingFactory);
}

// The unnamed first argument is the free count, delivered because the binding in Wire watches both
// values. A null price leaves the labels as they are.
void MysteryBoxDialogView::HandleUpdatePrice(std::int32_t, ferrox::Ref<IPricedViewModel> price) {
    if (!price)
        return;
    const bool onSale = price->isOnSale()->get_value();
    Show(saleBadge.Get(), onSale);
    SetLabel(Buy1PriceLabel, Purchase::PriceText(price->curentPrice()->get_value(),
                                                 price->commonPrice()->get_value(), onSale));
    SetLabel(Buy3PriceLabel, Purchase::PriceText(price->curentPrice3()->get_value(),
                                                 price->commonPrice3()->get_value(), onSale));
}

// The single-buy and free buttons take turns: a count of 0 shows Buy1Button, a count of 2 shows
// FreeButton. Buy3Button is not affected.
void MysteryBoxDialogView::ShowFreeCount(std::int32_t count) {
    if (Buy1Button)
        Show(Buy1Button->get_gameObject().Get(), count == 0);
    if (FreeButton)
        Show(FreeButton->get_gameObject().Get(), count > 0);
    SetLabel(FreeButtonLabel,
             Localization::Strings::GetStringFormat(
                 "IDS_FREE_CROSS_X", {Plexa::CompositeFormat("[FCC800]{0}[-]", {count})}));
}

// Uses the total hours, not the hours of the day, so 1 day, 2 hours, 5 minutes and 9 seconds reads
// 26:05:09.
void MysteryBoxDialogView::ShowTimeRemaining(System::TimeSpan remaining) {
    const auto hours = static_cast<std::int64_t>(std::trunc(remaining.TotalHours()));
    const std::string clock = Plexa::CompositeFormat(
        " {0:00}:{1:00}:{2:00}", {hours, remaining.Minutes(), remaining.Seconds()});
    SetLabel(TimerLabel, Localization::Strings::GetStringFormat("IDS_OFFER_ENDS_IN", {clock}));
}

// Finds a view for a rarity from the cheapest source to the dearest: a group left in place, a
// pooled group still bound to this view model, then any pooled or newly made one.
ferrox::Ref<MysteryBoxAgentRarityView>
MysteryBoxDialogView::CreateRarity(ferrox::Ref<IMysteryBoxAgentRarityViewModel> vm) {
    OndraEngine::GameObject* parent = ItemsGrid ? ItemsGrid->get_gameObject().Get() : nullptr;
    // A kept view model comes back with the group it was shown in, still bound, its tiles under
    // it: assigning it again changes nothing.
    ferrox::Ref<MysteryBoxAgentRarityView> group = TakeInPlace(vm.Get());
    if (!group && _rowPool && parent) {
        group = _rowPool->TakeBoundTo<MysteryBoxAgentRarityView>(parent->get_transform().Get(),
                                                                 vm.Get());
        // A pooled group may come from a parent on another layer; the layer is written only when
        // it differs.
        if (group && group->get_gameObject()->get_layer() != parent->get_layer())
            group->get_gameObject()->set_layer(parent->get_layer());
    }
    if (!group)
        group = TakeOrMakeView<MysteryBoxAgentRarityView>(_rowPool.Get(), parent,
                                                          _agentRarityViewFactory);
    // The group's tiles are kept with it.
    group->UsePool(_rowPool);
    // Comes after UsePool so that the group already knows the pool when binding asks for tiles.
    group->set_viewModel(std::move(vm));
    return group;
}

// Names the object by position, so index 3 becomes 0300 and index 12 becomes 1200; up to 99 the
// names sort as text in index order. The longest 32-bit value needs 14 bytes with its terminator,
// so 24 are enough.
void MysteryBoxDialogView::PlaceRarity(ferrox::Ref<MysteryBoxAgentRarityView> view,
                                       std::int32_t index) {
    char name[24];
    std::snprintf(name, sizeof name, "%02d00", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// Tries to keep as much of the group as it can: in place, then parked while bound, then released.
// The first applies only during Unwire's teardown; a removal while the dialog is bound is a real
// change and must leave the table.
void MysteryBoxDialogView::RemoveRarity(ferrox::Ref<MysteryBoxAgentRarityView> view, std::int32_t) {
    // A view kept whole keeps its groups where they are, bound, for its next binding.
    if (_keepsGroupsInPlace && _unbinding && OndraEngine::IsAlive(view)) {
        if (!_inPlace)
            _inPlace =
                System::Collections::Generic::List<ferrox::Ref<MysteryBoxAgentRarityView>>::New();
        _inPlace->Add(view);
        return;
    }
    // The group is parked still bound, its tiles under it, so the next dialog of the box takes
    // it back as it is when its view model was kept; a view model destroyed instead unbinds it
    // in the pool (its tiles then parked on their own).
    if (_rowPool && OndraEngine::IsAlive(view) &&
        _rowPool->Park(ferrox::Ref<OndraEngine::Component>(view.Get())))
        return;
    // Unbinding the group hands its tiles to the pool first.
    ReleaseView(_rowPool.Get(), view);
}

// Passing null drops the keeper but does not switch _keepsGroupsInPlace back off.
void MysteryBoxDialogView::UseKeeper(ferrox::Ref<System::Object> keeper) {
    _keeper = std::move(keeper);
    if (_keeper)
        _keepsGroupsInPlace = true;
}

// True means the keeper took this view over. No keeper, or one of another type, gives false.
bool MysteryBoxDialogView::KeptAfterDestroy() {
    auto* keeper = dynamic_cast<KeptDialogView*>(_keeper.Get());
    return keeper && keeper->Keep(ferrox::Ref<MysteryBoxDialogView>(this));
}

// Hands out a group left in place and removes it from the list, so ReleaseInPlace will not release
// it. With groups bound to A, to nothing and to B, asking for B returns the third; asking for C
// returns the second, and never the one still bound to A.
ferrox::Ref<MysteryBoxAgentRarityView>
MysteryBoxDialogView::TakeInPlace(const IMysteryBoxAgentRarityViewModel* vm) {
    if (!_inPlace || !vm)
        return nullptr;
    // The group still bound to this view model, else one whose view model went meanwhile.
    for (int pass = 0; pass < 2; ++pass)
        for (std::int32_t i = 0; i < _inPlace->Count(); ++i) {
            ferrox::Ref<MysteryBoxAgentRarityView> group = (*_inPlace)[i];
            if (!OndraEngine::IsAlive(group))
                continue;
            // The first pass wants this exact view model, the second a group bound to none. One
            // pass with both tests could use up an empty group while the matching one sits further
            // on.
            const auto* bound = group->get_viewModel().Get();
            if (pass == 0 ? bound != vm : bound != nullptr)
                continue;
            _inPlace->RemoveAt(i);
            return group;
        }
    return nullptr;
}

void MysteryBoxDialogView::ReleaseInPlace() {
    if (!_inPlace || _inPlace->Count() == 0)
        return;
    // The member is cleared before anything is released, so a nested call finds nothing left to
    // do. Groups whose object is already gone are skipped.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<MysteryBoxAgentRarityView>>> left =
        _inPlace;
    _inPlace = nullptr;
    for (std::int32_t i = 0; i < left->Count(); ++i)
        if (ferrox::Ref<MysteryBoxAgentRarityView> group = (*left)[i]; OndraEngine::IsAlive(group))
            ReleaseView(_rowPool.Get(), group);
}

void MysteryBoxDialogView::RepositionItems() {
    // Groups left in place and not shown again leave the table before it is laid out.
    ReleaseInPlace();
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

// Connects the widgets to the view model. Widgets, price and icon factory are each optional and
// their bindings are skipped when missing, but the view model must be set.
void MysteryBoxDialogView::Wire() {
    const ferrox::Ref<IMysteryBoxDialogViewModel> vm = get_viewModel();
    const ferrox::Ref<MysteryBoxDialogView> self(this);
    // Reset first, so that removals from now on count as changes of the groups and not as
    // teardown.
    _unbinding = false;
    AddBinding(Bindings::ReadableBinding<std::int32_t, ferrox::Ref<IPricedViewModel>>::New(
        System::Action<std::int32_t, ferrox::Ref<IPricedViewModel>>::Create<
            &MysteryBoxDialogView::HandleUpdatePrice>(self),
        vm->mysteryBoxFreeCount(), vm->price()));
    const auto button = [&](const ferrox::Ref<UIButton>& widget,
                            ferrox::Ref<System::Action<>> act) {
        if (widget)
            AddBinding(Bindings::UIButtonBinding::Create(widget, std::move(act)));
    };
    button(Buy1Button,
           System::Action<>::Bind(vm, [](IMysteryBoxDialogViewModel* m) { m->Buy(1); }));
    button(Buy3Button,
           System::Action<>::Bind(vm, [](IMysteryBoxDialogViewModel* m) { m->Buy(3); }));
    button(FreeButton, System::Action<>::Create<&IMysteryBoxDialogViewModel::Open1>(vm));
    using Binding =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IMysteryBoxAgentRarityViewModel>,
                                              ferrox::Ref<MysteryBoxAgentRarityView>>;
    // The collection drives the rows through four callbacks: create a view, place it by index,
    // remove it, and lay out the table again.
    AddBinding(
        Binding::Create(vm->mysteryBoxAgentRarities(),
                        Binding::Factory::Create<&MysteryBoxDialogView::CreateRarity>(self),
                        Binding::Placer::Create<&MysteryBoxDialogView::PlaceRarity>(self),
                        Binding::Remover::Create<&MysteryBoxDialogView::RemoveRarity>(self),
                        System::Action<>::Create<&MysteryBoxDialogView::RepositionItems>(self)));
    // The price is read once here, so the countdown stays with this price object. Without a box
    // there is none and the timer label is left alone.
    if (ferrox::Ref<IPricedViewModel> price = vm->price()->get_value())
        AddBinding(Bindings::ReadableBinding<System::TimeSpan>::New(
            System::Action<System::TimeSpan>::Create<&MysteryBoxDialogView::ShowTimeRemaining>(
                self),
            price->timeRemaining()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxDialogView::ShowFreeCount>(self),
        vm->mysteryBoxFreeCount()));
    if (_iconArrayBindingFactory && Agents) {
        using Mapper = Asset::ReadableValueMapper<ferrox::Ref<AgentList>, ferrox::Ref<StringList>>;
        auto icons = Mapper::New(
            vm->bestAgents(), System::Func<ferrox::Ref<StringList>, ferrox::Ref<AgentList>>::Static(
                                  [](ferrox::Ref<AgentList> agents) {
                                      // A missing agent adds a null id instead of being skipped,
                                      // so the later icons keep their positions.
                                      ferrox::Ref<StringList> ids = StringList::New();
                                      if (agents)
                                          for (std::int32_t i = 0; i < agents->Count(); ++i)
                                              ids->Add((*agents)[i] ? (*agents)[i]->icon : nullptr);
                                      return ids;
                                  }));
        if (ferrox::Ref<System::Object> binding =
                _iconArrayBindingFactory->Invoke(icons, Agents, ferrox::NewString("full")))
            AddBinding(binding);
    }
    button(CloseButton, System::Action<>::Create<&IMysteryBoxDialogViewModel::Close>(vm));
    if (DelayCall) {
        // The layout is queued with 1 and the scroll reset with 2, so the scroll view is reset
        // against a table that has already been arranged.
        DelayCall->Add(1, System::Action<>::Create<&MysteryBoxDialogView::RepositionItems>(self));
        DelayCall->Add(2, System::Action<>::Bind(self, [](MysteryBoxDialogView* view) {
                           if (view->ScrollView)
                               view->ScrollView->ResetPosition();
                       }));
        DelayCall->Restart();
    }
    // Releases groups from the previous binding that no row took back. If RepositionItems has
    // already done so, this returns at once.
    ReleaseInPlace();
}

void MysteryBoxDialogView::Unwire() {
    // The bindings go next: their removals are this unbinding's, not a change of the groups.
    _unbinding = true;
    // Drops the queued layout and scroll calls so that they do not run on an unbound view.
    if (DelayCall)
        DelayCall->Clear();
}

// Each class described above has its line here; a new one needs both its description and its
// registration.
void RegisterMysteryBoxDialogClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<MysteryBoxDialogState>(image, kNamespace);
    ferrox::RegisterClass<RarityItem>(image, kNamespace);
    ferrox::RegisterClass<KeptRarityGroups>(image, kNamespace);
    ferrox::RegisterClass<IMysteryBoxDialogViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxDialogViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxDialogView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog
