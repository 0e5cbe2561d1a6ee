// The mystery box dialog: one box for sale with its agents grouped by rarity and each rarity's
// chance, its headline agents, the prices of one and three boxes (struck through on sale) and
// the free-open button; buying blocks the screen, orders the box and starts the opening with
// the agents won.
#pragma once

#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxTiles.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Widgets/UIScrolling.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

using IPricedViewModel = Store::MysteryBoxStore::IPricedViewModel;
using AgentList = DialogTypes::AgentList;

enum class MysteryBoxDialogState : std::int32_t {
    InitialBuy = 0,
    InitialOpen = 1,
    Obtain1 = 2,
    Obtain3 = 3
};
FERROX_ENUM(MysteryBoxDialogState);

// One rarity of the box: its summed weight and its chance in whole percent.
#define VORN_RARITYITEM_FIELDS(F)                                                                  \
    F(::Vorn::Tarnwick::Game::Model::Enums::Rarity, rarity, ferrox::kFieldPublic)                  \
    F(float, totalWeight, ferrox::kFieldPublic)                                                    \
    F(std::int32_t, chance, ferrox::kFieldPublic)

class RarityItem final : public System::Object {
    FERROX_CLASS(RarityItem, System::Object)
public:
    VORN_RARITYITEM_FIELDS(FERROX_DECLARE_FIELD)
    RarityItem() = default;
};

using RarityItemList = System::Collections::Generic::List<ferrox::Ref<RarityItem>>;
using RarityCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<RarityItem>,
                                                  ferrox::Ref<IMysteryBoxAgentRarityViewModel>>;

// The rarities of the box's agent entries, highest first, each with its chance: its weight over
// all agent weights, in percent rounded half away from zero (chances need not sum to 100).
ferrox::Ref<RarityItemList> RarityItemsOf(const MysteryBoxRef* box);
// The headline agents: agent entries of display order 1 to 5 sorted by it, taken at positions
// 3, 0, 1, 2 and 4 (each only where it exists).
ferrox::Ref<AgentList> UpdateBestAgents(const MysteryBoxRef* box);

// The rarity groups of the box shown last, kept between openings of the dialog with their
// tiles (and, in the dialog's row pool, with their bound views): a closing dialog gives its
// groups back, the next dialog of the same box takes them again, refreshed first, so they show
// what new ones would; a dialog of another box destroys the kept ones and makes its own. Kept
// groups go on listening to the rules' state changes, as open ones do.
#define VORN_KEPTRARITYGROUPS_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef>, _box,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                    \
                          IMysteryBoxAgentRarityViewModel>>>,                                      \
      _kept, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                    \
                          IMysteryBoxAgentRarityViewModel>>>,                                      \
      _lent, ferrox::kFieldPrivate)

class KeptRarityGroups final : public System::Object, public System::IDisposable {
    FERROX_CLASS(KeptRarityGroups, System::Object)
public:
    VORN_KEPTRARITYGROUPS_FIELDS(FERROX_DECLARE_FIELD)
    KeptRarityGroups() = default;
    static ferrox::Ref<KeptRarityGroups> New();
    // A kept group of `box` with this rarity and chance, refreshed; else one made by `factory`
    // (a missing factory raises the null-reference error). Asking for another box than the one
    // kept destroys the kept groups first.
    ferrox::Ref<IMysteryBoxAgentRarityViewModel>
    Take(ferrox::Ref<MysteryBoxRef> box, Rarity rarity, std::int32_t chance,
         const ferrox::Ref<AgentRarityViewModelFactory>& factory);
    // Takes back a group handed out by Take: kept while its box is the one kept, else destroyed
    // (as is a group this keeper did not hand out).
    void Keep(ferrox::Ref<IMysteryBoxAgentRarityViewModel> group);
    std::int32_t KeptCount() const;
    // Destroys the kept groups.
    void Dispose() override;

private:
    struct Key {
        Rarity rarity;
        std::int32_t chance;
    };
    void DestroyKept();
    // The rarity and chance of each kept and each lent group, index for index.
    std::vector<Key> m_KeptKeys, m_LentKeys;
};

class IMysteryBoxDialogViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxDialogViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxDialogViewModel() = default;
    virtual Readable<std::int32_t> mysteryBoxLevelReq() = 0;
    virtual Readable<Rarity> mysteryBoxRarity() = 0;
    virtual Readable<std::int32_t> mysteryBoxFreeCount() = 0;
    virtual Readable<ferrox::Ref<IPricedViewModel>> price() = 0;
    virtual ferrox::Ref<RarityCollection> mysteryBoxAgentRarities() = 0;
    virtual Readable<ferrox::Ref<AgentList>> bestAgents() = 0;
    virtual void Open1() = 0;
    virtual void Buy(std::int32_t count) = 0;
    virtual void Close() = 0;
};

#define VORN_MYSTERYBOXDIALOGVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef>, _mysteryBox,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::CommonItemViewModelFactory>,    \
      _commonItemFactory, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::AgentItemViewModelFactory>,     \
      _agentItemFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::AgentRarityViewModelFactory>,   \
      _agentRarityFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::ShowMysteryBoxOpen>,      \
      _showMysteryBoxOpen, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommandWithNoGoldAction>,  \
      _spendMoney, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::KeptRarityGroups>,      \
      _keptRarities, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxDialogState>>,        \
      _dialogState, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::IPricedViewModel>>>,  \
      _price, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>>>,            \
      _bestAgents, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, _agents,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogTypes::AgentList>, _allAgents,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _stateChanged, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _obtain, ferrox::kFieldPrivate)

class MysteryBoxDialogViewModel final : public IMysteryBoxDialogViewModel {
    FERROX_CLASS(MysteryBoxDialogViewModel, IMysteryBoxDialogViewModel)
public:
    VORN_MYSTERYBOXDIALOGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxDialogViewModel() = default;

    struct Args {
        ferrox::Ref<System::Object> playInfo;   // the PlayRules
        ferrox::Ref<System::Object> playOrders; // an IPlayOrders
        ferrox::Ref<MysteryBoxRef> mysteryBox;
        bool justOpen = false;
        ferrox::Ref<CommonItemViewModelFactory> commonItemFactory;
        ferrox::Ref<AgentItemViewModelFactory> agentItemFactory;
        ferrox::Ref<AgentRarityViewModelFactory> agentRarityFactory;
        ferrox::Ref<System::Action<>> onClose;
        ferrox::Ref<EnableScreenCommand> enableScreen;
        ferrox::Ref<System::Object> playerPrefs; // an IPlayerPrefsWrapper (none: not recorded)
        ferrox::Ref<MysteryBoxOpen::ShowMysteryBoxOpen> showMysteryBoxOpen;
        ferrox::Ref<SpendGoldDialogCommandWithNoGoldAction> spendMoney;
        // Where the rarity groups are taken from and given back (none: made and destroyed).
        ferrox::Ref<KeptRarityGroups> keptRarities;
    };
    // Records the box as seen (preference of its id = 1), prices it and finds its headline
    // agents. ArgumentNullException without rules or orders; without a box (logged) the dialog
    // shows nothing to buy and buys nothing.
    static ferrox::Ref<MysteryBoxDialogViewModel> New(const Args& args);

    Readable<std::int32_t> mysteryBoxLevelReq() override;
    Readable<Rarity> mysteryBoxRarity() override;
    Readable<std::int32_t> mysteryBoxFreeCount() override;
    Readable<ferrox::Ref<IPricedViewModel>> price() override;
    ferrox::Ref<RarityCollection> mysteryBoxAgentRarities() override;
    Readable<ferrox::Ref<AgentList>> bestAgents() override;
    // One box, free boxes allowed, no gold check.
    void Open1() override;
    // `count` boxes after the gold check; short of gold the dialog closes.
    void Buy(std::int32_t count) override;
    void Close() override;

    MysteryBoxDialogState dialogState() const { return _dialogState->get_value(); }
    // The client-kit timer for this view model and its price block (its countdown's updates).
    void UseTimer(ferrox::Ref<System::Object> timer);
    // Blocks the screen, listens for the opened package and orders the boxes. An order that
    // returns without opening anything was refused: the block is released, the dialog stays.
    void PerformBuy(std::int32_t amount, bool canUseFree);
    void
    OnObtain(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<PackageItemRef>>> opened);

    std::int32_t ReadLevelReq();
    Rarity ReadRarity();
    std::int32_t ReadFreeCount();
    ferrox::Ref<RarityItemList> QueryRarities();
    ferrox::Ref<IMysteryBoxAgentRarityViewModel> MakeRarity(ferrox::Ref<RarityItem> item);
    static bool SameRarity(ferrox::Ref<RarityItem> a, ferrox::Ref<RarityItem> b);
    void DestroyRarity(ferrox::Ref<IMysteryBoxAgentRarityViewModel> group);
    void HandleStateChanged();
    void HandleObtained(::Vorn::ClientKit::Reference::EntityList<PackageItemRef> opened);
    void BuyNow(std::int32_t count);

protected:
    void OnDestroyed() override;

private:
    void StopListening();
    ScreenBlock m_Block;
};

#define VORN_MYSTERYBOXDIALOGVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, InitialUIPart, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, Buy1Button, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, Buy3Button, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, FreeButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, Buy1Label, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, Buy1PriceLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, Buy3Label, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, Buy3PriceLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, FreeButtonLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, TimerLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIScrollView>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::UIWidgetTable>, ItemsGrid, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, SalePart, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, saleBadge, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::ArrayRef<ferrox::Ref<UITexture>>, Agents, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                        \
                      MysteryBoxAgentRarityViewFactory>,                                           \
      _agentRarityViewFactory, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                        \
                      MysteryBoxCommonItemViewFactory>,                                            \
      _commonItemViewFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::CharactersArrayIconBindingFactory>,        \
      _iconArrayBindingFactory, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::Object>, _timerBinding, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool>, _rowPool,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<                                  \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxAgentRarityView>>>,   \
      _inPlace, ferrox::kFieldPrivate)                                                             \
    F(bool, _keepsGroupsInPlace, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<System::Object>, _keeper, ferrox::kFieldPrivate)                                 \
    F(bool, _unbinding, ferrox::kFieldPrivate)

// The component of the "MysteryBoxDialog" prefab.
class MysteryBoxDialogView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxDialogViewModel> {
    FERROX_CLASS(MysteryBoxDialogView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxDialogViewModel>)
public:
    VORN_MYSTERYBOXDIALOGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxDialogView() = default;
    void Setup(ferrox::Ref<MysteryBoxCommonItemViewFactory> commonItemViewFactory,
               ferrox::Ref<MysteryBoxAgentRarityViewFactory> agentRarityViewFactory,
               ferrox::Ref<Asset::CharactersArrayIconBindingFactory> iconArrayBindingFactory);
    // The rarity groups and their tiles taken out of the dialog are kept in `pool` and taken
    // again by the next dialog before new ones are made (null: made and destroyed each time).
    void UsePool(ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> pool) {
        _rowPool = std::move(pool);
    }
    // A view kept whole between openings leaves its groups in its table when it is unbound,
    // still bound to their view models, and its next binding takes them back there; groups
    // not taken again by then go to the pool.
    void KeepGroupsInPlace(bool keep) { _keepsGroupsInPlace = keep; }
    // Where the view goes when its dialog is destroyed (a KeptDialogView; null: destroyed with
    // its object). Keeping it keeps its groups in place.
    void UseKeeper(ferrox::Ref<System::Object> keeper);
    bool KeptAfterDestroy() override;
    // The groups left in the table by the last unbinding and not yet taken again.
    std::int32_t GroupsInPlace() const { return _inPlace ? _inPlace->Count() : 0; }
    void HandleUpdatePrice(std::int32_t freeCount, ferrox::Ref<IPricedViewModel> price);
    void ShowFreeCount(std::int32_t count);
    void ShowTimeRemaining(System::TimeSpan remaining);
    ferrox::Ref<MysteryBoxAgentRarityView>
    CreateRarity(ferrox::Ref<IMysteryBoxAgentRarityViewModel> vm);
    void PlaceRarity(ferrox::Ref<MysteryBoxAgentRarityView> view, std::int32_t index);
    void RemoveRarity(ferrox::Ref<MysteryBoxAgentRarityView> view, std::int32_t index);
    void RepositionItems();

protected:
    void Wire() override;
    void Unwire() override;

private:
    ferrox::Ref<MysteryBoxAgentRarityView> TakeInPlace(const IMysteryBoxAgentRarityViewModel* vm);
    void ReleaseInPlace();
};

void RegisterMysteryBoxDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog
