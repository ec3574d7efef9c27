#!/usr/bin/env python3
"""Prints the include circles of the code folders: strongly connected groups
of files, a header and its source counted as one unit, and the circles among
the folders themselves.

Usage: tools/include_circles.py [root] [folder ...]  (default: every code folder)"""
import collections
import pathlib
import re
import sys

CODE = ["platform", "dui", "storage", "controls", "device", "sim", "messages",
        "panels", "music", "update", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def include_graph(root, folders):
    graph = collections.defaultdict(set)
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp"}:
                continue
            unit = str(path.relative_to(root).with_suffix(""))
            graph[unit]
            for line in path.read_text(encoding="utf-8").splitlines():
                match = INCLUDE.match(line)
                if match and match.group(1).split("/", 1)[0] in folders:
                    target = str(pathlib.PurePath(match.group(1)).with_suffix(""))
                    if target != unit:
                        graph[unit].add(target)
    return graph


def circles(graph):
    """Tarjan's strongly connected components with more than one member."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            for target in edges:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph.get(target, ())))))
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1:
                        found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    folders = [f for f in CODE if (root / f).is_dir()]
    graph = include_graph(root, folders)
    wanted = sys.argv[2:] or folders
    folder_graph = collections.defaultdict(set)
    for unit, targets in graph.items():
        for target in targets:
            if unit.split("/")[0] != target.split("/")[0]:
                folder_graph[unit.split("/")[0]].add(target.split("/")[0])
    print("folder circles:", [" ".join(c) for c in circles(folder_graph)] or "none")
    for group in circles(graph):
        if group[0].split("/")[0] in wanted:
            print(f"{len(group)} units: {' '.join(group)}")


if __name__ == "__main__":
    main()
