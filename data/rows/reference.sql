-- Reference data that the system database's lists and templates and the user database's
-- factory rows are both built from (temporary tables: they do not stay in the files).

-- Video standards: the description is the internal name. Line limits per raster family; d1 and d2
-- are the VITC lines of one and two codes, d3a and d3b the first code's lines with three codes
-- (the other two follow on the next lines, so the second line stands three apart).
CREATE TEMP TABLE "std" (d, code, rate, frac, prog, ord, fam);
INSERT INTO "std" VALUES
    ('NTSC', 1, 30, 1, 0, 1, '525'), ('525i/59.94', 2, 30, 1, 0, 2, '525'), ('525i/60', 3, 30, 0, 0, 3, '525'),
    ('PAL', 4, 25, 0, 0, 4, '625'), ('625i/50', 5, 25, 0, 0, 5, '625'),
    ('1080i/59.94', 6, 30, 1, 0, 6, '1080'), ('1080i/60', 7, 30, 0, 0, 7, '1080'), ('1080i/50', 8, 25, 0, 0, 8, '1080'),
    ('1080p/23.98', 9, 24, 1, 1, 9, '1080'), ('1080p/24', 10, 24, 0, 1, 10, '1080'),
    ('720p/59.94', 11, 30, 1, 1, 11, '720'), ('720p/60', 12, 30, 0, 1, 12, '720');
CREATE TEMP TABLE "fam" (fam, vmin, vmax, d1, d2, d3a, d3b, ancmin, ancmax, anc, f1min, f1max, f2min, f2max);
INSERT INTO "fam" VALUES
    ('525', 10, 20, 14, 16, 14, 17, 10, 20, 12, 21, 263, 284, 525),
    ('625', 6, 22, 19, 21, 16, 19, 6, 22, 20, 23, 310, 336, 623),
    ('1080', 9, 20, 9, 11, 9, 12, 9, 20, 9, 42, 1121, 42, 1121),
    ('720', 9, 25, 9, 11, 9, 12, 9, 25, 9, 26, 745, 26, 745);

-- Film gauges: ID, description, code, perfs per frame, foot and key, FTL, ALE and ODB texts.
CREATE TEMP TABLE "gauge" (id, d, code, perf_frame, perf_foot, perf_key, ftl, ale, odb, ign);
INSERT INTO "gauge" VALUES
    ('FG354P', '35 mm 4 perf', 1, 4, 64, 64, '35mm 4P', '35 mm,4 perf', '35mm 4 perf', 0),
    ('FG353P', '35 mm 3 perf', 2, 3, 64, 64, '35mm 3P', '35 mm,3 perf', '35mm 3 perf', 0),
    ('FG352P', '35 mm 2 perf', 3, 2, 64, 64, '35mm 2P', '35 mm,2 perf', '35mm 2 perf', 0),
    ('FG358P', '35 mm 8 perf', 4, 8, 64, 64, '35mm 8P', '35 mm,8 perf', '35mm 8 perf', 0),
    ('FG354R', '35 mm 4 perf reverse', 5, 4, 64, 64, '35mm 4PR', '35 mm,4 perf', '35mm 4 perf', 0),
    ('FG665P', '65 mm (120) 5 perf', 6, 5, 120, 120, '65mm 5P', '65 mm,5 perf', '65mm 5 perf', 0),
    ('FG668P', '65 mm (120) 8 perf', 7, 8, 120, 120, '65mm 8P', '65 mm,8 perf', '65mm 8 perf', 0),
    ('FG6615P', '65 mm (120) 15 perf', 8, 15, 120, 120, '65mm 15P', '65 mm,15 perf', '65mm 15 perf', 0),
    ('FG1620', '16 mm 20 frm/key', 9, 1, 40, 20, '16mm', '16 mm', '16mm', 0);

-- Film transfer rates and the video standards (by raster family) each is offered with.
CREATE TEMP TABLE "rate" (id, d, code, ftl, ale, fam);
INSERT INTO "rate" VALUES
    ('FR24P', '24 frames per second (60i)', 1, '24', '24', '60i'),
    ('FR3060I', '30 frames per second (60i)', 2, '30', '30', '60i'),
    ('FR2424P', '24 frames per second (24P)', 3, '24', '24', '24p'),
    ('FR2550I', '25 frames per second (50i)', 4, '25', '25', '50i'),
    ('FR2450I', '24 frames per second (50i)', 5, '24', '24', '50i'),
    ('FR3060P', '30 frames per second (60P)', 6, '30', '30', '60p'),
    ('FR2460P', '24 frames per second (60P)', 7, '24', '24', '60p');
CREATE TEMP TABLE "ratefam" (d, fam);
INSERT INTO "ratefam" VALUES
    ('NTSC', '60i'), ('525i/59.94', '60i'), ('525i/60', '60i'), ('1080i/59.94', '60i'), ('1080i/60', '60i'),
    ('PAL', '50i'), ('625i/50', '50i'), ('1080i/50', '50i'), ('1080p/23.98', '24p'), ('1080p/24', '24p'),
    ('720p/59.94', '60p'), ('720p/60', '60p');

-- Head offsets: one per film gauge and film rate (the ID), for every video standard the rate is
-- offered with.
CREATE TEMP VIEW "head_offset_rows" AS
    SELECT g.code * 100 + r.code AS id, f.d AS std, g.id AS gauge, r.id AS rate
    FROM "gauge" g, "rate" r JOIN "ratefam" f ON f.fam = r.fam JOIN "std" s ON s.d = f.d
    ORDER BY g.code, r.code, s.ord;

-- Character window templates, one per window and device. Columns of "win": number, name, main
-- length, symbol length, field length, default row and column, on, symbol on, field on, group
-- (C core, F film, P production, L camera/lens, D CDL), devices ('B' both, 'E' Encoder only,
-- 'G' Glimmercast only), list order.
CREATE TEMP TABLE "win" (num, name, len, sym, fld, vert, hor, won, son, fon, grp, dev, ord);
INSERT INTO "win" VALUES
    (1, 'Video Time Code', 11, 3, 0, 200, 0, 1, 0, 0, 'C', 'B', 1),
    (5, 'Video User Bits', 11, 3, 0, 212, 0, 0, 0, 0, 'C', 'B', 2),
    (3, 'Audio Time Code', 11, 3, 0, 200, 16, 0, 0, 0, 'C', 'B', 3),
    (16, 'Audio User Bits', 11, 3, 0, 212, 16, 0, 0, 0, 'C', 'B', 4),
    (2, 'KeyKode', 8, 9, 1, 224, 0, 1, 1, 0, 'F', 'B', 5),
    (4, 'Ink Numbers', 8, 5, 1, 236, 0, 0, 1, 0, 'F', 'E', 6),
    (18, 'Film Time Code', 11, 3, 0, 224, 20, 0, 0, 0, 'F', 'E', 7),
    (19, 'ABS Frame Count', 8, 0, 0, 236, 20, 0, 0, 0, 'F', 'B', 8),
    (12, 'VT Roll', 8, 4, 0, 20, 0, 0, 0, 0, 'C', 'B', 9),
    (20, 'Tag', 8, 4, 0, 20, 14, 0, 0, 0, 'C', 'G', 10),
    (14, 'Text', 40, 0, 0, 32, 0, 0, 0, 0, 'C', 'B', 11),
    (34, 'Text2', 40, 0, 0, 44, 0, 0, 0, 0, 'C', 'B', 12),
    (35, 'Text3', 40, 0, 0, 56, 0, 0, 0, 0, 'C', 'B', 13),
    (17, 'Daily Roll', 8, 3, 0, 68, 0, 0, 0, 0, 'P', 'B', 14),
    (8, 'Lab Roll', 8, 3, 0, 68, 12, 0, 0, 0, 'P', 'B', 15),
    (6, 'Camera Roll', 8, 3, 0, 80, 0, 0, 0, 0, 'P', 'B', 16),
    (7, 'Sound Roll', 8, 3, 0, 80, 12, 0, 0, 0, 'P', 'B', 17),
    (9, 'Scene', 8, 3, 0, 92, 0, 0, 0, 0, 'P', 'B', 18),
    (10, 'Take', 6, 3, 0, 92, 12, 0, 0, 0, 'P', 'B', 19),
    (11, 'Slate', 8, 3, 0, 104, 0, 0, 0, 0, 'P', 'B', 20),
    (13, 'Date', 10, 3, 0, 104, 12, 0, 0, 0, 'P', 'B', 21),
    (21, 'Episode', 8, 3, 0, 116, 0, 0, 0, 0, 'P', 'B', 22),
    (22, 'Facility Name', 22, 0, 0, 116, 0, 0, 0, 0, 'C', 'B', 23),
    (23, 'Miscellaneous Text', 40, 0, 0, 128, 0, 0, 0, 0, 'P', 'B', 24),
    (24, 'Lens', 8, 3, 0, 140, 0, 0, 0, 0, 'L', 'G', 25),
    (25, 'Camera Speed', 8, 3, 0, 140, 12, 0, 0, 0, 'L', 'G', 26),
    (26, 'Shutter Angle', 8, 3, 0, 152, 0, 0, 0, 0, 'L', 'G', 27),
    (27, 'CDL Slope', 20, 3, 0, 164, 0, 0, 0, 0, 'D', 'B', 28),
    (28, 'CDL Offset', 20, 3, 0, 176, 0, 0, 0, 0, 'D', 'B', 29),
    (29, 'CDL Power', 20, 3, 0, 188, 0, 0, 0, 0, 'D', 'B', 30),
    (30, 'CDL Saturation', 8, 3, 0, 188, 24, 0, 0, 0, 'D', 'B', 31),
    (15, 'Debug', 20, 0, 0, 20, 0, 0, 0, 0, 'C', 'B', 32),
    (36, 'Debug2', 20, 0, 0, 32, 0, 0, 0, 0, 'C', 'B', 33),
    (37, 'Debug3', 20, 0, 0, 44, 0, 0, 0, 0, 'C', 'B', 34);
-- The windows of every configuration named in "window_owner", for both devices.
CREATE TEMP TABLE "window_owner" (name);
CREATE TEMP VIEW "window_rows" AS
    WITH "slot"(d, tag) AS (VALUES (0, 'E'), (1, 'G'))
    SELECT o.name, w.num, w.name, w.vert, w.hor, w.len, w.won, 0, w.son, w.fon, w.sym, w.fld,
           w.hor, w.vert, w.won, 0, w.son, w.fon,
           (w.dev = 'G'), s.d, (w.dev = 'E'), 0, w.ord,
           (w.grp = 'C'), (w.grp = 'P'), (w.grp = 'F'), (w.grp = 'L'), (w.grp = 'D')
    FROM "window_owner" o, "slot" s, "win" w ORDER BY o.rowid, s.d, w.ord;

-- Device parameters of the current release with their defaults. Class 0, 1 and 25 belong to the
-- Encoder, class 15 to the Glimmercast; parameters 0 to 4 of classes 15 and 25 set GPIO pins.
CREATE TEMP TABLE "param" (class, num, name, value, description);
INSERT INTO "param" VALUES
    (0, 0, 'Auto Video Standard Off', 0, 'Non-zero switches the automatic video standard off.'),
    (0, 3, 'SDI Program Output Windows', -1, '0 clean, -1 all windows, -257 virtual slate windows only.'),
    (0, 12, 'No Video In Style', 0, 'What the output shows while no input video is present.'),
    (1, 18, '24 Hz Reference Offset', 0, 'Offset of the 24 Hz reference in frames.'),
    (1, 29, 'Active LUT', 0, 'Look-up table in use (0 to 15).'),
    (1, 31, 'Production Metadata', 0, 'Non-zero sends production metadata to the unit.'),
    (1, 32, '24 Hz Reference', 0, '0 internal, -1 ANC time code, -2 LTC input.'),
    (1, 33, 'LUT and ANC Control', 62, 'Bits: 1 program LUT, 2 monitor LUT, 4 program ANC delete, 8 monitor ANC delete, 16 monitor ANC.'),
    (15, 0, 'GPIO Pin 1', 0, 'Function of GPIO pin 1.'),
    (15, 1, 'GPIO Pin 2', 0, 'Function of GPIO pin 2.'),
    (15, 2, 'GPIO Pin 3', 0, 'Function of GPIO pin 3.'),
    (15, 3, 'GPIO Pin 4', 0, 'Function of GPIO pin 4.'),
    (15, 4, 'GPIO Pin 5', 0, 'Function of GPIO pin 5.'),
    (15, 10, '24 Hz Reference Offset', 0, 'Offset of the 24 Hz reference in frames.'),
    (15, 12, '6 Hz Reference Priority', 3, 'Priority of the 6 Hz input as 24 Hz reference.'),
    (15, 13, 'ANC Reference Priority', 2, 'Priority of ANC time code as 24 Hz reference.'),
    (15, 14, 'LTC Reference Priority', 1, 'Priority of the LTC input as 24 Hz reference.'),
    (15, 25, 'ANC Fallback', 0, '0 or more: fall back to LTC when ANC is missing.'),
    (25, 0, 'GPIO Pin 1', 0, 'Function of GPIO pin 1.'),
    (25, 1, 'GPIO Pin 2', 0, 'Function of GPIO pin 2.'),
    (25, 2, 'GPIO Pin 3', 0, 'Function of GPIO pin 3.'),
    (25, 3, 'GPIO Pin 4', 0, 'Function of GPIO pin 4.'),
    (25, 4, 'GPIO Pin 5', 0, 'Function of GPIO pin 5.'),
    (25, 32, 'Relay Port Output', 0, 'Sends codes to the relay port of the telecine controller.');
