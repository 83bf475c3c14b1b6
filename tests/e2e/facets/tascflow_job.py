"""A part job run through hexforge -nogui under tascflow, and the nodes of the
GRD file it writes: the shared steps of the facet scripts beside this file."""

import os
import subprocess
import sys


def run_tascflow_job(hexforge, work, text, timeout, quiet=True):
    """Runs text (the part's commands) in work as job.hf and returns the
    nodes of job.grd and the count of warnings. The job fails the script when
    it ends with an error, or (quiet) with any warning."""
    with open(os.path.join(work, "job.hf"), "w") as f:
        f.write("tascflow\n" + text + "endpart\nmerge\nwrite\n")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "HEXFORGE_STORE")}
    env["HOME"] = work
    # No standard input: the program reads on from it after the job's last
    # line, and the runner's own must neither feed nor hold it.
    run = subprocess.run([hexforge, "-nogui", "i=job.hf"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=timeout)
    if run.returncode != 0 or " error" in run.stdout or (quiet and "warning" in run.stdout):
        sys.exit("job failed:\n" + text + run.stdout + run.stderr)
    warnings = sum(1 for line in run.stdout.splitlines() if "warning" in line)
    return read_grd(os.path.join(work, "job.grd")), warnings


def read_grd(path):
    """The first block's nodes (i fastest) of a TASCflow GRD file, and the
    count of nodes of one k plane."""
    with open(path) as f:
        lines = f.read().split("\n")
    dims = [int(v) for v in lines[3].split()]
    n = dims[1] * dims[3] * dims[5]
    values = []
    for line in lines[4:]:
        values += [float(v) for v in line.split() if "E" in v]
        if len(values) >= 3 * n:
            break
    return [(values[i], values[n + i], values[2 * n + i]) for i in range(n)], dims[1] * dims[3]
