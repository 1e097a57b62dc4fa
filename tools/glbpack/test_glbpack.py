#!/usr/bin/env python3
"""Checks of glbpack: packing and reading back, and every kind of damaged file refused.

    python3 tools/glbpack/test_glbpack.py
"""

import base64
import json
import os
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbpack  # noqa: E402

DATA = bytes(range(10))  # 10 bytes: the BIN chunk needs 2 bytes of padding
DOC = {"asset": {"version": "2.0"}, "buffers": [{"byteLength": len(DATA)}],
       "bufferViews": [{"buffer": 0, "byteLength": 10}], "nodes": [{"name": "Caf\u00e9"}]}


def gltf_of(data):
    uri = glbpack.DATA_URI_PREFIX + base64.b64encode(data).decode("ascii")
    return dict(DOC, buffers=[{"byteLength": len(data), "uri": uri}])


class PackAndRead(unittest.TestCase):
    def test_round_trip_keeps_document_and_bytes(self):
        blob = glbpack.pack(DOC, DATA)
        self.assertEqual(blob[:4], b"glTF")
        self.assertEqual(struct.unpack_from("<II", blob, 4), (2, len(blob)))
        self.assertEqual(len(blob) % 4, 0)
        self.assertEqual(glbpack.unpack(blob), (DOC, DATA))

    def test_chunks_are_padded_as_the_format_says(self):
        blob = glbpack.pack(DOC, DATA)
        json_len, json_kind = struct.unpack_from("<II", blob, 12)
        self.assertEqual(json_kind, glbpack.CHUNK_JSON)
        self.assertEqual(json_len % 4, 0)
        json_chunk = blob[20:20 + json_len]
        self.assertEqual(json_chunk.rstrip(b" "), json_chunk.rstrip())  # spaces, never NULs
        bin_len, bin_kind = struct.unpack_from("<II", blob, 20 + json_len)
        self.assertEqual((bin_len, bin_kind), (12, glbpack.CHUNK_BIN))
        self.assertEqual(blob[-2:], b"\0\0")

    def test_same_document_same_bytes(self):
        self.assertEqual(glbpack.pack(DOC, DATA), glbpack.pack(dict(DOC), bytes(DATA)))

    def test_gltf_and_glb_files_read_alike(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "m.gltf")
            with open(path, "w", encoding="ascii") as f:
                json.dump(gltf_of(DATA), f)
            glb = glbpack.pack_file(path, remove=True)
            self.assertFalse(os.path.exists(path))
            self.assertEqual(glbpack.read(glb), (DOC, DATA))
            back = glbpack.unpack_file(glb, tmp)
            self.assertEqual(glbpack.read(back), (DOC, DATA))

    def test_a_model_without_a_buffer(self):
        doc = {"asset": {"version": "2.0"}, "nodes": [{"name": "Empty"}]}
        self.assertEqual(glbpack.unpack(glbpack.pack(doc, b"")), (doc, b""))


class Refusals(unittest.TestCase):
    def test_damaged_glb_files(self):
        good = glbpack.pack(DOC, DATA)
        cases = {
            "no magic": b"glTf" + good[4:],
            "version 1": good[:4] + struct.pack("<I", 1) + good[8:],
            "length too long": good[:8] + struct.pack("<I", len(good) + 4) + good[12:],
            "cut short": good[:-4],
            "only a header": good[:12],
            "chunk past the end": good[:12] + struct.pack("<II", 4096, glbpack.CHUNK_JSON) + good[20:],
            "BIN before JSON": good[:16] + struct.pack("<I", glbpack.CHUNK_BIN) + good[20:],
            "JSON that does not parse": good[:20] + b"[" + good[21:],
            "buffer longer than BIN": glbpack.pack(dict(DOC, buffers=[{"byteLength": 40}]), bytes(40))[:-32],
        }
        for name, blob in cases.items():
            with self.subTest(name):
                blob = blob[:8] + struct.pack("<I", len(blob)) + blob[12:] if name not in (
                    "length too long", "cut short") else blob
                with self.assertRaises(glbpack.GlbError):
                    glbpack.unpack(blob)

    def test_documents_that_cannot_be_packed(self):
        cases = {
            "two buffers": (dict(DOC, buffers=[{"byteLength": 1}, {"byteLength": 1}]), b"x"),
            "a uri left": (gltf_of(DATA), DATA),
            "wrong length": (DOC, DATA + b"x"),
            "bytes but no buffer": ({"asset": {"version": "2.0"}}, b"x"),
        }
        for name, (doc, data) in cases.items():
            with self.subTest(name):
                with self.assertRaises(glbpack.GlbError):
                    glbpack.pack(doc, data)

    def test_text_files_that_cannot_be_unpacked(self):
        external = dict(DOC, buffers=[{"byteLength": 10, "uri": "m.bin"}])
        short = dict(DOC, buffers=[{"byteLength": 11, "uri": gltf_of(DATA)["buffers"][0]["uri"]}])
        bad64 = dict(DOC, buffers=[{"byteLength": 10, "uri": glbpack.DATA_URI_PREFIX + "***"}])
        for name, doc in {"external buffer": external, "length off": short, "not base64": bad64}.items():
            with self.subTest(name):
                with self.assertRaises(glbpack.GlbError):
                    glbpack.from_gltf(doc)


if __name__ == "__main__":
    unittest.main()
