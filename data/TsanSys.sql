-- The system database TsanSys.mdb: reference lists, value limits, templates of user data,
-- parameter lists, unit descriptions and the staging tables. Built into the program folder.

-- Version rows: the current version is the last row by "PrimaryKey"; the first stored row
-- carries the program version stamped at start-up.
CREATE TABLE "General" (
    "ID" LONG NOT NULL,
    "Database Version" TEXT(20) COLLATE NOCASE,
    "Program Version" TEXT(20) COLLATE NOCASE,
    PRIMARY KEY ("ID")
);

CREATE TABLE "Constants" (
    "Display Brightness Min" LONG, "Display Brightness Max" LONG, "Display Brightness Default" LONG,
    "Film Delay Min" LONG, "Film Delay Max" LONG, "Film Delay Default" LONG,
    "Film Delay Units" TEXT(20) COLLATE NOCASE,
    "Horizontal Size Min" LONG, "Horizontal Size Max" LONG, "Horizontal Size Default" LONG,
    "KeyKode Jam Play Min" LONG, "KeyKode Jam Play Max" LONG, "KeyKode Jam Play Default" LONG,
    "KeyKode Jam Play Units" TEXT(20) COLLATE NOCASE,
    "KeyKode Jam Shuttle Min" LONG, "KeyKode Jam Shuttle Max" LONG, "KeyKode Jam Shuttle Default" LONG,
    "KeyKode Jam Shuttle Units" TEXT(20) COLLATE NOCASE,
    "KeyKode No Read Min" LONG, "KeyKode No Read Max" LONG, "KeyKode No Read Default" LONG,
    "KeyKode No Read Units" TEXT(20) COLLATE NOCASE,
    "Video Delay Min" LONG, "Video Delay Max" LONG, "Video Delay Default" LONG,
    "Video Delay Units" TEXT(20) COLLATE NOCASE,
    "Min Event Size Min" LONG, "Min Event Size Max" LONG, "Min Event Size Default" LONG,
    "Ink Delay Advance Min" LONG, "Ink Delay Advance Max" LONG, "Ink Delay Advance Default" LONG
);

-- Video reference.
CREATE TABLE "Video Standards" (
    "Description" TEXT(30) COLLATE NOCASE,
    "Internal Name" TEXT(15) COLLATE NOCASE,
    "Code" BYTE,
    "Frame Rate" SHORT,
    "Is Fractional" BIT DEFAULT 0,
    "Is Progressive" BIT DEFAULT 0,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    "VITC1 Line1Num Min" SHORT, "VITC1 Line1Num Max" SHORT,
    "VITC1 Line1Num Default1" SHORT, "VITC1 Line1Num Default2" SHORT,
    "VITC2 Line1Num Min" SHORT, "VITC2 Line1Num Max" SHORT,
    "VITC2 Line1Num Default1" SHORT, "VITC2 Line1Num Default2" SHORT,
    "VITC2 Line2Num Min" SHORT, "VITC2 Line2Num Max" SHORT,
    "VITC2 Line2Num Default1" SHORT, "VITC2 Line2Num Default2" SHORT,
    "VITC3 Line1Num Min" SHORT, "VITC3 Line1Num Max" SHORT,
    "VITC3 Line1Num Default1" SHORT, "VITC3 Line1Num Default2" SHORT,
    "ANC LineNum Min" SHORT, "ANC LineNum Max" SHORT, "ANC Line1Num Default" SHORT,
    "F1 Matte LineNum Min" SHORT, "F1 Matte LineNum Max" SHORT,
    "F2 Matte LineNum Min" SHORT, "F2 Matte LineNum Max" SHORT
);
CREATE INDEX "Video Standards|Description" ON "Video Standards" ("Description");
CREATE INDEX "Video Standards|Frame Rate" ON "Video Standards" ("Frame Rate");

CREATE TABLE "Video Resolutions" (
    "Description" TEXT(30) COLLATE NOCASE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0
);

CREATE TABLE "Output Video Standards" (
    "Input Standard" TEXT(30) COLLATE NOCASE,
    "Output Standard" TEXT(30) COLLATE NOCASE,
    "Is HD" BIT DEFAULT 0,
    "Order" SHORT,
    "Ignore1" BIT DEFAULT 0
);

.read shared/code_list.sql TABLE=Video Types
.read shared/code_list.sql TABLE=Output Video Types

CREATE TABLE "Matte Aspect Ratios" (
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    "1080 Top Line" SHORT,
    "1080 Bot Line" SHORT,
    "720 Top Line" SHORT,
    "720 Bot Line" SHORT
);
CREATE INDEX "Matte Aspect Ratios|Description" ON "Matte Aspect Ratios" ("Description");

CREATE TABLE "Character Max Positions" (
    "Description" TEXT(30) COLLATE NOCASE,
    "Video Standard" TEXT(15) COLLATE NOCASE,
    "Min Hor Posn" SHORT,
    "Max Hor Posn" SHORT,
    "Min Vert Posn" SHORT,
    "Max Vert Posn" SHORT
);

.read shared/code_list.sql TABLE=Character Sizes
.read shared/code_list.sql TABLE=Character Styles

-- Film and telecine reference.
CREATE TABLE "Film Gauge" (
    "Film Gauge ID" TEXT(10) COLLATE NOCASE,
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Perf / Frame" SHORT,
    "Perf / Foot" SHORT,
    "Perf / Key" SHORT,
    "Export Text" TEXT(20) COLLATE NOCASE,
    "ALE Export Text" TEXT(20) COLLATE NOCASE,
    "ODB Export Text" TEXT(20) COLLATE NOCASE,
    "Ignore" BIT DEFAULT 0
);
CREATE INDEX "Film Gauge|Description" ON "Film Gauge" ("Description");
CREATE UNIQUE INDEX "Film Gauge|Film Gauge ID" ON "Film Gauge" ("Film Gauge ID");

CREATE TABLE "Film Rate" (
    "Film Rate ID" TEXT(10) COLLATE NOCASE,
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Export Text" TEXT(20) COLLATE NOCASE,
    "ALE Export Text" TEXT(20) COLLATE NOCASE,
    "Video Standard" TEXT(30) COLLATE NOCASE,
    "Ignore" BIT DEFAULT 0
);
CREATE INDEX "Film Rate|Description" ON "Film Rate" ("Description");
CREATE INDEX "Film Rate|Film Rate ID" ON "Film Rate" ("Film Rate ID");

CREATE TABLE "Perf Offset" (
    "Film Gauge" TEXT(10) COLLATE NOCASE NOT NULL,
    "Perf" SHORT NOT NULL,
    "Target Perf Offset" SHORT,
    PRIMARY KEY ("Film Gauge", "Perf")
);

CREATE TABLE "Telecine Types" (
    "Telecine" TEXT(30) COLLATE NOCASE,
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Video Adjust" BYTE,
    "Film Adjust" BYTE,
    "Bi-Phase" BYTE,
    "Frame Handling" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0
);
CREATE INDEX "Telecine Types|Telecine" ON "Telecine Types" ("Telecine");

-- Bi-phase rates and frame-pulse handlings are keyed by their code, which the telecine types hold.
.read shared/code_list_keyed.sql TABLE=Biphase Rate
.read shared/code_list_keyed.sql TABLE=Frame Handling

-- Device settings.
CREATE TABLE "Capture Modes" (
    "Capture Mode" TEXT(40) COLLATE NOCASE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    "Lock Entry" SHORT,
    "Lock Exit" SHORT,
    "Telecine Stop" SHORT,
    "GPI" SHORT,
    "Frame Grab" SHORT,
    "KeyKode Break" SHORT,
    "Daily Roll Ink In" SHORT,
    "Daily Roll Ink Out" SHORT,
    "VTR TC Break" SHORT,
    "ATR TC Break" SHORT,
    "TAG Change" SHORT
);
CREATE INDEX "Capture Modes|Capture Mode" ON "Capture Modes" ("Capture Mode");

CREATE TABLE "Reference Sources" (
    "Description" TEXT(30) COLLATE NOCASE,
    "Code" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    "720P Reference" BIT DEFAULT 0,
    "24 Hz Reference" BIT DEFAULT 0,
    "Encoder 24Hz Ref" BIT DEFAULT 0,
    "GC 6 Hz Priority" SHORT,
    "GC ANC Priority" SHORT,
    "GC LTC Priority" SHORT
);
CREATE INDEX "Reference Sources|Description" ON "Reference Sources" ("Description");
CREATE INDEX "Reference Sources|Code" ON "Reference Sources" ("Code");

-- Edge styles and jam modes are found by the token that the time-code assignments name.
CREATE TABLE "Edge Style" (
    "Edge Style ID" TEXT(10) COLLATE NOCASE NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    PRIMARY KEY ("Edge Style ID")
);
CREATE INDEX "Edge Style|Description" ON "Edge Style" ("Description");

CREATE TABLE "KeyKode Jam Modes" (
    "Field Value" TEXT(20) COLLATE NOCASE NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    PRIMARY KEY ("Field Value")
);
CREATE INDEX "KeyKode Jam Modes|Description" ON "KeyKode Jam Modes" ("Description");

.read shared/code_list.sql TABLE=Virtual Slate Modes
.read shared/code_list.sql TABLE=SDI Program Output
.read shared/code_list.sql TABLE=No Video In Styles
.read shared/code_list.sql TABLE=Down Converter Filters
.read shared/code_list.sql TABLE=Down Converter Modes

CREATE TABLE "Down Converter Process Modes" (
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    "Video Standard" TEXT(30) COLLATE NOCASE
);
CREATE INDEX "Down Converter Process Modes|Description" ON "Down Converter Process Modes" ("Description");

CREATE TABLE "Misc Options" (
    "Description" TEXT(50) COLLATE NOCASE,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0
);
CREATE INDEX "Misc Options|Description" ON "Misc Options" ("Description");

CREATE TABLE "Operating Mode" (
    "Name" TEXT(40) COLLATE NOCASE NOT NULL,
    "Description" TEXT(100) COLLATE NOCASE,
    "VITC Mode" SHORT,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    PRIMARY KEY ("Name")
);

CREATE TABLE "Code Sources" (
    "Field Value" TEXT(20) COLLATE NOCASE NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE,
    "Code" BYTE,
    "Gen Number" BYTE,
    "Drop Frame" TEXT(20) COLLATE NOCASE,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0,
    PRIMARY KEY ("Field Value")
);
CREATE INDEX "Code Sources|Description" ON "Code Sources" ("Description");
CREATE UNIQUE INDEX "Code Sources|Field Value" ON "Code Sources" ("Field Value");

CREATE TABLE "Time Code Assignments" (
    "Name" TEXT(40) COLLATE NOCASE,
    "VITC Mode" SHORT,
    "Device" SHORT,
    "Field Name" TEXT(20) COLLATE NOCASE,
    "Field Value" TEXT(20) COLLATE NOCASE,
    "Order" SHORT,
    "Ignore" BIT DEFAULT 0,
    "Ignore1" BIT DEFAULT 0
);

-- Templates and parameter lists.
.read shared/character_windows.sql TABLE=Character Windows
CREATE INDEX "Character Windows|Number" ON "Character Windows" ("Number");
CREATE INDEX "Character Windows|WindName" ON "Character Windows" ("Name", "Device");

.read shared/head_offsets.sql TABLE=Head Offsets

CREATE TABLE "System Parameters" (
    "Class" BYTE,
    "Parameter" BYTE,
    "Description" TEXT(50) COLLATE NOCASE,
    "Value" LONG
);

CREATE TABLE "Deleted Parameters" (
    "Class" BYTE,
    "Parameter" BYTE,
    "Description" TEXT(50) COLLATE NOCASE
);

CREATE TABLE "Telecine Parameters" (
    "Telecine Type" TEXT(30) COLLATE NOCASE,
    "Class" BYTE,
    "Parameter" BYTE,
    "Description" TEXT(50) COLLATE NOCASE,
    "Value" LONG
);

-- Descriptions of the units.
CREATE TABLE "Help Messages" (
    "Device ID" BYTE NOT NULL,
    "Message Code" SHORT NOT NULL,
    "Message Text" TEXT(255) COLLATE NOCASE,
    PRIMARY KEY ("Device ID", "Message Code")
);

CREATE TABLE "Parameter Descriptions" (
    "Class" BYTE,
    "Parameter" BYTE,
    "Description" LONGTEXT COLLATE NOCASE,
    "Name" TEXT(50) COLLATE NOCASE
);

.read shared/gpio_pins.sql TABLE=Orig GPIO Pins
.read shared/gpio_pins.sql TABLE=New GPIO Pins
.read shared/debug_windows.sql TABLE=Debug Windows
.read shared/debug_windows.sql TABLE=New Debug Windows

-- Staging tables through which rows are copied between files.
.read shared/character_windows.sql TABLE=Character Windows Temp
.read shared/head_offsets.sql TABLE=Head Offsets Temp
CREATE TABLE "Telecine Parameters Temp" (
    "Telecine Setup" TEXT(40) COLLATE NOCASE,
    "Class" BYTE,
    "Parameter" BYTE,
    "Description" TEXT(50) COLLATE NOCASE,
    "Value" LONG
);

.read rows/system_lists.sql
.read rows/system_templates.sql
