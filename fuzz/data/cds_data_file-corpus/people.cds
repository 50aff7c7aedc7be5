{
    "fields": [
        {"name": "ID", "precision": 0, "required": true, "size": 0, "type": "ftInteger"},
        {"name": "NAME", "precision": 0, "required": false, "size": 30, "type": "ftString"},
        {"name": "AMOUNT", "precision": 2, "required": false, "size": 10, "type": "ftBCD"},
        {"name": "BORN", "precision": 0, "required": false, "size": 0, "type": "ftDate"},
        {"name": "STAMP", "precision": 0, "required": false, "size": 0, "type": "ftDateTime"},
        {"name": "PHOTO", "precision": 0, "required": false, "size": 0, "type": "ftBlob"},
        {"name": "ACTIVE", "precision": 0, "required": false, "size": 0, "type": "ftBoolean"}
    ],
    "format": "Velmor client dataset",
    "records": [
        ["1", "Zed", "10.5", "2001-12-31", "1999-12-31T23:59:59.000", "AAE=", "false"],
        ["2", null, "-3.25", null, null, null, "true"]
    ],
    "version": 1
}
