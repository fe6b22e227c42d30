#!/usr/bin/env python3
"""Reads a GoBD data set the way a tax auditor's import does, independently of the program.

Usage: check_export_set.py <period folder>

Prints one line per table of index.xml, "<URL> <rows>" (data rows without the header), in the
order index.xml lists them, then "ok". Every fault found is printed as "fault: ..." and the
exit code is 1. Checked: index.xml and the DTD begin without a byte-order mark and end every
line with CR LF (the DTD with CR LF CR LF at its end); the <URL>s are exactly the CSV files of
the folder; each CSV file, read with Python's csv module (delimiter ";", code page 1252,
newline=""), has as many fields in every row, header included, as its <Table> declares
columns, ends every record with CR LF and holds as many records as the csv module reads.
"""

import csv
import os
import sys
import xml.etree.ElementTree as ElementTree

faults = []


def fault(text):
    faults.append(text)


def check_lines(name, data):
    if data.startswith(b"\xef\xbb\xbf"):
        fault(f"{name}: begins with a byte-order mark")
    if not data.endswith(b"\r\n"):
        fault(f"{name}: the last line does not end with CR LF")
    for index, byte in enumerate(data):
        if byte == 0x0A and (index == 0 or data[index - 1] != 0x0D):
            fault(f"{name}: a line ends with LF alone at byte {index}")
            return


def records_ending_with_crlf(name, data):
    """Counts the records of a CSV file, checking that each ends with CR LF outside quotes."""
    records = 0
    quoted = False
    for index, byte in enumerate(data):
        if byte == 0x22:
            quoted = not quoted
        elif byte == 0x0A and not quoted:
            if index == 0 or data[index - 1] != 0x0D:
                fault(f"{name}: record {records + 1} ends without CR LF")
            records += 1
    if quoted:
        fault(f"{name}: a quoted field is not closed")
    if not data.endswith(b"\r\n"):
        fault(f"{name}: the last record does not end with CR LF")
    return records


def main():
    folder = sys.argv[1]
    index_path = os.path.join(folder, "index.xml")
    dtd_path = os.path.join(folder, "gdpdu-01-09-2004.dtd")
    with open(index_path, "rb") as handle:
        index_data = handle.read()
    check_lines("index.xml", index_data)
    if not os.path.exists(dtd_path):
        fault("the DTD is missing")
    else:
        with open(dtd_path, "rb") as handle:
            dtd = handle.read()
        check_lines("DTD", dtd)
        if not dtd.endswith(b"<!-- End Complex Types -->\r\n\r\n"):
            fault("the DTD does not end with its last line and CR LF CR LF")
    root = ElementTree.fromstring(index_data)
    tables = root.findall("./Media/Table")
    urls = [table.findtext("URL") for table in tables]
    csv_files = sorted(entry for entry in os.listdir(folder) if entry.lower().endswith(".csv"))
    if sorted(urls) != csv_files:
        fault(f"the URLs {sorted(urls)} are not the folder's CSV files {csv_files}")
    lines = []
    for table, url in zip(tables, urls):
        columns = len(table.findall("./VariableLength/VariablePrimaryKey")) + len(
            table.findall("./VariableLength/VariableColumn"))
        path = os.path.join(folder, url)
        if not os.path.exists(path):
            fault(f"{url}: missing")
            continue
        with open(path, "rb") as handle:
            data = handle.read()
        if data.startswith(b"\xef\xbb\xbf"):
            fault(f"{url}: begins with a byte-order mark")
        records = records_ending_with_crlf(url, data)
        with open(path, newline="", encoding="cp1252") as handle:
            rows = list(csv.reader(handle, delimiter=";"))
        if len(rows) != records:
            fault(f"{url}: csv reads {len(rows)} rows, the file holds {records} records")
        for number, row in enumerate(rows, start=1):
            if len(row) != columns:
                fault(f"{url}: row {number} has {len(row)} fields, <Table> declares {columns}")
        lines.append(f"{url} {max(len(rows) - 1, 0)}")
    for line in lines:
        print(line)
    for text in faults:
        print("fault: " + text)
    if faults:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
