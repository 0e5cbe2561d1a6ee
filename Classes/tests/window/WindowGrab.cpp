// window-grab WINDOW_ID OUT.ppm: writes what an X11 window shows now as a binary PPM (P6), as a
// user would see it: the window tests compare two moments of the same window with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A channel of a pixel by its mask, scaled to 8 bits.
unsigned Channel(unsigned long pixel, unsigned long mask) {
    // A visual may lack a channel. Without this return the loop below would look for a set bit
    // that does not exist.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // The largest value the channel can hold. For the mask 0xF800 the shift is 11 and top is 31,
    // so a channel value of 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    const unsigned long top = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window-grab WINDOW_ID OUT.ppm\n");
        return 2;
    }
    char* end = nullptr;
    // Base 0 accepts decimal as well as 0x notation. The check of end then refuses an empty
    // argument and trailing characters.
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "window-grab: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window-grab: no display\n");
        return 1;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        std::fprintf(stderr, "window-grab: no window %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "window-grab: the window's picture could not be read\n");
        XCloseDisplay(display);
        return 1;
    }
    int status = 0;
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "window-grab: cannot write %s\n", argv[2]);
        status = 1;
    } else {
        // One whitespace character ends the header; after the 255 come raw bytes, three per pixel,
        // row by row, so the file is opened in binary mode.
        std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {
                    static_cast<unsigned char>(Channel(pixel, image->red_mask)),
                    static_cast<unsigned char>(Channel(pixel, image->green_mask)),
                    static_cast<unsigned char>(Channel(pixel, image->blue_mask))};
                std::fwrite(rgb, 1, 3, out);
            }
        // Buffered bytes may reach the disk only now, so a full disk can first show in this
        // result.
        if (std::fclose(out) != 0) {
            std::fprintf(stderr, "window-grab: cannot write %s\n", argv[2]);
            status = 1;
        }
    }
    // Reached with or without a written file, so the image and the display are released either
    // way.
    XDestroyImage(image);
    XCloseDisplay(display);
    return status;
}
