#pragma once
// The web-stream module: at engine shutdown stops and joins every active stream's
// decompression thread and frees the pooled chunk buffers and the cached LZMA dictionary.

struct EngineModule;
const EngineModule& WebStreamsModule();
