// The alliance base screen's two sub-views' view models: the preparation view outside a war
// (the alliance's header, funds, the countdown to the next war check, the schedule and mystery
// box buttons) and the war view (both alliances' headers, war points, keycards, the player's
// tokens and health); each owns the bastion map's view model it shows.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using MapHolder = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IBastionMapViewModel>>;

// The common face of the base screen's sub-view models.
class IBastionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBastionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBastionViewModel() = default;
};

// BastionPreparationView binds these members in its Wire. Values are offered as Readables instead
// of plain numbers and strings, so the view attaches to each one and is called with the value; the
// two Show methods carry button presses the other way.
class IBastionPreparationViewModel : public IBastionViewModel {
    FERROX_CLASS(IBastionPreparationViewModel, IBastionViewModel)
public:
    IBastionPreparationViewModel() = default;
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<std::int32_t> battleRank() = 0;
    // The view uses this twice: alone for its label, and together with xpMax for the bar, where 30
    // of 120 fills a quarter.
    virtual Readable<std::int32_t> xp() = 0;
    virtual Readable<std::int32_t> xpMax() = 0;
    virtual Readable<std::int32_t> level() = 0;
    // A running total, not a change: the view compares each value with the last one it was given
    // and animates the difference.
    virtual Readable<std::int32_t> funds() = 0;
    virtual Readable<ferrox::Ref<IBastionMapViewModel>> bastionMapViewModel() = 0;
    // Finished text, not a number of seconds; the view only turns it to upper case.
    virtual Readable<ferrox::StringRef> remainingTime() = 0;
    // Governs the schedule button alone, since the mystery box button follows isMboxButtonEnabled.
    virtual Readable<bool> isEnabled() = 0;
    virtual Readable<bool> isMboxButtonEnabled() = 0;
    // The view does not read this string itself. It passes the readable's object to a texture
    // binding along with the "Banners/" prefix.
    virtual Readable<ferrox::StringRef> allianceBanner() = 0;
    virtual Readable<ferrox::StringRef> allianceRankIcon() = 0;
    virtual void ShowSchedule() = 0;
    virtual void ShowMysteryBox() = 0;
};

// BastionWarView takes its content from here. Both sides are described by parallel members, the
// other side's marked by the word opponent. Points and killed keycards count what was scored
// against a bastion, so the view crosses those over to the other header, while names, ranks,
// levels and banners stay on their own side.
class IBastionWarViewModel : public IBastionViewModel {
    FERROX_CLASS(IBastionWarViewModel, IBastionViewModel)
public:
    IBastionWarViewModel() = default;
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<std::int32_t> battleRank() = 0;
    virtual Readable<std::int32_t> level() = 0;
    // With 120 here and 90 in opponentPoints, the own header reads 90 and the opponent's reads
    // 120.
    virtual Readable<std::int32_t> points() = 0;
    // The current number of war tokens. The view derives spent and gained reactions from
    // successive values, so publishing a difference here would animate wrongly.
    virtual Readable<std::int32_t> energy() = 0;
    virtual Readable<std::int32_t> energyMax() = 0;
    // Decides whether the timer label is visible; the label's text comes separately from
    // energyTimer.
    virtual Readable<bool> energyTimerActive() = 0;
    // Counted in seconds, which the view turns into minutes and seconds with FormatTokenTimer.
    virtual Readable<float> energyTimer() = 0;
    virtual Readable<std::int32_t> health() = 0;
    virtual Readable<std::int32_t> healthMax() = 0;
    // Crossed over like points: the view writes it to the opponent's keycard count.
    virtual Readable<std::int32_t> keycardsKilled() = 0;
    virtual Readable<std::int32_t> keycardsMax() = 0;
    virtual Readable<ferrox::StringRef> allianceBanner() = 0;
    virtual Readable<ferrox::StringRef> allianceRankIcon() = 0;
    virtual Readable<ferrox::StringRef> opponentAllianceBanner() = 0;
    virtual Readable<ferrox::StringRef> opponentAllianceRankIcon() = 0;
    virtual Readable<ferrox::StringRef> opponentName() = 0;
    virtual Readable<std::int32_t> opponentBattleRank() = 0;
    virtual Readable<std::int32_t> opponentLevel() = 0;
    virtual Readable<std::int32_t> opponentPoints() = 0;
    virtual Readable<std::int32_t> keycardsKilledOpponent() = 0;
    virtual Readable<std::int32_t> keycardsMaxOpponent() = 0;
    virtual Readable<ferrox::Ref<IBastionMapViewModel>> bastionMapViewModel() = 0;
    // Plays the part that remainingTime has in the preparation interface, but under a different
    // name, and is likewise finished text that the view puts in upper case.
    virtual Readable<ferrox::StringRef> getRemainingTime() = 0;
    virtual void ShowLeaderboards() = 0;
};

// `_playerAllianceDigest` is the war digest's own alliance digest (an IWarAllianceDigest);
// `_exclusions` the play rules.
#define VORN_BASTIONPREPARATIONVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::MapHolder>,         \
      _bastionMapViewModel, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Object>, _playerAllianceDigest, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _showSchedule, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _showMysteryBox, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)

// Create it through New: the defaulted constructor by itself supplies no digests, map holder, play
// rules or button actions.
class BastionPreparationViewModel final : public IBastionPreparationViewModel {
    FERROX_CLASS(BastionPreparationViewModel, IBastionPreparationViewModel)
public:
    // Expands the list above into member declarations. A new field belongs in that list, so that
    // any other expansion of it sees the field too.
    VORN_BASTIONPREPARATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BastionPreparationViewModel() = default;
    // Makes the map's view model, follows the alliance digest's summary and bastion, and asks it
    // for the bastion (with the summary when that is not valid).
    static ferrox::Ref<BastionPreparationViewModel>
    New(ferrox::Ref<System::Object> warfareDigest, ferrox::Ref<BastionMapViewModelFactory> maps,
        ferrox::Ref<System::Action<>> showSchedule, ferrox::Ref<System::Action<>> showMysteryBox,
        ferrox::Ref<System::Object> exclusions);

    Readable<ferrox::StringRef> allianceName() override;
    Readable<std::int32_t> battleRank() override;
    Readable<std::int32_t> xp() override;
    Readable<std::int32_t> xpMax() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> funds() override;
    // Hands out the holder itself, not the map inside it. A view bound to the holder follows
    // whatever map it contains, so the map can be replaced without giving the view a new Readable.
    Readable<ferrox::Ref<IBastionMapViewModel>> bastionMapViewModel() override {
        return _bastionMapViewModel;
    }
    Readable<ferrox::StringRef> remainingTime() override;
    Readable<bool> isEnabled() override;
    Readable<bool> isMboxButtonEnabled() override;
    Readable<ferrox::StringRef> allianceBanner() override;
    Readable<ferrox::StringRef> allianceRankIcon() override;
    void ShowSchedule() override;
    void ShowMysteryBox() override;

    // Each of these returns a plain value at the time of the call and matches one Readable above
    // by name and type. The map has no such getter because its holder already serves as the
    // Readable. When the type of one member of a pair changes, the other has to follow.
    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadBattleRank();
    std::int32_t ReadXp();
    std::int32_t ReadXpMax();
    std::int32_t ReadLevel();
    std::int32_t ReadFunds();
    ferrox::StringRef ReadRemainingTime();
    bool ReadIsEnabled();
    bool ReadIsMboxButtonEnabled();
    ferrox::StringRef ReadAllianceBanner();
    ferrox::StringRef ReadAllianceRankIcon();
    bool Always() { return true; }
    // Takes no argument, so the caller cannot say which value changed; it only passes the news to
    // the inherited SignalStuffThatChanged.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// `_playInfo` is the play rules; `_playerAllianceDigest` the war digest's own alliance digest.
#define VORN_BASTIONWARVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::MapHolder>,         \
      _bastionMapViewModel, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerAllianceDigest, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>, _showLeaderboard,                  \
      ferrox::kFieldPrivate)

// Follows the same pattern as the preparation model, with one difference in its navigation: the
// stored leaderboard action takes an object, whereas the schedule and mystery box actions take
// nothing.
class BastionWarViewModel final : public IBastionWarViewModel {
    FERROX_CLASS(BastionWarViewModel, IBastionWarViewModel)
public:
    VORN_BASTIONWARVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BastionWarViewModel() = default;
    // showLeaderboard: NavigateToAllianceLeaderboard, given the own alliance digest.
    static ferrox::Ref<BastionWarViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<BastionMapViewModelFactory> maps,
        ferrox::Ref<System::Action<ferrox::Ref<System::Object>>> showLeaderboard);

    Readable<ferrox::StringRef> allianceName() override;
    Readable<std::int32_t> battleRank() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> points() override;
    Readable<std::int32_t> energy() override;
    Readable<std::int32_t> energyMax() override;
    Readable<bool> energyTimerActive() override;
    Readable<float> energyTimer() override;
    Readable<std::int32_t> health() override;
    Readable<std::int32_t> healthMax() override;
    Readable<std::int32_t> keycardsKilled() override;
    Readable<std::int32_t> keycardsMax() override;
    Readable<ferrox::StringRef> allianceBanner() override;
    Readable<ferrox::StringRef> allianceRankIcon() override;
    Readable<ferrox::StringRef> opponentAllianceBanner() override;
    Readable<ferrox::StringRef> opponentAllianceRankIcon() override;
    Readable<ferrox::StringRef> opponentName() override;
    Readable<std::int32_t> opponentBattleRank() override;
    Readable<std::int32_t> opponentLevel() override;
    Readable<std::int32_t> opponentPoints() override;
    Readable<std::int32_t> keycardsKilledOpponent() override;
    Readable<std::int32_t> keycardsMaxOpponent() override;
    // As in the preparation model, the holder is the Readable, so views follow its content.
    Readable<ferrox::Ref<IBastionMapViewModel>> bastionMapViewModel() override {
        return _bastionMapViewModel;
    }
    Readable<ferrox::StringRef> getRemainingTime() override;
    void ShowLeaderboards() override;

    // Plain-value counterparts of the Readables above, again without one for the map.
    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadBattleRank();
    std::int32_t ReadLevel();
    std::int32_t ReadPoints();
    std::int32_t ReadEnergy();
    std::int32_t ReadEnergyMax();
    // Worked out from two fresh reads, with no stored flag that could go stale. With 3 of 5 tokens
    // it is true; with 5 of 5, or more tokens than the maximum, it is false, and so is 0 of 0.
    bool ReadEnergyTimerActive() { return ReadEnergy() < ReadEnergyMax(); }
    float ReadEnergyTimer();
    std::int32_t ReadHealth();
    std::int32_t ReadHealthMax();
    std::int32_t ReadKeycardsKilled();
    std::int32_t ReadKeycardsMax();
    ferrox::StringRef ReadAllianceBanner();
    ferrox::StringRef ReadAllianceRankIcon();
    ferrox::StringRef ReadOpponentAllianceBanner();
    ferrox::StringRef ReadOpponentAllianceRankIcon();
    ferrox::StringRef ReadOpponentName();
    std::int32_t ReadOpponentBattleRank();
    std::int32_t ReadOpponentLevel();
    std::int32_t ReadOpponentPoints();
    std::int32_t ReadKeycardsKilledOpponent();
    std::int32_t ReadKeycardsMaxOpponent();
    // The counterpart of getRemainingTime, the one Readable here whose own name starts with get.
    ferrox::StringRef ReadRemainingTime();
    bool Always() { return true; }
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// "{0:00}:{1:00}" of the whole minutes (not capped at 60) and seconds of a refill timer.
ferrox::StringRef FormatTokenTimer(float seconds);

// RegisterBastionSubViewClasses covers just the two views, so it does not stand in for this call.
void RegisterBastionSubViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
