#!/usr/bin/env python3
"""The include half of the layer check: reads the library map the configure writes
(tv_layer_map.json, see cmake/TolvexLayerCheck.cmake) and compile_commands.json,
follows the includes every compiled source makes through the include path its command
gives, and fails when a file of a library includes a header of a library of a higher
layer, or of a project library the including library does not link.

A header belongs to the library that lists it among its sources; a header no library
lists belongs to the libraries whose listed sources share its folder, or else to those
defined in the nearest folder above it. Targets under tests/, bench/ and fuzz/ are not checked.
Reads the sources only (no compiler run), so it takes a second or two."""

import json
import os
import re
import shlex
import sys

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
COMMENT_RE = re.compile(r'/\*.*?\*/', re.S)


def norm(path):
    return os.path.normpath(path)


def under(path, root):
    return path == root or path.startswith(root + os.sep)


class Map:
    def __init__(self, data):
        self.source_root = norm(data["source_root"])
        self.binary_root = norm(data["binary_root"])
        self.targets = data["targets"]
        self.file_owner = {}    # listed file -> set of targets
        self.folder_owner = {}  # folder of listed files -> set of targets
        self.defined_in = {}    # folder of a CMakeLists -> set of targets
        for name, t in self.targets.items():
            for f in t["files"]:
                f = norm(f)
                self.file_owner.setdefault(f, set()).add(name)
                self.folder_owner.setdefault(os.path.dirname(f), set()).add(name)
            self.defined_in.setdefault(norm(t["dir"]), set()).add(name)
        # A file listed by a library and by a test program belongs to the library.
        for f, owners in self.file_owner.items():
            libs = {o for o in owners if self.targets[o]["checked"]}
            if libs:
                self.file_owner[f] = libs
        self._cache = {}
        self.declared = {n: self._expand(n) for n in self.targets}

    def _expand(self, name):
        """What a library declares: its direct links, and what an interface library
        among them stands for."""
        out, todo = set(), list(self.targets[name]["links"])
        while todo:
            d = todo.pop()
            if d in out or d not in self.targets:
                continue
            out.add(d)
            if self.targets[d]["type"] == "INTERFACE_LIBRARY":
                todo.extend(self.targets[d]["links"])
        return out

    def owners(self, path):
        if path in self._cache:
            return self._cache[path]
        owners = self.file_owner.get(path)
        if not owners:
            owners = self.folder_owner.get(os.path.dirname(path))
        if not owners:
            d = os.path.dirname(path)
            while under(d, self.source_root):
                if d in self.defined_in:
                    owners = self.defined_in[d]
                    break
                parent = os.path.dirname(d)
                if parent == d:
                    break
                d = parent
        owners = frozenset(owners or ())
        self._cache[path] = owners
        return owners


def parse_command(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    quote, normal = [], []
    output = None
    i = 0
    while i < len(args):
        a = args[i]
        for flag, dest in (("-iquote", quote), ("-isystem", normal), ("-I", normal)):
            if a == flag:
                i += 1
                dest.append(args[i])
                break
            if a.startswith(flag):
                dest.append(a[len(flag):])
                break
        else:
            if a == "-o":
                i += 1
                output = args[i]
        i += 1
    base = entry["directory"]
    quote = [norm(os.path.join(base, p)) for p in quote]
    normal = [norm(os.path.join(base, p)) for p in normal]
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", output or "")
    compiled_spdlog = "-DSPDLOG_COMPILED_LIB" in args
    return (m.group(1) if m else None), tuple(quote), tuple(normal), compiled_spdlog


_includes = {}


def includes_of(path):
    if path not in _includes:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = COMMENT_RE.sub("", f.read())
        except OSError:
            text = ""
        text = re.sub(r"//[^\n]*", "", text)
        _includes[path] = INCLUDE_RE.findall(text)
    return _includes[path]


_exists = {}


def is_file(path):
    if path not in _exists:
        _exists[path] = os.path.isfile(path)
    return _exists[path]


def resolve(path, kind, name, quote, normal):
    if os.path.isabs(name):
        return norm(name) if is_file(name) else None
    dirs = ((os.path.dirname(path),) + quote + normal) if kind == '"' else normal
    for d in dirs:
        candidate = os.path.join(d, name)
        if is_file(candidate):
            return norm(candidate)
    return None


def layer_allows(lower, upper):
    """Whether a library of layer `upper` may use one of layer `lower`."""
    if upper == "alone":
        return lower == "alone"
    if lower == "alone":
        return True
    return int(lower) <= int(upper)


def check(layer_map, commands):
    src, binary = layer_map.source_root, layer_map.binary_root
    targets = layer_map.targets
    findings = {}
    seen = set()
    judged = set()

    def judge(includer, owner, header):
        if not under(header, src) or under(header, binary):
            return
        if owner is None or not targets[owner]["checked"]:
            return
        judged.add((includer, header))
        candidates = layer_map.owners(header)
        if not candidates or owner in candidates:
            return
        problems = []
        for c in sorted(candidates):
            t = targets[c]
            if not t["checked"]:
                problems.append(f"{c}, which is no library of the program")
            elif not layer_allows(t["layer"], targets[owner]["layer"]):
                problems.append(f"{c} (layer {t['layer']}) above it")
            elif c not in layer_map.declared[owner]:
                problems.append(f"{c}, which it does not link")
            else:
                return  # one acceptable owner is enough for a shared folder
        rel = os.path.relpath
        findings[(includer, header)] = (
            f"{owner} (layer {targets[owner]['layer']}): {rel(includer, src)} includes "
            f"{rel(header, src)} of " + " / ".join(problems))

    def walk(path, owner, target, quote, normal, compiled_spdlog):
        key = (path, quote, normal, compiled_spdlog)
        if key in seen:
            return
        seen.add(key)
        for kind, name in includes_of(path):
            if name.startswith("spdlog/") and not compiled_spdlog:
                findings[(path, target)] = (
                    f"{target}: {os.path.relpath(path, src)} includes {name} but the target "
                    "does not link spdlog::spdlog (its messages would miss the program's logger)")
            header = resolve(path, kind, name, quote, normal)
            if header is None:
                continue
            if under(header, binary):
                continue
            header_owners = layer_map.owners(header)
            judge(path, owner, header)
            if not under(header, src):
                continue
            next_owner = next(iter(header_owners)) if len(header_owners) == 1 else None
            if next_owner is None and owner in header_owners:
                next_owner = owner
            walk(header, next_owner, target, quote, normal, compiled_spdlog)

    for entry in commands:
        target, quote, normal, compiled_spdlog = parse_command(entry)
        if target not in targets:
            continue
        path = norm(os.path.join(entry["directory"], entry["file"]))
        if under(path, binary):
            # A unity source stands for the sources it includes; moc and resource
            # sources are generated from the library's own files.
            if "/Unity/" not in path:
                continue
            roots = [resolve(path, k, n, quote, normal) for k, n in includes_of(path)]
        else:
            roots = [path]
        for root in roots:
            if root is None or under(root, binary):
                continue
            owners = layer_map.owners(root)
            owner = target if (target in owners or not owners) else next(iter(owners))
            walk(root, owner, target, quote, normal, compiled_spdlog)
    return [findings[k] for k in sorted(findings)], len(judged)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: tv_layer_includes.py tv_layer_map.json compile_commands.json\n")
        return 2
    with open(argv[1], encoding="utf-8") as f:
        layer_map = Map(json.load(f))
    with open(argv[2], encoding="utf-8") as f:
        commands = json.load(f)
    findings, count = check(layer_map, commands)
    if findings:
        print(f"Include layer check failed ({count} includes of project headers, cmake/TolvexLayers.cmake):")
        for line in findings:
            print("  " + line)
        return 1
    print(f"Include layer check passed ({count} includes of project headers)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
