-- One device parameter value that belongs to a telecine setup.
CREATE TABLE "${TABLE}" (
    "Telecine Setup" TEXT(40) COLLATE NOCASE NOT NULL,
    "Class" BYTE NOT NULL,
    "Parameter" BYTE NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE,
    "Value" LONG,
    PRIMARY KEY ("Telecine Setup", "Class", "Parameter")
);
