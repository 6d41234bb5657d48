#!/usr/bin/env python3
"""Checks that the README's run command, scripts/run.sh, leaves the help file where the program looks for it.

The program opens "<product name>.chm" in its own folder. The script reads from run.sh the targets it builds and the
executable it starts, asks the build (Ninja's own list of the commands that make those targets, whether or not they
are up to date) for every command it would run, and fails unless one of them puts the help file into the folder of
that executable. So a run command that builds the program without its help, as a build of the program's target alone
once did, fails here, and does not only show "the help cannot be shown" to whoever starts it.

Usage: check-run-command.py <build folder> <ninja> [repository root]
"""
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def product_name(root):
    with open(os.path.join(root, "resources", "Quorvelant.rc"), encoding="utf-8-sig") as f:
        return re.search(r'IDS_PRODUCT_NAME\s+"([^"]+)"', f.read()).group(1)


def expand(word, build):
    return word.replace("${QV_BUILD_DIR}", build).replace("$QV_BUILD_DIR", build)


def run_command(root, build):
    """The targets run.sh builds (its qv_build line) and the executable it starts (its exe= line)."""
    with open(os.path.join(root, "scripts", "run.sh"), encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    builds = [shlex.split(line)[1:] for line in lines if line.startswith("qv_build")]
    exes = [shlex.split(line[len("exe="):])[0] for line in lines if line.startswith("exe=")]
    if len(builds) != 1 or len(exes) != 1:
        raise ValueError("run.sh should build once (qv_build) and start one exe=; found %d and %d" %
                         (len(builds), len(exes)))
    arguments, targets = builds[0], []
    for i, word in enumerate(arguments):
        if word == "--target":
            targets += [t for t in arguments[i + 1:] if not t.startswith("-")]
            break
    # No --target: the whole build (Ninja's default targets).
    return targets, os.path.normpath(expand(exes[0], build))


def placed_files(commands):
    """The files the build's copy commands put somewhere: their last argument, normalised."""
    placed = set()
    for command in commands:
        for step in command.split("&&"):
            words = shlex.split(step)
            if len(words) >= 4 and words[1:3] in (["-E", "copy"], ["-E", "copy_if_different"]):
                placed.add(os.path.normpath(words[-1]))
    return placed


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    build, ninja = os.path.abspath(sys.argv[1]), sys.argv[2]
    root = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else ROOT
    targets, exe = run_command(root, build)
    done = subprocess.run([ninja, "-C", build, "-t", "commands"] + targets, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        print("ninja could not list the commands of %s: %s" % (targets, done.stderr.strip()))
        return 1
    commands = done.stdout.splitlines()
    help_file = os.path.join(os.path.dirname(exe), product_name(root) + ".chm")
    shown = " ".join(targets) or "(the whole build)"
    if os.path.normpath(exe) not in {os.path.normpath(os.path.join(build, p)) for p in
                                     re.findall(r"-o (\S+\.exe)", "\n".join(commands))}:
        print("run.sh starts %s, which its build of %s does not link" % (exe, shown))
        return 1
    if help_file not in placed_files(commands):
        print("run.sh builds %s and starts %s, but no command of that build puts %s beside it" %
              (shown, exe, os.path.basename(help_file)))
        return 1
    print("run.sh builds %s (%d commands); the help %s lies beside %s" % (shown, len(commands), help_file, exe))
    return 0


if __name__ == "__main__":
    sys.exit(main())
