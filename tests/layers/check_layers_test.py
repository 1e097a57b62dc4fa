#!/usr/bin/env python3
"""The layering check on small made-up trees: what it lets through and what it stops, with where
and why. Usage: check_layers_test.py PATH/TO/check-layers.py"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

# A tree that keeps to the layers: math at the bottom, core on it, render on core and assets, the
# game on the platform, app on everything; two libraries linked one way.
CLEAN = {
    "src/platform/math/Math.h": "#pragma once\n#include <glm/glm.hpp>\n",
    "src/platform/core/Component.h": '#pragma once\n#include "platform/math/Math.h"\n',
    "src/platform/assets/AssetRoot.h": '#pragma once\n#include "platform/core/Component.h"\n',
    "src/platform/render/Camera.h": '#pragma once\n#include "platform/assets/AssetRoot.h"\n',
    "src/platform/app/App.h": '#pragma once\n#include "platform/render/Camera.h"\n',
    "src/core/EventManager.h": '#pragma once\n#include "platform/core/Component.h"\n',
    "src/targeting/TargetObject.cpp": '#include "core/EventManager.h"\n#include "platform/render/Camera.h"\n',
    "app/main.cpp": '#include "platform/app/App.h"\n#include "targeting/TargetObject.cpp"\n',
    "tests/platform/core/ComponentTest.cpp": '#include "platform/core/Component.h"\n',
    "src/core/CMakeLists.txt": "add_library(sq_game_core STATIC EventManager.cpp)\n",
    "src/targeting/CMakeLists.txt": (
        "add_library(sq_targeting STATIC TargetObject.cpp)\n"
        "target_link_libraries(sq_targeting PUBLIC sq_game_core)\n"),
}

# Each case: what it adds to (or changes in) the clean tree, and the lines the check must print.
CASES = [
    ("a platform module includes the game",
     {"src/platform/core/Scene.cpp": '#include <vector>\n\n#include "core/EventManager.h"\n'},
     ['src/platform/core/Scene.cpp:3: includes "core/EventManager.h" (platform/core -> core): '
      "platform never includes the game"]),
    ("core reaches above math",
     {"src/platform/core/Scene.cpp": '#include "platform/render/Camera.h"\n'},
     ["src/platform/core/Scene.cpp:1: includes \"platform/render/Camera.h\" (platform/core -> "
      "platform/render): platform/core uses platform/math only"]),
    ("the game includes platform/app",
     {"src/core/GameManager.cpp": '#include "platform/app/App.h"\n'},
     ['src/core/GameManager.cpp:1: includes "platform/app/App.h" (core -> platform/app): '
      "the game never includes platform/app"]),
    ("a game folder includes one above it",
     {"src/core/Scores.cpp": '#include "targeting/TargetObject.cpp"\n'},
     ['src/core/Scores.cpp:1: includes "targeting/TargetObject.cpp" (core -> targeting): '
      "game folder core may use no other game folder"]),
    ("a platform test includes the game",
     {"tests/platform/core/SceneTest.cpp": '#include "core/EventManager.h"\n'},
     ['tests/platform/core/SceneTest.cpp:1: includes "core/EventManager.h" (tests/platform -> core): '
      "platform tests never include the game"]),
    ("two libraries link each other",
     {"src/core/CMakeLists.txt": (
         "add_library(sq_game_core STATIC EventManager.cpp)\n"
         "# the registry pushes to the hub\n"
         "target_link_libraries(sq_game_core\n  PUBLIC sq_targeting)\n")},
     ["src/core/CMakeLists.txt:3: sq_game_core links sq_targeting (core -> targeting): "
      "game folder core may use no other game folder",
      "src/core/CMakeLists.txt:3: library link cycle sq_game_core -> sq_targeting -> sq_game_core "
      "(sq_game_core -> sq_targeting at src/core/CMakeLists.txt:3, sq_targeting -> sq_game_core at "
      "src/targeting/CMakeLists.txt:2)"]),
    ("a folder in no layer",
     {"src/minigames/Fishing.cpp": '#include "platform/core/Component.h"\n'},
     ["src/minigames/Fishing.cpp:1: src/minigames is in no layer (add its folder to check-layers.py)"]),
]


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_layers_passes(self):
        code, out = run_check(CLEAN)
        self.assertEqual(code, 0, "\n".join(out))

    def test_each_broken_rule_fails_with_where_and_why(self):
        for what, change, expected in CASES:
            with self.subTest(what):
                code, out = run_check({**CLEAN, **change})
                self.assertEqual(code, 1, "\n".join(out))
                problems = [line for line in out if not line.startswith("check-layers:")]
                self.assertEqual(problems, expected)

    def test_includes_in_comments_of_other_kinds_and_library_headers_are_not_read(self):
        code, out = run_check({**CLEAN, "src/platform/core/Scene.cpp": (
            '// #include "core/EventManager.h" is what the game would write\n'
            "#include <nlohmann/json.hpp>\n")})
        self.assertEqual(code, 0, "\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: check_layers_test.py PATH/TO/check-layers.py")
    CHECK = sys.argv.pop(1)
    unittest.main()
