#!/usr/bin/env python3
"""Fails when a given binary holds a symbol of the application object, the main window
or its shell interface: the simulator and the compiler link nothing of the application
layers. Usage: nouppersymbols.py NM FILE..."""
import re
import subprocess
import sys

BAD = re.compile(r"theApp|MainWindow|AppShell|AppGlobalState")


def main(argv):
    if len(argv) < 3:
        print("usage: nouppersymbols.py NM FILE...", file=sys.stderr)
        return 2
    nm, files = argv[1], argv[2:]
    bad = []
    for path in files:
        try:
            out = subprocess.run([nm, "-C", path], check=True, capture_output=True, text=True,
                                 errors="replace").stdout
        except (OSError, subprocess.CalledProcessError) as e:
            print(f"{nm} failed on {path}: {e}", file=sys.stderr)
            return 1
        hits = [line for line in out.splitlines() if BAD.search(line)]
        if hits:
            bad.append(f"{path}: {len(hits)} symbols, e.g. {hits[0]}")
        print(f"{path}: {len(out)} bytes of symbols read")
    if bad:
        print("application-layer symbols found:\n" + "\n".join(bad), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
