// The assembly details dialog's views: the dialog (a table of the recipe's rows and its component
// rows, laid out again a frame after every change; craft, speed-up and close buttons, and the
// normal, locked and crafting groups) and one required component's row.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {

// The leading colons make the name resolve from any namespace. Being a macro, it is also visible
// to every file that includes this header.
#define VORN_ASSEMBLY_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// "[00ffff][b]{IDS_CRAFTING_TIME}:[/b][-] HH:MM:SS".
ferrox::StringRef DurationText(std::int64_t seconds);
// "{owned}[sub][fcc800]/{required}[-][/sub]".
ferrox::StringRef ComponentCountText(std::int32_t owned, std::int32_t required);
// "zov_component 00" and on.
ferrox::StringRef ComponentRowName(std::int32_t index);

// One list of type, name and flags that is expanded twice: FERROX_DECLARE_FIELD makes the class
// members and FERROX_RECORD_FIELD describes them to the runtime, so a field added here reaches
// both. A type written here can't contain a comma outside parentheses, since the preprocessor
// would split it into two arguments.
#define VORN_REQUIREDCOMPONENTVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, NameLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, OwnedAndRequiredLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, NeededLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISprite>, NeededBackgroundSprite, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISprite>, BackgroundSprite, ferrox::kFieldPublic)                               \
    F(OndraEngine::Color, EnoughNeededBackgroundColor, ferrox::kFieldPublic)                       \
    F(OndraEngine::Color, NotEnoughNeededBackgroundColor, ferrox::kFieldPublic)                    \
    F(OndraEngine::Color, EnoughBackgroundColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, NotEnoughBackgroundColor, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

// One line of the dialog's table, showing a component's icon, name, rarity and counts. The dialog
// obtains it from its row factory, gives it a view model in CreateRow and destroys it when the
// item leaves the collection.
class RequiredComponentView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRequiredComponentViewModel> {
    FERROX_CLASS(RequiredComponentView,
                 UIIoC::Common::Views::FerroxBehaviourView<IRequiredComponentViewModel>)
public:
    // Public fields are the widgets and colours the Show methods write to or read; the two private
    // ones are filled by Setup.
    VORN_REQUIREDCOMPONENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RequiredComponentView();
    // textureBindingFactory: the shell's TextureBindingFactory; rarityToColor: its RarityToColor.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);

protected:
    // Reads the current view model without a null test, so one has to be set before this runs.
    void Wire() override;

public:
    void ShowRarity(Rarity rarity);
    // Recolours two sprites from one flag, each with its own pair of colour fields.
    void ShowEnough(bool enough);
    // Takes the flag as given and does not work it out from the number, so the caller must keep
    // the two consistent.
    void ShowNeeded(bool enough, std::int32_t needed);
    // Shows both numbers as they are, without capping: 7 owned of 5 required reads as 7 over 5.
    void ShowCounts(std::int32_t owned, std::int32_t required);
};

// A new component row for the dialog's table.
VORN_SHELL_DELEGATE(RequiredComponentViewFactory, ferrox::Ref<RequiredComponentView>)

#define VORN_ASSEMBLYDETAILSVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UIWidgetTable>, LayoutTable, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, NameLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, AttackLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, DefenceLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, OwnedCaption, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UISprite>, OwnedCaptionBG, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, OwnedLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, DescriptionLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, DurationLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, LockReasonLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, TimerGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, RemainingTimeLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIProgressBar>, TimerBar, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_ASSEMBLY_LABEL>, SpeedUpPriceLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, CraftButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, SpeedUpButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::RequiredComponentViewFactory>,    \
      _componentFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

class AssemblyDetailsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAssemblyDetailsViewModel> {
    // The dialog as a whole. It owns no recipe state: what it displays comes from the view model's
    // values, and the Show methods can be called again at any time because each one sets its
    // widgets from its arguments alone.
    FERROX_CLASS(AssemblyDetailsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAssemblyDetailsViewModel>)
public:
    // The row factory under the dialog's own name.
    using ComponentFactory = RequiredComponentViewFactory;
    // The widget fields may be left empty where the code tests them, as it does for the table, the
    // timer bar and the buttons. The private fields hold what Setup was given.
    VORN_ASSEMBLYDETAILSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AssemblyDetailsView() = default;
    // Call this before a view model's items are bound, since each new row is made by invoking
    // componentFactory.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<ComponentFactory> componentFactory,
               ferrox::Ref<System::Object> rarityToColor);
    // Recorded with the runtime by name, so it must keep its empty parameter list and stay in step
    // with the class description.
    void OnEnable();

protected:
    // Connects the rows first, then the recipe's values, then the buttons. Bindings that depend on
    // several values get one method with a parameter for each.
    void Wire() override;

public:
    // Lays the table out a frame later, while the dialog is active and enabled.
    void Reposition();
    // Does the layout at once and without the active test. Reposition is the one to call after a
    // change.
    void RepositionNow();
    // Serves as the collection binding's factory, so it returns the row for the binding to pass on
    // to its naming and removal steps.
    ferrox::Ref<RequiredComponentView> CreateRow(ferrox::Ref<IRequiredComponentViewModel> item);
    void ShowRarity(Rarity rarity);
    // afterCrafting affects only the number's text; visibility depends on owned and crafting, and
    // the caption and its colour on owned alone.
    void ShowOwned(std::int32_t owned, std::int32_t afterCrafting, bool crafting);
    // Covers the timer group and the craft and speed-up buttons. The normal group is left to
    // ShowNormal, because it also depends on the lock.
    void ShowCrafting(bool crafting);
    // Both arguments have to be false for the group to show.
    void ShowNormal(bool locked, bool crafting);
};

// Registers both views and the row factory's delegate type. RegisterCraftLaboratoryClasses calls
// it along with the dialog's other class registrations.
void RegisterAssemblyDetailsViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails
