#!/usr/bin/env bash
# The layer check: every library folder sits in one layer of the order below, a target links only
# targets of its own or lower layers, and a file includes a library's header only when its folder's
# targets link that library (directly or through what they link). The compiler alone lets a header
# through whenever some linked library shares its include folder, and never sees a link that
# points up. Reads the CMakeLists.txt files only, so it needs no build.
#
# The order of the layers, bottom-up. A folder not listed here fails the check; put a new library
# folder where its links say it belongs (ARCHITECTURE.md shows the same list).
set -euo pipefail
cd "$(dirname "$0")/.."

exec python3 - "$@" <<'EOF'
import os, re, sys

LAYERS = [
    ["src/base"],
    ["src/board"],
    ["src/solver"],
    ["src/stages", "content"],
    ["src/play"],
    ["src/engine"],
    ["src/platform/desktop", "src/platform/headless", "src/platform/sdl"],
    ["src/art"],
    ["src/game_views"],
    ["src/services"],
    ["src/app"],
    ["src/game"],
    ["src/scenes"],
    ["src/main"],
    ["src/demo"],
    ["tools/pairpath-dev", "tools/app-icons"],
]
ROOTS = ["src", "content", "tools"]

layer_of = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
faults = []

def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())

# Targets each folder defines, and the targets each one links.
folder_targets, target_folder, links = {}, {}, {}
cmake_files = []
for root in ROOTS:
    for d, _, files in os.walk(root):
        if "CMakeLists.txt" in files:
            cmake_files.append(d)
for folder in sorted(cmake_files):
    text = strip_comments(open(os.path.join(folder, "CMakeLists.txt")).read())
    names = re.findall(r"\badd_(?:library|executable)\(\s*([A-Za-z0-9_\-]+)", text)
    if not names:
        continue
    if folder not in layer_of:
        faults.append(f"{folder}: a library folder that is in no layer (scripts/check-layers.sh)")
        continue
    folder_targets[folder] = names
    for name in names:
        target_folder[name] = folder
        links.setdefault(name, set())
    for target, body in re.findall(r"\btarget_link_libraries\(\s*([A-Za-z0-9_\-]+)([^)]*)\)", text):
        links.setdefault(target, set()).update(
            tok for tok in body.split() if "::" not in tok and "$" not in tok
            and tok not in ("PUBLIC", "PRIVATE", "INTERFACE"))

for target, linked in links.items():
    linked &= set(target_folder)  # outside libraries are not layered
    if target not in target_folder:
        continue
    here = layer_of[target_folder[target]]
    for other in sorted(linked):
        if layer_of[target_folder[other]] > here:
            faults.append(f"{target_folder[target]}/CMakeLists.txt: {target} links {other}, "
                          f"which is in a higher layer ({target_folder[other]})")

def closure(target):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        todo.extend(links.get(t, ()) & set(target_folder))
    return seen

# Which folder's targets own each public header, by the include folder it sits in (a folder with
# several libraries shares one include folder: linking any of them will do).
header_owner = {}
for folder, names in folder_targets.items():
    include = os.path.join(folder, "include")
    for d, _, files in os.walk(include):
        for f in files:
            header_owner[os.path.relpath(os.path.join(d, f), include)] = folder

include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
for folder, names in folder_targets.items():
    reach = set().union(*(closure(n) for n in names))
    for d, subdirs, files in os.walk(folder):
        # A nested folder with targets of its own is checked on its own.
        subdirs[:] = [s for s in subdirs if os.path.join(d, s) not in folder_targets]
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(d, f)
            for n, line in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
                m = include_re.match(line)
                if not m or m.group(1) not in header_owner:
                    continue
                owner = header_owner[m.group(1)]
                if not reach & set(folder_targets[owner]):
                    faults.append(f"{path}:{n}: includes {m.group(1)} of "
                                  f"{' / '.join(folder_targets[owner])} ({owner}), which "
                                  f"{' / '.join(names)} does not link")

for fault in faults:
    print(fault, file=sys.stderr)
if faults:
    print(f"check-layers: {len(faults)} fault(s)", file=sys.stderr)
    sys.exit(1)
print(f"check-layers: {len(folder_targets)} folders, {len(target_folder)} targets in "
      f"{len(LAYERS)} layers, includes and links point down")
EOF
