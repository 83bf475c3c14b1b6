"""One batch run of hexforge for the python checks of the end-to-end cases:
the command lines in a file of a fresh folder, that folder as HOME and
TMPDIR, no display and no standard input."""
import os
import subprocess
import tempfile


def run_batch(hexforge, lines, work=None):
    """Runs the command lines (a list, or the whole text) and returns the
    transcript; a run that does not end with exit 0 raises RuntimeError."""
    text = lines if isinstance(lines, str) else "\n".join(lines) + "\n"
    if work is None:
        with tempfile.TemporaryDirectory() as fresh:
            return run_batch(hexforge, text, fresh)
    with open(os.path.join(work, "case.hf"), "w") as f:
        f.write(text)
    env = dict(os.environ, HOME=work, TMPDIR=work)
    env.pop("DISPLAY", None)
    out = subprocess.run([hexforge, "-nogui", "i=case.hf"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise RuntimeError(f"hexforge failed (exit {out.returncode}):\n{out.stdout}{out.stderr}")
    return out.stdout
