#!/usr/bin/env python3
"""Checks that the folders of a source tree form layers.

The layers are read from LAYERS (one folder a line, bottom-up; '#' starts a comment). A file
of a folder may include headers of its own folder and of the folders listed before it; an
include of a folder listed after it climbs. A folder that is not listed, a cycle between
folders and a file longer than the line limit fail too. No include is let through: a line of
LAYERS that names anything but one folder is a problem of its own. Every problem is printed as
FILE:LINE: text, and the exit status is 1 when there is any.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c', '.l', '.y')


def read_layers(path, problems):
    """Returns the folders bottom-up; a line that is not one folder adds to problems."""
    layers = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            words = line.split('#', 1)[0].split()
            if len(words) == 1:
                layers.append(words[0])
            elif words:
                problems.append(f'{path}:{number}: expected one folder a line')
    return layers


def find_cycle(graph):
    """Returns one cycle of the folder graph as a list of folders, or None."""
    state = {}

    def visit(node, path):
        state[node] = 'open'
        path.append(node)
        for succ in sorted(graph.get(node, ())):
            if state.get(succ) == 'open':
                return path[path.index(succ):] + [succ]
            if succ not in state:
                found = visit(succ, path)
                if found:
                    return found
        path.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('root', help='the source tree whose folders are the layers')
    parser.add_argument('--layers', help='the layer order (default: ROOT/LAYERS)')
    parser.add_argument('--max-lines', type=int, default=1500)
    args = parser.parse_args()

    layers_path = args.layers or os.path.join(args.root, 'LAYERS')
    problems = []
    layers = read_layers(layers_path, problems)
    rank = {name: i for i, name in enumerate(layers)}
    graph = {}
    for dirpath, dirnames, filenames in os.walk(args.root):
        dirnames.sort()
        for filename in sorted(filenames):
            if not filename.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, filename)
            rel = os.path.relpath(path, args.root)
            if os.sep not in rel:
                continue
            folder = rel.split(os.sep)[0]
            if folder not in rank:
                problems.append(f'{rel}:1: folder "{folder}" is not in the layer order')
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                lines = f.readlines()
            if len(lines) > args.max_lines:
                problems.append(f'{rel}:{len(lines)}: {len(lines)} lines, more than '
                                f'{args.max_lines}; split it by responsibility')
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(2)
                if target == folder or not os.path.isdir(os.path.join(args.root, target)):
                    continue
                graph.setdefault(folder, set()).add(target)
                if target not in rank:
                    problems.append(f'{rel}:{number}: includes "{target}", which is not in '
                                    'the layer order')
                elif rank[target] > rank[folder]:
                    problems.append(f'{rel}:{number}: "{folder}" includes "{target}", a '
                                    'higher layer')
    cycle = find_cycle(graph)
    if cycle:
        problems.append('cycle between folders: ' + ' -> '.join(cycle))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
