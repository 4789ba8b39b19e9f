-- A code list: one choice per row with the code sent to the unit, its place in the list and
-- whether the Encoder (Ignore) or the Glimmercast (Ignore1) leaves it out.
CREATE TABLE "${TABLE}" (
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0
);
CREATE INDEX "${TABLE}|Description" ON "${TABLE}" ("Description");
