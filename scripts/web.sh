#!/usr/bin/env bash
# Builds the browser version of Snapquest and serves it on this machine:
#   ./scripts/web.sh [--port N] [--build-only]
# The first run also installs emscripten and builds the libraries from Debian's source packages
# (a few minutes, cached). The page is then at http://127.0.0.1:PORT/ (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (use --port N or --build-only)" >&2; exit 2 ;;
  esac
done
[[ $port =~ ^[0-9]+$ && $port -ge 1 && $port -le 65535 ]] || { echo "web.sh: --port takes 1..65535" >&2; exit 2; }

./scripts/install-deps.sh emscripten dpkg-dev python3

# apt-get source needs a deb-src list; add Debian's own if none is there.
if ! grep -rqs '^\s*\(deb-src\|Types:.*deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(sudo)
  echo "snapquest: adding Debian's source package list (for the browser build's libraries)"
  "${as_root[@]}" tee /etc/apt/sources.list.d/snapquest-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${as_root[@]}" apt-get update -q
fi

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# emscripten builds its own system libraries on first use, into a cache it must be able to write.
[[ -w /usr/share/emscripten/cache ]] || export EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/snapquest/emscripten

# The libraries are cached per user and build script, and shared by every clone.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/snapquest
hash=$(sha256sum scripts/web-deps.sh | cut -c1-12)
mkdir -p "$cache" build
./scripts/web-deps.sh "$cache/web-prefix-$hash"
ln -sfn "$cache/web-prefix-$hash" build/web-prefix

cmake --preset web
cmake --build --preset web
out=build/web/app
echo "snapquest: the browser build is in $out (put that folder on any static web host to play on a phone)"
for f in snapquest.wasm snapquest.data snapquest.js; do
  printf '  %-16s %8d bytes, %8d gzipped\n' "$f" "$(stat -c %s "$out/$f")" "$(gzip -9c "$out/$f" | wc -c)"
done
[[ $serve -eq 1 ]] || exit 0
echo "snapquest: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
