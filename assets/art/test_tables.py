#!/usr/bin/python3
"""The art script draws what its table lists and stops on any disagreement.

usage: test_tables.py   (exit 0 when every case behaves)
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True

import make_menu_art as M  # noqa: E402
import picture_table  # noqa: E402


def run(table_text):
    """make_menu_art's answer to a table: None when it went through, else its message."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "table.tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(table_text)
        try:
            M.main(["make_menu_art.py", os.path.join(d, "out"), path])
        except SystemExit as e:
            return str(e)
        return None


def main():
    with open(M.TABLE, encoding="utf-8") as f:
        real = f.read()
    without_ok = "".join(l for l in real.splitlines(True) if not l.startswith("b_ok\t"))
    cases = [
        # (what, table text, a piece of the message; None: no complaint)
        ("a listed name without a drawing", real + "b_okk\t114\t40\t3\t1\n", "no drawing for b_okk"),
        ("a drawing without a line", without_ok, "not in the table: b_ok"),
        ("a short line", "# head\nb_ok\t114\t40\t3\n", "table.tsv:2: 5 tab-separated columns"),
        ("a word for a number", "b_ok\t114\tforty\t3\t1\n", "must be numbers"),
        ("no tiles", "b_ok\t114\t40\t0\t1\n", "must be positive"),
        ("a flag other than 0 or 1", "b_ok\t114\t40\t3\t2\n", "transparent 0 or 1"),
        ("a name twice", "b_ok\t114\t40\t3\t1\nb_ok\t114\t40\t3\t1\n", "b_ok is listed twice"),
    ]
    failed = 0
    for what, text, expected in cases:
        got = run(text)
        if got is None or expected not in got:
            print("FAIL %s: %r" % (what, got))
            failed += 1
    rows = picture_table.read(M.TABLE)
    if sorted(r[0] for r in rows) != sorted(M.DRAWINGS):
        print("FAIL the checked-in table and the drawings disagree")
        failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
