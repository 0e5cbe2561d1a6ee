/*
 * Turns registry text into a checked table and answers icon look-ups from it. ReadRegistry lets
 * the serializer build the object and passes it to ValidateRegistry, which throws at the first bad
 * entry, so a caller receives a registry only after the whole list was accepted. Find then picks
 * an item by id and type, and Describe converts its rectangle for drawing. Neither repeats the
 * number checks, so a registry built in another way has to go through ValidateRegistry first.
 */
#include "UI/Shell/Icons/IconRegistry.h"

#include "ClientKit/Common/ISerializer.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService {

FERROX_DESCRIBE(ImageItem) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_IMAGEITEM_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(IconRegistry) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ICONREGISTRY_FIELDS(FERROX_RECORD_FIELD)
}

// A linear scan that tolerates a missing list, null items and items without id or type. Validation
// does not refuse duplicates, so list order decides between them. The pointer is borrowed from the
// list, which must outlive its use.
ImageItem* IconRegistry::Find(const System::String* id, const System::String* type) const {
    if (!images)
        return nullptr;
    const std::int32_t count = images->get_Count();
    for (std::int32_t i = 0; i < count; ++i) {
        ImageItem* item = images->get_Item(i).Get();
        if (item && item->id && item->type && item->id->Equals(id) && item->type->Equals(type))
            return item;
    }
    return nullptr;
}

IconDescription IconRegistry::Describe(const ImageItem& item) const {
    IconDescription d;
    // An aspect of 0 means "not given" and takes the registry's default; validation lets 0 through
    // for this reason.
    d.aspect = item.uncroppedAspect != 0.0f ? item.uncroppedAspect : defaultAspect;
    const float h = defaultHorizontalScale;
    const float v = defaultVerticalScale;
    // With the default scale of 0.01 registry units are percent: left 10 and width 50 give 0.1 to
    // 0.6. The constructor's width and height of 100 thus span the whole picture.
    d.left = h * item.left;
    d.right = h * (item.left + item.width);
    // Registry units run downward and the description upward, hence the subtraction from 1: top 20
    // and height 30 at scale 0.01 give top 0.8 and bottom 0.5.
    d.top = 1.0f - v * item.top;
    d.bottom = 1.0f - v * (item.top + item.height);
    d.horizontalShift = item.offsetX;
    d.verticalShift = item.offsetY;
    d.flipX = item.flipX;
    d.flipY = item.flipY;
    return d;
}

namespace {

// Does not return, so the code after a refused null can use the pointer without another check.
[[noreturn]] void Refuse(const std::string& origin, const std::string& what) {
    ferrox::corlib::ThrowFormat("Icon registry '" + origin + "': " + what);
}

bool Finite(float v) {
    return std::isfinite(v);
}

// A relative path whose every part is a plain name: it stays below the folder it is joined to.
bool PlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts
    // at 2, the path's size, and finds an empty part. For "a/b" the start ends at 4, past the
    // size, and the path is accepted.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

void ValidateRegistry(const IconRegistry* registry, const std::string& origin) {
    if (!registry)
        Refuse(origin, "the document is empty");
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    if (!Finite(registry->defaultAspect) || registry->defaultAspect <= 0.0f)
        Refuse(origin, "defaultAspect must be positive");
    if (!Finite(registry->defaultHorizontalScale) || registry->defaultHorizontalScale <= 0.0f ||
        !Finite(registry->defaultVerticalScale) || registry->defaultVerticalScale <= 0.0f)
        Refuse(origin, "the default scales must be positive");
    if (!registry->images)
        Refuse(origin, "it lists no images");
    const std::int32_t count = registry->images->get_Count();
    for (std::int32_t i = 0; i < count; ++i) {
        const ImageItem* item = registry->images->get_Item(i).Get();
        const std::string at = "image " + std::to_string(i);
        if (!item)
            Refuse(origin, at + " is null");
        // The type must be present but may be empty; the id must be non-empty, as it also serves
        // as the picture name when no filename is given.
        if (!item->id || item->id->GetLength() == 0 || !item->type)
            Refuse(origin, at + " needs an id and a type");
        const std::string name = at + " ('" + ferrox::ToUtf8(item->id.Get()) + "')";
        if (!Finite(item->left) || !Finite(item->top) || !Finite(item->offsetX) ||
            !Finite(item->offsetY))
            Refuse(origin, name + " has a position that is not a number");
        // GetCroppedAspect divides by top - bottom, which is the vertical scale times this height,
        // so a height of zero would divide by zero.
        if (!Finite(item->width) || !Finite(item->height) || item->width <= 0.0f ||
            item->height <= 0.0f)
            Refuse(origin, name + " must crop a positive width and height");
        if (!Finite(item->uncroppedAspect) || item->uncroppedAspect < 0.0f)
            Refuse(origin, name + " has a negative aspect");
        // The same choice the services make when they compose the path, so the name checked is the
        // name used. A filename that is present but empty does not fall back to the id; it is
        // refused.
        const System::String* picture = item->filename ? item->filename.Get() : item->id.Get();
        if (!PlainRelativePath(ferrox::ToUtf8(picture)))
            Refuse(origin, name + " names a picture outside its folder");
    }
}

ferrox::Ref<IconRegistry> ReadRegistry(System::Object* serializer, const System::String* text,
                                       const std::string& origin) {
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(serializer);
    if (!codec)
        ferrox::corlib::ThrowArgumentNull("serializer");
    if (!text)
        Refuse(origin, "the document is empty");
    ferrox::ObjectRef read = codec->DeserializeObject(text, ferrox::ClassOf<IconRegistry>());
    // The cast gives null both for a null result and for an object of another class, and both are
    // refused.
    auto registry = ferrox::Ref<IconRegistry>(dynamic_cast<IconRegistry*>(read.Get()));
    if (!registry)
        Refuse(origin, "the document is not an icon registry");
    ValidateRegistry(registry.Get(), origin);
    return registry;
}

void RegisterIconRegistryClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ImageItem>(image, kIconsServiceNamespace);
    ferrox::RegisterClass<IconRegistry>(image, kIconsServiceNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService
