// Registration of the reflection classes (System.Reflection).
#pragma once

namespace ferrox {
class Image;
}

namespace ferrox::corlib {
void RegisterReflectionClasses(Image& image);
}
