/*
 * Wires the help dialog into the container: how its state, its section and topic view models and
 * its views are made. Register only stores factories; the view model is made later, when the state
 * built by MakeHelpState is started with an EvtStartHelp. It then gets a start link decoded by
 * StartLinkOf and a SectionFactory, which in turn resolves the TopicFactory. The views follow the
 * same chain, from dialog to section to topic.
 */
#include "UI/Screens/Common/Help/HelpRegistration.h"

#include "UI/Screens/Common/Help/HelpViews.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Help {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using UIIoC::Game::Common::EvtStartHelp;
namespace Tools = UIIoC::Game::Common::RegistrationTools;

constexpr const char* kHelpDialogPrefab = "HelpDialog";
constexpr const char* kHelpSectionPrefab = "HelpSection";
constexpr const char* kHelpTopicPrefab = "HelpTopic";

// Both callbacks are only bound here. The view model is made when its factory is called with the
// start event, so each call reads the topic from its own event.
ObjectRef MakeHelpState(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    const CRef container(c);
    auto viewModels = Tools::StartedFactory<IHelpViewModel, EvtStartHelp>::Bind(
        Capture(container, onClose),
        [](Closure* captured, ferrox::Ref<EvtStartHelp> evt) -> ferrox::Ref<IHelpViewModel> {
            // The slot numbers follow the argument order of Capture above: 0 is the container, 1
            // is onClose. Changing that order means changing both Get calls.
            DI::Container* from = captured->Get<DI::Container>(0);
            return HelpViewModel::New(
                ObjectRef(from->Resolve<ClientKit::Reference::IReference>()),
                StartLinkOf(evt ? evt->topicId.Get() : nullptr), from->Resolve<SectionFactory>(),
                ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto setup = Tools::ViewSetup<HelpView>::Bind(
        container, [](DI::Container* from, ferrox::Ref<HelpView> view) {
            view->Setup(from->Resolve<HelpViewSectionFactory>());
        });
    return ObjectRef(
        Tools::CreateFullscreenDialogStartableUIState<IHelpViewModel, HelpView, EvtStartHelp>(
            container, ferrox::NewString(kHelpDialogPrefab), viewModels, setup));
}

} // namespace

HelpTextLink StartLinkOf(const System::Object* topicId) {
    auto* boxed = const_cast<System::Object*>(topicId);
    if (!boxed)
        return HelpTextLink::None;
    // The class test is exact, and a boxed enum has a different class from a boxed integer, so
    // both forms are tested. A boxed integer 3 becomes the HelpTextLink of value 3 without a range
    // check; a box of some other class, such as a string, gives None.
    if (boxed->GetClass() == ferrox::ClassOf<HelpTextLink>())
        return ferrox::UnboxAs<HelpTextLink>(boxed);
    if (boxed->GetClass() == ferrox::ClassOf<std::int32_t>())
        return static_cast<HelpTextLink>(ferrox::UnboxAs<std::int32_t>(boxed));
    return HelpTextLink::None;
}

FERROX_DESCRIBE(HelpRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void HelpRegistration::Register(DI::Container* container) {
    container->Register<Common::HelpUIStateFactory>(
        [](CRef c) { return Common::HelpUIStateFactory::Bind(c, &MakeHelpState); });
    container->Register<SectionFactory>([](CRef c) {
        return SectionFactory::Bind(
            c,
            [](DI::Container* from,
               ferrox::Ref<HelpSectionRef> section) -> ferrox::Ref<IHelpSectionViewModel> {
                // Resolving inside the delegate body delays the lookup until a section is made, so
                // it does not matter that TopicFactory is registered further down.
                return HelpSectionViewModel::New(
                    ObjectRef(from->Resolve<ClientKit::Reference::IReference>()),
                    std::move(section), from->Resolve<TopicFactory>());
            });
    });
    // One shared maker: it uses nothing of the container.
    container
        ->Register<TopicFactory>([](CRef) {
            return TopicFactory::Static(
                [](ferrox::Ref<HelpTextRef> topic) -> ferrox::Ref<IHelpTopicViewModel> {
                    return HelpTopicViewModel::New(std::move(topic));
                });
        })
        ->Scoped(DI::Scope::Container);
    container->Register<HelpViewSectionFactory>([](CRef c) {
        return HelpViewSectionFactory::Bind(c, [](DI::Container* from) {
            ferrox::Ref<HelpSectionView> view =
                Tools::Spawn<HelpSectionView>(CRef(from), ferrox::NewString(kHelpSectionPrefab));
            // Setup hands over the topic view factory before the caller receives the section view.
            view->Setup(from->Resolve<HelpSectionViewTopicFactory>());
            return view;
        });
    });
    container->Register<HelpSectionViewTopicFactory>([](CRef c) {
        return HelpSectionViewTopicFactory::Bind(c, [](DI::Container* from) {
            return Tools::Spawn<HelpTopicView>(CRef(from), ferrox::NewString(kHelpTopicPrefab));
        });
    });
}

void RegisterHelpClasses(ferrox::Image& image) {
    RegisterHelpViewModelClasses(image);
    RegisterHelpViewClasses(image);
    ferrox::RegisterClass<HelpRegistration>(image, kHelpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Help
