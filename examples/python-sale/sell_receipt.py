#!/usr/bin/env python3
"""The receipt of ../sell-receipt/sell_receipt.c, sold from Python through ctypes.

Run it on a fresh emulated module:   TILLCORE_DB=:memory: python3 sell_receipt.py

How a program that does not link to the library finds it (tillcore(3)): load libtillcore.so.1 by
its name first, which finds another build put on LD_LIBRARY_PATH; when that fails, load the full
path that `pkg-config --variable=library tillcore` prints (the emulator in Tillmate's private
folder). $PKG_CONFIG names another pkg-config command, as in build systems.
"""
import ctypes
import os
import shlex
import subprocess
import sys

# From tillcore.h.
TILLCORE_OK = 0
TILLCORE_END_OF_JOURNAL = 21
TILLCORE_ROOM_TOO_SMALL = 163
TILLCORE_FS = b"\x1c"
TILLCORE_ANSWER_SIZE = 256
TILLCORE_JOURNAL_INFO_SIZE = 64
TILLCORE_INFO_RECEIPT_TOTAL = 0
TILLCORE_INFO_DAY_TURNOVER = 1
TILLCORE_INFO_NEXT_RECEIPT = 2
TILLCORE_INFO_JOURNAL_INFO = 910
TILLCORE_INFO_JOURNAL = 911
CODE_PAGE = "cp1257"  # texts are 8-bit Windows-1257


def load_tillcore():
    try:
        return ctypes.CDLL("libtillcore.so.1")
    except OSError:
        pkg_config = shlex.split(os.environ.get("PKG_CONFIG", "pkg-config"))
        path = subprocess.run(pkg_config + ["--variable=library", "tillcore"],
                              capture_output=True, text=True, check=True).stdout.strip()
        return ctypes.CDLL(path)


lib = load_tillcore()
c_int, c_double, c_char_p = ctypes.c_int, ctypes.c_double, ctypes.c_char_p
lib.BeginFiscalReceipt.argtypes = []
lib.PrintRecItemDepart.argtypes = [c_char_p, c_double, c_double, c_int, c_char_p, c_int]
lib.EndFiscalReceiptCurrEx.argtypes = [c_double] * 12
lib.GetFiscalInfo.argtypes = [c_int, c_char_p]
lib.GetFiscalInfo2Ex.argtypes = [c_int, c_int, c_char_p, c_int]
lib.LoadJournalCrc.argtypes = [c_int, c_char_p, c_int]
lib.LoadJournalCrc.restype = ctypes.c_uint


def call(name, rc):
    if rc != TILLCORE_OK:
        sys.exit(f"{name}: error {rc}")


def info(code, size=TILLCORE_ANSWER_SIZE):
    """The fields of an information code (each ended by FS)."""
    answer = ctypes.create_string_buffer(size)
    call(f"GetFiscalInfo({code})", lib.GetFiscalInfo(code, answer))
    return [f.decode(CODE_PAGE) for f in answer.value.split(TILLCORE_FS)[:-1]]


def journal():
    """The whole journal, in pieces from position 0 until its end; more room when a line does not fit."""
    text, room = b"", 4096
    while True:
        piece = ctypes.create_string_buffer(room)
        rc = lib.GetFiscalInfo2Ex(TILLCORE_INFO_JOURNAL, len(text), piece, room)
        if rc == TILLCORE_END_OF_JOURNAL:
            return text
        if rc == TILLCORE_ROOM_TOO_SMALL:
            room *= 2
            continue
        call("GetFiscalInfo2Ex(journal)", rc)
        text += piece.value


call("BeginFiscalReceipt", lib.BeginFiscalReceipt())
# Tax group B is index 1, the first department index 0.
call("PrintRecItemDepart", lib.PrintRecItemDepart("Coffee beans 1 kg".encode(CODE_PAGE), 2, 7.35, 1,
                                                  b"pcs", 0))
call("PrintRecItemDepart", lib.PrintRecItemDepart(b"Bread", 1, 1.89, 1, b"pcs", 0))
print("receipt total", info(TILLCORE_INFO_RECEIPT_TOTAL)[0])
# cash 1, credits 1 to 8, cash 2 to 4
call("EndFiscalReceiptCurrEx", lib.EndFiscalReceiptCurrEx(20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))
print("day turnover", info(TILLCORE_INFO_DAY_TURNOVER)[0])
print("next receipt", info(TILLCORE_INFO_NEXT_RECEIPT)[0])

length, module_crc = info(TILLCORE_INFO_JOURNAL_INFO, TILLCORE_JOURNAL_INFO_SIZE)
text = journal()
print(f"journal ({len(text)} bytes):")
print(text.decode(CODE_PAGE), end="")
computed = "%08X" % lib.LoadJournalCrc(0, text, len(text))
if computed != module_crc or len(text) != int(length):
    sys.exit(f"journal checksum {computed} of {len(text)} bytes, the module says {module_crc} of {length}")
print(f"journal checksum {computed} agrees with the module's")
