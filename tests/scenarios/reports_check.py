#!/usr/bin/env python3
"""Checks the schedules of the reports scenario: the saved drawing holds two report inserts whose
extended data names the door and the window template, each block with its title and headings and
a total line below the rows; and the comma-delimited window schedule reads back through Python's
csv module as a title, the headings, an empty line and one row per window type.

    reports_check.py DRAWING.dxf WINDOWS.csv
"""
import csv
import sys

import ezdxf


def report_inserts(doc):
    out = {}
    for e in doc.modelspace().query("INSERT"):
        if not e.has_xdata("_NRV_PLANX"):
            continue
        items = [v for _, v in e.get_xdata("_NRV_PLANX")]
        if "REPORT" in items:
            out[items[items.index(11901) + 1]] = e
    return out


def main():
    doc = ezdxf.readfile(sys.argv[1])
    reports = report_inserts(doc)
    assert sorted(reports) == ["doors", "windows"], sorted(reports)
    for name, title, headings in (
        ("doors", "DOOR SCHEDULE", ["TYPE", "SIZE; W x H", "RATING", "HARDWARE", "EXT.", "SUPPLIER", "QTY", "UNIT COST", "COST"]),
        ("windows", "WINDOW SCHEDULE", ["TYPE", "SIZE", "GLAZING", "OPER.", "QTY", "UNIT COST", "COST"]),
    ):
        block = doc.blocks.get(reports[name].dxf.name)
        texts = [t.dxf.text for t in block.query("TEXT")]
        assert texts[0] == title, texts
        assert texts[1:1 + len(headings)] == headings, texts
        lines = block.query("LINE")
        assert len(lines) > 4, name
        # Every cell text of a row names the objects behind it.
        cells = [t for t in block.query("TEXT") if t.has_xdata("_NRV_PLANX")]
        assert cells, name
        for t in cells:
            items = [v for _, v in t.get_xdata("_NRV_PLANX")]
            assert items[0] == 11903 and items[2] == 11902 and items[3] == "{", items
    with open(sys.argv[2], newline="", encoding="cp1252") as f:
        rows = list(csv.reader(f))
    assert rows[0] == ["WINDOW SCHEDULE"], rows
    assert rows[1] == ["TYPE", "SIZE", "GLAZING", "OPER.", "QTY", "UNIT COST", "COST"], rows
    assert rows[2] == [], rows
    body = rows[3:]
    assert len(body) >= 1 and all(len(r) == 7 for r in body), body
    assert sum(int(r[4]) for r in body) == 2, body
    print("reports: %d window rows" % len(body))


main()
