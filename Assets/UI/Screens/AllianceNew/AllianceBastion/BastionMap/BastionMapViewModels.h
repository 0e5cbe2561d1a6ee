// The bastion map's view models: one marker per structure of the own bastion (the headquarters
// only outside a war) and, during a war, of the opponent's (never its headquarters), with what
// a marker shows and where a tap on it leads; the lists are re-read, every marker replaced, on
// each bastion change of the war digest.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Warfare {
enum class StructureCategory : std::int32_t;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using StructureInfoRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureInfo>;
using StructureCategory = ::Vorn::Tarnwick::Game::Model::Warfare::StructureCategory;

class IBastionMapItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBastionMapItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBastionMapItemViewModel() = default;
    virtual Readable<std::int32_t> structureNumber() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> id() = 0;
    // Soldiers alive inside (all soldiers outside a war); -1 for the headquarters.
    virtual Readable<std::int32_t> agentCount() = 0;
    // A StructureCategory value.
    virtual Readable<std::int32_t> structureCategory() = 0;
    virtual Readable<bool> isActive() = 0;
    virtual Readable<bool> isOpponent() = 0;
    virtual Readable<bool> isPlayerInside() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> iconFrameId() = 0;
    virtual void Click() = 0;
};

using BastionMapItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<StructureInfoRef,
                                                  ferrox::Ref<IBastionMapItemViewModel>>;

class IBastionMapViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBastionMapViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBastionMapViewModel() = default;
    virtual ferrox::Ref<BastionMapItemCollection> mapItems() = 0;
    virtual ferrox::Ref<BastionMapItemCollection> opponentMapItems() = 0;
    virtual Readable<bool> scrollToTop() = 0;
};

// `_warfareDigest` is the IWarfareDigest; `_exclusions` the play rules whose tutorial
// exclusions the marker consults; `_playerId` the player whose soldier marks "player inside".
#define VORN_BASTIONMAPITEMVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(bool, _isOpponent, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Action<>>, _showStructure, ferrox::kFieldPrivate)                        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureInfoRef,               \
      _structureInfo, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)

class BastionMapItemViewModel final : public IBastionMapItemViewModel {
    FERROX_CLASS(BastionMapItemViewModel, IBastionMapItemViewModel)
public:
    VORN_BASTIONMAPITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BastionMapItemViewModel() = default;
    // Subscribes to the digest's bastion changes and reads the structure once.
    static ferrox::Ref<BastionMapItemViewModel> New(ferrox::Ref<System::Object> warfareDigest,
                                                    ferrox::StringRef structureId, bool isOpponent,
                                                    ferrox::Ref<System::Action<>> showStructure,
                                                    ferrox::Ref<System::Object> exclusions,
                                                    ferrox::StringRef playerId);

    Readable<std::int32_t> structureNumber() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> id() override;
    Readable<std::int32_t> agentCount() override;
    Readable<std::int32_t> structureCategory() override;
    Readable<bool> isActive() override;
    Readable<bool> isOpponent() override;
    Readable<bool> isPlayerInside() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> iconFrameId() override;
    // Refused silently by the tutorial's interceptor or map lock, or during a war by a
    // structure without a living soldier; else the tap action runs.
    void Click() override;

    std::int32_t ReadStructureNumber();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadId() { return _structureId; }
    std::int32_t ReadCategory();
    bool ReadIsActive();
    bool ReadIsOpponent() { return _isOpponent; }
    bool ReadIsPlayerInside();
    ferrox::StringRef ReadIconId();
    ferrox::StringRef ReadIconFrameId();
    // -1 without a record or for the headquarters; the living soldiers during a war; else the
    // record's soldier count.
    std::int32_t GetAliveSoldiers();
    void HandleBastionChanged();

protected:
    void OnDestroyed() override;
};

#define VORN_BASTIONMAPVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      BastionMapItemViewModelFactory>,                                             \
      _factory, ferrox::kFieldPrivate)                                                             \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)

class BastionMapViewModel final : public IBastionMapViewModel {
    FERROX_CLASS(BastionMapViewModel, IBastionMapViewModel)
public:
    VORN_BASTIONMAPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BastionMapViewModel() = default;
    static ferrox::Ref<BastionMapViewModel> New(ferrox::Ref<System::Object> warfareDigest,
                                                ferrox::Ref<BastionMapItemViewModelFactory> factory,
                                                ferrox::Ref<System::Object> exclusions);

    ferrox::Ref<BastionMapItemCollection> mapItems() override;
    ferrox::Ref<BastionMapItemCollection> opponentMapItems() override;
    Readable<bool> scrollToTop() override;

    ferrox::Ref<System::Collections::Generic::List<StructureInfoRef>> GetItems();
    ferrox::Ref<System::Collections::Generic::List<StructureInfoRef>> GetOpponentItems();
    ferrox::Ref<IBastionMapItemViewModel> MakeItem(StructureInfoRef info);
    ferrox::Ref<IBastionMapItemViewModel> MakeOpponentItem(StructureInfoRef info);
    bool ReadScrollToTop();
    void HandleBastionChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// The tutorial's key of a marker in UI_DisableBastionMapItems' except list: the structure
// number, prefixed with "opponent" on the opponent's side.
std::string BastionMapItemKey(bool isOpponent, std::int32_t structureNumber);

void RegisterBastionMapViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
