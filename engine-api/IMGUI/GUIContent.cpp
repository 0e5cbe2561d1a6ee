// OndraEngine.GUIContent.
#include "engine-api/IMGUI/GUIContent.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// Sets up content objects and keeps four shared instances that EnsureStatics creates on first use.
// Each Temp overload overwrites one field of its shared instance and hands back that same object,
// so a later call of the same overload changes what an earlier caller still holds.
// ClearStaticCache lets go of the text and image the temporaries last carried, while the instances
// themselves stay for reuse.
void GUIContent::Ctor() {
    m_Text = ferrox::EmptyString();
    m_Tooltip = ferrox::EmptyString();
}

void GUIContent::Ctor(System::String* text) {
    m_Text = ferrox::StringRef(text);
    m_Tooltip = ferrox::EmptyString();
}

// Copies references, so the image and strings are shared with the source. GUIWordWrapSizer uses
// this to keep content whose source may be an overwritten temporary.
void GUIContent::Ctor(GUIContent* source) {
    if (source == nullptr)
        ferrox::Throw<System::NullReferenceException>(
            "Object reference not set to an instance of an object");
    m_Text = source->m_Text;
    m_Image = source->m_Image;
    m_Tooltip = source->m_Tooltip;
}

ferrox::Ref<GUIContent> GUIContent::New(System::String* text) {
    auto content = ferrox::New<GUIContent>();
    // A null here becomes the empty string through the parameterless Ctor; calling Ctor(text)
    // directly would keep the null.
    if (text != nullptr)
        content->Ctor(text);
    else
        content->Ctor();
    return content;
}

void GUIContent::EnsureStatics() {
    if (s_None != nullptr && s_Text != nullptr && s_Image != nullptr && s_TextImage != nullptr)
        return;
    // The class initialiser's order: none, then the three temporaries.
    if (s_None == nullptr)
        s_None = New(ferrox::EmptyString().Get());
    if (s_Text == nullptr)
        s_Text = New();
    if (s_Image == nullptr)
        s_Image = New();
    if (s_TextImage == nullptr)
        s_TextImage = New();
}

ferrox::Ref<GUIContent> GUIContent::get_none() {
    EnsureStatics();
    return s_None;
}

ferrox::Ref<GUIContent> GUIContent::Temp(System::String* text) {
    EnsureStatics();
    // Only the text is replaced, so a tooltip set on the shared instance by a caller would carry
    // over to the next use.
    s_Text->m_Text = ferrox::StringRef(text);
    return s_Text;
}

ferrox::Ref<GUIContent> GUIContent::Temp(OndraEngine::Texture* image) {
    EnsureStatics();
    s_Image->m_Image = ferrox::Ref<OndraEngine::Texture>(image);
    return s_Image;
}

// Fields become null rather than the empty string, and s_None is left alone because callers
// compare against its identity.
void GUIContent::ClearStaticCache() {
    EnsureStatics();
    s_Text->m_Text = nullptr;
    s_Image->m_Image = nullptr;
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

FERROX_DESCRIBE(GUIContent) {
    ONDRA_GUICONTENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_None", &s_None);
    builder.AddStaticField("s_Text", &s_Text);
    builder.AddStaticField("s_Image", &s_Image);
    builder.AddStaticField("s_TextImage", &s_TextImage);
    // The casts pick one overload each, as the bare member name would be ambiguous.
    builder.Def<static_cast<void (GUIContent::*)()>(&GUIContent::Ctor)>(".ctor");
    builder.Def<static_cast<void (GUIContent::*)(System::String*)>(&GUIContent::Ctor)>(".ctor");
    builder.Def<static_cast<void (GUIContent::*)(GUIContent*)>(&GUIContent::Ctor)>(".ctor");
    FERROX_METHOD(builder, get_text);
    FERROX_METHOD(builder, set_text);
    FERROX_METHOD(builder, get_image);
    FERROX_METHOD(builder, set_image);
    FERROX_METHOD(builder, get_tooltip);
    FERROX_METHOD(builder, set_tooltip);
    FERROX_METHOD(builder, get_none, ferrox::kMethodStatic);
    builder.Def<static_cast<ferrox::Ref<GUIContent> (*)(System::String*)>(&GUIContent::Temp)>(
        "Temp", ferrox::kMethodStatic);
    builder.Def<static_cast<ferrox::Ref<GUIContent> (*)(OndraEngine::Texture*)>(&GUIContent::Temp)>(
        "Temp", ferrox::kMethodStatic);
    FERROX_METHOD(builder, ClearStaticCache, ferrox::kMethodStatic);
}

} // namespace OndraEngine
