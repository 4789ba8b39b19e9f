-- One device parameter value (class, number) with its name.
CREATE TABLE "${TABLE}" (
    "Class" BYTE NOT NULL,
    "Parameter" BYTE NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE,
    "Value" LONG,
    PRIMARY KEY ("Class", "Parameter")
);
