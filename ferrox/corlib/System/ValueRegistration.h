// Registration of the value classes and utility classes of namespace System (DateTime,
// TimeSpan, Guid, Random, DateTimeKind, DayOfWeek).
#pragma once

namespace ferrox {
class Image;
}

namespace ferrox::corlib {
void RegisterValueClasses(Image& image);
}
