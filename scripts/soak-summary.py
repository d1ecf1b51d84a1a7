#!/usr/bin/env python3
"""Summary of a memory soak's samples (soak-memory.sh): a markdown table of resident memory at about every
tenth of the run, then the growth over the second half per 100 synchronizations. Files of earlier runs without
the anonymous and file-backed columns are read too.
    soak-summary.py rss.csv [rss.csv ...]
"""
import csv
import sys


def read(path):
    rows = []
    with open(path, newline="") as f:
        for r in csv.DictReader(f):
            if r.get("rss_kib"):
                anon = int(r["anon_kib"]) if r.get("anon_kib") else None
                rows.append((int(r["seconds"]), int(r["syncs"]), int(r["rss_kib"]), anon))
    return rows


def mib(kib):
    return "–" if kib is None else f"{kib / 1024:.1f}"


def summarise(path):
    rows = read(path)
    if len(rows) < 2:
        print(f"{path}: too few samples")
        return
    print(f"{path}\n")
    print("| minute | synchronizations | RSS MiB | of it anonymous MiB |")
    print("|---|---|---|---|")
    step = max(1, len(rows) // 10)
    for seconds, syncs, rss, anon in rows[::step] + ([rows[-1]] if (len(rows) - 1) % step else []):
        print(f"| {seconds / 60:.1f} | {syncs} | {mib(rss)} | {mib(anon)} |")
    half = rows[len(rows) // 2:]
    first, last = half[0], half[-1]
    syncs = max(1, last[1] - first[1])
    line = (f"\nSecond half: RSS {mib(first[2])} -> {mib(last[2])} MiB over {last[1] - first[1]} synchronizations "
            f"({(last[2] - first[2]) / 1024 / syncs * 100:+.2f} MiB per 100)")
    if first[3] is not None and last[3] is not None:
        line += f", anonymous {mib(first[3])} -> {mib(last[3])} MiB"
    print(line + f"; peak RSS {mib(max(r[2] for r in rows))} MiB.\n")


for argument in sys.argv[1:]:
    summarise(argument)
