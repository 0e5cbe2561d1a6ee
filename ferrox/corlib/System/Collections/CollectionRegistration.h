// Registration of the collection classes (generic definitions, Hashtable, ArrayList).
#pragma once

namespace ferrox {
class Image;
}

namespace ferrox::corlib {
void RegisterCollectionClasses(Image& image);
}
