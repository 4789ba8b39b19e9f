-- A code list whose rows are also found by their code.
CREATE TABLE "${TABLE}" (
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE NOT NULL,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    PRIMARY KEY ("Code")
);
CREATE INDEX "${TABLE}|Description" ON "${TABLE}" ("Description");
