// One row of an alliance list (the suggested alliances, the search results): the alliance's
// banner, name and level, league, members, recruitment policy and requirements, drawn locked
// when the alliance is private. The row asks for its alliance's summary when it is missing and
// opens the alliance's screen once the summary is there.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Mail/MailServices.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

template <class T> using ItemReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
using OpenAlliance = System::Action<ferrox::Ref<System::Object>>;

class IAllianceInfoItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceInfoItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceInfoItemViewModel() = default;
    virtual ItemReadable<ferrox::StringRef> icon() = 0;
    virtual ItemReadable<ferrox::StringRef> rankIcon() = 0;
    virtual ItemReadable<ferrox::StringRef> allianceName() = 0;
    virtual ItemReadable<std::int32_t> allianceBattleRank() = 0;
    virtual ItemReadable<std::int32_t> membersCount() = 0;
    virtual ItemReadable<std::int32_t> membersCap() = 0;
    virtual ItemReadable<RecruitmentPolicy> recruitmentExclusivity() = 0;
    virtual ItemReadable<bool> isLocked() = 0;
    virtual ItemReadable<std::int32_t> requiredBattleRank() = 0;
    virtual ItemReadable<std::int32_t> requiredMemberLevel() = 0;
    virtual ItemReadable<std::int32_t> allianceLevel() = 0;
    virtual void Open() = 0;
};

#define VORN_ALLIANCEINFOITEMVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::OpenAlliance>, _showAllianceScreen,  \
      ferrox::kFieldPrivate)

class AllianceInfoItemViewModel final : public IAllianceInfoItemViewModel {
    FERROX_CLASS(AllianceInfoItemViewModel, IAllianceInfoItemViewModel)
public:
    VORN_ALLIANCEINFOITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInfoItemViewModel() = default;
    // digest: an IAllianceDigest (ArgumentNullException otherwise).
    static ferrox::Ref<AllianceInfoItemViewModel> New(ferrox::Ref<System::Object> digest,
                                                      ferrox::Ref<OpenAlliance> showAllianceScreen);

    ItemReadable<ferrox::StringRef> icon() override;
    ItemReadable<ferrox::StringRef> rankIcon() override;
    ItemReadable<ferrox::StringRef> allianceName() override;
    ItemReadable<std::int32_t> allianceBattleRank() override;
    ItemReadable<std::int32_t> membersCount() override;
    ItemReadable<std::int32_t> membersCap() override;
    ItemReadable<RecruitmentPolicy> recruitmentExclusivity() override;
    ItemReadable<bool> isLocked() override;
    ItemReadable<std::int32_t> requiredBattleRank() override;
    ItemReadable<std::int32_t> requiredMemberLevel() override;
    ItemReadable<std::int32_t> allianceLevel() override;
    void Open() override;

    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadRankIcon();
    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadAllianceBattleRank();
    std::int32_t ReadMembersCount();
    std::int32_t ReadMembersCap();
    RecruitmentPolicy ReadRecruitmentExclusivity();
    bool ReadIsLocked();
    std::int32_t ReadRequiredBattleRank();
    std::int32_t ReadRequiredMemberLevel();
    std::int32_t ReadAllianceLevel();
    void HandleSummarySynced();

protected:
    void OnDestroyed() override;

private:
    Services::IAllianceDigest& Digest();
    bool Valid();
};

#define VORN_ALLIANCEINFOITEMVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      AllianceFirstLineLabel, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<OndraEngine::GameObject>, OpenModeGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, ApplicationModeGroup, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, InvitesModeGroup, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, ClosedModeGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UISprite>, RankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      ApplicationPolicyLabel, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<UISprite>, ApplicationPolicySprite, ferrox::kFieldPublic)                        \
    F(OndraEngine::Color, FreeForJoinColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, ByApplicationColor, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, ByInviteColor, ferrox::kFieldPublic)                                     \
    F(OndraEngine::Color, PrivateColor, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalBackground, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, ClosedBackground, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      RequirementsLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      MembersCountLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UITexture>, Banner, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

class AllianceInfoItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceInfoItemViewModel> {
    FERROX_CLASS(AllianceInfoItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceInfoItemViewModel>)
public:
    VORN_ALLIANCEINFOITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInfoItemView() = default;
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    void ShowPolicy(RecruitmentPolicy policy);
    void ShowFirstLine(ferrox::StringRef name, std::int32_t level, bool locked);
    void ShowRankIcon(ferrox::StringRef icon);
    void ShowMembers(std::int32_t count, std::int32_t cap, bool locked);
    void ShowRequirements(std::int32_t level, std::int32_t battleRank, bool locked);
    OndraEngine::Color PolicyToColor(RecruitmentPolicy policy);

protected:
    void Wire() override;
};

// Takes back a row view a list no longer needs (the lists' screens destroy it).
using AllianceInfoItemViewDisposer = System::Action<ferrox::Ref<AllianceInfoItemView>>;

// The row views of the alliance lists (the landing page's suggestions, the search's results).
// The factory resolves the registered row view factory at every row, as the rows are made; the
// disposer destroys a row given back.
ferrox::Ref<AllianceInfoItemViewFactory> ResolvingRowViewFactory(DI::Container* c);
ferrox::Ref<AllianceInfoItemViewDisposer> DestroyingRowViewDisposer();
// A row view from the factory, at rest under `parent` (when there is one) on its layer, and
// shown; without a factory, or when it makes no row view, the null-reference error.
ferrox::Ref<AllianceInfoItemView> MakeRowView(AllianceInfoItemViewFactory* factory,
                                              OndraEngine::GameObject* parent);
// A row the list no longer needs: hidden, taken from its parent and given to the disposer.
void GiveBackRowView(ferrox::Ref<AllianceInfoItemView> view,
                     AllianceInfoItemViewDisposer* disposer);

// The registration the composition root runs (a default registrator): the row view-model
// factory (its open action navigates to the alliance screen) and the row view factory
// ("AllianceInfoItemViewNew" under "UI2D").
class AllianceItemInfoRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AllianceItemInfoRegistration, System::Object)
public:
    AllianceItemInfoRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterAllianceInfoItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
