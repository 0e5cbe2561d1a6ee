// The gear requirement dialog's view models: what a mission still lacks (agents the player does
// not own, gear still missing), each bought on its own or everything at once through the
// shared spend-money command; the dialog closes by itself once everything is there.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
// The three classes declared ahead here are named in this header only as arguments of ferrox::Ref,
// so their full headers are not included; code that calls into them needs those headers.
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Enums {
class AnalyticSinkInfo;
}
namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney {
class SpendMoneyDialogCommand;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement {

// Views either bind such a value or read it at once through get_value(), as the gear row does when
// it works out its price label.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;
using SpendMoneyRef =
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand>;
using SinkRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Enums::AnalyticSinkInfo>;

// The list applies the macro F to each type, name and flag; the class passes FERROX_DECLARE_FIELD
// to turn the entries into members. A new field belongs in this list, so that every expansion of
// it sees the same set.
#define VORN_PVEGEARITEMVIEWMODEL_FIELDS(F)                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::PlayRulesRef, _info,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRefRef, _gearRef, ferrox::kFieldPrivate)             \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveMissionRefRef, _mission, ferrox::kFieldPrivate)       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::SpendMoneyRef, _spendMoney,             \
      ferrox::kFieldPrivate)

// One row for gear that is still missing. The dialog's view recognises the row by this exact type
// and spawns a PveGearItemView for it.
class PveGearItemViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(PveGearItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_PVEGEARITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PveGearItemViewModel();
    ~PveGearItemViewModel() override;
    static ferrox::Ref<PveGearItemViewModel> New(ferrox::Ref<System::Object> info,
                                                 ferrox::Ref<System::Object> orders,
                                                 GearRefRef gear, PveMissionRefRef mission,
                                                 SpendMoneyRef spendMoney);
    // The lower-case getters hand out bindable values, while the Read methods below return the
    // plain value of the moment.
    Readable<ferrox::StringRef> name();
    Readable<ferrox::StringRef> icon();
    // Price of a single piece; the row view multiplies it by requiredCount() before showing it, so
    // 150 with two pieces missing appears as 300.
    Readable<std::int32_t> price();
    // Counts the pieces still missing, not the mission's full demand: the view adds haveCount() to
    // get the total, so 2 missing and 3 owned read as 5. Returning the full demand here would
    // inflate both that total and the price.
    Readable<std::int32_t> requiredCount();
    Readable<std::int32_t> haveCount();
    // Enables or disables the row's buy button; the agent row has no counterpart, so its button is
    // not switched this way.
    Readable<bool> canBuy();
    // The missing pieces at once: price × required count.
    void Buy();
    std::int32_t GetRequiredCount();
    SinkRef GetAnalyticSinkInfoUpgrade();

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    std::int32_t ReadPrice();
    std::int32_t ReadHaveCount();
    bool ReadCanBuy();
    void OnPurchase();
    // Reads nothing itself and leaves it to the base class to signal what changed.
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

#define VORN_PVEAGENTITEMVIEWMODEL_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::PlayRulesRef, _info,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::AgentRefRef, _agent, ferrox::kFieldPrivate)              \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::SpendMoneyRef, _spendMoney,             \
      ferrox::kFieldPrivate)

// One row for an agent the player lacks. It has no counts, and its factory method takes no
// mission, unlike the gear row's.
class PveAgentItemViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(PveAgentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_PVEAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PveAgentItemViewModel();
    ~PveAgentItemViewModel() override;
    static ferrox::Ref<PveAgentItemViewModel> New(ferrox::Ref<System::Object> info,
                                                  ferrox::Ref<System::Object> orders,
                                                  AgentRefRef agent, SpendMoneyRef spendMoney);
    Readable<ferrox::StringRef> name();
    Readable<ferrox::StringRef> icon();
    Readable<ferrox::StringRef> background();
    // Shown by the agent row as it stands, with no multiplication, since an agent row stands for
    // one agent.
    Readable<std::int32_t> price();
    void Buy();
    SinkRef GetAnalyticSinkInfo();

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadBackground();
    std::int32_t ReadPrice();
    void OnPurchase();
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

using RequirementItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<System::Object>,
                                                  ferrox::Ref<System::Object>>;

// Besides the rules, orders and mission, the dialog holds the action that closes it and one
// factory for each kind of row.
#define VORN_PVEGEARREQIREMENTSVIEWMODEL_FIELDS(F)                                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::PlayRulesRef, _info,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveMissionRefRef, _mission, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::PveGearItemViewModelFactory>,       \
      _gearItemFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::PveAgentItemViewModelFactory>,      \
      _agentItemFactory, ferrox::kFieldPrivate)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::SpendMoneyRef, _spendMoney,             \
      ferrox::kFieldPrivate)

// The dialog's face; the names are the screen's ("Reqirements", "canByAll").
class IPveReqirementsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The face derives from BaseViewModel, so a reference to it is itself a view model, and the
    // view can bind to it without knowing the concrete class.
    FERROX_CLASS(IPveReqirementsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPveReqirementsViewModel() = default;
    // The elements are plain objects because the list mixes two row types. The view tells them
    // apart by dynamic_cast and throws NotImplementedException for anything else.
    virtual ferrox::Ref<RequirementItemCollection> requirements() = 0;
    virtual Readable<std::int32_t> totalPrice() = 0;
    // Switches the whole buy-all area on and off in the view, not just the button's enabled state.
    virtual Readable<bool> canByAll() = 0;
    virtual void BuyAll() = 0;
    virtual void Close() = 0;
};

// The registration's ViewModelFactory creates this class; from there on the view and the
// appearance code see only IPveReqirementsViewModel.
class PveGearReqirementsViewModel final : public IPveReqirementsViewModel {
    FERROX_CLASS(PveGearReqirementsViewModel, IPveReqirementsViewModel)
public:
    VORN_PVEGEARREQIREMENTSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PveGearReqirementsViewModel();
    ~PveGearReqirementsViewModel() override;
    // The close action comes from whoever builds the UI state and is passed through unchanged by
    // the registration; info and orders are the container's IPlayInfo and IPlayOrders.
    static ferrox::Ref<PveGearReqirementsViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        PveMissionRefRef mission, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<PveGearItemViewModelFactory> gearItemFactory,
        ferrox::Ref<PveAgentItemViewModelFactory> agentItemFactory, SpendMoneyRef spendMoney);
    // The item view models: missing agents first, then missing gear, in the rules' order.
    ferrox::Ref<RequirementItemCollection> requirements() override;
    Readable<std::int32_t> totalPrice() override;
    Readable<bool> canByAll() override;
    void BuyAll() override;
    void Close() override;
    bool IsEverythingSatisfied();
    SinkRef GetAnalyticSinkInfo();

    // The total has to fit in 32 bits, whereas a gear row's price label is worked out in 64.
    std::int32_t ReadTotalPrice();
    // The exact opposite of IsEverythingSatisfied(): with one agent still missing it is true and
    // the buy-all area shows, and once nothing is missing it turns false and the area is hidden.
    bool ReadCanByAll() { return !IsEverythingSatisfied(); }
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>> ReadRequirements();
    // The result must be a PveGearItemViewModel or a PveAgentItemViewModel, because the view can
    // build a row for no other type.
    ferrox::Ref<System::Object> MakeItem(ferrox::Ref<System::Object> requirement);
    void HandleStateChanged();
    void OnPurchaseAll();

protected:
    void OnDestroyed() override;
};

// The matching view classes have a registration function of their own,
// RegisterGearRequirementViewClasses.
void RegisterGearRequirementClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement
