#!/usr/bin/env python3
"""The device library's documentation, read from the headers' structured comments.

    tillcore-doc.py check [--library libtillcore.so.1] [--man-dir DIR] [--define NAME=VALUE ...]
    tillcore-doc.py man --out DIR [--gzip DIR] [--define NAME=VALUE ...]

Both read device/tillcore.h and emulator/tillcore_module.h (override with --header and
--module-header). A function is documented by the comment right above it:

    /** Name - summary
     *
     * Paragraphs.
     *
     * @param name  what it is: unit, range, index base, what NULL does
     * @prints what the call puts on the paper (a printing call)
     * @reads (a call that only reads the module)    @local (one answered without the module memory)
     * @retval TILLCORE_CODE  when the call answers it
     * @return what a function without a result code returns
     */

`check` fails (exit 1, one line per gap) when a function of either header, or a symbol the built
library exports, lacks that comment, when its @param lines do not name its parameters in order,
when a @retval names no result code of enum tillcore_result, when a result or information code has
no comment, when the library has no meaning (TillcoreModuleResultText) for a result code, or when
the man pages in --man-dir differ from what the headers make now. `man` writes the man pages: one
per function (section 3), tillcore(3), tillcore_module(3) and tillcore-codes(7) from the templates
in packaging/man/*.in, whose @NAME@ words --define fills; with --gzip also compressed as Debian keeps
them (gzip -9n: no name or time inside) into DIR/man3 and DIR/man7.
"""
import argparse
import ctypes
import gzip
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "packaging", "man")

# Information codes that start a run of entries: the size that bounds the run, and the first entry.
INFO_RUNS = {
    "TILLCORE_INFO_CURRENCY_BASE": ("TILLCORE_CURRENCIES", 0),
    "TILLCORE_INFO_VAT_BASE": ("TILLCORE_TAXES", 0),
    "TILLCORE_INFO_CASH_IN_DRAWER_BASE": ("TILLCORE_CURRENCIES", 0),
    "TILLCORE_INFO_CREDIT_BASE": ("TILLCORE_CREDITS", 0),
    "TILLCORE_INFO_PRINT_CURRENCY_BASE": (3, 0),
    "TILLCORE_INFO_DEPARTMENT_BASE": ("TILLCORE_DEPARTMENTS", 0),
    "TILLCORE_INFO_FUEL_BASE": ("TILLCORE_FUELS", 0),
    "TILLCORE_INFO_TANK_BASE": ("TILLCORE_TANKS", 0),
    "TILLCORE_INFO_PUMP_BASE": ("TILLCORE_PUMPS", 0),
    "TILLCORE_INFO_DATA_BLOCK_BASE": ("TILLCORE_DATA_BLOCKS", 1),
}


class Function:
    def __init__(self, name, result, params, doc, group, header, line):
        self.name, self.result, self.params = name, result, params  # params: [(type, name)]
        self.doc, self.group, self.header, self.line = doc, group, header, line


class Doc:
    """One structured comment."""

    def __init__(self):
        self.name = self.summary = ""
        self.paragraphs = []  # lists of lines; a line starting "- " is a list item
        self.params = []  # (name, text)
        self.retvals = []  # (code, text)
        self.returns = None
        self.prints = None
        self.reads = self.local = False
        self.problems = []


def comment_lines(block):
    """The text lines of a /** ... */ block, without the comment marks."""
    body = block[3:-2]
    lines = []
    for raw in body.split("\n"):
        s = raw.strip()
        if s.startswith("*"):
            s = s[1:]
            if s.startswith(" "):
                s = s[1:]
        lines.append(s.rstrip())
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def parse_doc(block):
    d = Doc()
    lines = comment_lines(block)
    if not lines:
        d.problems.append("empty comment")
        return d
    m = re.match(r"^(\w+) - (\S.*)$", lines[0])
    if not m:
        d.problems.append("the comment does not start with 'Name - summary'")
        return d
    d.name, d.summary = m.group(1), m.group(2)
    tag = None  # [kind, name, text lines]
    tags = []
    paragraph = []
    for line in lines[1:]:
        if line.startswith("@"):
            if paragraph:
                d.paragraphs.append(paragraph)
                paragraph = []
            m = re.match(r"^@(\w+)\s*(.*)$", line)
            kind, rest = m.group(1), m.group(2)
            if kind in ("param", "retval"):
                m2 = re.match(r"^(\w+)\s+(\S.*)$", rest)
                if not m2:
                    d.problems.append(f"@{kind} without a name and a text: '{line}'")
                    tag = None
                    continue
                tag = [kind, m2.group(1), [m2.group(2)]]
            elif kind in ("return", "prints"):
                tag = [kind, None, [rest] if rest else []]
            elif kind in ("reads", "local"):
                tag = [kind, None, []]
            else:
                d.problems.append(f"unknown tag @{kind}")
                tag = None
                continue
            tags.append(tag)
        elif tag is not None:
            if not line:
                tag = None
            else:
                tag[2].append(line.strip())
        elif not line:
            if paragraph:
                d.paragraphs.append(paragraph)
            paragraph = []
        else:
            paragraph.append(line)
    if paragraph:
        d.paragraphs.append(paragraph)
    for kind, name, text in tags:
        text = " ".join(text).strip()
        if kind == "param":
            d.params.append((name, text))
        elif kind == "retval":
            d.retvals.append((name, text))
        elif kind == "return":
            d.returns = text
        elif kind == "prints":
            d.prints = text
        elif kind == "reads":
            d.reads = True
        elif kind == "local":
            d.local = True
    return d


def split_params(text):
    text = text.strip()
    if text in ("", "void"):
        return []
    out = []
    for p in text.split(","):
        m = re.match(r"^(.*?)(\w+)$", p.strip())
        out.append((m.group(1).strip(), m.group(2)))
    return out


class Headers:
    def __init__(self, header, module_header):
        self.problems = []
        self.functions = []
        self.results = []  # (name, value, meaning)
        self.infos = []  # (name, value, text)
        self.sizes = {}
        self.listed = []
        self.read_tillcore(header)
        self.read_module(module_header)

    def problem(self, where, text):
        self.problems.append(f"{where}: {text}")

    def read_enum(self, text, enum, path):
        m = re.search(r"enum %s \{(.*?)\};" % enum, text, re.S)
        if not m:
            self.problem(path, f"no enum {enum}")
            return []
        body = m.group(1)
        out = []
        pending = None
        pos = 0
        token = re.compile(r"(/\*\*.*?\*/)|(/\*.*?\*/)|(\w+)\s*=\s*(\d+)\s*,?", re.S)
        for t in token.finditer(body):
            if t.group(1):
                pending = t.group(1)
            elif t.group(2):
                pass
            else:
                name, value = t.group(3), int(t.group(4))
                doc = " ".join(comment_lines(pending)).strip() if pending else ""
                if not doc:
                    self.problem(path, f"{name} has no /** comment */ above it")
                out.append((name, value, doc))
                pending = None
        return out

    def read_tillcore(self, path):
        text = open(path, encoding="utf-8").read()
        self.results = self.read_enum(text, "tillcore_result", path)
        self.infos = self.read_enum(text, "tillcore_info_code", path)
        for m in re.finditer(r"\b(TILLCORE_[A-Z_]+) = (\d+)", text):
            self.sizes[m.group(1)] = int(m.group(2))
        groups = [(m.start(), m.group(1)) for m in re.finditer(r"/\* ==== (.+?) ==== \*/", text)]
        defined = {}
        for m in re.finditer(r"#define TILLCORE_FN_(\w+)\(X\) X\((.*)\)\s*$", text, re.M):
            name = m.group(1)
            line = text.count("\n", 0, m.start()) + 1
            parts = re.match(r"^\s*([^,]+),\s*(\w+),\s*\((.*?)\),\s*\((.*?)\)\s*$", m.group(2))
            if not parts or parts.group(2) != name:
                self.problem(f"{path}:{line}", f"TILLCORE_FN_{name} is not X(result, {name}, (params), (args))")
                continue
            params = split_params(parts.group(3))
            args = [a.strip() for a in parts.group(4).split(",") if a.strip()]
            if args != [p[1] for p in params]:
                self.problem(f"{path}:{line}", f"{name}: the argument list does not name its parameters")
            doc = self.doc_above(text, m.start(), f"{path}:{line}", name)
            group = ""
            for start, title in groups:
                if start < m.start():
                    group = title
            if f"TILLCORE_FN_{name}(TILLCORE_DECLARE)" not in text:
                self.problem(f"{path}:{line}", f"{name} is not declared (TILLCORE_FN_{name}(TILLCORE_DECLARE))")
            if name in defined:
                self.problem(f"{path}:{line}", f"{name} is defined twice")
            defined[name] = True
            self.functions.append(Function(name, parts.group(1).strip(), params, doc, group, "tillcore.h", line))
        m = re.search(r"#define TILLCORE_FUNCTIONS\(X\)(.*?)\n\n", text, re.S)
        if not m:
            self.problem(path, "no TILLCORE_FUNCTIONS list")
        else:
            self.listed = re.findall(r"TILLCORE_FN_(\w+)\(X\)", m.group(1))
            for name in self.listed:
                if name not in defined:
                    self.problem(path, f"TILLCORE_FUNCTIONS lists {name}, which has no TILLCORE_FN_{name}")
            for name in defined:
                if self.listed.count(name) != 1:
                    self.problem(path, f"TILLCORE_FUNCTIONS lists {name} {self.listed.count(name)} times")

    def read_module(self, path):
        text = open(path, encoding="utf-8").read()
        for m in re.finditer(r"^TILLCORE_MODULE_EXPORT\s+([\w\s\*]+?)\s*\b(\w+)\((.*?)\);", text, re.M | re.S):
            line = text.count("\n", 0, m.start()) + 1
            name = m.group(2)
            doc = self.doc_above(text, m.start(), f"{path}:{line}", name)
            self.functions.append(
                Function(name, m.group(1).strip(), split_params(m.group(3)), doc, "", "tillcore_module.h", line))
        # An exported declaration written any other way is not documented either.
        for m in re.finditer(r"^(?!TILLCORE_MODULE_EXPORT)(?!#).*\bTILLCORE_MODULE_EXPORT\b.*$", text, re.M):
            line = text.count("\n", 0, m.start()) + 1
            self.problem(f"{path}:{line}", "an exported declaration that does not start its line with "
                         "TILLCORE_MODULE_EXPORT: write it as the others, with its comment above")

    def doc_above(self, text, pos, where, name):
        before = text[:pos].rstrip()
        if not before.endswith("*/"):
            self.problem(where, f"{name} has no documentation comment right above it")
            return None
        start = before.rfind("/*")
        block = before[start:]
        if not block.startswith("/**"):
            self.problem(where, f"{name}: the comment above it is not a /** documentation comment */")
            return None
        doc = parse_doc(block)
        for p in doc.problems:
            self.problem(where, f"{name}: {p}")
        if doc.name and doc.name != name:
            self.problem(where, f"the comment above {name} documents {doc.name}")
        return doc

    def check_functions(self):
        codes = {name for name, _, _ in self.results}
        for f in self.functions:
            where = f"{f.header}:{f.line}"
            d = f.doc
            if d is None:
                continue
            named = [p[0] for p in d.params]
            wanted = [p[1] for p in f.params]
            if named != wanted:
                self.problem(where, f"{f.name}: @param lines name {named or 'nothing'}, the parameters are "
                             f"{wanted or 'none'}")
            for pname, ptext in d.params:
                if len(ptext) < 3:
                    self.problem(where, f"{f.name}: @param {pname} says nothing")
            if f.result == "int":
                if not d.retvals:
                    self.problem(where, f"{f.name}: no @retval: name the result codes it may answer")
                if d.returns is not None:
                    self.problem(where, f"{f.name}: @return on a function that answers a result code")
            elif d.returns is None:
                self.problem(where, f"{f.name}: no @return for its {f.result} result")
            seen = set()
            for code, text in d.retvals:
                if code not in codes:
                    self.problem(where, f"{f.name}: @retval {code} is no code of enum tillcore_result")
                if code in seen:
                    self.problem(where, f"{f.name}: @retval {code} twice")
                seen.add(code)
            if not d.summary:
                self.problem(where, f"{f.name}: no summary")


# ---- man pages -------------------------------------------------------------------------------


def roff_text(text, names):
    """Plain text to roff: escapes, and function and code names in bold."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"\b([a-z_]+[-_a-z]*)\(([1-8])\)", r"\\fB\1\\fR(\2)", text)
    pattern = r"\b(%s)\b" % "|".join(["TILLCORE_[A-Z0-9_]+"] + sorted(names, key=len, reverse=True))
    text = re.sub(pattern, r"\\fB\1\\fR", text)
    text = re.sub(r"(^|\s)-(\d)", r"\1\\-\2", text)
    return text


def roff_lines(text, names):
    out = []
    for line in roff_text(text, names).split("\n"):
        if line.startswith(".") or line.startswith("'"):
            line = "\\&" + line
        out.append(line)
    return "\n".join(out)


def paragraphs_roff(paragraphs, names):
    out = []
    for para in paragraphs:
        items, plain = [], []
        for line in para:
            if line.startswith("- "):
                items.append(line[2:])
            elif items:
                items[-1] += " " + line.strip()
            else:
                plain.append(line)
        if plain:
            out.append(".PP")
            out.append(roff_lines(" ".join(plain), names))
        for item in items:
            out.append(".IP \\(bu 2")
            out.append(roff_lines(item, names))
    return out


def synopsis(f):
    head = f"{f.result} {f.name}("
    if not f.params:
        return [f'.BI "{head}void);"']
    one = head + ", ".join(f"{t} {n}" for t, n in f.params) + ");"
    if len(one) <= 72:
        parts = []
        for i, (ptype, pname) in enumerate(f.params):
            ctype = ptype.replace("*", " *").replace("  ", " ").strip()
            ctype = ctype if ctype.endswith("*") else ctype + " "
            parts.append(f'"{(head if i == 0 else ", ") + ctype}" {pname}')
        return [".BI " + " ".join(parts) + ' ");"']
    lines = []
    pad = " " * len(head)
    for i, (ptype, pname) in enumerate(f.params):
        ctype = ptype.replace("* ", " *").replace("*", " *").replace("  ", " ").strip()
        ctype = ctype if ctype.endswith("*") else ctype + " "
        lead = head if i == 0 else pad
        tail = ");" if i == len(f.params) - 1 else ","
        lines.append(f'.BI "{lead}{ctype}" {pname} "{tail}"')
    return lines


class Pages:
    def __init__(self, headers, defines):
        self.h = headers
        self.defines = defines
        self.names = [f.name for f in headers.functions]
        self.meaning = {name: (value, text) for name, value, text in headers.results}

    def subst(self, text):
        for k, v in self.defines.items():
            text = text.replace(f"@{k}@", v)
        return text

    def th(self, name, section, title):
        # Left-adjusted without hyphenation: long names like TILLCORE_MEMORY_CANNOT_OPEN stay whole.
        return self.subst(f'.TH {name} {section} "@TILLMATE_MAN_DATE@" "Tillmate @PROJECT_VERSION@" "{title}"\n.ad l\n.nh')

    def function_page(self, f):
        d, names = f.doc, self.names
        title = "Tillmate device library" if f.header == "tillcore.h" else "Tillmate module emulator"
        out = [self.th(f.name, 3, title), ".SH NAME", f"{f.name} \\- {roff_text(d.summary, [])}", ".SH SYNOPSIS",
               ".nf", f".B #include <{f.header}>", ".PP"]
        out += synopsis(f)
        out += [".fi", ".PP", "Link with", ".BR \"pkg\\-config \\-\\-cflags \\-\\-libs tillcore\" ,",
                "or in CMake with", ".BR Tillcore::tillcore ;", "see", ".BR tillcore (3)."]
        out += [".SH DESCRIPTION"]
        out += paragraphs_roff(d.paragraphs, names) or [".PP", roff_lines(d.summary[0].upper() + d.summary[1:] + ".", names)]
        if d.params:
            out.append(".SH ARGUMENTS")
            for pname, ptext in d.params:
                out += [".TP", f".I {pname}", roff_lines(ptext, names)]
        if d.prints:
            out += [".SH PRINTOUT", ".PP", roff_lines("On the paper roll (the journal): " + d.prints, names)]
        if f.result == "int":
            out += [".SH RESULT CODES", ".TP", ".BR TILLCORE_OK \" (0)\"", "success."]
            for code, text in d.retvals:
                if code == "TILLCORE_OK":
                    out[-1] = roff_lines("success; " + text, names)
                    continue
                value = self.meaning.get(code, ("?", ""))[0]
                out += [".TP", f'.BR {code} " ({value})"', roff_lines(text, names)]
            out += [".PP", roff_lines(self.common_codes(f), names)]
        else:
            out += [".SH RETURN VALUE", ".PP", roff_lines(d.returns[0].upper() + d.returns[1:], names)]
        see = ["tillcore(3)", "tillcore-codes(7)"]
        if f.header == "tillcore_module.h":
            see.insert(1, "tillcore_module(3)")
            see.append("tillmate-module(1)")
        mentioned = []
        body = " ".join([d.summary] + [" ".join(p) for p in d.paragraphs] + [t for _, t in d.params] +
                        [t for _, t in d.retvals] + [d.prints or "", d.returns or ""])
        for n in self.names:
            if n != f.name and re.search(r"\b%s\b" % n, body):
                mentioned.append(f"{n}(3)")
        refs = sorted(set(mentioned)) + see
        out.append(".SH SEE ALSO")
        for i, ref in enumerate(refs):
            m = re.match(r"^(.*)\((\d)\)$", ref)
            out.append(f".BR {m.group(1)} ({m.group(2)}){',' if i < len(refs) - 1 else ''}")
        return "\n".join(out) + "\n"

    def common_codes(self, f):
        d = f.doc
        if d.local:
            return "The library answers it without the module memory, and faults set from outside do not refuse it."
        if f.header == "tillcore_module.h":
            return ("It works on the module memory, so it may also answer that memory's codes: "
                    "TILLCORE_MEMORY_CANNOT_OPEN, TILLCORE_MEMORY_DAMAGED, TILLCORE_INTERNAL_ERROR"
                    + ("." if d.reads else ", TILLCORE_MEMORY_WRITE_FAILED and TILLCORE_MEMORY_READ_ONLY."))
        text = ("Any call that reaches the module may also answer the codes of its memory: "
                "TILLCORE_MEMORY_CANNOT_OPEN, TILLCORE_MEMORY_DAMAGED and TILLCORE_INTERNAL_ERROR")
        text += "." if d.reads else "; as it writes, also TILLCORE_MEMORY_WRITE_FAILED and TILLCORE_MEMORY_READ_ONLY."
        if d.prints:
            text += (" As it prints, a printer or card fault refuses it: TILLCORE_PAPER_OUT, TILLCORE_COVER_OPEN, "
                     "TILLCORE_PRINTER_OFFLINE, TILLCORE_CARD_FULL, TILLCORE_CARD_MISSING or TILLCORE_HARDWARE_ERROR.")
        text += (" Faults set from outside (tillmate-module(1)) may make it answer TILLCORE_NO_ANSWER, or any code"
                 " a fail fault names. A refused call changes nothing; tillcore-codes(7) lists every code.")
        return text

    def function_list(self, header):
        out, group = [], None
        for f in self.h.functions:
            if f.header != header:
                continue
            if f.group and f.group != group:
                group = f.group
                out += [".SS " + roff_text(group, [])]
            out += [".TP", f".BR {f.name} (3)", roff_lines(f.doc.summary if f.doc else "", [])]
        return "\n".join(out)

    def answered_by(self, code):
        return [f.name for f in self.h.functions if f.doc and any(c == code for c, _ in f.doc.retvals)]

    def result_codes(self):
        out = []
        for name, value, text in self.h.results:
            out += [".TP", f'.BR {value} " {name}"', roff_lines(text, self.names)]
            users = self.answered_by(name)
            if users and name != "TILLCORE_OK":
                out += [".br", roff_lines("Named by: " + ", ".join(users) + ".", self.names)]
        return "\n".join(out)

    def info_codes(self):
        out = []
        for name, value, text in self.h.infos:
            shown = str(value)
            if name in INFO_RUNS:
                size, first = INFO_RUNS[name]
                count = self.h.sizes.get(size, 0) if isinstance(size, str) else size
                shown = f"{value + first} to {value + first + count - 1}"
            out += [".TP", f'.BR "{shown}" " {name}"', roff_lines(text, self.names)]
        return "\n".join(out)

    def template(self, name, markers):
        text = open(os.path.join(TEMPLATES, name + ".in"), encoding="utf-8").read()
        for marker, value in markers.items():
            text = text.replace(f".\\\" @{marker}@", value)
        return self.subst(text)

    def all(self):
        pages = {f"{f.name}.3": self.function_page(f) for f in self.h.functions if f.doc}
        pages["tillcore.3"] = self.template("tillcore.3", {"FUNCTIONS": self.function_list("tillcore.h")})
        pages["tillcore_module.3"] = self.template("tillcore_module.3",
                                                   {"FUNCTIONS": self.function_list("tillcore_module.h")})
        pages["tillcore-codes.7"] = self.template("tillcore-codes.7", {"RESULT_CODES": self.result_codes(),
                                                                       "INFO_CODES": self.info_codes()})
        return pages


# ---- the built library -----------------------------------------------------------------------


def check_library(headers, library):
    problems = []
    documented = {f.name for f in headers.functions}
    out = subprocess.run(["nm", "-D", "--defined-only", library], capture_output=True, text=True)
    if out.returncode != 0:
        return [f"{library}: nm failed: {out.stderr.strip()}"]
    exported = {line.split()[2] for line in out.stdout.splitlines() if len(line.split()) == 3 and line.split()[1] == "T"}
    for name in sorted(exported - documented):
        problems.append(f"{library}: exports {name}, which neither header documents")
    for name in sorted(documented - exported):
        problems.append(f"{library}: does not export {name}, which a header documents")
    lib = ctypes.CDLL(library)
    text = lib.TillcoreModuleResultText
    text.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    buf = ctypes.create_string_buffer(256)
    for name, value, _ in headers.results:
        if text(value, buf, len(buf)) != 0 or not buf.value:
            problems.append(f"{library}: TillcoreModuleResultText has no meaning for {name} ({value})")
    unknown = max(v for _, v, _ in headers.results) + 1
    if text(unknown, buf, len(buf)) == 0:
        problems.append(f"{library}: TillcoreModuleResultText names code {unknown}, which enum tillcore_result lacks")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["check", "man"])
    parser.add_argument("--header", default=os.path.join(ROOT, "device", "tillcore.h"))
    parser.add_argument("--module-header", default=os.path.join(ROOT, "emulator", "tillcore_module.h"))
    parser.add_argument("--library")
    parser.add_argument("--man-dir")
    parser.add_argument("--out")
    parser.add_argument("--gzip")
    parser.add_argument("--define", action="append", default=[])
    args = parser.parse_args()
    defines = {"TILLMATE_MAN_DATE": "December 2026", "PROJECT_VERSION": "0"}
    for d in args.define:
        k, _, v = d.partition("=")
        defines[k] = v

    headers = Headers(args.header, args.module_header)
    headers.check_functions()
    problems = list(headers.problems)
    pages = Pages(headers, defines).all() if not problems else {}

    if args.command == "man":
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        os.makedirs(args.out, exist_ok=True)
        for name, text in pages.items():
            path = os.path.join(args.out, name)
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            if args.gzip:
                folder = os.path.join(args.gzip, "man" + name[-1])
                os.makedirs(folder, exist_ok=True)
                with open(os.path.join(folder, name + ".gz"), "wb") as raw:
                    with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
                        z.write(text.encode("utf-8"))
        return 0

    if args.library:
        problems += check_library(headers, args.library)
    if args.man_dir and pages:
        for name, text in sorted(pages.items()):
            path = os.path.join(args.man_dir, name)
            if not os.path.exists(path):
                problems.append(f"{args.man_dir}: no man page {name}")
            elif open(path, encoding="utf-8").read() != text:
                problems.append(f"{path}: differs from what the headers make now (rebuild the man pages)")
    if problems:
        print("\n".join(problems))
        print(f"documentation check: {len(problems)} problem(s)")
        return 1
    counts = {}
    for f in headers.functions:
        counts[f.header] = counts.get(f.header, 0) + 1
    print("documentation check: " + ", ".join(f"{n} functions of {h}" for h, n in counts.items()) +
          f", {len(headers.results)} result codes and {len(headers.infos)} information codes documented" +
          (f"; {len(pages)} man pages agree" if args.man_dir else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
