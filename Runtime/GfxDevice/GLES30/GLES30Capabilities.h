#pragma once
// Filling the capability record from an OpenGL ES 3.0 driver (the current context's).

struct GraphicsCapabilities;

// The whole OpenGL ES 3.0 set-up: extension and ES 3 entry points, multisampling, strings and
// limits, binary cache, uniform buffers, formats and the ES 3 values of the GL-specific record.
void InitGLES30Capabilities(GraphicsCapabilities& caps);
