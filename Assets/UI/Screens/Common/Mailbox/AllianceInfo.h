// The small alliance panel of the alliance mails: banner, name, member count and description of
// one alliance, here over its digest (default banner, empty texts and 0 until its summary
// arrives). The alliance mails give it a view model of their own.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIWidget.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceOld {

inline constexpr const char* kAllianceOldNamespace = "Vorn.Tarnwick.UIIoC.Game.AllianceOld";
inline constexpr const char* kDefaultBanner = "ui_alliance_logo_0001";
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IAllianceInfoViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceInfoViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceInfoViewModel() = default;
    virtual Readable<ferrox::StringRef> icon() = 0;
    // Escaped for a label.
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    // Escaped for a label.
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<std::int32_t> memberCount() = 0;
    // Not shown by the panel.
    virtual Readable<std::int32_t> battleRank() = 0;
    virtual Readable<bool> canEditAlliance() = 0;
};

#define VORN_ALLIANCEINFOVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)

class AllianceInfoViewModel final : public IAllianceInfoViewModel {
    FERROX_CLASS(AllianceInfoViewModel, IAllianceInfoViewModel)
public:
    VORN_ALLIANCEINFOVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInfoViewModel() = default;
    // digest: an IAllianceDigest (ArgumentNullException); asks for its summary when missing.
    static ferrox::Ref<AllianceInfoViewModel> New(ferrox::Ref<System::Object> digest);
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> allianceName() override;
    Readable<ferrox::StringRef> description() override;
    Readable<std::int32_t> memberCount() override;
    // The panel over a digest has neither (NotImplementedException): nothing reads them.
    Readable<std::int32_t> battleRank() override;
    Readable<bool> canEditAlliance() override;
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadAllianceName();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadMemberCount();
    void HandleSummarySynced();

protected:
    void OnDestroyed() override;
};

#define VORN_ALLIANCEINFOVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UILabel>, allianceNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, battleRankValueLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, membersCountLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, descriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, bannerTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class AllianceInfoView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceInfoViewModel> {
    FERROX_CLASS(AllianceInfoView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceInfoViewModel>)
public:
    VORN_ALLIANCEINFOVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInfoView() = default;
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    void ShowName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef text);
    void ShowMembers(std::int32_t count);

protected:
    void Wire() override;
};

void RegisterAllianceInfoClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceOld
