#!/usr/bin/env python3
"""Packs glTF 2.0 text files (.gltf, one buffer as a base64 data URI) into binary glTF (.glb).

    python3 tools/glbpack/glbpack.py assets/models/*.gltf          # writes x.glb beside each x.gltf
    python3 tools/glbpack/glbpack.py --remove assets/models/*.gltf # and removes the .gltf once packed
    python3 tools/glbpack/glbpack.py --check assets/models/*.glb   # re-reads each .glb, exits 1 on a bad one
    python3 tools/glbpack/glbpack.py --unpack --out DIR x.glb     # the other way: DIR/x.gltf, buffer as a data URI

The game spends a third of its start-up decoding base64 buffers; a .glb carries the same buffer as
raw bytes after a compact JSON chunk. Also a module: modelgen writes its .glb through pack(), and
the model checker and previewer read either kind through read().
Standard library only; the output is deterministic (same document, same bytes).
"""

import argparse
import base64
import json
import os
import struct
import sys

MAGIC = b"glTF"
VERSION = 2
CHUNK_JSON = 0x4E4F534A  # "JSON"
CHUNK_BIN = 0x004E4942  # "BIN\0"
HEADER_BYTES = 12
CHUNK_HEADER_BYTES = 8
DATA_URI_PREFIX = "data:application/octet-stream;base64,"


class GlbError(Exception):
    """A file that cannot be packed or read, with the reason."""


def _pad(payload, filler):
    return payload + filler * (-len(payload) % 4)


def pack(doc, data):
    """The .glb bytes of a glTF document whose one buffer (no uri) holds data."""
    doc = dict(doc)
    buffers = doc.get("buffers", [])
    if len(buffers) > 1:
        raise GlbError("has %d buffers; a .glb carries one" % len(buffers))
    if buffers:
        if "uri" in buffers[0]:
            raise GlbError("buffer 0 still has a uri; pass its bytes instead")
        if buffers[0].get("byteLength") != len(data):
            raise GlbError("buffer 0 says byteLength %s but %d bytes were given" % (buffers[0].get("byteLength"), len(data)))
    elif data:
        raise GlbError("has bytes to carry but no buffer to describe them")
    text = json.dumps(doc, separators=(",", ":"), ensure_ascii=True).encode("ascii")
    json_chunk = _pad(text, b" ")  # the JSON chunk is padded with spaces
    chunks = struct.pack("<II", len(json_chunk), CHUNK_JSON) + json_chunk
    if buffers:
        bin_chunk = _pad(bytes(data), b"\0")
        chunks += struct.pack("<II", len(bin_chunk), CHUNK_BIN) + bin_chunk
    return MAGIC + struct.pack("<II", VERSION, HEADER_BYTES + len(chunks)) + chunks


def from_gltf(doc):
    """(document without the data URI, buffer bytes) of a .gltf document with one embedded buffer."""
    buffers = doc.get("buffers", [])
    if not buffers:
        return dict(doc), b""
    if len(buffers) != 1:
        raise GlbError("has %d buffers; expected one" % len(buffers))
    uri = buffers[0].get("uri", "")
    if not uri.startswith(DATA_URI_PREFIX):
        raise GlbError("buffer 0 is not an embedded base64 data URI")
    try:
        data = base64.b64decode(uri[len(DATA_URI_PREFIX):], validate=True)
    except ValueError as e:
        raise GlbError("buffer 0's data URI is not base64: %s" % e)
    if len(data) != buffers[0].get("byteLength"):
        raise GlbError("buffer 0 says byteLength %s but its data URI holds %d bytes"
                       % (buffers[0].get("byteLength"), len(data)))
    out = dict(doc)
    out["buffers"] = [{k: v for k, v in buffers[0].items() if k != "uri"}]
    return out, data


def to_gltf(doc, data):
    """A .gltf document carrying data as its one buffer's base64 data URI."""
    out = dict(doc)
    if out.get("buffers"):
        out["buffers"] = [dict(out["buffers"][0], uri=DATA_URI_PREFIX + base64.b64encode(bytes(data)).decode("ascii"))]
    return out


def unpack(blob):
    """(document, buffer bytes) of .glb bytes; raises GlbError on a damaged file."""
    if len(blob) < HEADER_BYTES or blob[:4] != MAGIC:
        raise GlbError("does not start with the glTF magic")
    version, length = struct.unpack_from("<II", blob, 4)
    if version != VERSION:
        raise GlbError("is binary glTF version %d; expected 2" % version)
    if length != len(blob):
        raise GlbError("header says %d bytes but the file has %d" % (length, len(blob)))
    chunks = []
    at = HEADER_BYTES
    while at < length:
        if at + CHUNK_HEADER_BYTES > length:
            raise GlbError("chunk header at byte %d runs past the end" % at)
        size, kind = struct.unpack_from("<II", blob, at)
        at += CHUNK_HEADER_BYTES
        if size % 4 or at + size > length:
            raise GlbError("chunk at byte %d has a bad length %d" % (at - CHUNK_HEADER_BYTES, size))
        chunks.append((kind, blob[at:at + size]))
        at += size
    if not chunks or chunks[0][0] != CHUNK_JSON:
        raise GlbError("first chunk is not JSON")
    try:
        doc = json.loads(chunks[0][1].decode("utf-8"))
    except ValueError as e:
        raise GlbError("JSON chunk does not parse: %s" % e)
    data = b""
    if len(chunks) > 1:
        if chunks[1][0] != CHUNK_BIN:
            raise GlbError("second chunk is not BIN")
        data = chunks[1][1]
    buffers = doc.get("buffers", [])
    if buffers:
        want = buffers[0].get("byteLength", -1)
        if "uri" in buffers[0] or not 0 <= len(data) - want < 4:
            raise GlbError("buffer 0 (byteLength %s) does not match the BIN chunk of %d bytes" % (want, len(data)))
        data = data[:want]
    return doc, bytes(data)


def read(path):
    """(document, buffer bytes) of a .glb or a .gltf with one embedded buffer."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:4] == MAGIC:
        return unpack(blob)
    try:
        doc = json.loads(blob.decode("utf-8"))
    except ValueError as e:
        raise GlbError("is neither binary glTF nor JSON: %s" % e)
    return from_gltf(doc)


def pack_file(path, remove=False):
    """Writes path's .glb beside it; returns the new file's name."""
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    out = os.path.splitext(path)[0] + ".glb"
    blob = pack(*from_gltf(doc))
    with open(out, "wb") as f:
        f.write(blob)
    if remove:
        os.remove(path)
    return out


def unpack_file(path, out_dir):
    """Writes path's .gltf (buffer as a data URI) into out_dir; returns the new file's name."""
    doc, data = read(path)
    out = os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0] + ".gltf")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        json.dump(to_gltf(doc, data), f, separators=(",", ":"))
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description="Pack .gltf files (embedded buffer) into .glb beside them.")
    ap.add_argument("files", nargs="+")
    ap.add_argument("--remove", action="store_true", help="remove each .gltf once its .glb is written")
    ap.add_argument("--check", action="store_true", help="only re-read the given .glb files")
    ap.add_argument("--unpack", action="store_true", help="write each file as a .gltf with a data URI into --out")
    ap.add_argument("--out", default=".", help="folder for --unpack (default: the current one)")
    args = ap.parse_args(argv)
    failed = 0
    for path in args.files:
        try:
            if args.unpack:
                print("%s -> %s" % (path, unpack_file(path, args.out)))
            elif args.check:
                with open(path, "rb") as f:
                    unpack(f.read())
                print("%s: ok" % path)
            else:
                print("%s -> %s" % (path, pack_file(path, args.remove)))
        except (OSError, GlbError, ValueError) as e:
            print("%s: %s" % (path, e), file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
