"""Runs Debian's tools for the install tree, and its rounds of jobs in parallel."""

import concurrent.futures
import subprocess


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (cmd[0], r.stderr.decode(errors="replace")[-2000:]))
    return r


def sox(*args):
    # -R: repeatable noise and dither; -D: no dither, so a file is fixed by its input.
    run(["sox", "-R", "-D", "-q"] + [str(a) for a in args])


def parallel(jobs, workers):
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for f in [pool.submit(fn, *args) for fn, *args in jobs]:
            f.result()
