// The opening of mystery boxes: twelve face-down tiles of which the first twelve agents won get
// one each at random, then a carousel of the agents won (strongest first) with the centred
// agent's name and stats, and buying again from there.
#pragma once

#include "UI/Screens/Common/MysteryBox/MysteryBoxTiles.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SpendGold.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {

// The form in which single values are exposed to a view, read through get_value. Child view models
// come as collections instead.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using DialogTypes::AgentList;
using DialogTypes::AgentRef;
using DialogTypes::MysteryBoxRef;
using IPricedViewModel = Store::MysteryBoxStore::IPricedViewModel;
using PackageItemRef = Tarnwick::Game::Model::Reference::Items::PackageItemRef;
using Mappers::RarityToColor;

// Sets both the size of the board and the most rewards it can show. Agents beyond the twelfth
// appear in the carousel alone, and slot places run from 0 to kTileCount - 1.
inline constexpr std::int32_t kTileCount = 12;

// Open shows the board, Thinking lasts while an order is being carried out, and Fanfare shows the
// carousel. A purchase that succeeds goes from Thinking back to Open with a new board, and the end
// of the board's animation leads to Fanfare. A refused one goes from Thinking straight to Fanfare.
enum class MysteryBoxOpenState : std::int32_t { Open = 0, Thinking = 1, Fanfare = 2 };
FERROX_ENUM(MysteryBoxOpenState);

using StateChangedHandler = System::Action<MysteryBoxOpenState>;

// What a tile's view may read. The index refers to a position in rewards(), so the two have to be
// read together.
class IMysteryBoxOpenItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxOpenItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxOpenItemViewModel() = default;
    // After a purchase this list is filled from the box's definition, whereas rewards() holds what
    // was won.
    virtual Readable<ferrox::Ref<AgentList>> allAgents() = 0;
    virtual Readable<ferrox::Ref<AgentList>> rewards() = 0;
    // The reward this tile lands on, -1 for none.
    virtual Readable<std::int32_t> rewardIndex() = 0;
};

// What a carousel card's view may read about one agent won.
class IMysteryBoxFanfareItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxFanfareItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxFanfareItemViewModel() = default;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> backIconId() = 0;
    // Also the input for levelMax, which is worked out for this training level.
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<OndraEngine::Color> rarityColor() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> levelMax() = 0;
};

// One tile slot: its place (0..11) and the reward it shows (-1: none).
#define VORN_ITEMINFO_FIELDS(F)                                                                    \
    F(std::int32_t, ItemIndex, ferrox::kFieldPublic)                                               \
    F(std::int32_t, RewardIndex, ferrox::kFieldPublic)

// Serves as the identity of a tile as well as its data. Slots are compared by object, so a changed
// RewardIndex on an existing slot would not be seen as a different slot; a shuffle creates new
// ones.
class ItemInfo final : public System::Object {
    FERROX_CLASS(ItemInfo, System::Object)
public:
    VORN_ITEMINFO_FIELDS(FERROX_DECLARE_FIELD)
    ItemInfo() = default;
};

using ItemInfoList = System::Collections::Generic::List<ferrox::Ref<ItemInfo>>;
using ItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<ItemInfo>,
                                                  ferrox::Ref<IMysteryBoxOpenItemViewModel>>;
using FanfareCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<AgentRef>,
                                                  ferrox::Ref<IMysteryBoxFanfareItemViewModel>>;

// Twelve slots; reward i (for the first twelve) on a distinct slot drawn with the engine's
// integer random range.
void UpdateItemsRandomizer(ItemInfoList& slots, std::int32_t rewards);

// The contract between the screen's view and its logic: values and collections to bind to, and the
// actions the view reports back.
class IMysteryBoxOpenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxOpenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxOpenViewModel() = default;
    // Handlers receive the new state after state() has already changed to it. For a package that
    // has arrived, the board and the lists are up to date as well.
    virtual void add_OnStateChanged(ferrox::Ref<StateChangedHandler> handler) = 0;
    virtual void remove_OnStateChanged(ferrox::Ref<StateChangedHandler> handler) = 0;
    // One child per slot, twelve in all, including the slots without a reward.
    virtual ferrox::Ref<ItemCollection> items() = 0;
    // One child per agent won, in the order of the rewards list, so a carousel position can be
    // passed to OnAgentChanged.
    virtual ferrox::Ref<FanfareCollection> fanfareItems() = 0;
    // The number of free boxes reported by the game rules, not the number of agents won.
    virtual Readable<std::int32_t> inventoryCount() = 0;
    virtual Readable<MysteryBoxOpenState> state() = 0;
    // The name, defense, offense and colour describe the centred agent. They change with
    // OnAgentChanged, and a purchase clears the agent until one is centred again or the order is
    // refused.
    virtual Readable<ferrox::StringRef> agentName() = 0;
    virtual Readable<std::int32_t> agentDefense() = 0;
    virtual Readable<std::int32_t> agentOffense() = 0;
    virtual Readable<OndraEngine::Color> agentRarityColor() = 0;
    virtual Readable<std::int32_t> buyPrice1() = 0;
    virtual Readable<std::int32_t> buyPrice3() = 0;
    virtual Readable<std::int32_t> buyPrice10() = 0;
    // A view model of its own, made from the same box, with its own timer and destroyed together
    // with the screen.
    virtual Readable<ferrox::Ref<IPricedViewModel>> price() = 0;
    virtual Readable<bool> hasPack10() = 0;
    // Asks for the gold first; the order follows only if the spend command calls back to go ahead.
    virtual void Buy(std::int32_t count) = 0;
    virtual void Open() = 0;
    // For the view to call once its tile animation has ended. It moves the screen to Fanfare
    // without checking the current state.
    virtual void OnDatabaseAnimationFinished() = 0;
    // The index is a position in the sorted rewards; one outside the list centres no agent.
    virtual void OnAgentChanged(std::int32_t index) = 0;
    virtual void Close() = 0;
};

// Expanded twice: in the class with FERROX_DECLARE_FIELD and in the class description with
// FERROX_RECORD_FIELD, so a field added here is both declared and recorded. _stateChanged is the
// delegate subscribed to the game rules for the view model's whole life. _obtain is the package
// handler, set only while a purchase is waiting.
#define VORN_MYSTERYBOXOPENVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::MysteryBoxOpenState>>,            \
      _state, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::IPricedViewModel>>>,  \
      _price, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::ItemInfoList>,            \
      _itemsRandomizer, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, _agents,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, _allAgents,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef>, _mysteryBox,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::                          \
                      MysteryBoxOpenItemViewModelFactory>,                                         \
      _mysteryBoxItemFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::                          \
                      MysteryBoxFanfareItemViewModelFactory>,                                      \
      _mysteryBoxFanfareItemFactory, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommandWithNoGoldAction>,  \
      _spendMoney, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<System::Action<>>, _onNotEnoughGold, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::StateChangedHandler>,     \
      OnStateChanged, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Action<>>, _stateChanged, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _obtain, ferrox::kFieldPrivate)

// Implements the screen over two agent lists it shares with whoever created it. The lists are
// emptied and refilled in place, and the actions expect to run one after another, as a purchase
// changes the lists, the centred agent and the state together.
class MysteryBoxOpenViewModel final : public IMysteryBoxOpenViewModel {
    FERROX_CLASS(MysteryBoxOpenViewModel, IMysteryBoxOpenViewModel)
public:
    VORN_MYSTERYBOXOPENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxOpenViewModel() = default;

    // Named members for twelve arguments, several of which share a type and would be easy to swap
    // in a parameter list. playInfo and mysteryBox are required.
    struct Args {
        ferrox::Ref<System::Object> playInfo; // the PlayRules
        // Anything that is not an IPlayOrders makes each purchase end as a refused one.
        ferrox::Ref<System::Object> orders;   // an IPlayOrders
        // Needed as soon as a tile is made; an error is raised without it. The same goes for the
        // card factory below.
        ferrox::Ref<MysteryBoxOpenItemViewModelFactory> itemFactory;
        ferrox::Ref<MysteryBoxFanfareItemViewModelFactory> fanfareItemFactory;
        // Optional: without it the screen is not blocked during a purchase.
        ferrox::Ref<EnableScreenCommand> enableScreen;
        ferrox::Ref<RarityToColor> rarityToColor;
        // Needed by Buy, which raises an error without it. Open does not use it.
        ferrox::Ref<SpendGoldDialogCommandWithNoGoldAction> spendMoney;
        ferrox::Ref<AgentList> allAgents; // kept, not copied (none: an empty list)
        ferrox::Ref<AgentList> rewards;   // kept, not copied (none: an empty list)
        ferrox::Ref<MysteryBoxRef> mysteryBox;
        // Optional, and called after onClose, so the screen has been asked to close before this
        // runs.
        ferrox::Ref<System::Action<>> onNotEnoughGold;
        ferrox::Ref<System::Action<>> onClose;
    };
    // Returns the view model in the Open state, with the board dealt from the given rewards and
    // already subscribed to the game rules. It stays subscribed until it is destroyed.
    static ferrox::Ref<MysteryBoxOpenViewModel> New(const Args& args);

    void add_OnStateChanged(ferrox::Ref<StateChangedHandler> handler) override;
    void remove_OnStateChanged(ferrox::Ref<StateChangedHandler> handler) override;
    ferrox::Ref<ItemCollection> items() override;
    ferrox::Ref<FanfareCollection> fanfareItems() override;
    Readable<std::int32_t> inventoryCount() override;
    Readable<MysteryBoxOpenState> state() override;
    Readable<ferrox::StringRef> agentName() override;
    Readable<std::int32_t> agentDefense() override;
    Readable<std::int32_t> agentOffense() override;
    Readable<OndraEngine::Color> agentRarityColor() override;
    Readable<std::int32_t> buyPrice1() override;
    Readable<std::int32_t> buyPrice3() override;
    Readable<std::int32_t> buyPrice10() override;
    Readable<ferrox::Ref<IPricedViewModel>> price() override;
    Readable<bool> hasPack10() override;
    void Buy(std::int32_t count) override;
    void Open() override;
    void OnDatabaseAnimationFinished() override;
    void OnAgentChanged(std::int32_t index) override;
    void Close() override;

    // Blocks the screen, listens for the opened package and orders the boxes; an order that
    // returns without opening anything was refused: the block is released and the screen
    // returns to the carousel.
    void PerformBuy(std::int32_t amount, bool canUseFree);
    // Handles a single package: it unsubscribes itself, so a further package needs another
    // PerformBuy.
    void OnObtain(::Vorn::ClientKit::Reference::EntityList<PackageItemRef> opened);
    // The continuation of Buy once the spend command goes ahead; it carries the count that was
    // asked for.
    void BuyNow(std::int32_t count);
    // The continuation of Buy when there is too little gold: closes the screen, then tells the
    // owner.
    void NoGold();
    // This method and those down to DestroyFanfareItem are the callbacks behind items() and
    // fanfareItems(). The queries return the live lists, not copies, so a change to them shows at
    // the next query.
    ferrox::Ref<ItemInfoList> QueryItems();
    ferrox::Ref<AgentList> QueryAgents();
    ferrox::Ref<IMysteryBoxOpenItemViewModel> MakeItem(ferrox::Ref<ItemInfo> slot);
    ferrox::Ref<IMysteryBoxFanfareItemViewModel> MakeFanfareItem(ferrox::Ref<AgentRef> agent);
    static bool SameSlot(ferrox::Ref<ItemInfo> a, ferrox::Ref<ItemInfo> b);
    static bool SameAgent(ferrox::Ref<AgentRef> a, ferrox::Ref<AgentRef> b);
    static void DestroyItem(ferrox::Ref<IMysteryBoxOpenItemViewModel> vm);
    static void DestroyFanfareItem(ferrox::Ref<IMysteryBoxFanfareItemViewModel> vm);
    // The Read methods supply the cached values. They work from the current fields and change
    // nothing, so they can be run again at any refresh.
    std::int32_t ReadInventoryCount();
    ferrox::StringRef ReadAgentName();
    std::int32_t ReadAgentDefense();
    std::int32_t ReadAgentOffense();
    OndraEngine::Color ReadAgentRarityColor();
    std::int32_t ReadBuyPrice1();
    std::int32_t ReadBuyPrice3();
    std::int32_t ReadBuyPrice10();
    bool ReadHasPack10();
    // Refreshes the cached values when the game state changes, except while a purchase is waiting.
    void HandleStateChanged();
    // The client-kit timer for this view model and its price block (its countdown's updates).
    void UseTimer(ferrox::Ref<System::Object> timer);
    // The tile slots as laid out now (for the tests and the view).
    ferrox::Ref<ItemInfoList> slots() const { return _itemsRandomizer; }

protected:
    // Also covers destruction in the middle of a purchase: the package handler is removed and the
    // screen block released.
    void OnDestroyed() override;

private:
    // Sets the value and calls the handlers in one step. OnObtain does the two separately to fit
    // its updates in between.
    void SetState(MysteryBoxOpenState state);
    void StopListening();
    // Held from the start of a purchase until the package arrives, the order is refused or the
    // view model is destroyed. It lies outside the field list above, so it is not recorded in the
    // class description.
    ScreenBlock m_Block;
};

// _allAgents and _rewards are references to lists owned elsewhere, while _rewardIndex is a plain
// value set once in New.
#define VORN_MYSTERYBOXOPENITEMVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, _allAgents,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, _rewards,        \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _rewardIndex, ferrox::kFieldPrivate)

// One face-down tile. It holds no logic of its own and passes on what it was given.
class MysteryBoxOpenItemViewModel final : public IMysteryBoxOpenItemViewModel {
    FERROX_CLASS(MysteryBoxOpenItemViewModel, IMysteryBoxOpenItemViewModel)
public:
    VORN_MYSTERYBOXOPENITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxOpenItemViewModel() = default;
    // Accepts its arguments unchecked; -1 is a valid index and means a tile without a reward.
    static ferrox::Ref<MysteryBoxOpenItemViewModel> New(ferrox::Ref<System::Object> info,
                                                        ferrox::Ref<AgentList> allAgents,
                                                        ferrox::Ref<AgentList> rewards,
                                                        std::int32_t rewardIndex);
    Readable<ferrox::Ref<AgentList>> allAgents() override;
    Readable<ferrox::Ref<AgentList>> rewards() override;
    Readable<std::int32_t> rewardIndex() override;
    ferrox::Ref<AgentList> ReadAllAgents();
    ferrox::Ref<AgentList> ReadRewards();
    std::int32_t ReadRewardIndex();
};

#define VORN_MYSTERYBOXFANFAREITEMVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// One card of the carousel. Icon, background and colour come from the agent, while both levels are
// fixed at 1, so the card shows a newly won agent and not the player's trained one.
class MysteryBoxFanfareItemViewModel final : public IMysteryBoxFanfareItemViewModel {
    FERROX_CLASS(MysteryBoxFanfareItemViewModel, IMysteryBoxFanfareItemViewModel)
public:
    VORN_MYSTERYBOXFANFAREITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxFanfareItemViewModel() = default;
    // Raises an argument error for a null agent. The colour mapper may be null.
    static ferrox::Ref<MysteryBoxFanfareItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<AgentRef> agent,
        ferrox::Ref<RarityToColor> rarityToColor);
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> backIconId() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<OndraEngine::Color> rarityColor() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> levelMax() override;
    ferrox::StringRef ReadIconId();
    ferrox::StringRef ReadBackIconId();
    static std::int32_t ReadOne();
    OndraEngine::Color ReadRarityColor();
    // Depends on the agent and on trainingLevel(), so it has to stay an instance method, unlike
    // ReadOne.
    std::int32_t ReadLevelMax();
};

void RegisterMysteryBoxOpenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen
