// The start-up registration of the dataset editor panels with the edit manager, in the
// order of the database manager's menu for adding a dataset: table, query, InterBase
// query (only when the Firebird client library loads), ADO query, ADO table, client
// dataset.
#pragma once

void registerDataSetPanels();
