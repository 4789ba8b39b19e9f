-- The master daily-roll file MastDly.mdb: a new daily-roll file (*.dly) is a copy of it.

CREATE TABLE "General" (
    "Database Version" TEXT(20) COLLATE NOCASE
);

-- One expected take. [ID] is assigned by the database and never written by the program; the
-- widths are those the daily-roll windows let the user type. [Event Number] is a floating-point
-- number, as the record dialog stores it (a take numbered 12.5 sorts between 12 and 13); [Action]
-- takes -1 for a record saved with no action chosen.
CREATE TABLE "Daily" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Event Number" DOUBLE,
    "Action" SHORT DEFAULT 0,
    "Done" BIT DEFAULT 0,
    "Daily Roll" TEXT(8) COLLATE NOCASE,
    "Lab Roll" TEXT(8) COLLATE NOCASE,
    "Camera Roll" TEXT(8) COLLATE NOCASE,
    "Sound Roll" TEXT(10) COLLATE NOCASE,
    "Scene" TEXT(8) COLLATE NOCASE,
    "Take" TEXT(4) COLLATE NOCASE,
    "Slate" TEXT(8) COLLATE NOCASE,
    "Camera" TEXT(8) COLLATE NOCASE,
    "Production Date" DATETIME,
    "Scene Description" TEXT(50) COLLATE NOCASE,
    "Comment" TEXT(80) COLLATE NOCASE,
    "Audio Tracks" TEXT(50) COLLATE NOCASE,
    "Capture In Ink" TEXT(7) COLLATE NOCASE,
    "Capture Out Ink" TEXT(7) COLLATE NOCASE,
    "Audio TC In" TEXT(11) COLLATE NOCASE,
    "KeyKode In Prefix" TEXT(8) COLLATE NOCASE,
    "KeyKode In" TEXT(7) COLLATE NOCASE,
    "Ink Prefix" TEXT(4) COLLATE NOCASE
);

INSERT INTO "General" ("Database Version") VALUES ('0001.0005.0027');
