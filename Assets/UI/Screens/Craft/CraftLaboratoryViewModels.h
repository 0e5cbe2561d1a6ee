// The craft laboratory's view models: the screen (three folders, the ready and the new-recipes
// counters, the recipe or component list of the shown folder) and its list items, one recipe
// (stats, owned count, lock, the crafting countdown) and one component. They read the player's
// state through the play rules only and re-read whenever it, the folder or the player
// preferences change; they send no order.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, since this header only names the type in a reference parameter.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Craft {

// What the getters return: an observable value, not a plain one. A view reads it through get_value
// and can keep it across changes of the state.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;

// The value held by the laboratory's folder() and read by both list readers. A new folder needs a
// case in ReadAssemblies, which throws for values it doesn't know.
enum class CraftLaboratoryFolder : std::int32_t {
    // Every craftable recipe, sorted by level first. The folder a new view model starts in.
    AllRecipies = 0,
    // The narrower query of the rules, strongest recipes first.
    AvailableRecipies = 1,
    // Fills components() and leaves assemblies() empty.
    AllComponents = 2
};
FERROX_ENUM(CraftLaboratoryFolder);

// What a recipe card may show and do. The card's view depends on this type only, so the factory
// can supply any implementation.
class ICraftAssemblyViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ICraftAssemblyViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ICraftAssemblyViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<std::int32_t> attackStat() = 0;
    virtual Readable<std::int32_t> defenceStat() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    // Independent of isReadyForCrafting: one asks about the lock, the other about the components,
    // and neither takes the other into account.
    virtual Readable<bool> isLocked() = 0;
    virtual Readable<bool> isReadyForCrafting() = 0;
    virtual Readable<ferrox::StringRef> lockReason() = 0;
    // True while the rules report this recipe as being crafted; it also governs the refresh of the
    // two time values below.
    virtual Readable<bool> isDelivering() = 0;
    virtual Readable<float> deliveryProgress() = 0;
    // Whole seconds.
    virtual Readable<std::int64_t> remainingTime() = 0;
    // The owned count plus one, for the copy being made.
    virtual Readable<std::int32_t> afterDeliveryAmount() = 0;
    // Asks for the details of this recipe; it starts no crafting itself.
    virtual void Open() = 0;
};

// What a component card may show. It has no stats, lock or countdown, only the item's looks and
// how many the player owns.
class ICraftComponentViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ICraftComponentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ICraftComponentViewModel() = default;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> isOwned() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual void Click() = 0;
    // Lets a view know beforehand whether Click has any effect.
    virtual Readable<bool> canClick() = 0;
};

using AssemblyCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ItemRefRef, ferrox::Ref<ICraftAssemblyViewModel>>;
using ComponentCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ItemRefRef,
                                                  ferrox::Ref<ICraftComponentViewModel>>;
using FolderHolder = UIIoC::Common::ViewModels::ValueHolder<CraftLaboratoryFolder>;

// What the screen binds to. Writing folder() is how a view switches lists; assemblies() and
// components() then follow by themselves.
class ICraftLaboratoryViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ICraftLaboratoryViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ICraftLaboratoryViewModel() = default;
    // Empty while the component folder is shown.
    virtual ferrox::Ref<AssemblyCollection> assemblies() = 0;
    // Empty while one of the recipe folders is shown.
    virtual ferrox::Ref<ComponentCollection> components() = 0;
    // The shown folder, read and written (the folder toggles write it).
    virtual ferrox::Ref<FolderHolder> folder() = 0;
    // Recipes that could be started now, leaving out those already in crafting. It can thus be
    // smaller than the list in the AvailableRecipies folder: five listed with two in crafting show
    // 3.
    virtual Readable<std::int32_t> availableRecepies() = 0;
    // Recipes that are no longer locked and still have 0 stored under their id in the preferences.
    virtual Readable<std::int32_t> unlockedRecepies() = 0;
    virtual void ShowHelp() = 0;
};

// A recipe card's view model for a recipe and the action to run when its crafting starts.
VORN_SHELL_DELEGATE(AssemblyFactory, ferrox::Ref<ICraftAssemblyViewModel>, ItemRefRef,
                    ferrox::Ref<System::Action<>>)
// A component card's view model for a component.
VORN_SHELL_DELEGATE(ComponentFactory, ferrox::Ref<ICraftComponentViewModel>, ItemRefRef)
// Opens the assembly details of one recipe, with the action to run when its crafting starts.
VORN_SHELL_DELEGATE(ShowAssemblyDetailsDelegate, void, ferrox::Ref<System::Action<>>)

// `_info` is the play rules.
#define VORN_CRAFTASSEMBLYVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, _assembly, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::ShowAssemblyDetailsDelegate>,              \
      _showDetails, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _onCraftingStarted, ferrox::kFieldPrivate)

class CraftAssemblyViewModel final : public ICraftAssemblyViewModel {
    FERROX_CLASS(CraftAssemblyViewModel, ICraftAssemblyViewModel)
public:
    using ShowAssemblyDetailsDelegate =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::ShowAssemblyDetailsDelegate;
    // Expands the list above into members; the description in the source file expands the same
    // list, which keeps the two in step.
    VORN_CRAFTASSEMBLYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    CraftAssemblyViewModel() = default;
    // playInfo: the play rules. Every argument is required.
    static ferrox::Ref<CraftAssemblyViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                   ItemRefRef assembly,
                                                   ferrox::Ref<ShowAssemblyDetailsDelegate> details,
                                                   ferrox::Ref<System::Action<>> onStarted);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> attackStat() override;
    Readable<std::int32_t> defenceStat() override;
    Readable<std::int32_t> ownedCount() override;
    Readable<bool> isLocked() override;
    Readable<bool> isReadyForCrafting() override;
    Readable<ferrox::StringRef> lockReason() override;
    Readable<bool> isDelivering() override;
    Readable<float> deliveryProgress() override;
    Readable<std::int64_t> remainingTime() override;
    Readable<std::int32_t> afterDeliveryAmount() override;
    void Open() override;

    // The Read methods compute a value on the spot, without the cache. They are the targets of the
    // delegates the getters create, so callers outside should use the getters.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    std::int32_t ReadAttack();
    std::int32_t ReadDefence();
    std::int32_t ReadOwned();
    bool ReadLocked();
    bool ReadReady();
    ferrox::StringRef ReadLockReason();
    bool ReadDelivering();
    // Reads the cached flag, unlike ReadDelivering, which asks the rules.
    bool ReadCachedDelivering();
    float ReadProgress();
    std::int64_t ReadRemaining();
    std::int32_t ReadAfterDelivery();
    // The handler for the rules' change event. It carries no details of what changed, so it
    // signals for the whole view model.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Has to remove what New subscribed and call the base version at the end.
    void OnDestroyed() override;
};

// `_info` is the play rules, `_orders` the order facade (kept, never called).
#define VORN_CRAFTCOMPONENTVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, _item, ferrox::kFieldPrivate)

// Card of one component. It stays subscribed to the rules from New until it is destroyed, so
// whoever creates one has to destroy it.
class CraftComponentViewModel final : public ICraftComponentViewModel {
    FERROX_CLASS(CraftComponentViewModel, ICraftComponentViewModel)
public:
    VORN_CRAFTCOMPONENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    CraftComponentViewModel() = default;
    // playInfo: the play rules; orders: the IPlayOrders. Every argument is required.
    static ferrox::Ref<CraftComponentViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders, ItemRefRef item);

    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> name() override;
    Readable<Rarity> rarity() override;
    Readable<bool> isOwned() override;
    Readable<std::int32_t> ownedCount() override;
    // Components do not react to taps.
    void Click() override {}
    // Constantly false, in keeping with the empty Click; a working Click would need this value
    // changed along with it.
    Readable<bool> canClick() override;

    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadName();
    Rarity ReadRarity();
    // True from the first copy on, by the same count that ReadCount returns.
    bool ReadOwned();
    std::int32_t ReadCount();
    // Reader behind canClick. It exists as a method because the cached value needs one to call, as
    // the other getters do.
    bool Never() { return false; }
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// `_info` is the play rules, `_playerPrefs` the IPlayerPrefsWrapper.
#define VORN_CRAFTLABORATORYVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyFactory>, _assemblyFactory,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::ComponentFactory>, _componentFactory,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::FolderHolder>, _folder,                    \
      ferrox::kFieldPrivate)

// Model of the whole screen. It makes no cards itself: the two factories do, which keeps the
// cards' own dependencies out of this class.
class CraftLaboratoryViewModel final : public ICraftLaboratoryViewModel {
    FERROX_CLASS(CraftLaboratoryViewModel, ICraftLaboratoryViewModel)
public:
    using AssemblyFactory = ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyFactory;
    using ComponentFactory = ::Vorn::Tarnwick::UIIoC::Game::Craft::ComponentFactory;
    VORN_CRAFTLABORATORYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    CraftLaboratoryViewModel() = default;
    // playInfo: the play rules; playerPrefs: the IPlayerPrefsWrapper. Every argument is required.
    static ferrox::Ref<CraftLaboratoryViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                     ferrox::Ref<System::Object> playerPrefs,
                                                     ferrox::Ref<AssemblyFactory> assemblyFactory,
                                                     ferrox::Ref<ComponentFactory> componentFactory,
                                                     ferrox::Ref<System::Action<>> showHelp);

    ferrox::Ref<AssemblyCollection> assemblies() override;
    ferrox::Ref<ComponentCollection> components() override;
    // Hands out the holder itself and not a copy, so a value written by a view reaches
    // HandleChanged. The holder is created in New; before that it is null.
    ferrox::Ref<FolderHolder> folder() override { return _folder; }
    Readable<std::int32_t> availableRecepies() override;
    Readable<std::int32_t> unlockedRecepies() override;
    void ShowHelp() override;

    // Like the other Read methods, counts anew on each call and ignores the folder.
    std::int32_t ReadAvailable();
    std::int32_t ReadUnlocked();
    // Returns items, not cards, in the order of the shown folder. An empty list stands for nothing
    // to show; null is not returned.
    ferrox::Ref<System::Collections::Generic::List<ItemRefRef>> ReadAssemblies();
    ferrox::Ref<System::Collections::Generic::List<ItemRefRef>> ReadComponents();
    // Factory step of assemblies(): one card for one recipe. The collection's remover later
    // destroys it.
    ferrox::Ref<ICraftAssemblyViewModel> MakeAssembly(ItemRefRef assembly);
    ferrox::Ref<ICraftComponentViewModel> MakeComponent(ItemRefRef component);
    // Shared by the folder, the rules and the preferences. It can't tell them apart, so lists and
    // counters are signalled together.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Must cover every source New subscribed to, or a closed screen would keep receiving changes.
    void OnDestroyed() override;
};

// 1 - remaining / duration, clamped to [0, 1]; a recipe of no duration shows a full bar.
float CraftingProgress(std::int32_t remainingSeconds, std::int32_t durationSeconds);
// Registers this header's enum, interfaces, delegates and view models with the runtime image.
void RegisterCraftLaboratoryViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft
