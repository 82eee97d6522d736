#!/usr/bin/env python3
"""The documents checked against the code and the build.

    checkdocs.py --source DIR [--docs DIR] --facts EXE --lab EXE --cmake EXE CHECK...

CHECK is one or more of:

  map           docs/architecture.md: every top-level folder of the source has
                its entry under "The layers", and "What may use what" draws
                exactly the arrows between top-level folders that
                `cmake --graphviz` shows between their targets;
  columns       the record's columns (record/columns.cpp), all and in order, in
                README.md, README.ja.md, docs/experimenter.md,
                docs/experimenter.ja.md and packaging/man/ombrevast-lab.1;
  options       every option of ombrevast-lab and of its fit command (their
                parsers) in the OPTIONS of its manual page and in its --help,
                and no option there that the parser does not have;
  fit-examples  every fit command that the documents show runs, as shown, on a
                generated records folder in ~/Documents/Ombrevast;
  launches      the keys of a launch's entry in the sidecar's Launches
                (record/sidecar.cpp), all of them and no other, in the table
                under "#### Launches" of docs/experimenter.md and
                docs/experimenter.ja.md.

The truth is read from the code (through --facts, a program built from it),
from the build (cmake --graphviz on a configure of --source of its own) and
from the programs (--lab); the documents from --docs (default: --source),
which the self-test points at copies with something taken out.
--graph FILE keeps the build's arrows in FILE, and reads them from it when
it is there (the self-test configures once for all its cases).
Exit status: 0 when everything matches, 1 when something does not (each
fault a line on standard error), 2 when the check cannot be made.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# The documents that list the record's columns, between the markers.
COLUMN_DOCUMENTS = [
    "README.md",
    "README.ja.md",
    "docs/experimenter.md",
    "docs/experimenter.ja.md",
    "packaging/man/ombrevast-lab.1",
]
# The documents whose fit commands are run.
EXAMPLE_DOCUMENTS = COLUMN_DOCUMENTS + ["packaging/man/ombrevast-lab-fit.1"]
MARKDOWN_BEGIN = "<!-- the record's columns -->"
MARKDOWN_END = "<!-- end of the record's columns -->"
ROFF_BEGIN = '.\\" the record\'s columns'
ROFF_END = '.\\" end of the record\'s columns'

IDENTIFIER = re.compile(r"^[a-z][a-z0-9_]*$")
OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z0-9][A-Za-z0-9-]*)")

faults = []


def fault(text):
    faults.append(text)


def cannot_check(text):
    print("checkdocs: " + text, file=sys.stderr)
    sys.exit(2)


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def unroff(text):
    """Roff's escapes of the examples and tags as the shell would see them."""
    return text.replace("\\-", "-").replace("\\e", "\\").replace("\\(ti", "~")


# ---------------------------------------------------------------- map


def markdown_section(text, heading):
    """The lines under `heading` (a whole heading line) up to the next heading
    of the same or a higher level."""
    lines = text.splitlines()
    level = len(heading) - len(heading.lstrip("#"))
    try:
        start = lines.index(heading) + 1
    except ValueError:
        return None
    end = start
    while end < len(lines):
        m = re.match(r"^(#+) ", lines[end])
        if m and len(m.group(1)) <= level:
            break
        end += 1
    return lines[start:end]


def build_graph(source, cmake, work):
    """{target: top-level folder} and the set of (folder, folder) arrows of
    `cmake --graphviz` between targets of different top-level folders."""
    build = os.path.join(work, "graph")
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as f:
        f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    dot = os.path.join(build, "targets.dot")
    # The programs' graph: the tests, benchmarks and fuzzers may use anything.
    configured = run([cmake, "-S", source, "-B", build, "-G", "Ninja", "-DBUILD_TESTING=OFF",
                      "-DOMBREVAST_BUILD_BENCHMARKS=OFF", "-DOMBREVAST_FUZZ=OFF",
                      "--graphviz=" + dot])
    if configured.returncode != 0:
        cannot_check("cmake could not configure " + source + ":\n" + configured.stderr)
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = [n for n in os.listdir(reply) if n.startswith("codemodel-v2-")]
    with open(os.path.join(reply, index[0])) as f:
        configuration = json.load(f)["configurations"][0]
    folders = {}
    for target in configuration["targets"]:
        folder = configuration["directories"][target["directoryIndex"]]["source"]
        folders[target["name"]] = folder.split("/")[0]
    with open(dot) as f:
        graph = f.read()
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]*)"', graph))
    arrows = set()
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', graph):
        user, used = folders.get(names[a]), folders.get(names[b])
        if user and used and user != used:
            arrows.add((user, used))
    return folders, arrows


def drawn_arrows(architecture):
    """The arrows of the first code block under "What may use what": lines of
    the form `lab/ ─► app/, ui/`."""
    lines = markdown_section(architecture, "### What may use what")
    if lines is None:
        fault("docs/architecture.md: no section \"### What may use what\"")
        return set()
    fences = [i for i, line in enumerate(lines) if line.startswith("```")]
    if len(fences) < 2:
        fault("docs/architecture.md: \"What may use what\" has no code block of arrows")
        return set()
    arrows = set()
    for line in lines[fences[0] + 1 : fences[1]]:
        if not line.strip():
            continue
        m = re.match(r"^\s*([\w.-]+)/?\s+─►\s+(.+)$", line)
        if not m:
            fault(f"docs/architecture.md: \"What may use what\": not an arrow: {line.strip()}")
            continue
        for used in m.group(2).split(","):
            arrows.add((m.group(1), used.strip().rstrip("/")))
    return arrows


def check_map(args, work):
    architecture = read(args.docs, "docs/architecture.md")
    if args.graph and os.path.isfile(args.graph):
        with open(args.graph) as f:
            arrows = {tuple(a) for a in json.load(f)}
    else:
        _, arrows = build_graph(args.source, args.cmake, work)
        if args.graph:
            with open(args.graph, "w") as f:
                json.dump(sorted(arrows), f)
    drawn = drawn_arrows(architecture)
    for user, used in sorted(arrows - drawn):
        fault(f"docs/architecture.md: the build has {user}/ ─► {used}/ (cmake --graphviz), "
              "which \"What may use what\" does not draw")
    for user, used in sorted(drawn - arrows):
        fault(f"docs/architecture.md: \"What may use what\" draws {user}/ ─► {used}/, "
              "which the build does not have (cmake --graphviz)")

    # Every top-level folder but the build's own (CMakePresets.json's
    # binaryDir) and hidden ones has its entry: **`name/`** under "The layers".
    with open(os.path.join(args.source, "CMakePresets.json")) as f:
        presets = json.load(f)["configurePresets"]
    binary = {p["binaryDir"].replace("${sourceDir}/", "").split("/")[0]
              for p in presets if "binaryDir" in p}
    folders = sorted(n for n in os.listdir(args.source)
                     if os.path.isdir(os.path.join(args.source, n))
                     and not n.startswith(".") and n not in binary)
    layers = markdown_section(architecture, "## The layers")
    if layers is None:
        fault("docs/architecture.md: no section \"## The layers\"")
        return
    entries = set(re.findall(r"^\*\*`([^`]+?)/?`\*\*", "\n".join(layers), re.M))
    for folder in folders:
        if folder not in entries:
            fault(f"docs/architecture.md: the folder {folder}/ has no entry **`{folder}/`** "
                  "under \"The layers\"")
    for entry in sorted(entries):
        if not os.path.isdir(os.path.join(args.source, entry)):
            fault(f"docs/architecture.md: \"The layers\" describes {entry}/, which the source "
                  "does not have")


# ---------------------------------------------------------------- columns


def roff_bold_words(line):
    """The words a roff line sets in bold: all of .B's, every other one of
    .BR's and .BI's (from the first), and \\fB...\\fR spans."""
    words = []
    if re.match(r"^\.(B|BR|BI) ", line):
        macro, rest = line.split(" ", 1)
        try:
            parts = shlex.split(rest.replace("\\", "\\\\"))
        except ValueError:
            parts = rest.split()
        words += parts if macro == ".B" else parts[0::2]
    words += re.findall(r"\\fB(.*?)\\f[RP]", line)
    return [unroff(w).strip(" ,.;") for w in words]


def listed_columns(text, path):
    """The column names between the document's markers, in order."""
    roff = path.endswith(".1")
    begin, end = (ROFF_BEGIN, ROFF_END) if roff else (MARKDOWN_BEGIN, MARKDOWN_END)
    lines = [line.strip() for line in text.splitlines()]
    if begin not in lines or end not in lines:
        fault(f"{path}: no list of the record's columns between the lines "
              f"{begin!r} and {end!r}")
        return None
    block = lines[lines.index(begin) + 1 : lines.index(end)]
    names = []
    for line in block:
        if roff:
            names += [w for w in roff_bold_words(line) if IDENTIFIER.match(w)]
        elif line.startswith("|"):
            # A table: the column's name is its row's first cell.
            names += [w for w in re.findall(r"`([^`]*)`", line.split("|")[1])
                      if IDENTIFIER.match(w)]
        else:
            names += [w for w in re.findall(r"`([^`]*)`", line) if IDENTIFIER.match(w)]
    return names


def check_columns(args, facts):
    columns = facts["columns"]
    for path in COLUMN_DOCUMENTS:
        names = listed_columns(read(args.docs, path), path)
        if names is None or names == columns:
            continue
        missing = [c for c in columns if c not in names]
        unknown = [n for n in names if n not in columns]
        if missing:
            fault(f"{path}: the record's columns lack {', '.join(missing)} "
                  "(record/columns.cpp)")
        if unknown:
            fault(f"{path}: the record's columns name {', '.join(unknown)}, which the record "
                  "does not have (record/columns.cpp)")
        if not missing and not unknown:
            fault(f"{path}: the record's columns are not in the record's order: "
                  f"{', '.join(names)} (record/columns.cpp: {', '.join(columns)})")


# ---------------------------------------------------------------- options


def dashed(name):
    return ("-" if len(name) == 1 else "--") + name


def manual_options(text, path):
    """The options the OPTIONS section of a manual page describes: those in
    the tag line after each .TP."""
    lines = text.splitlines()
    try:
        start = lines.index(".SH OPTIONS") + 1
    except ValueError:
        fault(f"{path}: no OPTIONS section")
        return set()
    end = next((i for i in range(start, len(lines)) if lines[i].startswith(".SH ")), len(lines))
    options = set()
    for i in range(start, end - 1):
        if lines[i].startswith(".TP"):
            options.update(OPTION.findall(unroff(lines[i + 1])))
    return options


def help_options(text):
    """The options a --help lists: the dashed words at the start of the lines
    of its Options: part, up to the gap before their description."""
    options = set()
    for line in text.splitlines():
        m = re.match(r"^  (-\S.*?)(\s{2,}|$)", line)
        if m:
            options.update(OPTION.findall(m.group(1)))
    return options


def compare_options(where, listed, defined, parser):
    for option in sorted(defined - listed):
        fault(f"{where} does not describe {option} ({parser})")
    for option in sorted(listed - defined):
        fault(f"{where} describes {option}, which {parser} does not have")


def check_options(args, facts):
    env = dict(os.environ, LANGUAGE="", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    for key, page, command, parser in [
        ("lab_options", "packaging/man/ombrevast-lab.1", [args.lab], "lab/commandline.cpp"),
        ("fit_options", "packaging/man/ombrevast-lab-fit.1", [args.lab, "fit"],
         "fit/cli/fitcommand.cpp"),
    ]:
        defined = {dashed(name) for name in facts[key]}
        compare_options(page, manual_options(read(args.docs, page), page), defined, parser)
        shown = run(command + ["--help"], env=env)
        if shown.returncode != 0:
            fault(f"{' '.join(command[1:] + ['--help'])} failed: {shown.stderr.strip()}")
            continue
        name = "ombrevast-lab " + " ".join(command[1:] + ["--help"])
        compare_options(name.replace("  ", " "), help_options(shown.stdout), defined, parser)


# ---------------------------------------------------------------- fit examples


def markdown_commands(text):
    """The commands of the shell code blocks, a line each, a line ending in a
    backslash joined to the next."""
    commands, block, language = [], None, ""
    for line in text.splitlines():
        if line.startswith("```"):
            if block is None:
                block, language = [], line[3:].strip()
            else:
                if language in ("", "sh", "bash", "console"):
                    commands += join_lines(block)
                block = None
            continue
        if block is not None:
            block.append(line)
    return commands


def roff_commands(text):
    """The commands of the examples set without filling (.nf/.fi, .EX/.EE)."""
    commands, block = [], None
    for line in text.splitlines():
        if line in (".nf", ".EX"):
            block = []
        elif line in (".fi", ".EE") and block is not None:
            commands += join_lines([unroff(b) for b in block])
            block = None
        elif block is not None:
            block.append(line)
    return commands


def join_lines(lines):
    commands, current = [], ""
    for line in lines:
        if line.endswith("\\"):
            current += line[:-1] + " "
            continue
        commands.append((current + line).strip())
        current = ""
    return commands


def is_fit_example(command):
    # A synopsis ("[options] FILE...") is a form, not a command.
    return re.search(r"(^|\|\s*)ombrevast-lab fit\b", command) and not re.search(
        r"\[|\.\.\.", command)


def check_fit_examples(args, work):
    examples = {}
    for path in EXAMPLE_DOCUMENTS:
        text = read(args.docs, path)
        found = roff_commands(text) if path.endswith(".1") else markdown_commands(text)
        for command in filter(is_fit_example, found):
            examples.setdefault(command, []).append(path)
    if not examples:
        fault("the documents show no fit command")
        return
    home = os.path.join(work, "home")
    records = os.path.join(home, "Documents", "Ombrevast")
    made = run([args.facts, "dataset", records])
    if made.returncode != 0:
        cannot_check("cannot make the records folder: " + made.stderr)
    bin_folder = os.path.join(work, "bin")
    os.makedirs(bin_folder)
    os.symlink(os.path.abspath(args.lab), os.path.join(bin_folder, "ombrevast-lab"))
    env = dict(os.environ, HOME=home, PATH=bin_folder + os.pathsep + os.environ["PATH"],
               XDG_CONFIG_HOME=os.path.join(home, ".config"), LANGUAGE="", LC_ALL="C.UTF-8",
               QT_QPA_PLATFORM="offscreen")
    for n, (command, paths) in enumerate(sorted(examples.items())):
        folder = os.path.join(work, f"example{n}")
        os.makedirs(folder)
        result = run(["sh", "-c", command], cwd=folder, env=env)
        where = ", ".join(paths)
        if result.returncode != 0:
            fault(f"{where}: `{command}` failed with status {result.returncode}: "
                  f"{result.stderr.strip()}")
            continue
        if not result.stdout.strip():
            fault(f"{where}: `{command}` printed nothing")
        for option in ("--plot", "--table", "--report"):
            m = re.search(re.escape(option) + r"[ =](\S+)", command)
            if m and not os.path.isfile(os.path.join(folder, m.group(1))):
                fault(f"{where}: `{command}` wrote no {m.group(1)}")


# ---------------------------------------------------------------- launches

LAUNCH_DOCUMENTS = ["docs/experimenter.md", "docs/experimenter.ja.md"]


def launch_table_keys(text, path):
    """The keys named in the first column of the table under "#### Launches"."""
    lines = text.splitlines()
    try:
        start = lines.index("#### Launches") + 1
    except ValueError:
        fault(f"{path}: no section \"#### Launches\"")
        return None
    keys, in_table = [], False
    for line in lines[start:]:
        if line.startswith("#"):
            break
        if line.startswith("|"):
            in_table = True
            cells = line.split("|")
            if len(cells) > 2 and not re.match(r"^\s*-+\s*$", cells[1]):
                keys += re.findall(r"`([A-Za-z]+)`", cells[1])
        elif in_table:
            break
    if not keys:
        fault(f"{path}: no table of the keys under \"#### Launches\"")
        return None
    return keys


def check_launches(args, facts):
    fields = facts["launch_fields"]
    for path in LAUNCH_DOCUMENTS:
        keys = launch_table_keys(read(args.docs, path), path)
        if keys is None:
            continue
        for key in [f for f in fields if f not in keys]:
            fault(f"{path}: Launches lacks {key} (record/sidecar.cpp)")
        for key in [k for k in keys if k not in fields]:
            fault(f"{path}: Launches names {key}, which a launch's entry does not have "
                  "(record/sidecar.cpp)")


# ---------------------------------------------------------------- main


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--docs")
    parser.add_argument("--facts", required=True)
    parser.add_argument("--lab", required=True)
    parser.add_argument("--cmake", default="cmake")
    # The self-test's: the arrows of one configure, kept for the next run.
    parser.add_argument("--graph", help="a file to keep the build's arrows in between runs")
    parser.add_argument("checks", nargs="+",
                        choices=["map", "columns", "options", "fit-examples", "launches"])
    args = parser.parse_args()
    args.docs = args.docs or args.source
    facts_run = run([args.facts, "facts"])
    if facts_run.returncode != 0:
        cannot_check(args.facts + " failed: " + facts_run.stderr)
    facts = json.loads(facts_run.stdout)
    with tempfile.TemporaryDirectory(prefix="checkdocs-") as work:
        for check in args.checks:
            if check == "map":
                check_map(args, work)
            elif check == "columns":
                check_columns(args, facts)
            elif check == "options":
                check_options(args, facts)
            elif check == "launches":
                check_launches(args, facts)
            else:
                check_fit_examples(args, work)
    for text in faults:
        print("checkdocs: " + text, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
