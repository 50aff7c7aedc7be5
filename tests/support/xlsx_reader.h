// Reading an XLSX file back with an independent reader: openpyxl, run by the system's
// Python, which prints the workbook as JSON (tests/support/xlsx_dump.py).
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace testsupport {

// The workbook: {"sheets": [{"name", "cells": [{"row", "column", "value", "type",
// "is_date", "format", "font", "size", "bold", "italic", "color"}], "widths": {"A": n},
// "max_row", "print_title_rows"}], "created"}; an "error" member when it could not be read.
QJsonObject readXlsx(const QString& fileName);

// The cell of a sheet at row and column (both from 1); empty when there is none.
QJsonObject xlsxCell(const QJsonObject& sheet, int row, int column);

} // namespace testsupport
