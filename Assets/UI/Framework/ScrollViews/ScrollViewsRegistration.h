// The script classes of the framework's scroll views (and the kit's scrollable base they share).
#pragma once

namespace ferrox {
class Image;
}

void RegisterScrollViewClasses(ferrox::Image& image);
