#!/usr/bin/env python3
"""The document checks catch what they are there for.

    selftest.py PYTHON checkdocs.py --source DIR --facts EXE --lab EXE --cmake EXE

First the checks must pass on the documents as they are. Then, case by
case, one thing is taken out of (or broken in) a copy of the documents, or
of a program's help, and the check must fail and name it.
"""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

DOCUMENTS = [
    "README.md",
    "README.ja.md",
    "docs/architecture.md",
    "docs/experimenter.md",
    "docs/experimenter.ja.md",
    "packaging/man/ombrevast-lab.1",
    "packaging/man/ombrevast-lab-fit.1",
]


def between_markers(text, begin, end, change):
    """`change` applied to the part of the text between two marker lines."""
    start = text.index(begin) + len(begin)
    stop = text.index(end, start)
    return text[:start] + change(text[start:stop]) + text[stop:]


def drop_column(name, roff=False):
    def change(text):
        if roff:
            begin, end = '.\\" the record\'s columns', '.\\" end of the record\'s columns'
            pattern = r"(?<![\w\\])" + re.escape(name) + r"(?![\w])"
        else:
            begin, end = "<!-- the record's columns -->", "<!-- end of the record's columns -->"
            pattern = r"`" + re.escape(name) + r"`"
        changed = between_markers(text, begin, end, lambda part: re.sub(pattern, "", part))
        assert changed != text, f"{name} not found between the markers"
        return changed

    return change


def drop_tag(option):
    """The .TP paragraph of an option in a manual page's OPTIONS, whole."""
    escaped = option.replace("-", "\\-")

    def change(text):
        lines = text.splitlines(keepends=True)
        for i, line in enumerate(lines):
            if line.startswith(".TP") and i + 1 < len(lines) and escaped in lines[i + 1]:
                end = i + 1
                while end + 1 < len(lines) and not re.match(r"^\.(TP|SH|PP)", lines[end + 1]):
                    end += 1
                return "".join(lines[:i] + lines[end + 1 :])
        raise AssertionError(f"no tag for {option}")

    return change


def replace(old, new, count=1):
    def change(text):
        assert old in text, f"{old!r} not found"
        return text.replace(old, new, count)

    return change


def arrow_without(user, used):
    """The arrow line of `user/` without `used/`."""

    def change(text):
        pattern = re.compile(r"^(\s*" + re.escape(user) + r"/?\s+─►\s+)(.+)$", re.M)
        m = pattern.search(text)
        assert m, f"no arrow line for {user}/"
        kept = [u for u in (p.strip() for p in m.group(2).split(",")) if u.rstrip("/") != used]
        assert len(kept) < len(m.group(2).split(",")), f"{user}/ does not use {used}/"
        line = m.group(1) + ", ".join(kept) if kept else ""
        return text[: m.start()] + line + text[m.end() :]

    return change


def help_without(option):
    """For a case without a document: the option that a stand-in for
    ombrevast-lab leaves out of every --help it prints."""
    return option


# (name, document or None, change, checkdocs check, text the failure must hold)
CASES = [
    ("a column left out of README.md", "README.md", drop_column("late_frames"), "columns",
     "README.md: the record's columns lack late_frames"),
    ("a column left out of README.ja.md", "README.ja.md", drop_column("frame"), "columns",
     "README.ja.md: the record's columns lack frame"),
    ("a column left out of experimenter.md", "docs/experimenter.md", drop_column("onset"),
     "columns", "docs/experimenter.md: the record's columns lack onset"),
    ("a column left out of experimenter.ja.md", "docs/experimenter.ja.md",
     drop_column("launch"), "columns", "docs/experimenter.ja.md: the record's columns lack launch"),
    ("a column left out of ombrevast-lab(1)", "packaging/man/ombrevast-lab.1",
     drop_column("response_time", roff=True), "columns",
     "ombrevast-lab.1: the record's columns lack response_time"),
    ("an option left out of ombrevast-lab(1)", "packaging/man/ombrevast-lab.1",
     drop_tag("--surround"), "options", "ombrevast-lab.1 does not describe --surround"),
    ("an option left out of ombrevast-lab-fit(1)", "packaging/man/ombrevast-lab-fit.1",
     drop_tag("--seed"), "options", "ombrevast-lab-fit.1 does not describe --seed"),
    ("an option the parser lacks in ombrevast-lab-fit(1)", "packaging/man/ombrevast-lab-fit.1",
     replace(".BI \\-\\-seed ", ".BI \\-\\-sead "), "options",
     "ombrevast-lab-fit.1 describes --sead, which"),
    ("an option left out of ombrevast-lab --help", None, help_without("--surround"), "options",
     "ombrevast-lab --help does not describe --surround"),
    ("an option left out of ombrevast-lab fit --help", None, help_without("--threads"),
     "options", "ombrevast-lab fit --help does not describe --threads"),
    ("an arrow left out of the map", "docs/architecture.md", arrow_without("lab", "ui"), "map",
     "the build has lab/ ─► ui/"),
    ("an arrow the build lacks drawn in the map", "docs/architecture.md",
     replace("```\napp/", "```\ntrial/ ─► record/\napp/"), "map",
     "draws trial/ ─► record/, which the build does not have"),
    ("a folder left out of the layers", "docs/architecture.md",
     replace("**`colour/`**", "**colour**"), "map", "the folder colour/ has no entry"),
    ("a fit command that does not run", "docs/experimenter.md",
     replace("ombrevast-lab fit --by participant --table",
             "ombrevast-lab fit --by session --table"),
     "fit-examples", "docs/experimenter.md: `ombrevast-lab fit --by session"),
    ("a key left out of Launches", "docs/experimenter.md",
     replace("| `HeldKeys` | how a held key counted |\n", ""), "launches",
     "docs/experimenter.md: Launches lacks HeldKeys"),
    ("a key left out of Launches in Japanese", "docs/experimenter.ja.md",
     replace("| `Screen` | `Width`", "| 画面 | `Width`"), "launches",
     "docs/experimenter.ja.md: Launches lacks Screen"),
    ("a key Launches does not have", "docs/experimenter.md",
     replace("| `ColourManaged` |", "| `ColourManaged`, `Gamma` |"), "launches",
     "docs/experimenter.md: Launches names Gamma"),
]


def fake_lab(folder, lab, option):
    """A script that runs the real program but drops `option`'s line from
    any --help it prints."""
    path = os.path.join(folder, "ombrevast-lab")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nset -eu\n"
                f"out=$('{lab}' \"$@\")\n"
                f"printf '%s\\n' \"$out\" | grep -v -e '^  {option} ' -e ', {option} '\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
    return path


def checkdocs(command, docs, check, graph, lab=None):
    args = list(command)
    if lab:
        args[args.index("--lab") + 1] = lab
    return subprocess.run(args + ["--docs", docs, "--graph", graph, check],
                          capture_output=True, text=True)


def main():
    command = sys.argv[1:]
    source = command[command.index("--source") + 1]
    lab = command[command.index("--lab") + 1]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="checkdocs-selftest-") as work:
        graph = os.path.join(work, "arrows.json")
        for check in ("map", "columns", "options"):
            result = checkdocs(command, source, check, graph)
            if result.returncode != 0:
                print(f"FAIL: the {check} check fails on the documents as they are:\n"
                      + result.stderr, file=sys.stderr)
                failures += 1
        for n, (name, document, change, check, expected) in enumerate(CASES):
            docs = os.path.join(work, f"case{n}")
            for path in DOCUMENTS:
                os.makedirs(os.path.dirname(os.path.join(docs, path)), exist_ok=True)
                shutil.copy(os.path.join(source, path), os.path.join(docs, path))
            stand_in = None
            if document:
                with open(os.path.join(docs, document), encoding="utf-8") as f:
                    text = f.read()
                with open(os.path.join(docs, document), "w", encoding="utf-8") as f:
                    f.write(change(text))
            else:
                bin_folder = os.path.join(docs, "bin")
                os.makedirs(bin_folder)
                stand_in = fake_lab(bin_folder, lab, change)
            result = checkdocs(command, docs, check, graph, stand_in)
            if result.returncode != 1 or expected not in result.stderr:
                print(f"FAIL: {name}: the {check} check did not say {expected!r} "
                      f"(status {result.returncode}):\n{result.stderr}", file=sys.stderr)
                failures += 1
            else:
                print(f"ok: {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
