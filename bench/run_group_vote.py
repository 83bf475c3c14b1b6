#!/usr/bin/env python3
# Block and merge of a graded block of N bricks a side (as graded_block_N.hf),
# plain and under cfx4, on one thread and on every core: the wall and CPU
# seconds of each binary given, the runs interleaved (each round every binary
# once in turn), medians of RUNS rounds, and each binary's median over the
# first one's. Meant for the binary before the group vote against the one
# after: the merge's vote is the only work that differs.
#
#   run_group_vote.py HEXFORGE [HEXFORGE ...]
#   SIZES="100 150", RUNS=5, THREADS="1 0" (0: every core)
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

binaries = sys.argv[1:]
if not binaries:
    sys.exit("usage: run_group_vote.py HEXFORGE [HEXFORGE ...]")
sizes = [int(s) for s in os.environ.get("SIZES", "100 150").split()]
runs = int(os.environ.get("RUNS", "5"))
threads = [int(t) for t in os.environ.get("THREADS", "1 0").split()]


def case_lines(n, cfx4):
    lines = ["cfx4"] if cfx4 else []
    lines += [
        f"block 1 {n + 1}; 1 {n + 1}; 1 {n + 1}; 0 1; 0 1; 0 1;",
        "res 1 1 1 2 2 2 i 1.02",
        "res 1 1 1 2 2 2 j 1.02",
        "res 1 1 1 2 2 2 k 1.02",
        "endpart",
        "merge",
        "end",
    ]
    return "\n".join(lines) + "\n"


def timed_run(binary, work, thread_count):
    args = [binary, "-nogui", "i=case.hf"]
    if thread_count > 0:
        args.insert(2, f"threads={thread_count}")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    with open(os.path.join(work, "out"), "w") as out:
        subprocess.run(args, cwd=work, stdout=out, stderr=subprocess.STDOUT, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    return wall, cpu


print(f"transparent huge pages: {open('/sys/kernel/mm/transparent_hugepage/enabled').read().strip()}")
print(f"cores: {os.cpu_count()}, load: {os.getloadavg()[0]:.1f}, rounds: {runs}")
print("| size | format | threads | " + " | ".join(f"wall {i + 1} | cpu {i + 1}" for i in range(len(binaries))) +
      " | wall ratio | cpu ratio |")
for n in sizes:
    for cfx4 in (False, True):
        for t in threads:
            with tempfile.TemporaryDirectory() as work:
                with open(os.path.join(work, "case.hf"), "w") as f:
                    f.write(case_lines(n, cfx4))
                walls = [[] for _ in binaries]
                cpus = [[] for _ in binaries]
                for _ in range(runs):
                    for b, binary in enumerate(binaries):
                        wall, cpu = timed_run(binary, work, t)
                        walls[b].append(wall)
                        cpus[b].append(cpu)
            wall_m = [statistics.median(w) for w in walls]
            cpu_m = [statistics.median(c) for c in cpus]
            cells = " | ".join(f"{w:.3f} | {c:.3f}" for w, c in zip(wall_m, cpu_m))
            ratios = " / ".join(f"{w / wall_m[0]:.3f}" for w in wall_m[1:]) or "-"
            cpu_ratios = " / ".join(f"{c / cpu_m[0]:.3f}" for c in cpu_m[1:]) or "-"
            label = "all" if t == 0 else str(t)
            print(f"| {n}^3 | {'cfx4' if cfx4 else 'plain'} | {label} | {cells} | {ratios} | {cpu_ratios} |",
                  flush=True)
