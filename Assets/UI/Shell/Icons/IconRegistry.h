// Icon registries: JSON documents that list, per icon id and type, the picture holding the icon
// and the rectangle of it to show; the description an icon service answers with; and the check
// every registry passes before use (registries also arrive as downloaded content).
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService {

inline constexpr const char* kIconsServiceNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Common.IconsService";

// Where and how one icon is drawn: a plain value, copied.
struct IconDescription {
    std::string filename;
    float aspect = 1.0f; // width / height of the uncropped picture
    // The icon's rectangle as fractions of the picture, y upward from the bottom.
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 1.0f;
    float top = 1.0f;
    float horizontalShift = 0.0f;
    float verticalShift = 0.0f;
    bool flipX = false;
    bool flipY = false;

    // Width / height of the shown part.
    float GetCroppedAspect() const { return aspect * (right - left) / (top - bottom); }
    // The whole picture, aspect 1, no shift or flips.
    static IconDescription Full(std::string filename = {}) {
        IconDescription d;
        d.filename = std::move(filename);
        return d;
    }
};

#define VORN_IMAGEITEM_FIELDS(F)                                                                   \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<System::String>, type, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::String>, filename, ferrox::kFieldPublic)                                 \
    F(float, left, ferrox::kFieldPublic)                                                           \
    F(float, top, ferrox::kFieldPublic)                                                            \
    F(float, width, ferrox::kFieldPublic)                                                          \
    F(float, height, ferrox::kFieldPublic)                                                         \
    F(float, uncroppedAspect, ferrox::kFieldPublic)                                                \
    F(float, offsetX, ferrox::kFieldPublic)                                                        \
    F(float, offsetY, ferrox::kFieldPublic)                                                        \
    F(bool, flipX, ferrox::kFieldPublic)                                                           \
    F(bool, flipY, ferrox::kFieldPublic)

// One icon of a registry, in registry units (y downward from the top).
class ImageItem final : public System::Object {
    FERROX_CLASS(ImageItem, System::Object)
public:
    VORN_IMAGEITEM_FIELDS(FERROX_DECLARE_FIELD)
    ImageItem() : width(100.0f), height(100.0f) {}
};

#define VORN_ICONREGISTRY_FIELDS(F)                                                                \
    F(float, defaultAspect, ferrox::kFieldPublic)                                                  \
    F(float, defaultHorizontalScale, ferrox::kFieldPublic)                                         \
    F(float, defaultVerticalScale, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::IconsService::ImageItem>>>,           \
      images, ferrox::kFieldPublic)

class IconRegistry final : public System::Object {
    FERROX_CLASS(IconRegistry, System::Object)
public:
    VORN_ICONREGISTRY_FIELDS(FERROX_DECLARE_FIELD)
    IconRegistry()
        : defaultAspect(1.0f), defaultHorizontalScale(0.01f), defaultVerticalScale(0.01f) {}

    // The first item of that id and type, in list order; null when none.
    ImageItem* Find(const System::String* id, const System::String* type) const;
    // The item's description: aspect, scaled rectangle, shifts and flips; `filename` is left
    // for the service to compose.
    IconDescription Describe(const ImageItem& item) const;
};

// Refuses a registry that would draw wrongly or reach outside its folder, with
// System.FormatException naming `origin` and the first bad entry: scales and default aspect must
// be finite and positive, every item needs an id and a type, a finite position, a positive
// finite crop size, a finite non-negative picture aspect and finite offsets, and its picture
// name (filename, else id) must be a plain relative path (no "..", ".", empty part, "\", ":" or
// leading "/").
void ValidateRegistry(const IconRegistry* registry, const std::string& origin);

// Reads and checks a registry document with the serializer (a Vorn.ClientKit.Common.ISerializer
// object). System.FormatException for a document that is not a registry.
ferrox::Ref<IconRegistry> ReadRegistry(System::Object* serializer, const System::String* text,
                                       const std::string& origin);

void RegisterIconRegistryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService
