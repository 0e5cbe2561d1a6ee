/*
 * Recomputes the layout of a rect tree after a change and answers what size a rect asks for. A
 * change goes to MarkLayoutForRebuild, which climbs to the topmost rect whose layout can be
 * affected and registers a LayoutRebuilder for it with CanvasUpdateRegistry. When Rebuild is later
 * called for the layout stage, it walks the tree in four passes, gathering sizes upwards and
 * applying them downwards, one axis after the other. LayoutUtility picks one answer per size from
 * the competing components on a rect, and LayoutElement is a component that supplies such sizes
 * and marks the layout when they change. Component lists are borrowed from ComponentListPool and
 * must be released on every path.
 */
#include "engine-api/UI/Layout.h"

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstddef>
#include <limits>
#include <string>
#include <typeinfo>

namespace OndraEngine::UI {

namespace {

// Set by EnsureSubscribed and never cleared, so the handler is added once for the whole process.
bool s_Subscribed = false;

// A component that is not a Behaviour cannot be disabled and gives false. A Behaviour must pass
// both tests, so one whose own flag is on but which is not active still counts as disabled.
bool IsDisabledBehaviour(Component* component) {
    ferrox::Ref<Behaviour> behaviour = OndraEngine::As<Behaviour>(component);
    return behaviour != nullptr &&
           (!behaviour->get_enabled() || !behaviour->get_isActiveAndEnabled());
}

// The rect's components that implement I, in the engine's component order.
template <class I> void GetComponentsOf(RectTransform* rect, ComponentList* list) {
    // Fetches everything first and filters by cast afterwards. The cast of a null entry is null
    // too, so null entries are dropped and callers can use what remains without checking.
    rect->GetComponents<Component>(list);
    list->RemoveAll(
        [](const ferrox::Ref<Component>& c) { return dynamic_cast<I*>(c.Get()) == nullptr; });
}

// Whether a component implements I. The answer depends only on the component's dynamic type,
// so it is remembered for the last few types asked about instead of casting each time.
template <class I> bool Implements(Component* component) {
    // An unused slot has a null type, which matches no component because the address of a
    // type_info is never null.
    struct Entry {
        const std::type_info* type;
        bool implements;
    };
    constexpr std::size_t kEntries = 8;
    static Entry entries[kEntries] = {};
    static std::size_t next = 0;
    // The component must not be null: typeid on a dereferenced null pointer throws. HasEnabled
    // tests for null before calling.
    const std::type_info* type = &typeid(*component);
    for (const Entry& e : entries)
        if (e.type == type)
            return e.implements;
    const bool implements = dynamic_cast<I*>(component) != nullptr;
    // Overwrites slots in a ring: the first eight distinct types fill slots 0 to 7, and the ninth
    // replaces slot 0. A type pushed out this way costs one more cast the next time, never a wrong
    // answer.
    entries[next] = {type, implements};
    next = (next + 1) % kEntries;
    return implements;
}

// Whether any of the rect's components implements I and is not a disabled behaviour: the
// valid-controller test, answered at the first such component.
template <class I> bool HasEnabled(RectTransform* rect) {
    // FindLayoutRoot relies on this: at the top of the hierarchy, or under a parent that is not a
    // RectTransform, the parent it passes is null and the climb ends.
    if (rect == nullptr)
        return false;
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    rect->GetComponents<Component>(components.Get());
    bool valid = false;
    // The order of the tests matters: Implements needs a non-null component, and the behaviour
    // check runs only for those that implement I.
    for (std::int32_t i = 0; i < components->Count() && !valid; ++i) {
        Component* component = (*components)[i].Get();
        valid = component != nullptr && Implements<I>(component) && !IsDisabledBehaviour(component);
    }
    // The loop stops through its condition and not by returning, so the list goes back to the pool
    // on both outcomes.
    ComponentListPool::Release(components.Get());
    return valid;
}

// Gives null for a child that has no RectTransform. Both tree walks return at once on null, so
// that child and everything below it is skipped.
ferrox::Ref<RectTransform> ChildRect(RectTransform* rect, std::int32_t index) {
    return OndraEngine::As<RectTransform>(rect->GetChild(index).Get());
}

// These four adapt interface calls to the one ComponentAction signature the tree walks take. The
// cast is not checked, so the component must come from a list already filtered by GetComponentsOf
// for the same interface.
void CalculateHorizontal(Component* c) {
    dynamic_cast<ILayoutElement*>(c)->CalculateLayoutInputHorizontal();
}
void CalculateVertical(Component* c) {
    dynamic_cast<ILayoutElement*>(c)->CalculateLayoutInputVertical();
}
void ControlHorizontal(Component* c) {
    dynamic_cast<ILayoutController*>(c)->SetLayoutHorizontal();
}
void ControlVertical(Component* c) {
    dynamic_cast<ILayoutController*>(c)->SetLayoutVertical();
}

// Plain functions, so that GetLayoutProperty can take the wanted size as a function pointer.
float MinWidth(ILayoutElement* e) {
    return e->get_minWidth();
}
float PreferredWidth(ILayoutElement* e) {
    return e->get_preferredWidth();
}
float FlexibleWidth(ILayoutElement* e) {
    return e->get_flexibleWidth();
}
float MinHeight(ILayoutElement* e) {
    return e->get_minHeight();
}
float PreferredHeight(ILayoutElement* e) {
    return e->get_preferredHeight();
}
float FlexibleHeight(ILayoutElement* e) {
    return e->get_flexibleHeight();
}

} // namespace

// LayoutRebuilder

void LayoutRebuilder::Ctor(RectTransform* controller) {
    if (controller == nullptr)
        ferrox::Throw<System::NullReferenceException>(
            "Object reference not set to an instance of an object");
    m_ToRebuild = controller;
    // Taken while the controller is known to be non-null, so using the hash later needs no access
    // to the rect.
    m_CachedHashFromTransform = controller->GetHashCode();
}

// Creation has two steps: ferrox::New makes the object and Ctor fills it. Ctor throws on a null
// controller, so no rebuilder without a target is returned.
ferrox::Ref<LayoutRebuilder> LayoutRebuilder::New(RectTransform* controller) {
    EnsureSubscribed();
    ferrox::Ref<LayoutRebuilder> rebuilder = ferrox::New<LayoutRebuilder>();
    rebuilder->Ctor(controller);
    return rebuilder;
}

// Any first use of the type subscribes, as a static constructor would.
void LayoutRebuilder::EnsureSubscribed() {
    if (s_Subscribed)
        return;
    // Set before subscribing, so that any call back into this class during the subscription
    // returns at once instead of adding the handler twice.
    s_Subscribed = true;
    RectTransform::add_reapplyDrivenProperties(
        RectTransform::ReapplyDrivenProperties::Static(&LayoutRebuilder::ReapplyDrivenProperties)
            .Get());
}

// Safe to call for any rect, null included: when no layout is involved the root is null and
// nothing is registered.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    EnsureSubscribed();
    ferrox::Ref<RectTransform> root = FindLayoutRoot(rect);
    if (root != nullptr)
        MarkLayoutRootForRebuild(root.Get());
}

// Climbs while the direct parent has an enabled layout group. With A > B > C and groups on A and
// B, starting at C gives A. If B has no group the climb stops at C, even though A has one, because
// the chain must be unbroken.
ferrox::Ref<RectTransform> LayoutRebuilder::FindLayoutRoot(RectTransform* rect) {
    EnsureSubscribed();
    if (rect == nullptr)
        return nullptr;
    ferrox::Ref<RectTransform> root(rect);
    for (;;) {
        ferrox::Ref<RectTransform> parent =
            OndraEngine::As<RectTransform>(root->get_parent().Get());
        if (!ValidLayoutGroup(parent.Get()))
            break;
        root = parent;
    }
    // A root reached by climbing was already validated as a group. Only a rect that never moved up
    // still needs the test, and there any enabled controller will do, including one that sizes
    // just itself.
    if (root.Get() == rect && !ValidController(root.Get()))
        return nullptr;
    return root;
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller) {
    EnsureSubscribed();
    if (controller == nullptr)
        return;
    ferrox::Ref<LayoutRebuilder> rebuilder = New(controller);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rebuilder.Get());
}

// The handler EnsureSubscribed registers. It treats a rect whose driven properties are reapplied
// like any other layout change.
void LayoutRebuilder::ReapplyDrivenProperties(RectTransform* driven) {
    EnsureSubscribed();
    MarkLayoutForRebuild(driven);
}

// The order of the passes is essential. Widths are applied before heights are calculated, so an
// element whose height depends on its width, such as wrapped text, measures with the new width.
// Calls for other canvas stages do nothing.
void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::Layout)
        return;
    PerformLayoutCalculation(m_ToRebuild.Get(), &CalculateHorizontal);
    PerformLayoutControl(m_ToRebuild.Get(), &ControlHorizontal);
    PerformLayoutCalculation(m_ToRebuild.Get(), &CalculateVertical);
    PerformLayoutControl(m_ToRebuild.Get(), &ControlVertical);
}

ferrox::Ref<Transform> LayoutRebuilder::get_transform() {
    return ferrox::Ref<Transform>(m_ToRebuild.Get());
}

// Asks the engine's equality operator instead of testing the raw pointer, so the answer follows
// that operator's rules for comparing an object with null.
bool LayoutRebuilder::IsDestroyed() {
    return OndraEngine::Object::op_Equality(m_ToRebuild.Get(), nullptr);
}

// Two rebuilders are equal when they target the same rect. MarkLayoutRootForRebuild makes a new
// rebuilder on each call, so identity alone would not show that two requests are for the same
// work.
bool LayoutRebuilder::Equals(System::Object* obj) {
    auto* other = dynamic_cast<LayoutRebuilder*>(obj);
    return other != nullptr &&
           OndraEngine::Object::op_Equality(m_ToRebuild.Get(), other->m_ToRebuild.Get());
}

ferrox::StringRef LayoutRebuilder::ToString() {
    return ferrox::NewString("(Layout Rebuilder for) " +
                             ferrox::corlib::ObjectToUtf8(m_ToRebuild.Get()));
}

// Edits the given list in place. Components that are not behaviours stay in it.
void LayoutRebuilder::StripDisabledBehavioursFromList(ComponentList* components) {
    EnsureSubscribed();
    components->RemoveAll(
        [](const ferrox::Ref<Component>& c) { return IsDisabledBehaviour(c.Get()); });
}

// Stricter than ValidController: a self controller does not make a parent part of the chain, since
// it does not arrange its children.
bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent) {
    EnsureSubscribed();
    return HasEnabled<ILayoutGroup>(parent);
}

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot) {
    EnsureSubscribed();
    return HasEnabled<ILayoutController>(layoutRoot);
}

// Works from the leaves up: the children are calculated before the rect's own elements, so a group
// that sums its children's sizes reads fresh values.
void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, ComponentAction action) {
    EnsureSubscribed();
    if (rect == nullptr)
        return;
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    GetComponentsOf<ILayoutElement>(rect, components.Get());
    StripDisabledBehavioursFromList(components.Get());
    // Without layout elements here nothing below is laid out by this pass.
    if (components->Count() > 0) {
        // The list stays borrowed during the recursion, so each level of the tree holds one of its
        // own.
        for (std::int32_t i = 0; i < rect->get_childCount(); ++i)
            PerformLayoutCalculation(ChildRect(rect, i).Get(), action);
        for (std::int32_t i = 0; i < components->Count(); ++i)
            action(components->get_Item(i).Get());
    }
    ComponentListPool::Release(components.Get());
}

// Works from the top down, the reverse of PerformLayoutCalculation: a rect gets its size before
// its children are laid out inside it. A rect without an enabled controller ends the walk for its
// whole subtree.
void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, ComponentAction action) {
    EnsureSubscribed();
    if (rect == nullptr)
        return;
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    GetComponentsOf<ILayoutController>(rect, components.Get());
    StripDisabledBehavioursFromList(components.Get());
    if (components->Count() > 0) {
        // Self controllers size the rect before the groups place the children in it.
        for (std::int32_t i = 0; i < components->Count(); ++i) {
            Component* c = components->get_Item(i).Get();
            if (dynamic_cast<ILayoutSelfController*>(c) != nullptr)
                action(c);
        }
        // Takes exactly the components the first loop left out, so one that is both a self
        // controller and a group runs once, in the first loop.
        for (std::int32_t i = 0; i < components->Count(); ++i) {
            Component* c = components->get_Item(i).Get();
            if (dynamic_cast<ILayoutSelfController*>(c) == nullptr)
                action(c);
        }
        for (std::int32_t i = 0; i < rect->get_childCount(); ++i)
            PerformLayoutControl(ChildRect(rect, i).Get(), action);
    }
    ComponentListPool::Release(components.Get());
}

// Registers the class with the runtime. Internal helpers such as FindLayoutRoot and
// PerformLayoutControl are not registered, and Ctor is entered as the constructor.
FERROX_DESCRIBE(LayoutRebuilder) {
    ONDRA_LAYOUT_REBUILDER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    builder.Constructor<&LayoutRebuilder::Ctor>();
    FERROX_METHOD(builder, MarkLayoutForRebuild);
    FERROX_METHOD(builder, MarkLayoutRootForRebuild);
    FERROX_METHOD(builder, ReapplyDrivenProperties);
    FERROX_METHOD(builder, Rebuild, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_transform, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, IsDestroyed, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Equals, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetHashCode, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, StripDisabledBehavioursFromList);
    FERROX_METHOD(builder, ValidLayoutGroup);
    FERROX_METHOD(builder, ValidController);
}

// LayoutUtility

float LayoutUtility::GetMinSize(RectTransform* rect, std::int32_t axis) {
    // Axis 0 means width and every other value means height; the same holds for the two methods
    // below.
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(RectTransform* rect, std::int32_t axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutUtility::GetFlexibleSize(RectTransform* rect, std::int32_t axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}
float LayoutUtility::GetMinWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, &MinWidth, 0.0f);
}
float LayoutUtility::GetMinHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, &MinHeight, 0.0f);
}
// The preferred width is never below the minimum: a minimum of 80 and a preferred 50 give 80. The
// two are looked up separately, so they may come from different components.
float LayoutUtility::GetPreferredWidth(RectTransform* rect) {
    const float min = GetLayoutProperty(rect, &MinWidth, 0.0f);
    const float preferred = GetLayoutProperty(rect, &PreferredWidth, 0.0f);
    return min > preferred ? min : preferred;
}
float LayoutUtility::GetPreferredHeight(RectTransform* rect) {
    const float min = GetLayoutProperty(rect, &MinHeight, 0.0f);
    const float preferred = GetLayoutProperty(rect, &PreferredHeight, 0.0f);
    return min > preferred ? min : preferred;
}
float LayoutUtility::GetFlexibleWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, &FlexibleWidth, 0.0f);
}
float LayoutUtility::GetFlexibleHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, &FlexibleHeight, 0.0f);
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue) {
    return GetLayoutProperty(rect, property, defaultValue, nullptr);
}

// The highest priority with a usable answer wins, and among equals the largest answer. With
// answers 40 and 60 at priority 1 and 30 at priority 2, the result is 30; a component at priority
// 3 that answers -1 changes nothing.
float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                       ferrox::Ref<Component>* source) {
    // Cleared first, so the caller sees null when the rect is null or no component answers.
    if (source != nullptr)
        *source = nullptr;
    if (rect == nullptr)
        return 0.0f;
    float value = defaultValue;
    // The lowest possible value, so the first usable answer at any higher priority replaces the
    // default, even when that answer is smaller.
    std::int32_t priority = std::numeric_limits<std::int32_t>::min();
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    GetComponentsOf<ILayoutElement>(rect, components.Get());
    for (std::int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i).Get();
        if (IsDisabledBehaviour(component))
            continue;
        auto* element = dynamic_cast<ILayoutElement*>(component);
        const std::int32_t elementPriority = element->get_layoutPriority();
        if (elementPriority < priority)
            continue;
        const float answer = property(element);
        // A negative answer (or NaN) is no answer and does not raise the priority bar.
        if (!(answer >= 0.0f))
            continue;
        // A higher priority replaces the value even with a smaller answer, 0 included. At equal
        // priority the comparison is strict, so on a tie the earlier component remains the source.
        if (elementPriority > priority || answer > value) {
            value = answer;
            priority = elementPriority;
            if (source != nullptr)
                *source = ferrox::Ref<Component>(component);
        }
    }
    ComponentListPool::Release(components.Get());
    return value;
}

FERROX_DESCRIBE(LayoutUtility) {
    FERROX_METHOD(builder, GetMinSize);
    FERROX_METHOD(builder, GetPreferredSize);
    FERROX_METHOD(builder, GetFlexibleSize);
    FERROX_METHOD(builder, GetMinWidth);
    FERROX_METHOD(builder, GetPreferredWidth);
    FERROX_METHOD(builder, GetFlexibleWidth);
    FERROX_METHOD(builder, GetMinHeight);
    FERROX_METHOD(builder, GetPreferredHeight);
    FERROX_METHOD(builder, GetFlexibleHeight);
}

// LayoutElement

LayoutElement::LayoutElement()
    : m_MinWidth(-1.0f), m_MinHeight(-1.0f), m_PreferredWidth(-1.0f), m_PreferredHeight(-1.0f),
      m_FlexibleWidth(-1.0f), m_FlexibleHeight(-1.0f) {}

// Marks the layout only when SetStruct reports a change, so assigning the same value again causes
// no rebuild. The sizes start at -1, which GetLayoutProperty takes as no answer, so an unset size
// leaves the choice to other components.
#define ONDRA_LAYOUT_ELEMENT_SETTER(Name_, Field_, Type_)                                          \
    void LayoutElement::set_##Name_(Type_ value) {                                                 \
        if (SetPropertyUtility::SetStruct(Field_, value))                                          \
            SetDirty();                                                                            \
    }
ONDRA_LAYOUT_ELEMENT_SETTER(ignoreLayout, m_IgnoreLayout, bool)
ONDRA_LAYOUT_ELEMENT_SETTER(minWidth, m_MinWidth, float)
ONDRA_LAYOUT_ELEMENT_SETTER(minHeight, m_MinHeight, float)
ONDRA_LAYOUT_ELEMENT_SETTER(preferredWidth, m_PreferredWidth, float)
ONDRA_LAYOUT_ELEMENT_SETTER(preferredHeight, m_PreferredHeight, float)
ONDRA_LAYOUT_ELEMENT_SETTER(flexibleWidth, m_FlexibleWidth, float)
ONDRA_LAYOUT_ELEMENT_SETTER(flexibleHeight, m_FlexibleHeight, float)
#undef ONDRA_LAYOUT_ELEMENT_SETTER

void LayoutElement::SetDirty() {
    // An inactive element is left out of the layout passes, so its changes need no rebuild;
    // OnEnable marks the layout when it returns.
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(
        OndraEngine::As<RectTransform>(get_transform().Get()).Get());
}

void LayoutElement::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
}
void LayoutElement::OnDisable() {
    // The behaviour already counts as disabled here, so SetDirty would mark nothing and the
    // layout would keep this element's sizes: mark it directly.
    LayoutRebuilder::MarkLayoutForRebuild(
        OndraEngine::As<RectTransform>(get_transform().Get()).Get());
    UIBehaviour::OnDisable();
}
// Runs with the new parent in place and so marks the layout the element has joined.
// OnBeforeTransformParentChanged marks the one it is leaving, while the old parent can still be
// found by climbing. Both are needed when an element moves between two groups.
void LayoutElement::OnTransformParentChanged() {
    SetDirty();
}
// Nothing tells which values the animation changed, so the layout is marked without comparing.
void LayoutElement::OnDidApplyAnimationProperties() {
    SetDirty();
}
void LayoutElement::OnBeforeTransformParentChanged() {
    SetDirty();
}

FERROX_DESCRIBE(LayoutElement) {
    using ferrox::kMethodVirtual;
    ONDRA_LAYOUT_ELEMENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ILayoutElement>());
    // A separate interface, so a component can opt out of layout without having to supply sizes.
    builder.AddInterface(ferrox::ClassOf<ILayoutIgnorer>());
    FERROX_METHOD(builder, get_ignoreLayout, kMethodVirtual);
    FERROX_METHOD(builder, set_ignoreLayout, kMethodVirtual);
    FERROX_METHOD(builder, get_minWidth, kMethodVirtual);
    FERROX_METHOD(builder, set_minWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_minHeight, kMethodVirtual);
    FERROX_METHOD(builder, set_minHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredWidth, kMethodVirtual);
    FERROX_METHOD(builder, set_preferredWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredHeight, kMethodVirtual);
    FERROX_METHOD(builder, set_preferredHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleWidth, kMethodVirtual);
    FERROX_METHOD(builder, set_flexibleWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleHeight, kMethodVirtual);
    FERROX_METHOD(builder, set_flexibleHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_layoutPriority, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnDidApplyAnimationProperties, kMethodVirtual);
    FERROX_METHOD(builder, OnBeforeTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, SetDirty, kMethodVirtual);
}

FERROX_DESCRIBE(ILayoutElement) {
    using ferrox::kMethodVirtual;
    FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);
    FERROX_METHOD(builder, get_minWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_minHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_layoutPriority, kMethodVirtual);
}
FERROX_DESCRIBE(ILayoutController) {
    FERROX_METHOD(builder, SetLayoutHorizontal, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutVertical, ferrox::kMethodVirtual);
}
// Adds no methods of its own: the type alone tells ValidLayoutGroup that the component arranges
// children. ILayoutSelfController likewise only decides which loop of PerformLayoutControl runs a
// component.
FERROX_DESCRIBE(ILayoutGroup) {
    builder.AddInterface(ferrox::ClassOf<ILayoutController>());
}
FERROX_DESCRIBE(ILayoutSelfController) {
    builder.AddInterface(ferrox::ClassOf<ILayoutController>());
}
FERROX_DESCRIBE(ILayoutIgnorer) {
    FERROX_METHOD(builder, get_ignoreLayout, ferrox::kMethodVirtual);
}

} // namespace OndraEngine::UI
