/*
 * Parses a small inline reference and opens the help dialog on it at a chosen link. Models are
 * made from the top down: the dialog model makes sections through one factory, and each section
 * receives the topic factory for its topics. The views follow the same shape, with a section view
 * factory that supplies a topic view factory. The lambdas capture nothing and read the reference,
 * topic factory and spawner from one static slot, which has to stay filled until the view model is
 * destroyed.
 */
#include "HelpVariant.h"

#include "ClientKit/Reference/Reference.h"
#include "UI/Screens/Common/Help/HelpViewModels.h"
#include "UI/Screens/Common/Help/HelpViews.h"

#include <cstdint>
#include <span>
#include <string>

namespace Screenshots {
namespace Help = Vorn::Tarnwick::UIIoC::Game::Help;

namespace TARNWICK_TEST_UNIT {
namespace {

// Two sections; the gear topic carries the link the dialog opens at.
constexpr const char* kHelpXml = R"(<reference>
<sections><records>
<r refClass="HelpSectionRef" id="s_basics" nameId="Basics" sortOrder="1"/>
<r refClass="HelpSectionRef" id="s_field" nameId="In the field" sortOrder="2"/>
</records></sections>
<texts><records>
<r refClass="HelpTextRef" id="t_agents" nameId="Agents" descriptionId="Agents carry out the missions." sectionId="s_basics" sortOrder="1" link="Agents"/>
<r refClass="HelpTextRef" id="t_gear" nameId="Gear" descriptionId="Gear raises an agent's offence and defence. Buy it in the gear shop." sectionId="s_basics" sortOrder="2" link="Gear"/>
<r refClass="HelpTextRef" id="t_missions" nameId="Missions" descriptionId="Missions earn money and experience." sectionId="s_field" sortOrder="1" link="None"/>
</records></texts>
</reference>)";

// What the static factories read while the dialog shows.
struct Shown {
    // Also what keeps the parsed reference alive while the dialog shows, since the returned
    // function does not capture it.
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Help::TopicFactory> topics;
    SpawnView spawn;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

// Null comes back when there is no spawner or it makes nothing. The cast trusts the name:
// `viewClass` has to match the template argument.
template <class View> ferrox::Ref<View> Spawned(const char* prefab, const char* viewClass) {
    System::Object* made = Current().spawn ? Current().spawn(prefab, viewClass) : nullptr;
    return ferrox::Ref<View>(static_cast<View*>(made));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowHelpAtTopic(Help::HelpView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using ObjectRef = ferrox::Ref<System::Object>;
    Shown& shown = Current();
    shown.spawn = std::move(spawn);
    // Copied into a string so that its size is known for the span below; the copy has to live
    // until the parse is done.
    const std::string xml = kHelpXml;
    shown.reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
    shown.reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    // Set before the view model is made, because the section factory reads it from the slot for
    // every section.
    shown.topics = Help::TopicFactory::Static(
        [](ferrox::Ref<Help::HelpTextRef> help) -> ferrox::Ref<Help::IHelpTopicViewModel> {
            return Help::HelpTopicViewModel::New(std::move(help));
        });
    auto sections = Help::SectionFactory::Static(
        [](ferrox::Ref<Help::HelpSectionRef> section) -> ferrox::Ref<Help::IHelpSectionViewModel> {
            return Help::HelpSectionViewModel::New(ObjectRef(Current().reference),
                                                   std::move(section), Current().topics);
        });
    // The link selects the topic: Gear matches `link="Gear"` on `t_gear`, the second topic of the
    // `s_basics` section. Removing that link from the XML would leave the dialog with no topic to
    // open at.
    auto vm = Help::HelpViewModel::New(ObjectRef(shown.reference), Help::HelpTextLink::Gear,
                                       sections, nullptr);
    ferrox::Ref<Help::HelpView> self(&view);
    self->Setup(Help::HelpViewSectionFactory::Static([]() -> ferrox::Ref<Help::HelpSectionView> {
        auto section = Spawned<Help::HelpSectionView>("HelpSection", "HelpSectionView");
        // A section needs its topic factory before it can show topics, so it is set up here,
        // before it is handed back to the dialog.
        if (section)
            section->Setup(
                Help::HelpSectionViewTopicFactory::Static([]() -> ferrox::Ref<Help::HelpTopicView> {
                    return Spawned<Help::HelpTopicView>("HelpTopic", "HelpTopicView");
                }));
        return section;
    }));
    self->set_viewModel(vm);
    // Only the view and its model are captured; the rest lives in the static slot, which is
    // therefore cleared last.
    return [self, vm] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
    };
}

} // namespace Screenshots
