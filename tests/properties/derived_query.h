// A dataset class derived from TQuery, for the edit manager's exact-class lookup.
#pragma once

#include "data/local/query.h"

class TDerivedQuery : public TQuery {
    Q_OBJECT
public:
    using TQuery::TQuery;
};
