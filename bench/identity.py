#!/usr/bin/env python3
"""Byte identity of two builds of tabulon on real data sets.

    bench/identity.py [-j N] [--keep DIR] [--limit N] BEFORE AFTER DIR...

BEFORE and AFTER are two tabulon programs (say the build before a change and the
build after it); DIR... are folders of ENSDF files (../shared/corpus/library,
../shared/corpus/ensdf). For every file, both programs run the same four commands:

  1. creation:          tabulon X.ens -o X.json --history-date 2026-01-01
  2. rendering:         tabulon --render X.json -o X.render.ens
  3. unchanged update:  tabulon X.ens --base X.json -o X.same.json --history-date ...
  4. edited update:     the file with its first level's spin changed and its first
                        gamma card removed, against the same base

and every output compares byte for byte: the written files, standard output,
standard error and the exit code. Each program reads its own base document, so a
difference in creation shows as one difference, not as four.

Exit code 0 when everything is the same, 1 when something differs (the first
differences are printed; --keep DIR keeps the outputs of the differing data sets).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

DATE = ["--history-date", "2026-01-01"]


def edited(cards):
    """The file with the first level's J changed and the first gamma card removed."""
    out, spin_done, gamma_done = [], False, False
    for line in cards:
        body = line.rstrip("\r\n")
        padded = body.ljust(80)
        kind = padded[5:9]
        if not spin_done and kind == "  L ":
            padded = padded[:21] + "(5/2+)".ljust(18) + padded[39:]
            out.append(padded.rstrip() + "\n")
            spin_done = True
            continue
        if not gamma_done and kind == "  G ":
            gamma_done = True
            continue
        out.append(line if line.endswith("\n") else line + "\n")
    return out


def run(cmd, cwd):
    p = subprocess.run(cmd, cwd=cwd, capture_output=True)
    return p.returncode, p.stdout, p.stderr


def outputs(program, src, work):
    """Runs the four commands in WORK and returns {name: bytes} of everything they give."""
    res = {}
    shutil.copy(src, os.path.join(work, "X.ens"))
    with open(src, encoding="latin-1") as f:
        cards = f.readlines()
    with open(os.path.join(work, "E.ens"), "w", encoding="latin-1") as f:
        f.writelines(edited(cards))
    steps = [
        ("create", [program, "X.ens", "-o", "X.json"] + DATE, "X.json"),
        ("render", [program, "--render", "X.json", "-o", "R.ens"], "R.ens"),
        ("same", [program, "X.ens", "--base", "X.json", "-o", "S.json"] + DATE, "S.json"),
        ("edited", [program, "E.ens", "--base", "X.json", "-o", "U.json"] + DATE, "U.json"),
    ]
    for name, cmd, written in steps:
        rc, out, err = run(cmd, work)
        res[name + ".rc"] = str(rc).encode()
        res[name + ".stdout"] = out
        res[name + ".stderr"] = err
        path = os.path.join(work, written)
        res[name + ".file"] = open(path, "rb").read() if os.path.exists(path) else b"(none)"
    return res


def compare(args, src):
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        ra = outputs(args.before, src, a)
        rb = outputs(args.after, src, b)
        diffs = [k for k in ra if ra[k] != rb.get(k)]
        if diffs and args.keep:
            dest = os.path.join(args.keep, os.path.basename(src))
            for side, res in (("before", ra), ("after", rb)):
                os.makedirs(os.path.join(dest, side), exist_ok=True)
                for k in diffs:
                    with open(os.path.join(dest, side, k), "wb") as f:
                        f.write(res[k])
        return src, diffs


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-j", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--keep", help="keep the differing outputs in this folder")
    ap.add_argument("--limit", type=int, default=0, help="only the first N files of each folder")
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("dirs", nargs="+")
    args = ap.parse_args()
    args.before = os.path.abspath(args.before)
    args.after = os.path.abspath(args.after)
    files = []
    for d in args.dirs:
        names = sorted(n for n in os.listdir(d) if n.endswith(".ens"))
        if args.limit:
            names = names[: args.limit]
        files += [os.path.join(d, n) for n in names]
    differing = []
    with ThreadPoolExecutor(max_workers=args.j) as pool:
        for src, diffs in pool.map(lambda s: compare(args, s), files):
            if diffs:
                differing.append((src, diffs))
    for src, diffs in differing[:20]:
        print(f"DIFFERS {os.path.basename(src)}: {' '.join(diffs)}")
    print(f"identity: {len(files) - len(differing)} of {len(files)} data sets give the same bytes "
          f"(4 commands each: files, standard output, standard error, exit code)")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
