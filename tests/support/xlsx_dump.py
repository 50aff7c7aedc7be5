"""Prints an XLSX workbook as JSON, read by openpyxl: for each sheet its cells (value,
type, number format, font), column widths and print title rows; and the creation time."""
import datetime
import json
import sys

import openpyxl


def shown(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def cell_json(cell):
    font = cell.font
    color = font.color.rgb if font.color is not None and isinstance(font.color.rgb, str) else None
    return {
        "row": cell.row,
        "column": cell.column,
        "value": shown(cell.value),
        "type": cell.data_type,
        "is_date": cell.is_date,
        "format": cell.number_format,
        "font": font.name,
        "size": font.sz,
        "bold": bool(font.b),
        "italic": bool(font.i),
        "color": color,
    }


def sheet_json(sheet):
    cells = [cell_json(cell) for row in sheet.iter_rows() for cell in row if cell.value is not None]
    widths = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()
              if dimension.customWidth}
    return {"name": sheet.title, "cells": cells, "widths": widths,
            "max_row": sheet.max_row, "print_title_rows": sheet.print_title_rows}


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    created = book.properties.created
    print(json.dumps({"sheets": [sheet_json(sheet) for sheet in book.worksheets],
                      "created": created.isoformat() if created else None}))


main()
