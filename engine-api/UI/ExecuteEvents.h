// OndraEngine.EventSystems.ExecuteEvents: finds the receivers of a UI event on a game object or
// up its hierarchy and calls them; a receiver that throws is logged and the others still get
// the event.
#pragma once

#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventInterfaces.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string>
#include <typeinfo>

namespace OndraEngine::EventSystems {

class ExecuteEvents : public System::Object {
    FERROX_CLASS(ExecuteEvents, System::Object)
public:
    template <class I> using EventFunction = void (*)(I* handler, BaseEventData* eventData);
    using TransformList = System::Collections::Generic::List<ferrox::Ref<Transform>>;

    ExecuteEvents() = default;

    // The record as a T; another kind raises an argument error.
    template <class T> static T* ValidateEventData(BaseEventData* data) {
        T* typed = dynamic_cast<T*>(data);
        if (typed == nullptr)
            ferrox::RaiseArgument(std::string("Invalid type: ") +
                                  (data != nullptr ? data->GetClass()->FullName() : "null") +
                                  " passed to event expecting " + ferrox::ClassOf<T>()->FullName());
        return typed;
    }

    // A receiver of I: implements it and, when it is a behaviour, is enabled and active.
    template <class I> static bool ShouldSendToComponent(Component* component) {
        if (dynamic_cast<I*>(component) == nullptr)
            return false;
        if (ferrox::Ref<Behaviour> behaviour = OndraEngine::As<Behaviour>(component))
            return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
        return true;
    }

    // Appends the object's receivers of I, in the engine's component order.
    template <class I> static void GetEventList(GameObject* go, UI::ComponentList* results) {
        if (results == nullptr)
            ferrox::RaiseArgument("Results array is null\nParameter name: results");
        if (!IsAlive(ferrox::Ref<GameObject>(go)) || !go->get_activeInHierarchy())
            return;
        ferrox::Ref<UI::ComponentList> components = UI::ComponentListPool::Get();
        go->GetComponents<Component>(components.Get());
        for (std::int32_t i = 0; i < components->Count(); ++i) {
            ferrox::Ref<Component> component = components->get_Item(i);
            if (ShouldSendToComponent<I>(component.Get()))
                results->Add(component);
        }
        UI::ComponentListPool::Release(components.Get());
    }

    // Calls every receiver of I on the target; true when there was at least one, whether or not
    // it threw.
    template <class I>
    static bool Execute(GameObject* target, BaseEventData* eventData, EventFunction<I> functor) {
        ferrox::Ref<UI::ComponentList> handlers = UI::ComponentListPool::Get();
        GetEventList<I>(target, handlers.Get());
        const std::int32_t count = handlers->Count();
        for (std::int32_t i = 0; i < count; ++i) {
            ferrox::Ref<Component> handler = handlers->get_Item(i);
            I* typed = dynamic_cast<I*>(handler.Get());
            if (typed == nullptr) {
                Debug::LogException(ferrox::corlib::MakeException(
                                        ferrox::ClassOf<System::Exception>(),
                                        std::string("Type ") + ferrox::ClassOf<I>()->FullName() +
                                            " expected " + handler->GetClass()->FullName() +
                                            " received.")
                                        .Get());
                continue;
            }
            try {
                functor(typed, eventData);
            } catch (const ferrox::ScriptException& e) {
                Debug::LogException(e.Get());
            }
        }
        UI::ComponentListPool::Release(handlers.Get());
        return count > 0;
    }

    // Fills the list with root's transform and its ancestors, nearest first.
    static void GetEventChain(GameObject* root, TransformList* eventChain);

    // The first object from root up that had a receiver of I (which were called), or null.
    template <class I>
    static ferrox::Ref<GameObject> ExecuteHierarchy(GameObject* root, BaseEventData* eventData,
                                                    EventFunction<I> callbackFunction) {
        TransformList& chain = SharedChain();
        GetEventChain(root, &chain);
        for (std::int32_t i = 0; i < chain.Count(); ++i) {
            ferrox::Ref<GameObject> go = chain.get_Item(i)->get_gameObject();
            if (Execute<I>(go.Get(), eventData, callbackFunction))
                return go;
        }
        return nullptr;
    }

    template <class I> static bool CanHandleEvent(GameObject* go) {
        ferrox::Ref<UI::ComponentList> handlers = UI::ComponentListPool::Get();
        GetEventList<I>(go, handlers.Get());
        const bool any = handlers->Count() > 0;
        UI::ComponentListPool::Release(handlers.Get());
        return any;
    }

    // The first object from root upwards that can handle I, or null.
    template <class I> static ferrox::Ref<GameObject> GetEventHandler(GameObject* root) {
        if (!IsAlive(ferrox::Ref<GameObject>(root)))
            return nullptr;
        for (ferrox::Ref<Transform> t = root->get_transform(); t != nullptr; t = t->get_parent()) {
            ferrox::Ref<GameObject> go = t->get_gameObject();
            if (CanHandleEvent<I>(go.Get()))
                return go;
        }
        return nullptr;
    }

    // The ready-made event functions, one per handler interface.
    static void PointerEnter(IPointerEnterHandler* h, BaseEventData* d) {
        h->OnPointerEnter(ValidateEventData<PointerEventData>(d));
    }
    static void PointerExit(IPointerExitHandler* h, BaseEventData* d) {
        h->OnPointerExit(ValidateEventData<PointerEventData>(d));
    }
    static void PointerDown(IPointerDownHandler* h, BaseEventData* d) {
        h->OnPointerDown(ValidateEventData<PointerEventData>(d));
    }
    static void PointerUp(IPointerUpHandler* h, BaseEventData* d) {
        h->OnPointerUp(ValidateEventData<PointerEventData>(d));
    }
    static void PointerClick(IPointerClickHandler* h, BaseEventData* d) {
        h->OnPointerClick(ValidateEventData<PointerEventData>(d));
    }
    static void InitializePotentialDrag(IInitializePotentialDragHandler* h, BaseEventData* d) {
        h->OnInitializePotentialDrag(ValidateEventData<PointerEventData>(d));
    }
    static void BeginDrag(IBeginDragHandler* h, BaseEventData* d) {
        h->OnBeginDrag(ValidateEventData<PointerEventData>(d));
    }
    static void Drag(IDragHandler* h, BaseEventData* d) {
        h->OnDrag(ValidateEventData<PointerEventData>(d));
    }
    static void EndDrag(IEndDragHandler* h, BaseEventData* d) {
        h->OnEndDrag(ValidateEventData<PointerEventData>(d));
    }
    static void Drop(IDropHandler* h, BaseEventData* d) {
        h->OnDrop(ValidateEventData<PointerEventData>(d));
    }
    static void Scroll(IScrollHandler* h, BaseEventData* d) {
        h->OnScroll(ValidateEventData<PointerEventData>(d));
    }
    static void UpdateSelected(IUpdateSelectedHandler* h, BaseEventData* d) {
        h->OnUpdateSelected(d);
    }
    static void Select(ISelectHandler* h, BaseEventData* d) { h->OnSelect(d); }
    static void Deselect(IDeselectHandler* h, BaseEventData* d) { h->OnDeselect(d); }
    static void Move(IMoveHandler* h, BaseEventData* d) {
        h->OnMove(ValidateEventData<AxisEventData>(d));
    }
    static void Submit(ISubmitHandler* h, BaseEventData* d) { h->OnSubmit(d); }
    static void Cancel(ICancelHandler* h, BaseEventData* d) { h->OnCancel(d); }

    // The same functions as the class's static properties, in the order of the interfaces.
    static EventFunction<IPointerEnterHandler> get_pointerEnterHandler() { return &PointerEnter; }
    static EventFunction<IPointerExitHandler> get_pointerExitHandler() { return &PointerExit; }
    static EventFunction<IPointerDownHandler> get_pointerDownHandler() { return &PointerDown; }
    static EventFunction<IPointerUpHandler> get_pointerUpHandler() { return &PointerUp; }
    static EventFunction<IPointerClickHandler> get_pointerClickHandler() { return &PointerClick; }
    static EventFunction<IInitializePotentialDragHandler> get_initializePotentialDrag() {
        return &InitializePotentialDrag;
    }
    static EventFunction<IBeginDragHandler> get_beginDragHandler() { return &BeginDrag; }
    static EventFunction<IDragHandler> get_dragHandler() { return &Drag; }
    static EventFunction<IEndDragHandler> get_endDragHandler() { return &EndDrag; }
    static EventFunction<IDropHandler> get_dropHandler() { return &Drop; }
    static EventFunction<IScrollHandler> get_scrollHandler() { return &Scroll; }
    static EventFunction<IUpdateSelectedHandler> get_updateSelectedHandler() {
        return &UpdateSelected;
    }
    static EventFunction<ISelectHandler> get_selectHandler() { return &Select; }
    static EventFunction<IDeselectHandler> get_deselectHandler() { return &Deselect; }
    static EventFunction<IMoveHandler> get_moveHandler() { return &Move; }
    static EventFunction<ISubmitHandler> get_submitHandler() { return &Submit; }
    static EventFunction<ICancelHandler> get_cancelHandler() { return &Cancel; }

private:
    // The one transform list of the event chain (capacity 30), made on first use.
    static TransformList& SharedChain();
};

} // namespace OndraEngine::EventSystems
