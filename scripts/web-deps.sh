#!/usr/bin/env bash
# Builds the libraries of the browser build (zlib, libpng, SDL2, Bullet, FreeType, SDL2_mixer) from Debian's
# source packages with emscripten, and copies the header-only ones, into one prefix:
#   ./scripts/web-deps.sh PREFIX
# The prefix is reused while its stamp matches this script; emscripten's own ports can't be used
# (they download).
set -euo pipefail
prefix=${1:?usage: web-deps.sh PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
stamp="$prefix/.snapquest-stamp"
want=$(sha256sum "$here/web-deps.sh" | cut -d' ' -f1)
if [[ -f $stamp && $(cat "$stamp") == "$want" ]]; then exit 0; fi

echo "snapquest: building the browser build's libraries into $prefix (a few minutes, once)"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=$(nproc)
rm -rf "$prefix"
work="$prefix.src"
rm -rf "$work"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
apt-get source -q --download-only libsdl2 bullet freetype libsdl2-mixer zlib libpng1.6 >/dev/null
for dsc in libsdl2_*.dsc bullet_*.dsc freetype_*.dsc libsdl2-mixer_*.dsc zlib_*.dsc libpng1.6_*.dsc; do
  dpkg-source -q --no-check -x "$dsc" >/dev/null
done

# The game draws only TrueType fonts, hinted by the auto-hinter or the fonts' own bytecode, with
# anti-aliased glyphs: FreeType's other font drivers and renderers stay out of the download.
cat >freetype-2.*/include/freetype/config/ftmodule.h <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES

# Only Bullet runs every frame (the physics step); the rest decodes pictures and sounds, rasterises
# glyphs at load or wraps the browser's calls, and is built for size to keep the download small.
size_flags=(-DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG")

build() {  # build NAME SOURCE_DIR cmake-args...
  local name=$1 src=$2; shift 2
  echo "snapquest: $name"
  emcmake cmake -S "$src" -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"build-$name.log" 2>&1 || { tail -30 "build-$name.log"; exit 1; }
  cmake --build "build-$name" -j "$jobs" >>"build-$name.log" 2>&1 || { tail -30 "build-$name.log"; exit 1; }
  cmake --install "build-$name" >>"build-$name.log" 2>&1 || { tail -30 "build-$name.log"; exit 1; }
}

# zlib and libpng: the picture decoder. Debian's zlib source lacks the files its CMake build
# wants for Windows, so it takes its own configure script.
echo "snapquest: zlib"
(cd zlib-1.* && CFLAGS="-Oz" emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
  emmake make install) >build-zlib.log 2>&1 || { tail -30 build-zlib.log; exit 1; }
build png libpng1.6-1.* "${size_flags[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build sdl2 libsdl2-2.* "${size_flags[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_RENDER=OFF
build bullet bullet-3.* -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
# With our zlib: left without, FreeType compiles its own copy, whose symbols clash with it.
build freetype freetype-2.* "${size_flags[@]}" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build mixer libsdl2-mixer-2.* -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF

# Header-only libraries from Debian's include folder (never the folder itself: it holds glibc's).
inc=/usr/include
cp -r "$inc/glm" "$inc/nlohmann" "$inc/spdlog" "$inc/fmt" "$inc/CLI" "$prefix/include/"
cp "$inc/tiny_gltf.h" "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp "$inc"/stb/stb_image.h "$inc"/stb/stb_image_write.h "$inc"/stb/stb_rect_pack.h "$prefix/include/stb/"
mkdir -p "$prefix/include/tweeny" && cp -r "$inc"/tweeny/* "$prefix/include/tweeny/" 2>/dev/null || true

rm -rf "$work"
echo "$want" >"$stamp"
echo "snapquest: browser libraries ready in $prefix"
