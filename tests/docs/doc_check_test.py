#!/usr/bin/env python3
"""The documentation check (scripts/tillcore-doc.py check) passes on the headers as they are and
finds each kind of gap in a copy of them that has one: one case per row of CASES, each a change to
one header and the words the check must print.

    doc_check_test.py SCRIPT
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = os.path.join(ROOT, "device", "tillcore.h")
MODULE = os.path.join(ROOT, "emulator", "tillcore_module.h")

def drop_doc(name):
    return lambda text: re.sub(r"/\*\* %s - .*?\*/\n" % name, "", text, count=1, flags=re.S)


def add_export(comment):
    def change(text):
        return text.replace("#ifdef __cplusplus\n}", comment +
                            "TILLCORE_MODULE_EXPORT int TillcoreModuleArmFault(const char* name, int atCall);\n\n"
                            "#ifdef __cplusplus\n}", 1)
    return change


# (what is wrong, header changed: "tillcore" or "module", change, words the check prints)
CASES = [
    ("a device function without its comment", "tillcore", drop_doc("SetCurrency"),
     "SetCurrency has no documentation comment"),
    ("a device function with only its group's title above it", "tillcore", drop_doc("SetVAT"),
     "SetVAT: the comment above it is not a /** documentation comment */"),
    ("a parameter documented under another name", "tillcore",
     lambda t: t.replace("@param rate  the rate in percent", "@param percent  the rate in percent", 1),
     "SetVAT: @param lines name ['index', 'percent']"),
    ("a parameter left out", "tillcore",
     lambda t: t.replace(" * @param rate  the rate in percent, 0 to 99.99, rounded to hundredths.\n", "", 1),
     "SetVAT: @param lines name ['index']"),
    ("a result code that does not exist", "tillcore",
     lambda t: t.replace(" * @retval TILLCORE_OUT_OF_RANGE  index is outside 0 to 3.\n",
                         " * @retval TILLCORE_OUT_OF_RANGE  index is outside 0 to 3.\n"
                         " * @retval TILLCORE_RATE_TOO_HIGH  above 99.99.\n", 1),
     "SetVAT: @retval TILLCORE_RATE_TOO_HIGH is no code of enum tillcore_result"),
    ("no result code named", "tillcore",
     lambda t: re.sub(r"( \* @retval [^\n]*\n( \*     [^\n]*\n)*)+(?= \*/\n#define TILLCORE_FN_SetVAT)", "", t),
     "SetVAT: no @retval"),
    ("a comment for another function", "tillcore",
     lambda t: t.replace("/** SetVAT - sets", "/** SetVat - sets", 1), "the comment above SetVAT documents SetVat"),
    ("a function missing from TILLCORE_FUNCTIONS", "tillcore",
     lambda t: t.replace("TILLCORE_FN_SetVAT(X) TILLCORE_FN_SetCurrency(X)", "TILLCORE_FN_SetCurrency(X)", 1),
     "TILLCORE_FUNCTIONS lists SetVAT 0 times"),
    ("a result code without its meaning", "tillcore",
     lambda t: t.replace("    /** Payment short of the total. */\n", "", 1), "TILLCORE_PAYMENT_SHORT has no /** comment */"),
    ("an information code without its fields", "tillcore",
     lambda t: re.sub(r"    /\*\* Fields: 1 the module's date, \"yyyymmdd\". \*/\n", "", t, count=1),
     "TILLCORE_INFO_DATE has no /** comment */"),
    ("a new extension function without a comment", "module", add_export(""),
     "TillcoreModuleArmFault has no documentation comment"),
    ("a new extension function with a plain comment", "module", add_export("/* Arms a fault. */\n"),
     "TillcoreModuleArmFault: the comment above it is not a /** documentation comment */"),
    ("a new extension function whose comment misses a parameter", "module",
     add_export("/** TillcoreModuleArmFault - arms a fault\n *\n * @param name  the fault.\n"
                " * @retval TILLCORE_OUT_OF_RANGE  an unknown fault.\n */\n"),
     "TillcoreModuleArmFault: @param lines name ['name'], the parameters are ['name', 'atCall']"),
    ("an exported declaration written another way", "module",
     lambda t: t.replace("#ifdef __cplusplus\n}", "int TILLCORE_MODULE_EXPORT TillcoreModuleX(void);\n\n"
                         "#ifdef __cplusplus\n}", 1),
     "does not start its line with TILLCORE_MODULE_EXPORT"),
]


def run(script, header, module):
    return subprocess.run([sys.executable, script, "check", "--header", header, "--module-header", module],
                          capture_output=True, text=True)


def main():
    script = sys.argv[1]
    failures = 0
    base = run(script, HEADER, MODULE)
    if base.returncode != 0:
        print(f"FAIL: the check fails on the headers as they are:\n{base.stdout}{base.stderr}")
        failures += 1
    originals = {"tillcore": open(HEADER).read(), "module": open(MODULE).read()}
    with tempfile.TemporaryDirectory() as tmp:
        for what, which, change, expected in CASES:
            texts = dict(originals)
            texts[which] = change(texts[which])
            if texts[which] == originals[which]:
                print(f"FAIL: {what}: the change does not apply to the header any more")
                failures += 1
                continue
            paths = {k: os.path.join(tmp, k + ".h") for k in texts}
            for k, text in texts.items():
                open(paths[k], "w").write(text)
            result = run(script, paths["tillcore"], paths["module"])
            if result.returncode == 0 or expected not in result.stdout:
                print(f"FAIL: {what}: exit {result.returncode}, expected a line with '{expected}'; got:\n"
                      f"{result.stdout}{result.stderr}")
                failures += 1
            else:
                print(f"ok: {what}")
    print("documentation check finds every gap" if not failures else f"{failures} case(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
