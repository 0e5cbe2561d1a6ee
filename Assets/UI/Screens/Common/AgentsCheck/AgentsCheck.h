// The agents check: a full-screen list of every agent and every boss of the reference data,
// sorted by its text (name, id and icon name), each shown in its ten art variants side by side.
// The list's horizontal scroll position is kept in the player preferences: restored on the
// third frame after the screen opens and saved once it has stood still, undragged, for 30
// frames.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck {

inline constexpr const char* kAgentsCheckNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.AgentsCheck";
inline constexpr const char* kAgentsCheckPrefab = "AgentsCheckView";
inline constexpr const char* kScrollPositionKey = "agents_check_scroll_position";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IAgentsCheckItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentsCheckItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentsCheckItemViewModel() = default;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
};

using AgentsCheckItems =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<AgentCheckInfo>,
                                                  ferrox::Ref<IAgentsCheckItemViewModel>>;

// The entry record, ShowAgentsCheck and AgentsCheckItemViewModelFactory are the shared dialogs'
// declarations (SharedDialogDelegates.h); this library describes the factory, whose result type
// is declared here.

class IAgentsCheckViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentsCheckViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentsCheckViewModel() = default;
    virtual ferrox::Ref<AgentsCheckItems> items() = 0;
    virtual Readable<float> scrollPosition() = 0;
    virtual void SavePosition(float x) = 0;
    virtual void Close() = 0;
};

#define VORN_AGENTSCHECKITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::AgentCheckInfo>, _agentInfo, \
      ferrox::kFieldPrivate)

class AgentsCheckItemViewModel final : public IAgentsCheckItemViewModel {
    FERROX_CLASS(AgentsCheckItemViewModel, IAgentsCheckItemViewModel)
public:
    VORN_AGENTSCHECKITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentsCheckItemViewModel() = default;
    static ferrox::Ref<AgentsCheckItemViewModel> New(ferrox::Ref<AgentCheckInfo> info);
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> name() override;
    ferrox::StringRef ReadIconId();
    ferrox::StringRef ReadName();
};

using AgentCheckList = System::Collections::Generic::List<ferrox::Ref<AgentCheckInfo>>;

#define VORN_AGENTSCHECKVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::StringRef, key, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::AgentCheckList>, _agents,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::AgentsCheckItemViewModelFactory>,    \
      _itemFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<float>>,                \
      _scrollPosition, ferrox::kFieldPrivate)

class AgentsCheckViewModel final : public IAgentsCheckViewModel {
    FERROX_CLASS(AgentsCheckViewModel, IAgentsCheckViewModel)
public:
    VORN_AGENTSCHECKVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentsCheckViewModel() = default;
    // playInfo: the PlayRules (ArgumentNullException without); itemFactory: required;
    // playerPrefs: an IPlayerPrefsWrapper or null (the position then starts at 0 and is not
    // stored); onClose may be null. The entries are built here, once: the bosses, then the
    // agents, sorted by their text.
    static ferrox::Ref<AgentsCheckViewModel>
    New(ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<AgentsCheckItemViewModelFactory> itemFactory,
        ferrox::Ref<System::Object> playerPrefs, ferrox::Ref<System::Action<>> onClose);

    ferrox::Ref<AgentsCheckItems> items() override;
    Readable<float> scrollPosition() override;
    void SavePosition(float x) override;
    void Close() override;

    ferrox::Ref<AgentCheckList> ReadAgents();
    ferrox::Ref<IAgentsCheckItemViewModel> MakeItem(ferrox::Ref<AgentCheckInfo> info);
};

#define VORN_AGENTSCHECKITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UITexture>, Full, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, ListItem, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UITexture>, Dossier, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Head, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, MysteryBox, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, BFight, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UITexture>, BCreate, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Slot1, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, Slot2, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, Slot3, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, Name,         \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::CharactersIconBindingWithShiftingFactory>, \
      _iconFactory, ferrox::kFieldPrivate)

class AgentsCheckItemView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<IAgentsCheckItemViewModel> {
    FERROX_CLASS(AgentsCheckItemView,
                 UIIoC::Common::Views::FerroxBehaviourTimerView<IAgentsCheckItemViewModel>)
public:
    VORN_AGENTSCHECKITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentsCheckItemView() = default;
    void Setup(ferrox::Ref<Asset::CharactersIconBindingWithShiftingFactory> iconFactory);
    // Clears the main texture of all ten art textures.
    void ClearTextures();
    void ShowName(ferrox::StringRef name);

protected:
    void Wire() override;
};

#define VORN_AGENTSCHECKVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIVirtualGrid>, AgentsRoot, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIVirtualGridScroll>, AgentsScrollGrid, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UICustomScrollView>, AgentsScroll, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, AgentsCheckItemPrefab, ferrox::kFieldPublic)           \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::CharactersIconBindingWithShiftingFactory>, \
      _iconFactory, ferrox::kFieldPrivate)                                                         \
    F(std::int32_t, _saveDelayPeriod, ferrox::kFieldPrivate)                                       \
    F(std::int32_t, _saveDelay, ferrox::kFieldPrivate)                                             \
    F(std::int32_t, _scrollDelay, ferrox::kFieldPrivate)

class AgentsCheckView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentsCheckViewModel> {
    FERROX_CLASS(AgentsCheckView, UIIoC::Common::Views::FerroxBehaviourView<IAgentsCheckViewModel>)
public:
    VORN_AGENTSCHECKVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentsCheckView();
    void Setup(ferrox::Ref<Asset::CharactersIconBindingWithShiftingFactory> iconFactory);
    // Each frame: CheckScroll.
    void Update();
    // The restore on the third frame, then the save of a position that stood still for
    // _saveDelayPeriod frames while not dragged.
    void CheckScroll();
    // A new entry from AgentsCheckItemPrefab under AgentsRoot, set up with the icon binder.
    ferrox::Ref<AgentsCheckItemView> CreateItem();
    void RepositionItems();

protected:
    void Wire() override;
};

// ShowAgentsCheck, AgentsCheckUIStateFactory ("AgentsCheckView" as a full-screen dialog) and
// AgentsCheckItemViewModelFactory.
namespace AgentsCheckRegistrationSteps {
void Register(const ferrox::Ref<DI::Container>& container);
}

// The registration class the composition root runs (a default registrator); put after the
// shell's registration classes, so that its state factory replaces the shell's stand-in.
class AgentsCheckRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AgentsCheckRegistration, System::Object)
public:
    AgentsCheckRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterAgentsCheckClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck
