#!/usr/bin/env python3
# Runs one command file through hexforge in a folder and prints the user plus
# system CPU seconds it took; its transcript goes to out in that folder.
#
#   run_cpu_seconds.py HEXFORGE FOLDER CASE.hf
import resource
import subprocess
import sys

hexforge, work, name = sys.argv[1:]
before = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(work + "/out", "w") as out:
    subprocess.run([hexforge, "-nogui", "i=" + name], cwd=work, stdout=out, stderr=subprocess.STDOUT, check=True)
after = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.4f" % (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime))
