#include "engine-api/UI/UIRegistration.h"

#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/UI/AspectRatioFitter.h"
#include "engine-api/UI/Button.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/CanvasScaler.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/ContentSizeFitter.h"
#include "engine-api/UI/CoroutineTween.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventInterfaces.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/EventTrigger.h"
#include "engine-api/UI/ExecuteEvents.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/InputField.h"
#include "engine-api/UI/InputModules.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/LayoutGroup.h"
#include "engine-api/UI/Mask.h"
#include "engine-api/UI/RawImage.h"
#include "engine-api/UI/Raycasters.h"
#include "engine-api/UI/Raycasting.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/ScrollRect.h"
#include "engine-api/UI/Scrollbar.h"
#include "engine-api/UI/Selectable.h"
#include "engine-api/UI/Slider.h"
#include "engine-api/UI/Text.h"
#include "engine-api/UI/Toggle.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::EventSystems {

FERROX_DESCRIBE(IEventSystemHandler) {
    static_cast<void>(builder);
}

#define ONDRA_DESCRIBE_HANDLER(Interface_, Operation_)                                             \
    FERROX_DESCRIBE(Interface_) {                                                                  \
        builder.AddInterface(ferrox::ClassOf<IEventSystemHandler>());                              \
        FERROX_METHOD(builder, Operation_, ferrox::kMethodVirtual);                                \
    }
ONDRA_DESCRIBE_HANDLER(IPointerEnterHandler, OnPointerEnter)
ONDRA_DESCRIBE_HANDLER(IPointerExitHandler, OnPointerExit)
ONDRA_DESCRIBE_HANDLER(IPointerDownHandler, OnPointerDown)
ONDRA_DESCRIBE_HANDLER(IPointerUpHandler, OnPointerUp)
ONDRA_DESCRIBE_HANDLER(IPointerClickHandler, OnPointerClick)
ONDRA_DESCRIBE_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
ONDRA_DESCRIBE_HANDLER(IBeginDragHandler, OnBeginDrag)
ONDRA_DESCRIBE_HANDLER(IDragHandler, OnDrag)
ONDRA_DESCRIBE_HANDLER(IEndDragHandler, OnEndDrag)
ONDRA_DESCRIBE_HANDLER(IDropHandler, OnDrop)
ONDRA_DESCRIBE_HANDLER(IScrollHandler, OnScroll)
ONDRA_DESCRIBE_HANDLER(IUpdateSelectedHandler, OnUpdateSelected)
ONDRA_DESCRIBE_HANDLER(ISelectHandler, OnSelect)
ONDRA_DESCRIBE_HANDLER(IDeselectHandler, OnDeselect)
ONDRA_DESCRIBE_HANDLER(IMoveHandler, OnMove)
ONDRA_DESCRIBE_HANDLER(ISubmitHandler, OnSubmit)
ONDRA_DESCRIBE_HANDLER(ICancelHandler, OnCancel)
#undef ONDRA_DESCRIBE_HANDLER

} // namespace OndraEngine::EventSystems

namespace OndraEngine::UI {

FERROX_DESCRIBE(ICanvasElement) {
    FERROX_METHOD(builder, Rebuild, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_transform, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, IsDestroyed, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(IVertexModifier) {
    FERROX_METHOD(builder, ModifyVertices, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(IMaterialModifier) {
    FERROX_METHOD(builder, GetModifiedMaterial, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(IGraphicEnabledDisabled) {
    FERROX_METHOD(builder, OnSiblingGraphicEnabledDisabled, ferrox::kMethodVirtual);
}

} // namespace OndraEngine::UI

namespace OndraEngine {

void RegisterUIClasses(ferrox::Image& image) {
    const char* engine = "OndraEngine";
    ferrox::RegisterEnum<DrivenTransformProperties>(image, engine);
    ferrox::RegisterEnum<RectTransform::Edge>(image, engine, "RectTransform/Edge");
    ferrox::RegisterEnum<RectTransform::Axis>(image, engine, "RectTransform/Axis");
    ferrox::RegisterValueType<DrivenRectTransformTracker>(image, engine);
    ferrox::RegisterClass<RectTransform::ReapplyDrivenProperties>(
        image, engine, "RectTransform/ReapplyDrivenProperties");
    ferrox::RegisterClass<RectTransform>(image, engine);
    ferrox::RegisterClass<RectTransformUtility>(image, engine);
    ferrox::RegisterInterface<ICanvasRaycastFilter>(image, engine);
    ferrox::RegisterClass<CanvasGroup>(image, engine);
    ferrox::RegisterEnum<RenderMode>(image, engine);
    ferrox::RegisterClass<Canvas::WillRenderCanvases>(image, engine, "Canvas/WillRenderCanvases");
    ferrox::RegisterClass<Canvas>(image, engine);
    ferrox::RegisterClass<CanvasRenderer>(image, engine);

    using namespace EventSystems;
    const char* events = "OndraEngine.EventSystems";
    ferrox::RegisterEnum<MoveDirection>(image, events);
    ferrox::RegisterInterface<IEventSystemHandler>(image, events);
    ferrox::RegisterInterface<IPointerEnterHandler>(image, events);
    ferrox::RegisterInterface<IPointerExitHandler>(image, events);
    ferrox::RegisterInterface<IPointerDownHandler>(image, events);
    ferrox::RegisterInterface<IPointerUpHandler>(image, events);
    ferrox::RegisterInterface<IPointerClickHandler>(image, events);
    ferrox::RegisterInterface<IInitializePotentialDragHandler>(image, events);
    ferrox::RegisterInterface<IBeginDragHandler>(image, events);
    ferrox::RegisterInterface<IDragHandler>(image, events);
    ferrox::RegisterInterface<IEndDragHandler>(image, events);
    ferrox::RegisterInterface<IDropHandler>(image, events);
    ferrox::RegisterInterface<IScrollHandler>(image, events);
    ferrox::RegisterInterface<IUpdateSelectedHandler>(image, events);
    ferrox::RegisterInterface<ISelectHandler>(image, events);
    ferrox::RegisterInterface<IDeselectHandler>(image, events);
    ferrox::RegisterInterface<IMoveHandler>(image, events);
    ferrox::RegisterInterface<ISubmitHandler>(image, events);
    ferrox::RegisterInterface<ICancelHandler>(image, events);
    ferrox::RegisterClass<UIBehaviour>(image, events);
    // The object and module of a result are uncounted and not recorded as fields.
    ferrox::RegisterValueType<RaycastResult>(image, events, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, RaycastResult, distance)
        FERROX_VALUE_FIELD(b, RaycastResult, index)
        FERROX_VALUE_FIELD(b, RaycastResult, depth)
        FERROX_VALUE_FIELD(b, RaycastResult, sortingLayer)
        FERROX_VALUE_FIELD(b, RaycastResult, sortingOrder)
        FERROX_VALUE_FIELD(b, RaycastResult, worldPosition)
        FERROX_VALUE_FIELD(b, RaycastResult, worldNormal)
    });
    ferrox::RegisterEnum<PointerEventData::InputButton>(image, events,
                                                        "PointerEventData/InputButton");
    ferrox::RegisterEnum<PointerEventData::FramePressState>(image, events,
                                                            "PointerEventData/FramePressState");
    ferrox::RegisterClass<BaseEventData>(image, events);
    ferrox::RegisterClass<AxisEventData>(image, events);
    ferrox::RegisterClass<PointerEventData>(image, events);
    ferrox::RegisterClass<BaseRaycaster>(image, events);
    ferrox::RegisterClass<RaycasterManager>(image, events);
    ferrox::RegisterClass<ExecuteEvents>(image, events);
    ferrox::RegisterClass<BaseInputModule>(image, events);
    ferrox::RegisterClass<EventSystem>(image, events);
    ferrox::RegisterClass<PointerInputModule>(image, events);
    ferrox::RegisterClass<TouchInputModule>(image, events);
    ferrox::RegisterClass<MouseButtonEventData>(image, events,
                                                "PointerInputModule/MouseButtonEventData");
    ferrox::RegisterClass<ButtonState>(image, events, "PointerInputModule/ButtonState");
    ferrox::RegisterClass<MouseState>(image, events, "PointerInputModule/MouseState");
    ferrox::RegisterEnum<InputMode>(image, events, "StandaloneInputModule/InputMode");
    ferrox::RegisterClass<StandaloneInputModule>(image, events);

    const char* ui = "OndraEngine.UI";
    ferrox::corlib::RegisterGenericDefinition(image, "OndraEngine.UI.Collections", "IndexedSet`1");
    ferrox::corlib::RegisterGenericDefinition(image, ui, "ObjectPool`1");
    ferrox::RegisterClass<UI::ComponentListPool>(image, ui);
    ferrox::RegisterClass<UI::CanvasListPool>(image, ui);
    ferrox::RegisterClass<UI::SetPropertyUtility>(image, ui);
    ferrox::RegisterClass<UI::Misc>(image, ui);
    ferrox::RegisterClass<UI::CanvasUpdateRegistry>(image, ui);
    const char* tween = "OndraEngine.UI.CoroutineTween";
    ferrox::RegisterInterface<UI::CoroutineTween::ITweenValue>(image, tween);
    ferrox::RegisterEnum<UI::CoroutineTween::ColorTween::ColorTweenMode>(
        image, tween, "ColorTween/ColorTweenMode");
    ferrox::RegisterClass<UI::CoroutineTween::ColorTweenCallback>(image, tween,
                                                                  "ColorTween/ColorTweenCallback");
    ferrox::RegisterClass<UI::Graphic::ColorTweenRunner>(image, tween, "TweenRunner`1");
    ferrox::RegisterEnum<UI::CanvasUpdate>(image, ui);
    ferrox::RegisterInterface<UI::ICanvasElement>(image, ui);
    ferrox::RegisterInterface<UI::IVertexModifier>(image, ui);
    ferrox::RegisterInterface<UI::IMaterialModifier>(image, ui);
    ferrox::RegisterInterface<UI::IGraphicEnabledDisabled>(image, ui);
    ferrox::RegisterInterface<UI::ILayoutElement>(image, ui);
    ferrox::RegisterInterface<UI::ILayoutController>(image, ui);
    ferrox::RegisterInterface<UI::ILayoutGroup>(image, ui);
    ferrox::RegisterInterface<UI::ILayoutSelfController>(image, ui);
    ferrox::RegisterInterface<UI::ILayoutIgnorer>(image, ui);
    ferrox::RegisterClass<UI::LayoutRebuilder>(image, ui);
    ferrox::RegisterClass<UI::LayoutUtility>(image, ui);
    ferrox::RegisterClass<UI::LayoutElement>(image, ui);
    ferrox::RegisterClass<UI::Graphic>(image, ui);
    ferrox::RegisterClass<UI::GraphicRegistry>(image, ui);
    ferrox::RegisterInterface<UI::IMask>(image, ui);
    ferrox::RegisterInterface<UI::IMaskable>(image, ui);
    ferrox::RegisterClass<UI::MaskableGraphic>(image, ui);
    ferrox::RegisterClass<UI::StencilMaterial>(image, ui);
    ferrox::RegisterClass<UI::Mask>(image, ui);
    ferrox::RegisterEnum<UI::ImageType>(image, ui, "Image/Type");
    ferrox::RegisterEnum<UI::ImageFillMethod>(image, ui, "Image/FillMethod");
    ferrox::RegisterEnum<UI::Image::OriginHorizontal>(image, ui, "Image/OriginHorizontal");
    ferrox::RegisterEnum<UI::Image::OriginVertical>(image, ui, "Image/OriginVertical");
    ferrox::RegisterEnum<UI::Image::Origin90>(image, ui, "Image/Origin90");
    ferrox::RegisterEnum<UI::Image::Origin180>(image, ui, "Image/Origin180");
    ferrox::RegisterEnum<UI::Image::Origin360>(image, ui, "Image/Origin360");
    ferrox::RegisterClass<UI::Image>(image, ui);
    ferrox::RegisterClass<UI::RawImage>(image, ui);
    ferrox::RegisterClass<UI::BaseVertexEffect>(image, ui);
    ferrox::RegisterClass<UI::Shadow>(image, ui);
    ferrox::RegisterClass<UI::Outline>(image, ui);
    ferrox::RegisterClass<UI::PositionAsUV1>(image, ui);
    ferrox::RegisterClass<PhysicsRaycaster>(image, events);
    ferrox::RegisterClass<Physics2DRaycaster>(image, events);
    ferrox::RegisterEnum<EventTriggerType>(image, events);
    ferrox::RegisterClass<TriggerEvent>(image, events, "EventTrigger/TriggerEvent");
    ferrox::RegisterClass<TriggerEntry>(image, events, "EventTrigger/Entry");
    ferrox::RegisterClass<EventTrigger>(image, events);
    ferrox::RegisterEnum<UI::BlockingObjects>(image, ui, "GraphicRaycaster/BlockingObjects");
    ferrox::RegisterClass<UI::GraphicRaycaster>(image, ui);
    ferrox::RegisterEnum<UI::NavigationMode>(image, ui, "Navigation/Mode");
    // Navigation and SpriteState hold counted references, which a plain value record cannot.
    ferrox::RegisterValueType<UI::ColorBlock>(image, ui, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, UI::ColorBlock, m_NormalColor)
        FERROX_VALUE_FIELD(b, UI::ColorBlock, m_HighlightedColor)
        FERROX_VALUE_FIELD(b, UI::ColorBlock, m_PressedColor)
        FERROX_VALUE_FIELD(b, UI::ColorBlock, m_DisabledColor)
        FERROX_VALUE_FIELD(b, UI::ColorBlock, m_ColorMultiplier)
        FERROX_VALUE_FIELD(b, UI::ColorBlock, m_FadeDuration)
        b.Def<&UI::ColorBlock::get_defaultColorBlock>("get_defaultColorBlock",
                                                      ferrox::kMethodStatic);
    });
    ferrox::RegisterEnum<UI::Selectable::Transition>(image, ui, "Selectable/Transition");
    ferrox::RegisterEnum<UI::Selectable::SelectionState>(image, ui, "Selectable/SelectionState");
    ferrox::RegisterClass<UI::AnimationTriggers>(image, ui);
    ferrox::RegisterClass<UI::Selectable>(image, ui);
    ferrox::RegisterClass<UI::Button::ButtonClickedEvent>(image, ui, "Button/ButtonClickedEvent");
    ferrox::RegisterClass<UI::Button>(image, ui);
    ferrox::RegisterEnum<UI::ToggleTransition>(image, ui, "Toggle/ToggleTransition");
    ferrox::RegisterClass<UI::Toggle::ToggleEvent>(image, ui, "Toggle/ToggleEvent");
    ferrox::RegisterClass<UI::Toggle>(image, ui);
    ferrox::RegisterClass<UI::ToggleGroup>(image, ui);
    ferrox::RegisterClass<UI::LayoutGroup>(image, ui);
    ferrox::RegisterClass<UI::HorizontalOrVerticalLayoutGroup>(image, ui);
    ferrox::RegisterClass<UI::HorizontalLayoutGroup>(image, ui);
    ferrox::RegisterClass<UI::VerticalLayoutGroup>(image, ui);
    ferrox::RegisterEnum<UI::GridLayoutGroup::Corner>(image, ui, "GridLayoutGroup/Corner");
    ferrox::RegisterEnum<UI::GridLayoutGroup::Axis>(image, ui, "GridLayoutGroup/Axis");
    ferrox::RegisterEnum<UI::GridLayoutGroup::Constraint>(image, ui, "GridLayoutGroup/Constraint");
    ferrox::RegisterClass<UI::GridLayoutGroup>(image, ui);
    ferrox::RegisterEnum<UI::ContentSizeFitter::FitMode>(image, ui, "ContentSizeFitter/FitMode");
    ferrox::RegisterClass<UI::ContentSizeFitter>(image, ui);
    ferrox::RegisterEnum<UI::AspectRatioFitter::AspectMode>(image, ui,
                                                            "AspectRatioFitter/AspectMode");
    ferrox::RegisterClass<UI::AspectRatioFitter>(image, ui);
    ferrox::RegisterEnum<UI::CanvasScaler::ScaleMode>(image, ui, "CanvasScaler/ScaleMode");
    ferrox::RegisterEnum<UI::CanvasScaler::ScreenMatchMode>(image, ui,
                                                            "CanvasScaler/ScreenMatchMode");
    ferrox::RegisterEnum<UI::CanvasScaler::Unit>(image, ui, "CanvasScaler/Unit");
    ferrox::RegisterClass<UI::CanvasScaler>(image, ui);
    ferrox::RegisterEnum<UI::Slider::Direction>(image, ui, "Slider/Direction");
    ferrox::RegisterEnum<UI::Slider::Axis>(image, ui, "Slider/Axis");
    ferrox::RegisterClass<UI::Slider::SliderEvent>(image, ui, "Slider/SliderEvent");
    ferrox::RegisterClass<UI::Slider>(image, ui);
    ferrox::RegisterEnum<UI::Scrollbar::Direction>(image, ui, "Scrollbar/Direction");
    ferrox::RegisterEnum<UI::Scrollbar::Axis>(image, ui, "Scrollbar/Axis");
    ferrox::RegisterClass<UI::Scrollbar::ScrollEvent>(image, ui, "Scrollbar/ScrollEvent");
    ferrox::RegisterClass<UI::Scrollbar>(image, ui);
    ferrox::RegisterEnum<UI::ScrollRect::MovementType>(image, ui, "ScrollRect/MovementType");
    ferrox::RegisterClass<UI::ScrollRect::ScrollRectEvent>(image, ui, "ScrollRect/ScrollRectEvent");
    ferrox::RegisterClass<UI::ScrollRect>(image, ui);
    ferrox::RegisterClass<UI::FontData>(image, ui);
    ferrox::RegisterClass<UI::Text>(image, ui);
    ferrox::RegisterClass<UI::FontUpdateTracker>(image, ui);
    ferrox::RegisterEnum<UI::InputField::ContentType>(image, ui, "InputField/ContentType");
    ferrox::RegisterEnum<UI::InputField::InputType>(image, ui, "InputField/InputType");
    ferrox::RegisterEnum<UI::InputField::CharacterValidation>(image, ui,
                                                              "InputField/CharacterValidation");
    ferrox::RegisterEnum<UI::InputField::LineType>(image, ui, "InputField/LineType");
    ferrox::RegisterEnum<UI::InputField::EditState>(image, ui, "InputField/EditState");
    ferrox::RegisterClass<UI::InputField::SubmitEvent>(image, ui, "InputField/SubmitEvent");
    ferrox::RegisterClass<UI::InputField::OnChangeEvent>(image, ui, "InputField/OnChangeEvent");
    ferrox::RegisterClass<UI::InputField::OnValidateInput>(image, ui, "InputField/OnValidateInput");
    ferrox::RegisterClass<UI::InputField>(image, ui);
}

} // namespace OndraEngine
