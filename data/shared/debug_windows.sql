-- One diagnostic character window of a unit.
CREATE TABLE "${TABLE}" (
    "Device" SHORT,
    "Number" SHORT,
    "Description" TEXT(100) COLLATE NOCASE
);
