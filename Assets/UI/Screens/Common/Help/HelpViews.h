// The help dialog's views: the dialog (the prefab "HelpDialog") stacks the section views in a
// table inside a scroll view, a section ("HelpSection") stacks its topic views under its name,
// and a topic ("HelpTopic") shows its title and, expanded, its text. A topic's height follows
// its text; a height change reaches the dialog through the section over a few frames, and the
// dialog scrolls to its start topic once the layout has settled.
#pragma once

#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Help/HelpViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>
#include <optional>

namespace OndraEngine {
class Font;
}

namespace Vorn::Tarnwick::UIIoC::Game::Help {

using OptionalOffset = std::optional<std::int32_t>;

// Lines of `text` (markup tags not counted) wrapped at `width` in the font at `fontSize`: the
// line feeds of the wrapped text + 1. Without a font only the text's own line feeds count.
std::int32_t CountWrappedLines(OndraEngine::Font* font, const System::String* text,
                               std::int32_t width, std::int32_t fontSize, std::int32_t lineSpacing);

#define VORN_HELPTOPICVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<UILabel>, HeaderLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, BodyLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UISprite>, ArrowSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIWidget>, BoundingWidget, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, ToggleButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, ExpandedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<System::Action<>>, SizeChanged,                                                  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class HelpTopicView final : public UIIoC::Common::Views::FerroxBehaviourView<IHelpTopicViewModel> {
    FERROX_CLASS(HelpTopicView, UIIoC::Common::Views::FerroxBehaviourView<IHelpTopicViewModel>)
public:
    VORN_HELPTOPICVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t HeaderHeight = 108;
    static constexpr std::int32_t FooterHeight = 16;
    static constexpr std::int32_t LabelWidth = 1074;
    static constexpr std::int32_t LabelAdditionalHeight = 186;
    static constexpr std::int32_t LabelFontSize = 60;
    static constexpr std::int32_t LabelLineSpacing = 12;
    static constexpr std::int32_t LabelLineHeight = 72;

    HelpTopicView() = default;

    void add_SizeChanged(ferrox::Ref<System::Action<>> handler);
    void remove_SizeChanged(ferrox::Ref<System::Action<>> handler);
    // Collapsed: header and footer (124); expanded: the text's height + 310.
    std::int32_t CalculateHeight(const ferrox::Ref<IHelpTopicViewModel>& topic);
    // 72 per line of the text wrapped at `width` in the body label's font at size 60.
    std::int32_t CalculateTextHeight(const System::String* text, std::int32_t width);

    void ShowTitle(ferrox::StringRef title);
    void ShowText(ferrox::StringRef text);
    void ShowExpanded(bool expanded);
    void UpdateHeight();

protected:
    void Wire() override;
};

#define VORN_HELPSECTIONVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIWidgetTable>, Table, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::Object>, _topics, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::HelpSectionViewTopicFactory>,               \
      _topicFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                          \
    F(ferrox::Ref<System::Action<>>, SizeChanged,                                                  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// HelpSectionView.TopicFactory: () → a new topic view.
VORN_SHELL_DELEGATE(HelpSectionViewTopicFactory, ferrox::Ref<HelpTopicView>)

class HelpSectionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IHelpSectionViewModel> {
    FERROX_CLASS(HelpSectionView, UIIoC::Common::Views::FerroxBehaviourView<IHelpSectionViewModel>)
public:
    using TopicBinding = UIIoC::Common::Views::Bindings::ObservableCollectionBinding<
        ferrox::Ref<IHelpTopicViewModel>, ferrox::Ref<HelpTopicView>>;
    VORN_HELPSECTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HelpSectionView() = default;
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<HelpSectionViewTopicFactory> topicFactory) {
        _topicFactory = std::move(topicFactory);
    }
    void add_SizeChanged(ferrox::Ref<System::Action<>> handler);
    void remove_SizeChanged(ferrox::Ref<System::Action<>> handler);

    // Only while active and enabled: 2 frames later the table lays out, then SizeChanged.
    void Reposition();
    // The depth of the topic's view in this section (nearest integer of -y in the section's
    // space); none when no view of this section shows the topic.
    OptionalOffset GetRelativeTopicOffset(const ferrox::Ref<IHelpTopicViewModel>& topic);
    std::int32_t TopicViewCount();
    ferrox::Ref<HelpTopicView> TopicViewAt(std::int32_t index);

    void OnEnable();
    ferrox::Ref<HelpTopicView> CreateTopic(ferrox::Ref<IHelpTopicViewModel> topic);
    static void PlaceTopic(ferrox::Ref<HelpTopicView> view, std::int32_t index);
    void RemoveTopic(ferrox::Ref<HelpTopicView> view, std::int32_t index);
    void RepositionTable();

protected:
    void Wire() override;
};

#define VORN_HELPVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIScrollView>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UITable>, Table, ferrox::kFieldPublic)                                           \
    F(std::int32_t, AutoScrollOffset, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<System::Object>, _sectionsBinding,                                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::HelpViewSectionFactory>, _sectionFactory,   \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// HelpView.SectionFactory: () → a new section view.
VORN_SHELL_DELEGATE(HelpViewSectionFactory, ferrox::Ref<HelpSectionView>)

class HelpView final : public UIIoC::Common::Views::FerroxBehaviourView<IHelpViewModel> {
    FERROX_CLASS(HelpView, UIIoC::Common::Views::FerroxBehaviourView<IHelpViewModel>)
public:
    using SectionBinding = UIIoC::Common::Views::Bindings::ObservableCollectionBinding<
        ferrox::Ref<IHelpSectionViewModel>, ferrox::Ref<HelpSectionView>>;
    VORN_HELPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HelpView() : AutoScrollOffset(16) {}
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<HelpViewSectionFactory> sectionFactory) {
        _sectionFactory = std::move(sectionFactory);
    }

    // Only while active and enabled: 1 frame later the table lays out; 2 frames later the
    // scroll view updates its bars and springs back within its content.
    void DelayedReposition();
    // Only while active and enabled: 5 frames later, scrolls so that the topic lies
    // AutoScrollOffset below the window's top; nothing for a topic no section shows.
    void ScrollToTopic(ferrox::Ref<IHelpTopicViewModel> topic);
    // The section's depth in the table plus the topic's depth in its section.
    OptionalOffset GetRelativeTopicOffset(const ferrox::Ref<IHelpTopicViewModel>& topic);
    std::int32_t SectionViewCount();
    ferrox::Ref<HelpSectionView> SectionViewAt(std::int32_t index);

    void OnEnable();
    ferrox::Ref<HelpSectionView> CreateSection(ferrox::Ref<IHelpSectionViewModel> section);
    static void PlaceSection(ferrox::Ref<HelpSectionView> view, std::int32_t index);
    void RemoveSection(ferrox::Ref<HelpSectionView> view, std::int32_t index);
    void RepositionTable();
    void UpdateScrollView();

protected:
    void Wire() override;
};

void RegisterHelpViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Help
