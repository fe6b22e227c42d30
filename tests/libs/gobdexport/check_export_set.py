#!/usr/bin/env python3
"""Reads a GoBD data set the way a tax auditor's import does, independently of the program.

Usage: check_export_set.py <period folder> [<rows.json>]

Prints one line per table of index.xml, "<URL> <rows>" (data rows without the header), in the
order index.xml lists them, then "ok". Every fault found is printed as "fault: ..." and the
exit code is 1. Checked: index.xml and the DTD begin without a byte-order mark and end every
line with CR LF (the DTD with CR LF CR LF at its end); the <URL>s are exactly the CSV files of
the folder; each CSV file, read with Python's csv module as its <Table> declares it (code
page: <UTF8/> or else the default ANSI code page 1252; column delimiter, text encapsulator,
decimal and digit grouping symbols with the DTD's defaults ";", '"', "," and "."), has as many
fields in every row, header included, as its <Table> declares columns, a header line that
names the columns as index.xml names them, ends every record with CR LF and holds as many
records as the csv module reads; every value of a Numeric column is a number with exactly the
declared <Accuracy> of decimals (0 without one), every value of a Date column a date or time
of the declared <Format>.

With <rows.json>, every table's rows are written there as read: {URL: {"columns": [...],
"rows": [[...]]}}, each value typed by its column: a number as its digits with "." as decimal
point and exactly the accuracy of decimals, a date as YYYY-MM-DD, a time as HH:MM:SS, a text as
it stands with the column's <Map>s applied, and an empty field as "".
"""

import csv
import datetime
import json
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


class Column:
    def __init__(self, element):
        self.name = element.findtext("Name")
        self.kind = "AlphaNumeric"
        self.accuracy = 0
        self.format = "DD.MM.YYYY"
        numeric = element.find("Numeric")
        date = element.find("Date")
        if numeric is not None:
            self.kind = "Numeric"
            accuracy = numeric.findtext("Accuracy")
            self.accuracy = int(accuracy) if accuracy is not None else 0
        elif date is not None:
            self.kind = "Date"
            self.format = date.findtext("Format") or self.format
        self.maps = {m.findtext("From"): m.findtext("To") for m in element.findall("Map")}


DATE_PATTERNS = {"YYYY": "%Y", "MM": "%m", "DD": "%d", "HH": "%H", "SS": "%S"}


def python_format(declared):
    """The strptime pattern of a GDPdU date format; minutes are the MM after an HH."""
    pattern = declared.replace("HH", "%H").replace("%HMM", "%H%M").replace("%H:MM", "%H:%M")
    for token, directive in DATE_PATTERNS.items():
        pattern = pattern.replace(token, directive)
    return pattern


def typed(url, number, column, text, decimal, grouping):
    if text == "":
        return ""
    if column.kind == "Numeric":
        body = text[1:] if text.startswith("-") else text
        whole, _, fraction = body.replace(grouping, "").partition(decimal)
        if not whole.isdigit() or (fraction and not fraction.isdigit()) or \
                len(fraction) != column.accuracy or (column.accuracy == 0 and decimal in body):
            fault(f"{url}: row {number} column {column.name}: {text!r} is no number of accuracy {column.accuracy}")
            return text
        sign = "-" if text.startswith("-") else ""
        return sign + whole + ("." + fraction if column.accuracy else "")
    if column.kind == "Date":
        try:
            moment = datetime.datetime.strptime(text, python_format(column.format))
        except ValueError:
            fault(f"{url}: row {number} column {column.name}: {text!r} is no date of the form {column.format}")
            return text
        if "%Y" in python_format(column.format):
            return moment.date().isoformat()
        return moment.time().isoformat()
    return column.maps.get(text, text)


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
    typed_tables = {}
    for table, url in zip(tables, urls):
        declared = [Column(element) for element in table.find("VariableLength")
                    if element.tag in ("VariablePrimaryKey", "VariableColumn")]
        columns = len(declared)
        encoding = "utf-8" if table.find("UTF8") is not None else "cp1252"
        for other in ("Macintosh", "OEM", "UTF16", "UTF7"):
            if table.find(other) is not None:
                fault(f"{url}: declares the code page {other}")
        delimiter = table.findtext("./VariableLength/ColumnDelimiter") or ";"
        quote = table.findtext("./VariableLength/TextEncapsulator") or '"'
        decimal = table.findtext("DecimalSymbol") or ","
        grouping = table.findtext("DigitGroupingSymbol") or "."
        first = int(table.findtext("./Range/From") or "1")
        path = os.path.join(folder, url)
        if not os.path.exists(path):
            fault(f"{url}: missing")
            continue
        with open(path, "rb") as handle:
            data = handle.read()
        if data.startswith(b"\xef\xbb\xbf"):
            fault(f"{url}: begins with a byte-order mark")
        records = records_ending_with_crlf(url, data)
        try:
            with open(path, newline="", encoding=encoding) as handle:
                rows = list(csv.reader(handle, delimiter=delimiter, quotechar=quote))
        except UnicodeDecodeError as error:
            fault(f"{url}: not readable in {encoding}: {error}")
            continue
        if len(rows) != records:
            fault(f"{url}: csv reads {len(rows)} rows, the file holds {records} records")
        for number, row in enumerate(rows, start=1):
            if len(row) != columns:
                fault(f"{url}: row {number} has {len(row)} fields, <Table> declares {columns}")
        names = [column.name for column in declared]
        if first > 1 and rows and rows[0] != names:
            fault(f"{url}: the header line {rows[0]} does not name the columns {names} of index.xml")
        data = rows[first - 1:]
        typed_tables[url] = {
            "columns": names,
            "rows": [[typed(url, number, column, text, decimal, grouping) for column, text in zip(declared, row)]
                     for number, row in enumerate(data, start=first)],
        }
        lines.append(f"{url} {max(len(rows) - 1, 0)}")
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w", encoding="utf-8") as handle:
            json.dump(typed_tables, handle, ensure_ascii=False)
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
