-- Shipped rows of the system database: version, value limits and the reference lists.
-- Where a code or value is not fixed by what the program sends or shows, it is our own choice
-- (see data/README.md).

INSERT INTO "General" ("ID", "Database Version", "Program Version") VALUES (1, '0003.0002.0004', '');

INSERT INTO "Constants" (
    "Display Brightness Min", "Display Brightness Max", "Display Brightness Default",
    "Film Delay Min", "Film Delay Max", "Film Delay Default", "Film Delay Units",
    "Horizontal Size Min", "Horizontal Size Max", "Horizontal Size Default",
    "KeyKode Jam Play Min", "KeyKode Jam Play Max", "KeyKode Jam Play Default", "KeyKode Jam Play Units",
    "KeyKode Jam Shuttle Min", "KeyKode Jam Shuttle Max", "KeyKode Jam Shuttle Default", "KeyKode Jam Shuttle Units",
    "KeyKode No Read Min", "KeyKode No Read Max", "KeyKode No Read Default", "KeyKode No Read Units",
    "Video Delay Min", "Video Delay Max", "Video Delay Default", "Video Delay Units",
    "Min Event Size Min", "Min Event Size Max", "Min Event Size Default",
    "Ink Delay Advance Min", "Ink Delay Advance Max", "Ink Delay Advance Default")
VALUES (0, 15, 8,
        0, 15, 2, 'Film Frames',
        0, 63, 27,
        0, 99, 2, 'Film Frames',
        0, 99, 10, 'Film Frames',
        0, 99, 3, 'Film Feet',
        0, 15, 2, 'Video Fields',
        0, 255, 12,
        0, 99, 0);

.read reference.sql

INSERT INTO "Video Standards" SELECT s.d, s.d, s.code, s.rate, s.frac, s.prog, s.ord, 0, 0,
    f.vmin, f.vmax, f.d1, f.d2, f.vmin, f.vmax, f.d1, f.d2, f.vmin, f.vmax, f.d1 + 1, f.d2 + 1,
    f.vmin, f.vmax, f.d3a, f.d3b, f.ancmin, f.ancmax, f.anc, f.f1min, f.f1max, f.f2min, f.f2max
    FROM "std" s JOIN "fam" f ON f.fam = s.fam ORDER BY s.ord;

INSERT INTO "Video Resolutions" ("Description", "Order") VALUES ('Standard Definition', 0), ('High Definition', 1);

-- What the Glimmercast's down-converter can make of each input standard.
INSERT INTO "Output Video Standards" VALUES
    ('NTSC', 'NTSC', 0, 1, 0), ('525i/59.94', '525i/59.94', 0, 1, 0), ('525i/60', '525i/60', 0, 1, 0),
    ('PAL', 'PAL', 0, 1, 0), ('625i/50', '625i/50', 0, 1, 0),
    ('1080i/59.94', '525i/59.94', 0, 1, 0), ('1080i/59.94', '1080i/59.94', 1, 2, 0),
    ('1080i/60', '525i/60', 0, 1, 0), ('1080i/60', '1080i/60', 1, 2, 0),
    ('1080i/50', '625i/50', 0, 1, 0), ('1080i/50', '1080i/50', 1, 2, 0),
    ('1080p/23.98', '525i/59.94', 0, 1, 0), ('1080p/23.98', '1080p/23.98', 1, 2, 0),
    ('1080p/23.98', '1080i/59.94', 1, 3, 0),
    ('1080p/24', '525i/60', 0, 1, 0), ('1080p/24', '1080p/24', 1, 2, 0), ('1080p/24', '1080i/60', 1, 3, 0),
    ('720p/59.94', '525i/59.94', 0, 1, 0), ('720p/59.94', '720p/59.94', 1, 2, 0),
    ('720p/60', '525i/60', 0, 1, 0), ('720p/60', '720p/60', 1, 2, 0);

-- Video types: the Glimmercast offers the output types of code 0 and 1 only.
INSERT INTO "Video Types" VALUES
    ('HDSDI 4:2:2', 0, 1, 0, 0), ('SDI 4:2:2', 1, 2, 0, 0), ('ANALOG', 2, 3, 0, 0), ('HDSDI 4:4:4', 3, 4, 0, 1);
INSERT INTO "Output Video Types" VALUES
    ('HDSDI 4:2:2', 0, 1, 0, 0), ('SDI 4:2:2', 1, 2, 0, 0), ('ANALOG', 2, 3, 0, 0), ('HDSDI 4:4:4', 3, 4, 0, 1);

-- Matte lines: frame lines of the active picture (1080: 42 to 1121, 720: 26 to 745).
INSERT INTO "Matte Aspect Ratios" VALUES
    ('1.78:1 (16x9)', 0, 1, 0, 0, 42, 1121, 26, 745),
    ('1.85:1', 1, 2, 0, 0, 63, 1100, 40, 731),
    ('2.35:1', 2, 3, 0, 0, 173, 990, 114, 657),
    ('2.40:1', 3, 4, 0, 0, 182, 981, 120, 651),
    ('1.33:1 (4x3)', 4, 5, 0, 0, 42, 1121, 26, 745);

-- Character sizes: code 2 doubles the vertical scale, code 3 quadruples it.
INSERT INTO "Character Sizes" VALUES ('Small', 1, 1, 0, 0), ('Medium', 2, 2, 0, 0), ('Large', 3, 3, 0, 0);
INSERT INTO "Character Styles" VALUES
    ('White on Black', 0, 1, 0, 0), ('White on Grey', 1, 2, 0, 0), ('White, No Background', 2, 3, 0, 0),
    ('Black on White', 3, 4, 0, 0);

-- Raster limits of every character size on every standard.
CREATE TEMP TABLE "raster" (fam, hor, vmin, vmax);
INSERT INTO "raster" VALUES ('525', 40, 16, 250), ('625', 40, 20, 300), ('1080', 64, 20, 540), ('720', 64, 20, 360);
INSERT INTO "Character Max Positions"
    SELECT c."Description", s.d, 0, r.hor * 3 / (c."Code" + 2) - 1, r.vmin, r.vmax
    FROM "Character Sizes" c, "std" s JOIN "raster" r ON r.fam = s.fam ORDER BY c."Code", s.ord;

-- Film gauges and their texts in each export format.
INSERT INTO "Film Gauge" SELECT * FROM "gauge";

-- Film transfer rates, one row per rate and video standard (internal name).
INSERT INTO "Film Rate" SELECT r.id, r.d, r.code, r.ftl, r.ale, f.d, 0
    FROM "rate" r JOIN "ratefam" f ON f.fam = r.fam JOIN "std" s ON s.d = f.d ORDER BY r.code, s.ord;

-- The perf offset the head-offset wizard aims at: 0 for every perf of every gauge.
INSERT INTO "Perf Offset"
    WITH RECURSIVE perf(g, n, last) AS (
        SELECT "Film Gauge ID", 1, "Perf / Frame" FROM "Film Gauge"
        UNION ALL SELECT g, n + 1, last FROM perf WHERE n < last)
    SELECT g, n, 0 FROM perf ORDER BY g, n;

-- Telecine models with their default bi-phase rate and frame-pulse handling (codes below).
INSERT INTO "Biphase Rate" VALUES
    ('1 Pulse per Frame', 1, 1, 0, 0), ('2 Pulses per Frame', 2, 2, 0, 0), ('4 Pulses per Frame', 4, 3, 0, 0),
    ('8 Pulses per Frame', 8, 4, 0, 0), ('16 Pulses per Frame', 16, 5, 0, 0);
INSERT INTO "Frame Handling" VALUES
    ('Active Low Filtered', 1, 1, 0, 0), ('Active High Filtered', 2, 2, 0, 0), ('No Frame Pulse', 3, 3, 0, 0);
INSERT INTO "Telecine Types" VALUES
    ('Generic', 'Generic telecine with bi-phase and frame pulse outputs', 0, 0, 0, 4, 1, 1, 0),
    ('Flying Spot', 'Flying-spot telecine', 1, 2, 1, 4, 1, 2, 0),
    ('Line Array', 'Line-array telecine', 2, 3, 2, 8, 2, 3, 0),
    ('Film Scanner', 'Film scanner running at transfer speed', 3, 1, 0, 1, 3, 4, 0);

-- Capture modes: one capture-map byte per stimulus (bit 2 start, 1 end, 0 start next;
-- bits 6, 5, 4 make those boxes changeable).
INSERT INTO "Capture Modes" VALUES
    ('Lock Entry to Lock Exit', 1, 0, 0, 116, 114, 114, 112, 112, 113, 0, 0, 112, 112, 112),
    ('KeyKode Break', 2, 0, 0, 116, 114, 114, 112, 112, 119, 0, 0, 112, 112, 112),
    ('GPI', 3, 0, 0, 112, 112, 114, 119, 112, 112, 0, 0, 112, 112, 112),
    ('Frame Grab', 4, 0, 0, 112, 112, 112, 112, 119, 112, 0, 0, 112, 112, 112),
    ('VTR TC Break', 5, 1, 0, 116, 114, 112, 112, 112, 112, 0, 0, 119, 112, 112),
    ('ATR TimeCode Break', 6, 0, 0, 116, 114, 112, 112, 112, 112, 0, 0, 112, 119, 112),
    ('TAG Change', 7, 1, 0, 116, 114, 112, 112, 112, 112, 0, 0, 112, 112, 119),
    ('DAILY ROLL IN', 8, 0, 1, 0, 2, 2, 0, 0, 0, 5, 0, 0, 0, 0),
    ('DAILY ROLL IN & OUT', 9, 0, 1, 0, 2, 2, 0, 0, 0, 4, 2, 0, 0, 0),
    ('Manual', 10, 0, 0, 112, 112, 112, 112, 112, 112, 0, 0, 112, 112, 112);

-- Reference sources; the conversions look up codes 1 to 5, 7 and 25.
INSERT INTO "Reference Sources" VALUES
    ('Priority 1: 6 Hz Input', 1, 1, 1, 0, 0, 1, 0, 3, 2, 1),
    ('Priority 2: ANC Time Code', 2, 2, 0, 0, 0, 1, 1, 2, 3, 1),
    ('Priority 3: LTC Input', 3, 3, 0, 0, 0, 1, 1, 1, 2, 3),
    ('Not Used', 4, 4, 0, 0, 0, 1, 0, 0, 0, 0),
    ('Video Reference', 5, 5, 0, 1, 1, 1, 1, 0, 0, 0),
    ('Tri-Level Sync', 6, 6, 0, 0, 1, 0, 0, 0, 0, 0),
    ('Input Video', 7, 7, 1, 0, 1, 0, 0, 0, 0, 0),
    ('Internal 24 Hz', 25, 8, 0, 1, 0, 1, 1, 0, 0, 0);

-- KeyKode edge-code styles; the last character of the ID is the style digit.
INSERT INTO "Edge Style" VALUES
    ('ES4', 'KeyKode (Standard)', 4, 1, 0, 0),
    ('ES1', 'KeyKode Version 1', 1, 2, 0, 0),
    ('ES2', 'KeyKode Version 2', 2, 3, 0, 0),
    ('ES3', 'Edge Code', 3, 4, 0, 0);

-- KeyKode jam modes (codes 1 to 4 need a head offset; 0, 5 and 7 count as manual) and the
-- film time-code jam modes.
INSERT INTO "KeyKode Jam Modes" VALUES
    ('KKJAMONCE', 'KeyKode Reader - Jam Once', 1, 1, 0, 0),
    ('KKJAMCONT', 'KeyKode Reader - Continuous Jam', 2, 2, 0, 0),
    ('KKJAMPLAY', 'KeyKode Reader - Jam in Play', 3, 3, 0, 0),
    ('KKJAMSPLICE', 'KeyKode Reader - Rejam on Splice', 4, 4, 0, 0),
    ('KKMANUAL', 'KeyKode Manual Preset', 0, 5, 0, 0),
    ('KKFCLK', 'Film Frame Clock', 5, 6, 0, 0),
    ('KKANC', 'Ancillary Data', 6, 7, 0, 0),
    ('KKOFF', 'KeyKode Not Used', 7, 8, 0, 0),
    ('FTCOFF', 'Film TC Jam Off', 0, 1, 0, 0),
    ('FTCONCE', 'Film TC Jam Once', 1, 2, 0, 0),
    ('FTCCONT', 'Film TC Continuous Jam', 2, 3, 0, 0);

INSERT INTO "Virtual Slate Modes" VALUES
    ('Off', 0, 1, 0, 0), ('On at Event Start for Duration', 1, 2, 0, 0),
    ('On between Events and for Duration', 2, 3, 0, 1), ('On between Events', 3, 4, 0, 0);
INSERT INTO "SDI Program Output" VALUES
    ('All Windows', 0, 1, 0, 0), ('Clean', 1, 2, 0, 0), ('Virtual Slate Windows', 2, 3, 0, 0),
    ('No Windows', 3, 4, 0, 0);
INSERT INTO "No Video In Styles" VALUES
    ('Black', 0, 1, 0, 0), ('Blue', 1, 2, 0, 0), ('Colour Bars', 2, 3, 0, 0), ('Freeze Last Frame', 3, 4, 0, 0);
INSERT INTO "Down Converter Filters" VALUES
    ('Default', 0, 1, 0, 0), ('Sharp', 1, 2, 0, 0), ('Soft', 2, 3, 0, 0), ('Custom', 3, 4, 0, 0);
INSERT INTO "Down Converter Modes" VALUES
    ('16 x 9 Letterbox', 0, 1, 0, 0), ('4 x 3 Centre Cut', 1, 2, 0, 0), ('16 x 9 Anamorphic', 2, 3, 0, 0),
    ('14 x 9 Letterbox', 3, 4, 0, 0);
INSERT INTO "Down Converter Process Modes"
    SELECT m.d, m.code, m.ord, 0, 0, s.d FROM (
        SELECT 'Field Processing' AS d, 0 AS code, 1 AS ord, 0 AS prog UNION ALL
        SELECT 'Frame Processing', 1, 2, 0 UNION ALL
        SELECT 'Progressive Processing', 2, 3, 1) m
    JOIN "std" s ON s.fam IN ('1080', '720') AND (m.prog = 0 OR s.prog = 1) ORDER BY m.ord, s.ord;

-- Optional unit features the program asks for by name.
INSERT INTO "Misc Options" VALUES
    ('24 FPS Audio TC', 0, 0), ('Bitmapped VANC group select', 0, 0), ('CDL IN VANC', 0, 0),
    ('Letterbox Mask', 0, 0);

.read system_sources.sql
