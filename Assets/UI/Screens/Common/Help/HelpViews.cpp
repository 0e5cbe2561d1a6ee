/*
 * Draws the help dialog as three nested levels of views: the dialog stacks section views in a
 * table, and each section stacks topic views in a table of its own. Wiring a view binds it to its
 * view model, and collection bindings create, name and remove the child views. Size changes travel
 * upwards: a topic sets its height and raises SizeChanged, its section lays out its table after a
 * delay and raises its own, and the dialog then lays out its table and refreshes the scroll view.
 * Scrolling to a topic waits longer than that whole chain, because it measures the finished
 * layout. The child factories must be set before the first child is created.
 */
#include "UI/Screens/Common/Help/HelpViews.h"

#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Text/TextGenerator.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Help {

namespace {

using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using UIIoC::Common::ViewModels::Listeners::Add;
using UIIoC::Common::ViewModels::Listeners::Raise;
using UIIoC::Common::ViewModels::Listeners::Remove;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;

// Null becomes an empty string, so the labels are not handed null. The invariant casing makes the
// result independent of the player's language settings: "i" becomes "I" under Turkish settings
// too.
ferrox::StringRef UpperCase(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// A child view under a table: the table's layer, no offset, rotation or scale of its own.
void PutUnder(OndraEngine::Component& child, OndraEngine::Component& table) {
    ferrox::Ref<OndraEngine::Transform> place = child.get_transform();
    place->SetParent(table.get_transform().Get(), false);
    child.get_gameObject()->set_layer(table.get_gameObject()->get_layer());
    // These three are relative to the parent, so they are set after SetParent; set earlier, they
    // would describe a place under the old parent.
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
}

// Two digits make the names sort as text in index order up to 99: "Topic 02" comes before "Topic
// 10", which "Topic 2" would not. The longest prefix used here, "Section ", plus any 32-bit index
// fits the 32 bytes, and snprintf would cut a longer name short.
void NameAfterIndex(OndraEngine::Component& view, const char* prefix, std::int32_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", prefix, static_cast<int>(index));
    view.get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// The nearest integer of -y, y being `point`'s vertical coordinate in `space`.
std::int32_t DepthIn(OndraEngine::Transform& space, OndraEngine::Transform& point) {
    // Both transforms may sit anywhere in the hierarchy: the point's world position is converted
    // into the local coordinates of `space`, so scale and offsets between them are accounted for.
    const float y = space.InverseTransformPoint(point.get_position()).y;
    // Up is positive, so a point below the origin gets a positive depth: y = -120.4 gives 120, and
    // y = 15 gives -15.
    return static_cast<std::int32_t>(std::lround(-y));
}

// Skips a view that is already destroyed, which can happen when its parent went first. It destroys
// the whole game object, not just the view component on it.
void DestroyView(OndraEngine::Component& view) {
    if (OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(&view)))
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view.get_gameObject().Get());
}

} // namespace

// The number of lines the text takes at the given width. The text's own line breaks give a lower
// bound, which is also the answer when the text cannot be laid out, so the result is at least 1.
std::int32_t CountWrappedLines(OndraEngine::Font* font, const System::String* text,
                               std::int32_t width, std::int32_t fontSize, std::int32_t) {
    // Markup is removed first, since tags take no room on screen but would count towards the width
    // and cause false wraps.
    const std::u16string plain = text ? Vorn::UI::Widgets::StripMarkup(text->View()) : u"";
    // One more than the number of breaks: "a\nb" gives 2, a trailing break adds an empty last
    // line, and empty text gives 1.
    const auto ownLines =
        static_cast<std::int32_t>(std::count(plain.begin(), plain.end(), u'\n')) + 1;
    if (!font || plain.empty())
        return ownLines;
    OndraEngine::TextGenerationSettings s{};
    s.font = font;
    s.color = OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    s.fontSize = fontSize;
    s.lineSpacing = 1.0f;
    s.scaleFactor = 1.0f;
    s.fontStyle = OndraEngine::FontStyle::Normal;
    // The markup is already gone, so any angle bracket left over is measured as an ordinary
    // character.
    s.richText = false;
    s.textAnchor = OndraEngine::TextAnchor::UpperLeft;
    s.verticalOverflow = OndraEngine::VerticalWrapMode::Overflow;
    s.horizontalOverflow = OndraEngine::HorizontalWrapMode::Wrap;
    // As high as any text gets: only the width wraps.
    s.generationExtents = {static_cast<float>(width), 1000000.0f};
    s.pivot = {0.0f, 1.0f};
    auto generator = OndraEngine::TextGenerator::New();
    const ferrox::StringRef laidOut = ferrox::NewStringUtf16(plain);
    // A failed layout leaves no line count worth reading, so the count of the text's own breaks
    // stands in.
    if (!generator->Populate(laidOut.Get(), s))
        return ownLines;
    // Text with two breaks whose paragraphs wrap into five lines gives 5; should the generator
    // report 2, the three lines of the text itself still win.
    return std::max(ownLines, generator->get_lineCount());
}

VORN_DESCRIBE_SHELL_DELEGATE(HelpSectionViewTopicFactory)
VORN_DESCRIBE_SHELL_DELEGATE(HelpViewSectionFactory)

// --- a topic

FERROX_DESCRIBE(HelpTopicView) {
    VORN_HELPTOPICVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTitle);
    FERROX_METHOD(builder, ShowText);
    FERROX_METHOD(builder, ShowExpanded);
    FERROX_METHOD(builder, UpdateHeight);
}

void HelpTopicView::add_SizeChanged(ferrox::Ref<System::Action<>> handler) {
    Add(SizeChanged, handler);
}

void HelpTopicView::remove_SizeChanged(ferrox::Ref<System::Action<>> handler) {
    Remove(SizeChanged, handler);
}

std::int32_t HelpTopicView::CalculateTextHeight(const System::String* text, std::int32_t width) {
    OndraEngine::Font* font = nullptr;
    // Holds a reference to the font for as long as the raw pointer is in use. Without a body label
    // the pointer stays null, and the text's own line breaks decide the height.
    ferrox::Ref<OndraEngine::Font> keep;
    if (BodyLabel) {
        keep = BodyLabel->get_drawingFont();
        font = keep.Get();
    }
    return LabelLineHeight * CountWrappedLines(font, text, width, LabelFontSize, LabelLineSpacing);
}

std::int32_t HelpTopicView::CalculateHeight(const ferrox::Ref<IHelpTopicViewModel>& topic) {
    // A collapsed topic's text is neither read nor measured, so its height is the same however
    // long the text is.
    if (!topic->isExpanded()->get_value())
        return HeaderHeight + FooterHeight;
    const ferrox::StringRef text = topic->text()->get_value();
    // With a line height of 20, three lines, a header of 40, a footer of 10 and an additional
    // height of 8, this is 60 + 40 + 10 + 8 = 118; collapsed, the same topic is 50 high.
    return CalculateTextHeight(text.Get(), LabelWidth) + HeaderHeight + FooterHeight +
           LabelAdditionalHeight;
}

void HelpTopicView::ShowTitle(ferrox::StringRef title) {
    if (HeaderLabel)
        HeaderLabel->set_text(UpperCase(title));
}

void HelpTopicView::ShowText(ferrox::StringRef text) {
    if (BodyLabel)
        BodyLabel->set_text(text ? text : ferrox::NewString(""));
    // New text may wrap into a different number of lines. The height is computed from the view
    // model's text, not from the label.
    UpdateHeight();
}

void HelpTopicView::ShowExpanded(bool expanded) {
    // The sprite as drawn stands for the expanded state; a collapsed topic shows it upside down.
    if (ArrowSprite)
        ArrowSprite->set_flip(expanded ? UIBasicSpriteFlip::Nothing
                                       : UIBasicSpriteFlip::Vertically);
    if (ExpandedGroup)
        ExpandedGroup->SetActive(expanded);
    UpdateHeight();
}

// Every change of text or expanded state ends here, and the event goes out even if the height came
// out the same or there is no bounding widget. Without a view model there is nothing to measure
// and no event.
void HelpTopicView::UpdateHeight() {
    const ferrox::Ref<IHelpTopicViewModel> vm = get_viewModel();
    if (!vm)
        return;
    // A handler of SizeChanged may drop the last outside reference to this view, so one is held
    // until the raise has returned.
    const ferrox::Ref<HelpTopicView> keep(this);
    if (BoundingWidget)
        BoundingWidget->set_height(CalculateHeight(vm));
    Raise(SizeChanged);
}

void HelpTopicView::Wire() {
    const ferrox::Ref<HelpTopicView> self(this);
    const ferrox::Ref<IHelpTopicViewModel> vm = get_viewModel();
    // An empty handler in place before the bindings, whose callbacks lead to a raise of
    // SizeChanged. Handlers that were added earlier are left alone.
    if (!SizeChanged)
        SizeChanged = System::Action<>::Static([] {});
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&HelpTopicView::ShowTitle>(self), vm->title()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&HelpTopicView::ShowText>(self), vm->text()));
    AddBinding(
        ReadableBinding<bool>::New(System::Action<bool>::Create<&HelpTopicView::ShowExpanded>(self),
                                   Readable<bool>(vm->isExpanded())));
    // The button acts on the view model, not on this view. The view redraws through the isExpanded
    // binding above, so a click and a collapse caused by another topic are handled alike.
    AddBinding(UIButtonBinding::Create(
        ToggleButton, System::Action<>::Create<&IHelpTopicViewModel::ToggleExpanded>(vm)));
}

// --- a section

FERROX_DESCRIBE(HelpSectionView) {
    VORN_HELPSECTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, CreateTopic);
    FERROX_METHOD(builder, RemoveTopic);
    FERROX_METHOD(builder, RepositionTable);
}

void HelpSectionView::add_SizeChanged(ferrox::Ref<System::Action<>> handler) {
    Add(SizeChanged, handler);
}

void HelpSectionView::remove_SizeChanged(ferrox::Ref<System::Action<>> handler) {
    Remove(SizeChanged, handler);
}

void HelpSectionView::Wire() {
    const ferrox::Ref<HelpSectionView> self(this);
    const ferrox::Ref<IHelpSectionViewModel> vm = get_viewModel();
    if (!SizeChanged)
        SizeChanged = System::Action<>::Static([] {});
    // Checked up front because CreateTopic dereferences the table for each child; a missing table
    // fails here and not halfway through building the list.
    if (!Table)
        ferrox::RaiseNullReference();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Bind(self,
                                                [](HelpSectionView* view, ferrox::StringRef name) {
                                                    if (view->NameLabel)
                                                        view->NameLabel->set_text(UpperCase(name));
                                                }),
        vm->name()));
    // The binding is kept because it owns the list of live topic views that GetRelativeTopicOffset
    // searches. RemoveTopic has to undo what CreateTopic did.
    _topics = AddBinding(TopicBinding::Create(
        vm->topics(), TopicBinding::Factory::Create<&HelpSectionView::CreateTopic>(self),
        TopicBinding::Placer::Static(&HelpSectionView::PlaceTopic),
        TopicBinding::Remover::Create<&HelpSectionView::RemoveTopic>(self),
        System::Action<>::Create<&HelpSectionView::Reposition>(self)));
}

ferrox::Ref<HelpTopicView> HelpSectionView::CreateTopic(ferrox::Ref<IHelpTopicViewModel> topic) {
    // Checked on creation, so a section without topics gets by without a factory.
    if (!_topicFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<HelpTopicView> view = _topicFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    PutUnder(*view, *Table);
    view->set_viewModel(std::move(topic));
    // Subscribed last: a SizeChanged raised while the view model is being set does not reach this
    // section.
    view->add_SizeChanged(
        System::Action<>::Create<&HelpSectionView::Reposition>(ferrox::Ref<HelpSectionView>(this)));
    return view;
}

void HelpSectionView::PlaceTopic(ferrox::Ref<HelpTopicView> view, std::int32_t index) {
    NameAfterIndex(*view, "Topic ", index);
}

void HelpSectionView::RemoveTopic(ferrox::Ref<HelpTopicView> view, std::int32_t) {
    // This is a new delegate object, so removal depends on it naming the same target and method as
    // the one added in CreateTopic. Changing one of the two without the other would leave the
    // handler attached.
    view->remove_SizeChanged(
        System::Action<>::Create<&HelpSectionView::Reposition>(ferrox::Ref<HelpSectionView>(this)));
    DestroyView(*view);
}

// A request made while the section is inactive is dropped, not stored; OnEnable makes up for it by
// asking again. The delay of 2 lets the topics take their new heights before the table measures
// them.
void HelpSectionView::Reposition() {
    if (!get_isActiveAndEnabled())
        return;
    Schedule(2, System::Action<>::Create<&HelpSectionView::RepositionTable>(
                    ferrox::Ref<HelpSectionView>(this)));
}

void HelpSectionView::RepositionTable() {
    const ferrox::Ref<HelpSectionView> keep(this);
    if (Table)
        Table->Reposition();
    // Raised after the table has been laid out, so that the dialog stacks the sections by their
    // new heights.
    Raise(SizeChanged);
}

void HelpSectionView::OnEnable() {
    if (get_viewModel())
        Reposition();
}

std::int32_t HelpSectionView::TopicViewCount() {
    // The cast is unchecked; it holds because Wire assigns _topics from TopicBinding::Create.
    // Before wiring the field is null and the count is 0.
    auto* binding = static_cast<TopicBinding*>(_topics.Get());
    return binding ? binding->get_Views().Count() : 0;
}

// The caller must pass an index below TopicViewCount(); before wiring there is no binding to
// dereference.
ferrox::Ref<HelpTopicView> HelpSectionView::TopicViewAt(std::int32_t index) {
    return static_cast<TopicBinding&>(*_topics).get_Views()[index];
}

OptionalOffset
HelpSectionView::GetRelativeTopicOffset(const ferrox::Ref<IHelpTopicViewModel>& topic) {
    // Without this check a null topic would match a view that has no view model.
    if (!topic)
        return std::nullopt;
    for (std::int32_t i = 0; i < TopicViewCount(); ++i) {
        const ferrox::Ref<HelpTopicView> view = TopicViewAt(i);
        // Matches the view model by identity. The depth is measured from the section itself, so
        // the caller has to add the section's own depth.
        if (view && view->get_viewModel().Get() == topic.Get())
            return DepthIn(*get_transform(), *view->get_transform());
    }
    return std::nullopt;
}

// --- the dialog

FERROX_DESCRIBE(HelpView) {
    VORN_HELPVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, DelayedReposition);
    FERROX_METHOD(builder, ScrollToTopic);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, CreateSection);
    FERROX_METHOD(builder, RemoveSection);
    FERROX_METHOD(builder, RepositionTable);
    FERROX_METHOD(builder, UpdateScrollView);
}

void HelpView::Wire() {
    const ferrox::Ref<HelpView> self(this);
    const ferrox::Ref<IHelpViewModel> vm = get_viewModel();
    if (!Table)
        ferrox::RaiseNullReference();
    AddBinding(
        UIButtonBinding::Create(CloseButton, System::Action<>::Create<&IHelpViewModel::Close>(vm)));
    // Made before the scroll binding below, since the search for a topic goes through the section
    // views that this binding holds.
    _sectionsBinding = AddBinding(SectionBinding::Create(
        vm->sections(), SectionBinding::Factory::Create<&HelpView::CreateSection>(self),
        SectionBinding::Placer::Static(&HelpView::PlaceSection),
        SectionBinding::Remover::Create<&HelpView::RemoveSection>(self),
        System::Action<>::Create<&HelpView::DelayedReposition>(self)));
    AddBinding(ReadableBinding<ferrox::Ref<IHelpTopicViewModel>>::New(
        System::Action<ferrox::Ref<IHelpTopicViewModel>>::Create<&HelpView::ScrollToTopic>(self),
        vm->topicToScrollTo()));
}

ferrox::Ref<HelpSectionView> HelpView::CreateSection(ferrox::Ref<IHelpSectionViewModel> section) {
    if (!_sectionFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<HelpSectionView> view = _sectionFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    PutUnder(*view, *Table);
    view->set_viewModel(std::move(section));
    // Any section that changes height moves the ones below it, so each one triggers a layout of
    // the whole dialog.
    view->add_SizeChanged(
        System::Action<>::Create<&HelpView::DelayedReposition>(ferrox::Ref<HelpView>(this)));
    return view;
}

void HelpView::PlaceSection(ferrox::Ref<HelpSectionView> view, std::int32_t index) {
    NameAfterIndex(*view, "Section ", index);
}

void HelpView::RemoveSection(ferrox::Ref<HelpSectionView> view, std::int32_t) {
    // Detached before the view is destroyed, with the same target and method as in CreateSection,
    // so a removed section can no longer trigger a layout.
    view->remove_SizeChanged(
        System::Action<>::Create<&HelpView::DelayedReposition>(ferrox::Ref<HelpView>(this)));
    DestroyView(*view);
}

// The table goes first and the scroll view one step later, because scrollbars and bounds depend on
// where the sections ended up. Requests made while inactive are dropped, as in the section view.
void HelpView::DelayedReposition() {
    if (!get_isActiveAndEnabled())
        return;
    const ferrox::Ref<HelpView> self(this);
    Schedule(1, System::Action<>::Create<&HelpView::RepositionTable>(self));
    Schedule(2, System::Action<>::Create<&HelpView::UpdateScrollView>(self));
}

void HelpView::RepositionTable() {
    if (Table)
        Table->Reposition();
}

void HelpView::UpdateScrollView() {
    if (!ScrollView)
        return;
    ScrollView->UpdateScrollbars();
    ScrollView->RestrictWithinBounds(false);
}

// Does nothing while inactive; OnEnable calls it again with the current topic. The delay of 5
// outlasts the layout chain: sections lay out at 2, the dialog's table follows at 3 and the scroll
// view at 4.
void HelpView::ScrollToTopic(ferrox::Ref<IHelpTopicViewModel> topic) {
    if (!get_isActiveAndEnabled())
        return;
    Schedule(
        5,
        System::Action<>::Bind(Capture(ferrox::Ref<HelpView>(this), topic), [](Closure* captured) {
            // The indexes follow the order of the Capture call: 0 is the view, 1 the topic.
            HelpView* view = captured->Get<HelpView>(0);
            const ferrox::Ref<IHelpTopicViewModel> target(captured->Get<IHelpTopicViewModel>(1));
            // Looked up when the delay is over, not when it was requested, so it sees the final
            // positions. A null topic, or one whose view has gone by then, has no offset and
            // nothing scrolls.
            const OptionalOffset offset = view->GetRelativeTopicOffset(target);
            if (offset && view->ScrollView)
                NGUIExtensions::ScrollToY(
                    view->ScrollView, static_cast<float>(view->AutoScrollOffset - *offset), 10.0f);
        }));
}

void HelpView::OnEnable() {
    const ferrox::Ref<IHelpViewModel> vm = get_viewModel();
    if (!vm)
        return;
    // Both calls are needed here because each ignores requests made while the view is inactive.
    // Without a view model the view is not wired yet, and there is nothing to lay out.
    DelayedReposition();
    ScrollToTopic(vm->topicToScrollTo()->get_value());
}

std::int32_t HelpView::SectionViewCount() {
    auto* binding = static_cast<SectionBinding*>(_sectionsBinding.Get());
    return binding ? binding->get_Views().Count() : 0;
}

ferrox::Ref<HelpSectionView> HelpView::SectionViewAt(std::int32_t index) {
    return static_cast<SectionBinding&>(*_sectionsBinding).get_Views()[index];
}

OptionalOffset HelpView::GetRelativeTopicOffset(const ferrox::Ref<IHelpTopicViewModel>& topic) {
    for (std::int32_t i = 0; i < SectionViewCount(); ++i) {
        const ferrox::Ref<HelpSectionView> section = SectionViewAt(i);
        if (!section)
            continue;
        // Tests whether an offset was found, not whether it is nonzero, so a topic at offset 0
        // counts. A section at depth 300 with the topic 80 below its origin gives 380.
        if (const OptionalOffset inSection = section->GetRelativeTopicOffset(topic))
            return DepthIn(*Table->get_transform(), *section->get_transform()) + *inSection;
    }
    return std::nullopt;
}

void RegisterHelpViewClasses(ferrox::Image& image) {
    // The two factories get explicit names in the "Outer/Nested" form, since their C++ names are
    // flat; the views below are registered without one.
    ferrox::RegisterClass<HelpSectionViewTopicFactory>(image, kHelpNamespace,
                                                       "HelpSectionView/TopicFactory");
    ferrox::RegisterClass<HelpViewSectionFactory>(image, kHelpNamespace, "HelpView/SectionFactory");
    ferrox::RegisterClass<HelpTopicView>(image, kHelpNamespace);
    ferrox::RegisterClass<HelpSectionView>(image, kHelpNamespace);
    ferrox::RegisterClass<HelpView>(image, kHelpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Help
