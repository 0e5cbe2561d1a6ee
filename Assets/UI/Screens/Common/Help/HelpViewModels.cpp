/*
 * Turns the help sections and texts of the reference into a tree of view models: one dialog, its
 * sections, and the topics of each section. HelpViewModel queries and orders the sections, and
 * HelpSectionViewModel does the same for the texts that point to it. Expansion travels the other
 * way: a change of a topic's isExpanded raises OnExpandedToggled, and the dialog's handler then
 * collapses the other topics. The dialog can subscribe only to topics that exist, so MakeSection
 * attaches the handler and HelpViewModel::New builds the sections before it opens the start topic.
 */
#include "UI/Screens/Common/Help/HelpViewModels.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Help {

namespace {

using ClientKit::Reference::EntityRef;
using ClientKit::Reference::IReference;
using UIIoC::Common::ViewModels::Listeners::Add;
using UIIoC::Common::ViewModels::Listeners::Raise;
using UIIoC::Common::ViewModels::Listeners::Remove;

// Null and an object that is not an IReference end the same way, in a null-reference error. The
// result points into the caller's object and takes no ownership.
IReference& ReferenceOf(const ferrox::Ref<System::Object>& reference) {
    auto* typed = dynamic_cast<IReference*>(reference.Get());
    if (!typed)
        ferrox::RaiseNullReference();
    return *typed;
}

// Every entity of class T in the reference's order (by id); none when the reference holds no
// entity of that class (a configuration without help shows an empty dialog).
template <class T> std::vector<T*> AllOf(IReference& reference) {
    // The pointers are borrowed from the reference, not owned. The static_cast below is unchecked
    // and rests on the lookup by T's class yielding entities of that class.
    std::vector<T*> all;
    if (const std::vector<EntityRef*>* entities = reference.TrySortedEntities(ferrox::ClassOf<T>()))
        for (EntityRef* entity : *entities)
            all.push_back(static_cast<T*>(entity));
    return all;
}

// Ordered by sortOrder; equal orders keep the reference's order.
template <class T> void SortBySortOrder(std::vector<T*>& items) {
    // The sort has to be stable for this: sort orders 2, 1, 1 on entities a, b, c give b, c, a,
    // with b still ahead of c.
    std::stable_sort(items.begin(), items.end(),
                     [](const T* a, const T* b) { return a->sortOrder < b->sortOrder; });
}

template <class T>
ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<T>>>
ToList(const std::vector<T*>& items) {
    auto list = System::Collections::Generic::List<ferrox::Ref<T>>::New();
    for (T* item : items)
        list->Add(ferrox::Ref<T>(item));
    return list;
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(SectionFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TopicFactory)

FERROX_DESCRIBE(IHelpTopicViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IHelpSectionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IHelpViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// --- the dialog

FERROX_DESCRIBE(HelpViewModel) {
    VORN_HELPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    // The instance methods this class binds with Create are recorded here; SameSection and
    // DestroySection, bound with Static, are not.
    FERROX_METHOD(builder, QuerySections);
    FERROX_METHOD(builder, MakeSection);
    FERROX_METHOD(builder, HandleExpandedToggled);
    FERROX_METHOD(builder, FindStartTopic);
}

ferrox::Ref<HelpViewModel> HelpViewModel::New(ferrox::Ref<System::Object> reference,
                                              HelpTextLink startTopic,
                                              ferrox::Ref<SectionFactory> sectionFactory,
                                              ferrox::Ref<System::Action<>> close) {
    // dynamic_cast gives null for a null pointer as well as for a wrong type, so both are reported
    // as a missing reference. A null close is accepted, and Close allows for it.
    if (!dynamic_cast<IReference*>(reference.Get()))
        ferrox::corlib::ThrowArgumentNull("reference");
    if (!sectionFactory)
        ferrox::corlib::ThrowArgumentNull("sectionFactory");
    ferrox::Ref<HelpViewModel> vm = ferrox::New<HelpViewModel>();
    vm->_reference = std::move(reference);
    // The first help text with the link, in reference order, whatever its display order.
    vm->_startTopic = ferrox::NewString("");
    for (HelpTextRef* help : AllOf<HelpTextRef>(ReferenceOf(vm->_reference)))
        if (help->link == startTopic) {
            // A text without an id still leaves a non-null string, because FindStartTopic converts
            // _startTopic without a null test.
            vm->_startTopic = help->id ? ferrox::StringRef(help->id) : ferrox::NewString("");
            break;
        }
    vm->_sectionFactory = std::move(sectionFactory);
    vm->_close = std::move(close);
    // The topics must exist and carry the dialog's handler before one is opened, or the change
    // would not reach HandleExpandedToggled.
    vm->sections();
    if (ferrox::Ref<IHelpTopicViewModel> start = vm->FindStartTopic())
        start->ToggleExpanded();
    return vm;
}

ferrox::Ref<SectionList> HelpViewModel::QuerySections() {
    std::vector<HelpSectionRef*> sections = AllOf<HelpSectionRef>(ReferenceOf(_reference));
    SortBySortOrder(sections);
    return ToList(sections);
}

// Factory callback of sections(). It ties the topics to the dialog as soon as their section is
// made; one handler object serves all topics of the section, since the event passes along the
// topic that changed.
ferrox::Ref<IHelpSectionViewModel> HelpViewModel::MakeSection(ferrox::Ref<HelpSectionRef> section) {
    ferrox::Ref<IHelpSectionViewModel> made = _sectionFactory->Invoke(std::move(section));
    if (!made)
        ferrox::RaiseNullReference();
    const ferrox::Ref<TopicCollection> topics = made->topics();
    const auto handler = ExpandedToggledHandler::Create<&HelpViewModel::HandleExpandedToggled>(
        ferrox::Ref<HelpViewModel>(this));
    for (std::int32_t i = 0; i < topics->get_Count(); ++i)
        topics->get_Item(i)->add_OnExpandedToggled(handler);
    return made;
}

void HelpViewModel::DestroySection(ferrox::Ref<IHelpSectionViewModel> section) {
    if (section)
        section->Destroy();
}

// The collection works through four callbacks: QuerySections gives the source entities,
// SameSection compares them, MakeSection builds the view model for one, and DestroySection
// destroys it.
ferrox::Ref<SectionCollection> HelpViewModel::sections() {
    using Collection = SectionCollection;
    const ferrox::Ref<HelpViewModel> self(this);
    return CacheCollection<ferrox::Ref<HelpSectionRef>, ferrox::Ref<IHelpSectionViewModel>>(
        Collection::Query::Create<&HelpViewModel::QuerySections>(self),
        Collection::Comparer::Static(&HelpViewModel::SameSection),
        Collection::Factory::Create<&HelpViewModel::MakeSection>(self),
        Collection::Remover::Static(&HelpViewModel::DestroySection));
}

// Runs when a topic opens and when it closes. Say A is open and B opens: the loop writes false to
// A, which calls this method again with A, and the first test ends that inner call because A is
// now closed. Closing a topic changes no other, so all topics may be closed at once.
void HelpViewModel::HandleExpandedToggled(ferrox::Ref<IHelpTopicViewModel> topic) {
    if (!topic || !topic->isExpanded()->get_value())
        return;
    // The setters below run listeners, so this reference keeps the view model alive until the loop
    // ends.
    const ferrox::Ref<HelpViewModel> keep(this);
    const ferrox::Ref<SectionCollection> all = sections();
    for (std::int32_t s = 0; s < all->get_Count(); ++s) {
        const ferrox::Ref<TopicCollection> topics = all->get_Item(s)->topics();
        for (std::int32_t t = 0; t < topics->get_Count(); ++t) {
            const ferrox::Ref<IHelpTopicViewModel> other = topics->get_Item(t);
            // Compared by object identity, so sections() must hand back the same topic view models
            // that MakeSection subscribed to.
            other->isExpanded()->set_value(other.Get() == topic.Get());
        }
    }
}

ferrox::Ref<IHelpTopicViewModel> HelpViewModel::FindStartTopic() {
    const ferrox::Ref<SectionCollection> all = sections();
    for (std::int32_t s = 0; s < all->get_Count(); ++s) {
        const ferrox::Ref<TopicCollection> topics = all->get_Item(s)->topics();
        for (std::int32_t t = 0; t < topics->get_Count(); ++t) {
            ferrox::Ref<IHelpTopicViewModel> topic = topics->get_Item(t);
            const ferrox::StringRef id = topic->id();
            // The ids are compared as text, not as string objects, and a topic without an id is
            // skipped. If no topic matches, the method returns null.
            if (id && ferrox::ToUtf8(id.Get()) == ferrox::ToUtf8(_startTopic.Get()))
                return topic;
        }
    }
    return {};
}

// Shares its lookup with New, so the topic to scroll to is the one opened at the start; expanding
// another topic does not change what the lookup finds.
Readable<ferrox::Ref<IHelpTopicViewModel>> HelpViewModel::topicToScrollTo() {
    return Cache<ferrox::Ref<IHelpTopicViewModel>>(
        System::Func<ferrox::Ref<IHelpTopicViewModel>>::Create<&HelpViewModel::FindStartTopic>(
            ferrox::Ref<HelpViewModel>(this)));
}

void HelpViewModel::Close() {
    // The local copy keeps the action alive should the call clear _close.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- a section

FERROX_DESCRIBE(HelpSectionViewModel) {
    VORN_HELPSECTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, QueryTopics);
    FERROX_METHOD(builder, MakeTopic);
}

ferrox::Ref<HelpSectionViewModel>
HelpSectionViewModel::New(ferrox::Ref<System::Object> reference,
                          ferrox::Ref<HelpSectionRef> section,
                          ferrox::Ref<TopicFactory> topicFactory) {
    if (!dynamic_cast<IReference*>(reference.Get()))
        ferrox::corlib::ThrowArgumentNull("reference");
    if (!section)
        ferrox::corlib::ThrowArgumentNull("section");
    if (!topicFactory)
        ferrox::corlib::ThrowArgumentNull("topicFactory");
    ferrox::Ref<HelpSectionViewModel> vm = ferrox::New<HelpSectionViewModel>();
    vm->_reference = std::move(reference);
    vm->_section = std::move(section);
    vm->_topicFactory = std::move(topicFactory);
    return vm;
}

Readable<ferrox::StringRef> HelpSectionViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&HelpSectionViewModel::ReadName>(
            ferrox::Ref<HelpSectionViewModel>(this)));
}

// Each section's query scans every help text, so 5 sections over 40 texts cost 200 comparisons. A
// text belongs here if it refers to this very section object; one with no section matches nowhere,
// because New rejects a null section.
ferrox::Ref<TextList> HelpSectionViewModel::QueryTopics() {
    std::vector<HelpTextRef*> topics;
    for (HelpTextRef* help : AllOf<HelpTextRef>(ReferenceOf(_reference)))
        if (help->section.Get() == _section.Get())
            topics.push_back(help);
    SortBySortOrder(topics);
    return ToList(topics);
}

void HelpSectionViewModel::DestroyTopic(ferrox::Ref<IHelpTopicViewModel> topic) {
    if (topic)
        topic->Destroy();
}

ferrox::Ref<TopicCollection> HelpSectionViewModel::topics() {
    using Collection = TopicCollection;
    const ferrox::Ref<HelpSectionViewModel> self(this);
    return CacheCollection<ferrox::Ref<HelpTextRef>, ferrox::Ref<IHelpTopicViewModel>>(
        Collection::Query::Create<&HelpSectionViewModel::QueryTopics>(self),
        Collection::Comparer::Static(&HelpSectionViewModel::SameTopic),
        Collection::Factory::Create<&HelpSectionViewModel::MakeTopic>(self),
        Collection::Remover::Static(&HelpSectionViewModel::DestroyTopic));
}

// --- a topic

FERROX_DESCRIBE(HelpTopicViewModel) {
    VORN_HELPTOPICVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToggleExpanded);
    FERROX_METHOD(builder, ReadTitle);
    FERROX_METHOD(builder, ReadText);
    FERROX_METHOD(builder, HandleExpandedChanged);
}

// The order matters: the flag starts closed and the event gets its first listener before
// HandleExpandedChanged is attached, so the handler cannot meet a half-built topic.
ferrox::Ref<HelpTopicViewModel> HelpTopicViewModel::New(ferrox::Ref<HelpTextRef> help) {
    if (!help)
        ferrox::corlib::ThrowArgumentNull("help");
    ferrox::Ref<HelpTopicViewModel> vm = ferrox::New<HelpTopicViewModel>();
    vm->_help = std::move(help);
    vm->_isExpanded = Expanded::New(false);
    // An empty first listener: raising never finds the event empty.
    vm->OnExpandedToggled = ExpandedToggledHandler::Static([](ferrox::Ref<IHelpTopicViewModel>) {});
    vm->_isExpanded->add_onValueChanged(
        System::Action<>::Create<&HelpTopicViewModel::HandleExpandedChanged>(vm));
    return vm;
}

void HelpTopicViewModel::add_OnExpandedToggled(ferrox::Ref<ExpandedToggledHandler> handler) {
    Add(OnExpandedToggled, handler);
}

void HelpTopicViewModel::remove_OnExpandedToggled(ferrox::Ref<ExpandedToggledHandler> handler) {
    Remove(OnExpandedToggled, handler);
}

// Turns the parameterless value change into an event that names its topic. The local reference
// keeps the topic alive while listeners run.
void HelpTopicViewModel::HandleExpandedChanged() {
    const ferrox::Ref<HelpTopicViewModel> keep(this);
    Raise(OnExpandedToggled, ferrox::Ref<IHelpTopicViewModel>(this));
}

Readable<ferrox::StringRef> HelpTopicViewModel::title() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&HelpTopicViewModel::ReadTitle>(
            ferrox::Ref<HelpTopicViewModel>(this)));
}

Readable<ferrox::StringRef> HelpTopicViewModel::text() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&HelpTopicViewModel::ReadText>(
            ferrox::Ref<HelpTopicViewModel>(this)));
}

void HelpTopicViewModel::OnDestroyed() {
    // The handler is removed through a newly built delegate, so it has to be matched by target and
    // method, not by object identity. The null test covers an instance made without New, whose
    // _isExpanded was not set there.
    if (_isExpanded)
        _isExpanded->remove_onValueChanged(
            System::Action<>::Create<&HelpTopicViewModel::HandleExpandedChanged>(
                ferrox::Ref<HelpTopicViewModel>(this)));
    IHelpTopicViewModel::OnDestroyed();
}

void RegisterHelpViewModelClasses(ferrox::Image& image) {
    // The two factories are namespace-level types in C++ but are registered under names nested in
    // the view models that hold them.
    ferrox::RegisterClass<SectionFactory>(image, kHelpNamespace, "HelpViewModel/SectionFactory");
    ferrox::RegisterClass<TopicFactory>(image, kHelpNamespace, "HelpSectionViewModel/TopicFactory");
    ferrox::RegisterClass<IHelpTopicViewModel>(image, kHelpNamespace);
    ferrox::RegisterClass<IHelpSectionViewModel>(image, kHelpNamespace);
    ferrox::RegisterClass<IHelpViewModel>(image, kHelpNamespace);
    ferrox::RegisterClass<HelpViewModel>(image, kHelpNamespace);
    ferrox::RegisterClass<HelpSectionViewModel>(image, kHelpNamespace);
    ferrox::RegisterClass<HelpTopicViewModel>(image, kHelpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Help
