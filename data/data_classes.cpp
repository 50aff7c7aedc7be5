/*
 * Makes the storable data classes known to the shared class registry in two calls. The first
 * covers the table, query and data source components, and the second covers the field classes from
 * the base TField through TWideStringField.
 */
#include "data/data_classes.h"

#include "core/class_registry.h"
#include "data/data_source.h"
#include "data/field_classes.h"
#include "data/local/query.h"
#include "data/local/table.h"

namespace dataclasses {

void registerStorableClasses()
{
    TClassRegistry::instance().registerClasses<TTable, TQuery, TDataSource>(QString());
    // This call passes the same empty QString as the first one, so both groups register alike.
    TClassRegistry::instance().registerClasses<TField, TStringField, TNumericField, TIntegerField, TSmallintField,
                                               TWordField, TAutoIncField, TFloatField, TCurrencyField, TBCDField,
                                               TBooleanField, TDateTimeField, TDateField, TTimeField, TBinaryField,
                                               TBytesField, TVarBytesField, TBlobField, TMemoField, TGraphicField,
                                               TWideStringField>(QString());
}

} // namespace dataclasses
