// Registration of the class library's core classes into the core-library image.
#pragma once

namespace ferrox {
class Image;
}

namespace ferrox::corlib {

// Registers exceptions, delegates, collections, iterators, reflection objects, date and time and
// the other core classes, in a fixed order. Called once, on the core-library image, after the
// run time's own core classes.
void RegisterCoreClasses(Image& image);

} // namespace ferrox::corlib
