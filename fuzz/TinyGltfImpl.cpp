// tinygltf's implementation compiled into the fuzz targets, with coverage and the sanitizers, in
// place of Debian's prebuilt library (which the fuzzer could neither see into nor check). The game
// gives it its own picture loader, so stb_image stays out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
