#!/usr/bin/env python3
"""Checks that the code keeps to its layers.

Reads every #include of src/, app/, tests/, bench/ and fuzz/ and every target_link_libraries of the
CMake files, and fails (exit 1) with file:line and the broken rule for each include or link that
goes where the tables below do not allow, and for any cycle of library links.

The rules:
  - platform/math uses nothing of ours; platform/core uses math only.
  - every other platform module uses core, math and the modules PLATFORM_EDGES lists for it.
  - platform/app may use any platform module; platform never includes the game.
  - the game uses any platform module but platform/app; game folders use each other only along
    GAME_EDGES.
  - app/ may include anything; tests/platform/ never includes the game; tests/, bench/ and fuzz/
    are otherwise free.
  - a library's links obey the same tables as its folder's includes, and no links form a cycle.

Usage: check-layers.py [--root DIR]   (DIR defaults to the repository holding this script)
Standard library only.
"""

import argparse
import os
import re
import sys

CORE = "platform/core"
MATH = "platform/math"
APP = "platform/app"

# Platform modules beyond core and math that each platform module may use. Write down an edge here
# only when the lower module really is lower: the table is checked for cycles.
PLATFORM_EDGES = {
    MATH: set(),
    CORE: set(),
    "platform/assets": set(),
    "platform/physics": set(),
    "platform/path": set(),
    "platform/tween": set(),
    "platform/audio": {"platform/assets"},
    "platform/render": {"platform/assets"},
    "platform/ui": {"platform/assets", "platform/render", "platform/tween"},
    "platform/anim": {"platform/assets", "platform/render"},
}

# The game folders and which other game folders each may use (all of them may use the platform
# modules but platform/app). A folder listed with a slash is a module of its own, apart from its
# parent. Lowest first; the table is checked for cycles.
GAME_EDGES = {
    "core": set(),
    "world": set(),
    "world/walkers": set(),
    "targeting": {"core"},
    "camera": {"core", "targeting"},
    "player": {"core", "targeting", "camera"},
    "quests": {"core", "targeting", "camera", "player"},
    "world/birds": {"core", "targeting"},
    "world/monsters": {"core", "targeting", "camera", "player"},
    "quests/talk": {"core", "targeting", "quests", "world/monsters"},
    "player/interact": {"core", "targeting", "camera", "player", "quests", "world/birds"},
    "story": {"core", "targeting", "camera", "player", "quests", "world/monsters"},
}

SCANNED = ("src", "app", "tests", "bench", "fuzz")
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl", ".ipp")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def platform_modules():
    return set(PLATFORM_EDGES) | {APP}


def module_of(src_path):
    """The module of a path relative to src/ ("platform/ui", "world/birds"), or None."""
    parts = src_path.replace(os.sep, "/").split("/")
    if parts[0] == "platform":
        if len(parts) < 3:
            return None
        name = "platform/" + parts[1]
        return name if name in platform_modules() else None
    best = None
    for mod in GAME_EDGES:
        mparts = mod.split("/")
        if parts[: len(mparts)] == mparts and len(parts) > len(mparts):
            if best is None or len(mparts) > len(best.split("/")):
                best = mod
    return best


def allowed(frm, to):
    """None when module `frm` may use module `to`, else the rule that forbids it."""
    if frm == to:
        return None
    from_platform = frm.startswith("platform/")
    to_platform = to.startswith("platform/")
    if from_platform:
        if not to_platform:
            return "platform never includes the game"
        if frm == MATH:
            return "platform/math uses nothing of ours"
        if frm == CORE:
            return None if to == MATH else "platform/core uses platform/math only"
        if frm == APP:
            return None
        if to in (CORE, MATH):
            return None
        if to == APP:
            return "only platform/app's users (app/, tests, benches) use platform/app"
        if to in PLATFORM_EDGES.get(frm, set()):
            return None
        return "%s may use core, math%s only" % (
            frm, "".join(", " + m for m in sorted(PLATFORM_EDGES.get(frm, set()))))
    if to_platform:
        return "the game never includes platform/app" if to == APP else None
    if to in GAME_EDGES.get(frm, set()):
        return None
    ups = sorted(GAME_EDGES.get(frm, set()))
    if not ups:
        return "game folder %s may use no other game folder" % frm
    return "game folder %s may use %s only" % (frm, ", ".join(ups))


def table_cycles():
    """Cycles in the tables themselves (a table with one allows a cycle of includes)."""
    problems = []
    for name, table in (("PLATFORM_EDGES", PLATFORM_EDGES), ("GAME_EDGES", GAME_EDGES)):
        merged = {k: set(v) for k, v in table.items()}
        for cycle in find_cycles(merged):
            problems.append("%s in check-layers.py allows a cycle: %s" % (name, " -> ".join(cycle)))
    return problems


def find_cycles(graph):
    """One cycle (as a closed list of nodes) per strongly connected part with one, in a stable order."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1 or v in graph.get(v, ()):
                out.append(cycle_through(graph, set(part), min(part)))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def cycle_through(graph, part, start):
    """A path start -> ... -> start inside one strongly connected part (breadth first)."""
    prev = {start: None}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(graph.get(v, ())):
            if w not in part:
                continue
            if w == start:
                path = [v]
                while prev[path[-1]] is not None:
                    path.append(prev[path[-1]])
                return list(reversed(path)) + [start]
            if w not in prev:
                prev[w] = v
                queue.append(w)
    return [start, start]


def source_files(root):
    for top in SCANNED:
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for f in sorted(filenames):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(dirpath, f)


def owner_of(root, path):
    """What kind of file this is: ("src", module), ("free", None) or ("platform-test", None)."""
    rel = os.path.relpath(path, root).replace(os.sep, "/")
    top, _, rest = rel.partition("/")
    if top == "src":
        return "src", module_of(rest), rest
    if top == "tests" and rest.startswith("platform/"):
        return "platform-test", None, rest
    return "free", None, rest


def check_includes(root):
    problems = []
    src = os.path.join(root, "src")
    for path in source_files(root):
        kind, mod, rest = owner_of(root, path)
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        if kind == "src" and mod is None:
            problems.append("%s:1: src/%s is in no layer (add its folder to check-layers.py)"
                            % (rel, os.path.dirname(rest)))
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for lineno, line in enumerate(f, 1):
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                inc = m.group(2).strip()
                # A quoted include next to the file comes first, as the compiler takes it.
                if m.group(1) == '"' and os.path.isfile(os.path.join(os.path.dirname(path), inc)):
                    target = os.path.normpath(os.path.join(os.path.dirname(path), inc))
                    if os.path.commonpath([target, src]) != src:
                        continue
                    inc = os.path.relpath(target, src).replace(os.sep, "/")
                elif not os.path.isfile(os.path.join(src, inc)):
                    continue  # a library's header, or one of tests/ or app/
                to = module_of(inc)
                if to is None:
                    continue
                rule = None
                if kind == "src":
                    rule = allowed(mod, to)
                elif kind == "platform-test" and not to.startswith("platform/"):
                    rule = "platform tests never include the game"
                if rule:
                    problems.append('%s:%d: includes "%s" (%s -> %s): %s'
                                    % (rel, lineno, m.group(2), mod or "tests/platform", to, rule))
    return problems


def cmake_files(root):
    if os.path.isfile(os.path.join(root, "CMakeLists.txt")):
        yield os.path.join(root, "CMakeLists.txt")
    for top in SCANNED + ("cmake",):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for f in sorted(filenames):
                if f == "CMakeLists.txt" or f.endswith(".cmake"):
                    yield os.path.join(dirpath, f)


def cmake_commands(path):
    """(command, arguments, line) for each command of a CMake file, comments dropped."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    out = []
    i, line, n = 0, 1, len(text)
    name_re = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c == "#":
            while i < n and text[i] != "\n":
                i += 1
        elif c.isalpha() or c == "_":
            m = name_re.match(text, i)
            j = m.end()
            k = j
            while k < n and text[k] in " \t":
                k += 1
            if k < n and text[k] == "(":
                start_line, depth, k, args, tok = line, 1, k + 1, [], ""
                while k < n and depth:
                    ch = text[k]
                    if ch == "#" and not tok:
                        while k < n and text[k] != "\n":
                            k += 1
                        continue
                    if ch == "\n":
                        line += 1
                    if ch == "(":
                        depth += 1
                    elif ch == ")":
                        depth -= 1
                    if depth and not ch.isspace() and ch not in "()":
                        tok += ch
                    elif tok:
                        args.append(tok.strip('"'))
                        tok = ""
                    k += 1
                out.append((m.group(0).lower(), args, start_line))
                i = k
            else:
                i = j
        else:
            i += 1
    return out


def check_links(root):
    problems = []
    defined = {}  # target -> (file, line, module or None)
    links = []    # (from, to, file, line)
    for path in cmake_files(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        top, _, rest = rel.partition("/")
        folder = os.path.dirname(rest)
        mod = module_of(folder + "/x") if top == "src" and folder else None
        for cmd, args, line in cmake_commands(path):
            if cmd in ("add_library", "add_executable") and args:
                defined.setdefault(args[0], (rel, line, mod))
            elif cmd == "target_link_libraries" and args:
                for a in args[1:]:
                    if a in ("PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE") or "$" in a:
                        continue
                    links.append((args[0], a, rel, line))
    graph = {}
    where = {}
    for frm, to, rel, line in links:
        if frm not in defined or to not in defined:
            continue
        graph.setdefault(frm, set()).add(to)
        where.setdefault((frm, to), "%s:%d" % (rel, line))
        fm, tm = defined[frm][2], defined[to][2]
        if fm and tm:
            rule = allowed(fm, tm)
            if rule:
                problems.append("%s:%d: %s links %s (%s -> %s): %s" % (rel, line, frm, to, fm, tm, rule))
    for cycle in find_cycles(graph):
        steps = ", ".join("%s -> %s at %s" % (a, b, where[(a, b)]) for a, b in zip(cycle, cycle[1:]))
        problems.append("%s: library link cycle %s (%s)" % (where[(cycle[0], cycle[1])], " -> ".join(cycle), steps))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "src")):
        print("check-layers: %s has no src/ folder" % root, file=sys.stderr)
        return 2
    problems = table_cycles() + check_includes(root) + check_links(root)
    for p in problems:
        print(p)
    if problems:
        print("check-layers: %d broken rule%s" % (len(problems), "" if len(problems) == 1 else "s"))
        return 1
    print("check-layers: the includes and links keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
