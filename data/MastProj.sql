-- The master project file MastProj.mdb: a new project file (*.tsn) and the report scratch file
-- are copies of it.

-- First row: the file's version and the last VT roll chosen; later rows: conversion history.
CREATE TABLE "General" (
    "Database Version" TEXT(20) COLLATE NOCASE,
    "Last VTRoll" SHORT,
    "Comments" TEXT(250) COLLATE NOCASE
);

CREATE TABLE "Project" (
    "Name" TEXT(50) COLLATE NOCASE,
    "Project Name" TEXT(255) COLLATE NOCASE,
    "Project Tag" TEXT(4) COLLATE NOCASE,
    "User ID" TEXT(8) COLLATE NOCASE,
    "Client Name" TEXT(40) COLLATE NOCASE,
    "Episode" TEXT(8) COLLATE NOCASE,
    "Contact" TEXT(50) COLLATE NOCASE,
    "Phone" TEXT(30) COLLATE NOCASE,
    "Address" TEXT(255) COLLATE NOCASE,
    "Fax" TEXT(30) COLLATE NOCASE,
    "Comments" LONGTEXT COLLATE NOCASE,
    "Description" TEXT(255) COLLATE NOCASE,
    "Telecine Operator" TEXT(50) COLLATE NOCASE,
    "Assistant Editor" TEXT(50) COLLATE NOCASE
);

.read shared/configurations.sql TABLE=Configuration

.read shared/character_windows.sql TABLE=Character Windows
CREATE INDEX "Character Windows|First" ON "Character Windows" ("Config Name", "Name", "Device");
CREATE INDEX "Character Windows|WindName" ON "Character Windows" ("Name", "Device");

CREATE TABLE "VT Rolls" (
    "VT Roll" TEXT(20) COLLATE NOCASE NOT NULL,
    "Description" TEXT(100) COLLATE NOCASE,
    "Transfer Date" DATETIME,
    "User ID" TEXT(8) COLLATE NOCASE,
    PRIMARY KEY ("VT Roll")
);

.read shared/events.sql TABLE=Events
-- The event log's default orders: one roll by event number, and all rolls by roll and number or by number.
CREATE INDEX "Events|VT Roll" ON "Events" ("VT Roll", "Event Number");
CREATE INDEX "Events|Event Number" ON "Events" ("Event Number");
.read shared/events.sql TABLE=Dummy Events

CREATE TABLE "Daily" (
    "Daily Roll" TEXT(8) COLLATE NOCASE,
    "Lab Roll" TEXT(8) COLLATE NOCASE,
    "Camera Roll" TEXT(8) COLLATE NOCASE,
    "Sound Roll" TEXT(8) COLLATE NOCASE,
    "Scene" TEXT(8) COLLATE NOCASE,
    "Take" TEXT(4) COLLATE NOCASE,
    "Slate" TEXT(8) COLLATE NOCASE,
    "Production Date" DATETIME,
    "Scene Description" TEXT(50) COLLATE NOCASE,
    "Camera" TEXT(2) COLLATE NOCASE,
    "Audio Tracks" TEXT(50) COLLATE NOCASE,
    "Red Slope" TEXT(8) COLLATE NOCASE,
    "Green Slope" TEXT(8) COLLATE NOCASE,
    "Blue Slope" TEXT(8) COLLATE NOCASE,
    "Red Offset" TEXT(9) COLLATE NOCASE,
    "Green Offset" TEXT(9) COLLATE NOCASE,
    "Blue Offset" TEXT(9) COLLATE NOCASE,
    "Red Power" TEXT(8) COLLATE NOCASE,
    "Green Power" TEXT(8) COLLATE NOCASE,
    "Blue Power" TEXT(8) COLLATE NOCASE,
    "Saturation" TEXT(8) COLLATE NOCASE,
    "Capture In Ink" TEXT(7) COLLATE NOCASE,
    "Capture Out Ink" TEXT(7) COLLATE NOCASE,
    "Audio TC In" TEXT(11) COLLATE NOCASE,
    "KeyKode In Prefix" TEXT(8) COLLATE NOCASE,
    "KeyKode In" TEXT(7) COLLATE NOCASE
);

CREATE TABLE "TEMP_REPORT" (
    "Event ID" LONG,
    "Converted Video TC In" TEXT(12) COLLATE NOCASE,
    "Converted Video TC Out" TEXT(12) COLLATE NOCASE,
    "Converted Video Duration" TEXT(12) COLLATE NOCASE,
    "Total Reel Time" TEXT(12) COLLATE NOCASE,
    "Video Mode" TEXT(15) COLLATE NOCASE
);

-- The first [General] row, the one [Project] and [Daily] rows and the first VT roll (which a new
-- project's events are put on and its creator's name and date go into) that a new project starts with.
INSERT INTO "General" ("Database Version", "Last VTRoll", "Comments") VALUES ('0003.0002.0008', 0, '');
INSERT INTO "Project" ("Name", "Project Name", "Project Tag") VALUES ('', '', '');
INSERT INTO "Daily" ("Audio Tracks") VALUES ('1234');
INSERT INTO "VT Rolls" ("VT Roll") VALUES ('       1');
