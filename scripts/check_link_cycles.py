#!/usr/bin/env python3
"""Fails when the build's libraries link one another in a cycle.

Reads the dependency graph that `cmake --graphviz` writes for a configured build tree (every
LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES edge, public and private) and reports each strongly
connected group of more than one target, with one cycle through it. CMake links such groups by
repeating them on the command line, so the build keeps working while the layering is gone; this
check is what notices. The layers it keeps are drawn in docs/ARCHITECTURE.md.

Usage: check_link_cycles.py <file.dot>
"""
import re
import sys

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(path):
    names, edges = {}, {}
    with open(path, encoding="utf-8") as dot:
        for line in dot:
            node = NODE.match(line)
            if node:
                names[node.group(1)] = node.group(2)
                continue
            edge = EDGE.match(line)
            if edge:
                edges.setdefault(edge.group(1), set()).add(edge.group(2))
    graph = {names[n]: set() for n in names}
    for source, targets in edges.items():
        if source in names:
            graph[names[source]].update(names[t] for t in targets if t in names)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, iterative (the graph has hundreds of nodes)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(graph[succ]))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def cycle_through(graph, group):
    """One cycle inside the group, starting at its first member (breadth-first, so a short one)."""
    members = set(group)
    start = group[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for succ in sorted(graph[node]):
            if succ == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if succ in members and succ not in previous:
                previous[succ] = node
                queue.append(succ)
    return group


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    graph = read_graph(sys.argv[1])
    groups = strongly_connected(graph)
    for group in groups:
        print("link cycle among " + ", ".join(group) + ": " + " -> ".join(cycle_through(graph, group)),
              file=sys.stderr)
    if groups:
        print("Cut the back edge (an interface the lower library declares, a registration at start-up, a "
              "signal) instead of linking both ways; see docs/ARCHITECTURE.md.", file=sys.stderr)
        sys.exit(1)
    print(f"link cycle check: {len(graph)} targets, no library links back to one that links it")


if __name__ == "__main__":
    main()
