// The plates of the home screen's paged strip (one per landing-page banner) and the
// alliance-war plate, each the root of a prefab named after its class: the widgets its view
// model is bound to. Setup hands the promo and war plates the icon or texture binding factory
// they show their pictures through (before their view model is set).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Home/HomeViewModelTypes.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// What the home view plays of a plate view when it enters; every plate view has one.
class IHomePlateView {
    FERROX_INTERFACE(IHomePlateView)
public:
    virtual ~IHomePlateView() = default;
    // The plate's own object and transform, for the home view that places and pages it.
    virtual ferrox::Ref<OndraEngine::GameObject> gameObject() = 0;
    virtual ferrox::Ref<OndraEngine::Transform> transform() = 0;
    virtual ferrox::Ref<UIAnimationCurvesBase> appearCurves() = 0;
    virtual ferrox::Ref<UIAnimationCurvesBase> posCurves() = 0;
};

#define VORN_HOME_PLATE_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The event and new-content plates: a title and a subtitle.
#define VORN_HOMETEXTPLATEVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_PLATE_LABEL>, Title, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_HOME_PLATE_LABEL>, Subtitle, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurves, ferrox::kFieldPublic)
#define VORN_HOMEEVENTPLATEVIEW_FIELDS(F) VORN_HOMETEXTPLATEVIEW_FIELDS(F)
#define VORN_HOMENEWCONTENTPLATEVIEW_FIELDS(F) VORN_HOMETEXTPLATEVIEW_FIELDS(F)

#define VORN_HOMEPROMOPLATEVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_PLATE_LABEL>, Title, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_HOME_PLATE_LABEL>, Subtitle, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UITexture>, AgentLeft, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, AgentCenter, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UITexture>, AgentRight, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurves, ferrox::kFieldPublic)
// What the set-up hands the plate (not stored on the prefab).
#define VORN_HOMEPROMOPLATEVIEW_STATE(F)                                                           \
    F(ferrox::Ref<System::Object>, _iconBinding, ferrox::kFieldPrivate)

#define VORN_HOMEALLIANCEWARPLATEVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_PLATE_LABEL>, Title, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_HOME_PLATE_LABEL>, Subtitle, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, LoadingGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurves, ferrox::kFieldPublic)
#define VORN_HOMEALLIANCEWARPLATEVIEW_STATE(F)                                                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)
#define VORN_HOMEEVENTPLATEVIEW_STATE(F)
#define VORN_HOMENEWCONTENTPLATEVIEW_STATE(F)

// Setup_ declares what the plate is handed before its view model is set (nothing for the text
// plates).
#define VORN_HOME_PLATE_VIEW(Name_, ViewModel_, Fields_, State_, Setup_)                           \
    class Name_ final : public UIIoC::Common::Views::FerroxBehaviourView<ViewModel_>,              \
                        public IHomePlateView {                                                    \
        FERROX_CLASS(Name_, UIIoC::Common::Views::FerroxBehaviourView<ViewModel_>)                 \
    public:                                                                                        \
        Fields_(FERROX_DECLARE_FIELD) State_(FERROX_DECLARE_FIELD) Name_() = default;              \
        ferrox::Ref<OndraEngine::GameObject> gameObject() override {                               \
            return this->get_gameObject();                                                         \
        }                                                                                          \
        ferrox::Ref<OndraEngine::Transform> transform() override { return this->get_transform(); } \
        ferrox::Ref<UIAnimationCurvesBase> appearCurves() override { return CurvesAppear; }        \
        ferrox::Ref<UIAnimationCurvesBase> posCurves() override { return PositionCurves; }         \
        Setup_ void ShowTitle(ferrox::StringRef text);                                             \
        void ShowSubtitle(ferrox::StringRef text);                                                 \
                                                                                                   \
    protected:                                                                                     \
        void Wire() override;                                                                      \
    };
#define VORN_HOME_PLATE_NO_SETUP
// agentIcons: an AgentIconBindingFactory (the promo plate's three portraits).
#define VORN_HOME_PLATE_ICON_SETUP                                                                 \
    void Setup(ferrox::Ref<System::Object> agentIcons) {                                           \
        _iconBinding = std::move(agentIcons);                                                      \
    }
// textureBindingFactory: a TextureBindingFactory (the war plate's banner picture).
#define VORN_HOME_PLATE_TEXTURE_SETUP                                                              \
    void Setup(ferrox::Ref<System::Object> textureBindingFactory) {                                \
        _textureBindingFactory = std::move(textureBindingFactory);                                 \
    }

VORN_HOME_PLATE_VIEW(HomeEventPlateView, IHomeEventPlateViewModel, VORN_HOMEEVENTPLATEVIEW_FIELDS,
                     VORN_HOMEEVENTPLATEVIEW_STATE, VORN_HOME_PLATE_NO_SETUP)
VORN_HOME_PLATE_VIEW(HomeNewContentPlateView, IHomeNewContentPlateViewModel,
                     VORN_HOMENEWCONTENTPLATEVIEW_FIELDS, VORN_HOMENEWCONTENTPLATEVIEW_STATE,
                     VORN_HOME_PLATE_NO_SETUP)
VORN_HOME_PLATE_VIEW(HomePromoPlateView, IHomePromoPlateViewModel, VORN_HOMEPROMOPLATEVIEW_FIELDS,
                     VORN_HOMEPROMOPLATEVIEW_STATE, VORN_HOME_PLATE_ICON_SETUP)
VORN_HOME_PLATE_VIEW(HomeAllianceWarPlateView, IHomeAllianceWarPlateViewModel,
                     VORN_HOMEALLIANCEWARPLATEVIEW_FIELDS, VORN_HOMEALLIANCEWARPLATEVIEW_STATE,
                     VORN_HOME_PLATE_TEXTURE_SETUP)

void RegisterHomePlateViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
