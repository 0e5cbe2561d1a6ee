/*
 * Shows one of two sub-views, preparation or war, according to the kind of the view model's
 * current sub-view model. Setup must run first, since it equips both sub-views and hides them;
 * Wire then binds the sub-view model, the button state and the three clicks. When the kind
 * changes, SetSubView activates one sub-view, hides the other, clears the hidden one's model and
 * sets the title. Unwire takes the models away from both.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using ObjectRef = ferrox::Ref<System::Object>;

// Records the same list the header declares, so the members and their description cannot drift
// apart.
FERROX_DESCRIBE(AllianceBastionScreenView) {
    VORN_ALLIANCEBASTIONSCREENVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// The arguments are copied into the first call and not moved, because the second sub-view needs
// them too. Either sub-view may be unset, and the other is still prepared.
void AllianceBastionScreenView::Setup(ObjectRef dragEventProvider,
                                      ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
                                      ObjectRef textureBindingFactory) {
    if (bastionPreparationView) {
        bastionPreparationView->Setup(dragEventProvider, itemViewFactory, textureBindingFactory);
        bastionPreparationView->get_gameObject()->SetActive(false);
    }
    if (bastionWarView) {
        bastionWarView->Setup(dragEventProvider, itemViewFactory, textureBindingFactory);
        bastionWarView->get_gameObject()->SetActive(false);
    }
}

void AllianceBastionScreenView::SetButtonsEnabled(bool enabled) {
    for (const ferrox::Ref<UIButton>& button : {BackButton, ProfileButton, HelpButton})
        if (button)
            button->set_isEnabled(enabled);
}

// The casts decide the kind. A null model fails both, so the title stays null and the current
// sub-view remains in place; this matters because the view model publishes null before each
// replacement.
void AllianceBastionScreenView::SetSubView(ferrox::Ref<IBastionViewModel> model) {
    const char* title = nullptr;
    if (auto* preparation = dynamic_cast<IBastionPreparationViewModel*>(model.Get())) {
        if (bastionPreparationView)
            bastionPreparationView->get_gameObject()->SetActive(true);
        if (bastionWarView) {
            bastionWarView->get_gameObject()->SetActive(false);
            bastionWarView->set_viewModel(nullptr);
        }
        // The sub-view is already active when it receives its model, and the other one has been
        // hidden and emptied by then.
        if (bastionPreparationView)
            bastionPreparationView->set_viewModel(
                ferrox::Ref<IBastionPreparationViewModel>(preparation));
        title = "IDS_MAINBARTITLE_ALLIANCE_BASE";
    } else if (auto* war = dynamic_cast<IBastionWarViewModel*>(model.Get())) {
        if (bastionPreparationView)
            bastionPreparationView->get_gameObject()->SetActive(false);
        if (bastionWarView) {
            bastionWarView->get_gameObject()->SetActive(true);
            bastionWarView->set_viewModel(ferrox::Ref<IBastionWarViewModel>(war));
        }
        if (bastionPreparationView)
            bastionPreparationView->set_viewModel(nullptr);
        title = "IDS_MAINBARTITLE_ALLIANCE_WAR";
    }
    // GetString has already turned the key into the final text, hence the setter for text that is
    // not to be localized again.
    if (title && TitleLabel)
        TitleLabel->set_nonLocalizedText(Localization::Strings::GetString(title));
}

// Needs the view model to be set, as its properties are read at once. The plus sign turns each
// lambda into a plain function pointer, so it can capture nothing and gets the view as an
// argument.
void AllianceBastionScreenView::Wire() {
    using V = AllianceBastionScreenView;
    const ferrox::Ref<IAllianceBastionScreenViewModel> vm = get_viewModel();
    Bind<V, ferrox::Ref<IBastionViewModel>>(
        *this, vm->bastionViewModel(),
        +[](V* v, ferrox::Ref<IBastionViewModel> m) { v->SetSubView(std::move(m)); });
    Bind<V, bool>(
        *this, vm->buttonsEnabled(), +[](V* v, bool on) { v->SetButtonsEnabled(on); });
    // The delegate is bound to the view model and not to this view. An unset button simply gets no
    // binding.
    if (ProfileButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ProfileButton,
            System::Action<>::Create<&IAllianceBastionScreenViewModel::ClickProfile>(vm)));
    if (BackButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            BackButton, System::Action<>::Create<&IAllianceBastionScreenViewModel::ClickBack>(vm)));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IAllianceBastionScreenViewModel::ShowHelp>(vm)));
}

void AllianceBastionScreenView::Unwire() {
    // The sub-view models are the screen view model's: no sub-view keeps one past it.
    if (bastionPreparationView)
        bastionPreparationView->set_viewModel(nullptr);
    if (bastionWarView)
        bastionWarView->set_viewModel(nullptr);
}

// Registers the screen view alone; the sub-views' classes are not covered by this call.
void RegisterAllianceBastionScreenViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AllianceBastionScreenView>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
