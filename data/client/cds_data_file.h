// The data file of a client dataset: its field definitions and records as one JSON
// document in UTF-8, kept stable so that files written by one version are read by every
// later one:
//
//   {
//     "format": "Velmor client dataset",
//     "version": 1,
//     "fields": [ { "name": "ID", "type": "ftInteger", "size": 0, "precision": 0,
//                   "required": true }, ... ],
//     "records": [ [ "1", "Zed", null, ... ], ... ]
//   }
//
// "type" is a TFieldType value name. Every record is an array with one entry per field:
// null for a null value, otherwise a string in the field type's text form — integers in
// decimal, floats in the shortest form that reads back exactly ("0.1", "1e+300", "nan",
// "inf"), booleans "true" or "false", dates "yyyy-MM-dd", times "HH:mm:ss.zzz", date-times
// "yyyy-MM-ddTHH:mm:ss.zzz", binary data in Base64 and text as it stands. Values are
// strings so that 64-bit integers and binary data survive every JSON reader unchanged.
#pragma once

#include "data/local/file_table.h"

#include <QByteArray>

#include <memory>

namespace cdsdatafile {

// The document of a table.
QByteArray write(const TFileTable& table);
// The table a document holds; raises EVelError saying what is wrong with it.
std::shared_ptr<TFileTable> read(const QByteArray& bytes);

// Reads a file; raises EVelError naming the file and the cause.
std::shared_ptr<TFileTable> load(const QString& path);
// Writes a file, never leaving a half-written one; raises EVelError naming the cause.
void save(const TFileTable& table, const QString& path);

} // namespace cdsdatafile
