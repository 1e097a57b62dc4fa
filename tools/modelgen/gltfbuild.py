"""Writes one self-contained binary glTF 2.0 file (.glb: a JSON chunk and the buffer's bytes).

Meshes are flat-shaded: every triangle gets its own three vertices and its face normal. Vertex
colours are written as linear float RGBA (COLOR_0), as glTF requires; the palette is sRGB, so the
conversion happens here and nowhere else. Output is byte-for-byte repeatable: floats are rounded
before packing and JSON keys keep insertion order.
"""

import math
import os
import struct
import sys

from meshkit import face_normal, srgb_to_linear

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "glbpack"))
import glbpack  # noqa: E402

# Positions and animation values are rounded to this many decimals (0.01 mm) so that tiny libm
# differences between machines cannot change a committed file.
ROUND_DECIMALS = 5

ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
FLOAT = 5126
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
UINT16_MAX_VERTICES = 65535

GENERATOR = "Snapquest modelgen"


def _r(v):
    r = round(v, ROUND_DECIMALS)
    return 0.0 if r == 0.0 else r  # no negative zero in the files


class Gltf:
    def __init__(self):
        self.nodes = []
        self.meshes = []
        self.materials = []
        self.accessors = []
        self.views = []
        self.animations = []
        self.data = bytearray()
        self.roots = []
        self._time_cache = {}

    # --- buffer plumbing ---

    def _view(self, payload, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target is not None:
            view["target"] = target
        self.data += payload
        self.views.append(view)
        return len(self.views) - 1

    def _accessor(self, values, kind, comps, target=None, with_bounds=False):
        flat = [_r(x) for v in values for x in v] if comps > 1 else [_r(v) for v in values]
        payload = struct.pack("<%df" % len(flat), *flat)
        acc = {"bufferView": self._view(payload, target), "componentType": FLOAT,
               "count": len(values), "type": kind}
        if with_bounds:
            if comps == 1:
                acc["min"] = [min(flat)]
                acc["max"] = [max(flat)]
            else:
                acc["min"] = [min(flat[k::comps]) for k in range(comps)]
                acc["max"] = [max(flat[k::comps]) for k in range(comps)]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def _indices(self, count):
        if count <= UINT16_MAX_VERTICES:
            payload = struct.pack("<%dH" % count, *range(count))
            ctype = UNSIGNED_SHORT
        else:
            payload = struct.pack("<%dI" % count, *range(count))
            ctype = UNSIGNED_INT
        acc = {"bufferView": self._view(payload, ELEMENT_ARRAY_BUFFER), "componentType": ctype,
               "count": count, "type": "SCALAR"}
        self.accessors.append(acc)
        return len(self.accessors) - 1

    # --- content ---

    def material(self, name, alpha_blend=False, base_alpha=1.0, double_sided=False, emissive=None):
        """emissive: an sRGB colour (palette tuple) the part glows with, written as linear light."""
        mat = {"name": name,
               "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, base_alpha],
                                        "metallicFactor": 0.0, "roughnessFactor": 1.0}}
        if emissive is not None:
            mat["emissiveFactor"] = [_r(srgb_to_linear(c)) for c in emissive[:3]]
        if alpha_blend:
            mat["alphaMode"] = "BLEND"
        if double_sided:
            mat["doubleSided"] = True
        self.materials.append(mat)
        return len(self.materials) - 1

    def mesh(self, name, primitives):
        """primitives: list of (Mesh, material index). Returns the mesh index."""
        prims = []
        for (m, mat) in primitives:
            if not m.tris:
                raise ValueError("mesh %s has an empty primitive" % name)
            pos, nrm, col, uvs = [], [], [], []
            has_uv = all(uv is not None for (_p, _c, uv) in m.tris)
            for (p, c, uv) in m.tris:
                n = face_normal(*p)
                if not all(math.isfinite(x) for x in n) or n == (0.0, 0.0, 0.0):
                    raise ValueError("degenerate triangle in %s" % name)
                for k in range(3):
                    pos.append(p[k])
                    nrm.append(n)
                    cc = c[k]
                    col.append((srgb_to_linear(cc[0]), srgb_to_linear(cc[1]), srgb_to_linear(cc[2]), cc[3]))
                    if has_uv:
                        uvs.append(uv[k])
            attrs = {"POSITION": self._accessor(pos, "VEC3", 3, ARRAY_BUFFER, with_bounds=True),
                     "NORMAL": self._accessor(nrm, "VEC3", 3, ARRAY_BUFFER),
                     "COLOR_0": self._accessor(col, "VEC4", 4, ARRAY_BUFFER)}
            if has_uv:
                attrs["TEXCOORD_0"] = self._accessor(uvs, "VEC2", 2, ARRAY_BUFFER)
            prims.append({"attributes": attrs, "indices": self._indices(len(pos)),
                          "material": mat, "mode": 4})
        self.meshes.append({"name": name, "primitives": prims})
        return len(self.meshes) - 1

    def node(self, name, mesh=None, translation=None, rotation=None, scale=None, children=None):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation is not None:
            n["translation"] = [_r(v) for v in translation]
        if rotation is not None:
            n["rotation"] = [_r(v) for v in rotation]
        if scale is not None:
            n["scale"] = [_r(v) for v in scale]
        if children:
            n["children"] = list(children)
        self.nodes.append(n)
        return len(self.nodes) - 1

    def animation(self, name, channels):
        """channels: list of (node index, path, times, values); LINEAR samplers."""
        anim = {"name": name, "channels": [], "samplers": []}
        comps = {"translation": 3, "rotation": 4, "scale": 3}
        for (node, path, times, values) in channels:
            key = tuple(_r(t) for t in times)
            if key not in self._time_cache:
                self._time_cache[key] = self._accessor(list(key), "SCALAR", 1, with_bounds=True)
            n = comps[path]
            out = self._accessor([tuple(v) for v in values], "VEC%d" % n, n)
            anim["samplers"].append({"input": self._time_cache[key], "output": out, "interpolation": "LINEAR"})
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                     "target": {"node": node, "path": path}})
        self.animations.append(anim)

    # --- output ---

    def to_json(self, extras=None):
        doc = {"asset": {"version": "2.0", "generator": GENERATOR}}
        if extras:
            doc["asset"]["extras"] = extras
        doc["scene"] = 0
        doc["scenes"] = [{"nodes": list(self.roots)}]
        doc["nodes"] = self.nodes
        doc["meshes"] = self.meshes
        doc["materials"] = self.materials
        if self.animations:
            doc["animations"] = self.animations
        doc["accessors"] = self.accessors
        doc["bufferViews"] = self.views
        doc["buffers"] = [{"byteLength": len(self.data)}]
        return doc

    def write(self, path, extras=None):
        """Writes the model as binary glTF (the buffer follows the JSON as raw bytes)."""
        with open(path, "wb") as f:
            f.write(glbpack.pack(self.to_json(extras), bytes(self.data)))
