#!/usr/bin/env python3
"""The game's include lines follow its library layers.

The link checks stop a call into a higher library; this stops what they cannot see: a header
included only for its inline code, enums or constants. Every game source and header may include
game headers of its own library and of the libraries that library uses, directly or through
others, and no more.

    game_includes_test.py LAYERS_JSON

LAYERS_JSON is written by src/CMakeLists.txt: per library its folders, its files listed by name
and the libraries it uses. A header belongs to the library that builds its .cpp, else to the
library of its folder.
"""
import json
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def closure(libraries, name):
    seen, todo = set(), [name]
    while todo:
        lib = todo.pop()
        if lib in seen:
            continue
        seen.add(lib)
        todo.extend(libraries[lib]["uses"])
    return seen


def main(argv):
    layers = json.loads(pathlib.Path(argv[1]).read_text())
    root = pathlib.Path(layers["root"])
    libraries = layers["libraries"]

    by_cpp = {}  # "state/Global" -> library
    by_dir = {}  # "combat" -> library
    for name, lib in libraries.items():
        for source in lib["sources"]:
            by_cpp[str(pathlib.PurePosixPath(source).with_suffix(""))] = name
        for folder in lib["dirs"]:
            by_dir[folder] = name

    def owner(path):  # a path relative to root, or None when it is not game code
        stem = str(pathlib.PurePosixPath(path).with_suffix(""))
        if stem in by_cpp:
            return by_cpp[stem]
        return by_dir.get(pathlib.PurePosixPath(path).parts[0])

    faults = []
    files = 0
    for folder in sorted(by_dir):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            files += 1
            rel = path.relative_to(root).as_posix()
            mine = owner(rel)
            allowed = closure(libraries, mine)
            for included in INCLUDE.findall(path.read_text(errors="replace")):
                theirs = owner(included)
                if theirs is not None and theirs not in allowed:
                    faults.append(f"{rel} ({mine}) includes {included} ({theirs}), "
                                  f"which {mine} does not use")
    if files == 0:
        print(f"no game sources under {root}")
        return 1
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{files} game files include only what their libraries use")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
