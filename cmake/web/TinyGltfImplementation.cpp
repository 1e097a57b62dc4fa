// The browser build compiles tinygltf, which Debian ships prebuilt (libtinygltf); stb's
// implementation is in its own unit.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
