#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The build writes the layer of every file (layers.txt: a first line "# kit core ..." naming the layers from the
bottom, then "<layer> <path>" per file); a file may include headers of its own layer and of the layers beneath.
Linking catches calls upward; this catches what linking cannot see: a header-only class, an inline function or
a type used upward.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(source_root, manifest):
    lines = Path(manifest).read_text().splitlines()
    order = lines[0].lstrip('#').split()
    layer_of = {}
    for line in lines[1:]:
        if line.strip():
            layer, path = line.split(' ', 1)
            layer_of[path] = layer
    faults = []
    for path, layer in sorted(layer_of.items()):
        text = (Path(source_root) / path).read_text(encoding='utf-8', errors='replace')
        for included in INCLUDE.findall(text):
            target = layer_of.get(included)
            if target and order.index(target) > order.index(layer):
                faults.append(f'{path} ({layer}) includes {included} ({target})')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) point to a higher layer; layers from the bottom: {" ".join(order)}')
        return 1
    print(f'{len(layer_of)} files, every include points to its own layer or one beneath')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
