// Registration of the class library's service classes (text encodings, I/O, regular
// expressions, XML, cryptography, threading, sockets) into the core-library image.
#pragma once

namespace ferrox {
class Image;
}

namespace ferrox::corlib {

// Registers every service class family in a fixed order. Called once, on the core-library
// image, after RegisterCoreClasses (the services derive from its exceptions).
void RegisterServiceClasses(Image& image);

} // namespace ferrox::corlib
