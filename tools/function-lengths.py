#!/usr/bin/env python3
"""Lengths of the functions in the tree's C and C++ production code.

Every function definition that Universal Ctags finds in the C and C++ files
under the source folder, but for tests, fuzzers and benchmarks (folders named
tests, testing or fuzz, and bench/), measured in lines from the first line of its
signature to its closing brace. Prints the longest ones and every function
over the limit; with --fail the exit status is 1 when there is one.

    python3 tools/function-lengths.py [--limit 60] [--top 10] [--fail] [source folder]
"""

import argparse
import json
import os
import subprocess
import sys

SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")
# Folders of code that is not the programs': tests of each part and what
# they share (testing), the fuzzers, the benchmarks, the build's own output.
NOT_PRODUCTION = {"tests", "testing", "fuzz", "bench", "build"}


def production_files(root):
    files = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(
            s for s in subfolders if s not in NOT_PRODUCTION and not s.startswith(".")
        )
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(SUFFIXES)]
    return files


def functions(root, files):
    """(lines, path, first line, name) of every function defined in the files."""
    if not files:
        return []
    try:
        out = subprocess.run(
            ["ctags", "--output-format=json", "--fields=+ne", "--kinds-C=f",
             "--kinds-C++=f", "--language-force=C++", "-f", "-", "-L", "-"],
            input="\n".join(os.path.relpath(f, root) for f in files),
            cwd=root, capture_output=True, text=True, check=True).stdout
    except FileNotFoundError:
        sys.exit("function-lengths: ctags not found; install universal-ctags "
                 "(tools/install-deps.sh)")
    except subprocess.CalledProcessError as error:
        sys.exit("function-lengths: ctags failed: " + error.stderr.strip())
    found = []
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag" or "end" not in tag:
            continue
        name = tag["name"]
        if tag.get("scope"):
            # Anonymous namespaces as ctags names them say nothing.
            scope = "::".join(p for p in tag["scope"].split("::") if not p.startswith("__anon"))
            name = scope + "::" + name if scope else name
        found.append((tag["end"] - tag["line"] + 1, tag["path"], tag["line"], name))
    return sorted(found, key=lambda f: (-f[0], f[1], f[2]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root", nargs="?",
                        default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--limit", type=int, default=60, help="longest allowed, in lines")
    parser.add_argument("--top", type=int, default=10, help="how many of the longest to list")
    parser.add_argument("--fail", action="store_true", help="exit 1 when one is over the limit")
    args = parser.parse_args()
    found = functions(args.root, production_files(args.root))
    over = [f for f in found if f[0] > args.limit]
    print(f"The {min(args.top, len(found))} longest of {len(found)} functions:")
    for lines, path, first, name in found[: args.top]:
        print(f"{lines:5}  {path}:{first}  {name}")
    print(f"{len(over)} over {args.limit} lines" + (":" if over else "."))
    for lines, path, first, name in over:
        print(f"{lines:5}  {path}:{first}  {name}")
    return 1 if over and args.fail else 0


if __name__ == "__main__":
    sys.exit(main())
