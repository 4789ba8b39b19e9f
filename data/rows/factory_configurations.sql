-- The factory configurations ("System Default ..."), one row per device, with the windows of
-- both devices. Columns of "factory": name, video standard, operating mode, film rate, input
-- video type, the Glimmercast's output type and output standard (the Glimmercast puts out SDI
-- or HD-SDI only). Each can be sent as it stands: three VITC codes with their second lines three
-- apart, and the KeyKode preset by hand (a reader's jam modes need a learned head offset).
CREATE TEMP TABLE "factory" (name, std, mode, frate, vtype, gctype, gcstd);
INSERT INTO "factory" VALUES
    ('System Default NTSC Bi-Phase Test Config', 'NTSC', 'Bi-Phase Accuracy Test',
     '24 frames per second (60i)', 'ANALOG', 'SDI 4:2:2', 'NTSC'),
    ('System Default NTSC KeyKode Test Config', 'NTSC', 'KeyKode Accuracy Test',
     '24 frames per second (60i)', 'ANALOG', 'SDI 4:2:2', 'NTSC'),
    ('System Default PAL Bi-Phase Test Config', 'PAL', 'Bi-Phase Accuracy Test',
     '25 frames per second (50i)', 'ANALOG', 'SDI 4:2:2', 'PAL'),
    ('System Default PAL KeyKode Test Config', 'PAL', 'KeyKode Accuracy Test',
     '25 frames per second (50i)', 'ANALOG', 'SDI 4:2:2', 'PAL'),
    ('System Default SD60I BiPhase Test Config', '525i/59.94', 'Bi-Phase Accuracy Test',
     '24 frames per second (60i)', 'SDI 4:2:2', 'SDI 4:2:2', '525i/59.94'),
    ('System Default SD60I KeyKode Test Config', '525i/59.94', 'KeyKode Accuracy Test',
     '24 frames per second (60i)', 'SDI 4:2:2', 'SDI 4:2:2', '525i/59.94'),
    ('System Default SD50I BiPhase Test Config', '625i/50', 'Bi-Phase Accuracy Test',
     '25 frames per second (50i)', 'SDI 4:2:2', 'SDI 4:2:2', '625i/50'),
    ('System Default SD50I KeyKode Test Config', '625i/50', 'KeyKode Accuracy Test',
     '25 frames per second (50i)', 'SDI 4:2:2', 'SDI 4:2:2', '625i/50'),
    ('System Default HD24P BiPhase Test Config', '1080p/23.98', 'Bi-Phase Accuracy Test',
     '24 frames per second (24P)', 'HDSDI 4:2:2', 'SDI 4:2:2', '525i/59.94'),
    ('System Default HD24P KeyKode Test Config', '1080p/23.98', 'KeyKode Accuracy Test',
     '24 frames per second (24P)', 'HDSDI 4:2:2', 'SDI 4:2:2', '525i/59.94'),
    ('System Default HD60I BiPhase Test Config', '1080i/59.94', 'Bi-Phase Accuracy Test',
     '24 frames per second (60i)', 'HDSDI 4:2:2', 'SDI 4:2:2', '525i/59.94'),
    ('System Default HD60I KeyKode Test Config', '1080i/59.94', 'KeyKode Accuracy Test',
     '24 frames per second (60i)', 'HDSDI 4:2:2', 'SDI 4:2:2', '525i/59.94'),
    ('System Default HD50I BiPhase Test Config', '1080i/50', 'Bi-Phase Accuracy Test',
     '25 frames per second (50i)', 'HDSDI 4:2:2', 'SDI 4:2:2', '625i/50'),
    ('System Default HD50I KeyKode Test Config', '1080i/50', 'KeyKode Accuracy Test',
     '25 frames per second (50i)', 'HDSDI 4:2:2', 'SDI 4:2:2', '625i/50');

INSERT INTO "Configurations" (
    "Device", "Name", "Resolution", "Video Mode", "Operating Mode", "Input Video Type", "Output Video Type",
    "Output Video Std", "720P Ref", "24 Hz Ref", "24 Hz Offset", "Active LUT", "PGM LUT Enable", "MON LUT Enable",
    "CDL ANC Enable", "Matte Aspect Ratio", "Matte Top Line", "Matte Bot Line", "Matte PGM Ctrl", "Matte MON Ctrl",
    "No Video In", "VITC Lines", "Video Time", "Video UB", "ANC Fallback", "Audio Time", "Audio UB", "KeyKode", "Ink",
    "LTC Time", "LTC UB", "Audio LTC Time", "Audio LTC UB", "Audio Time Rate", "VITC1 Time", "VITC1 UB", "VITC2",
    "VITC3 Time", "VITC3 UB", "Film Gauge", "Film Rate", "Edge Style", "Telecine Type", "Biphase Rate",
    "Frame Pulse Handling", "Film Delay", "Video Delay", "Telecine Setup", "Override Telecine", "VITC On/Off",
    "Character Size", "Character Style", "Virtual Slate Mode", "SDI Prog Out", "DownConverter Mode",
    "HDZ Process Mode", "HDZ Horiz Filter", "HDZ Vert Filter", "HDZ Parameter File", "Video Time DF", "Video UB DF",
    "audio Time DF", "audio UB DF", "Video TC Offset", "Audio TC Offset", "VITC1 Line1", "VITC1 Line2",
    "VITC2 Line1", "VITC2 Line2", "VITC3 Line1", "VITC3 Line2", "Show 2nd Line Number", "Synchronize Line Numbers",
    "ANC Line", "ANC On/Off", "MON ANC Enable", "ANC Delete Line", "PGM ANC Delete", "MON ANC Delete",
    "White Flag Line1", "White Flag", "KK Play Window", "KK Shuttle Window", "KK Dropout Delay", "TC Play Window",
    "TC Shuttle Window", "Film TC Jam", "Capture Mode", "Capture Get KK", "Capture Get Audio", "Capture Get Ink",
    "Capture Get Comments", "Clear Comments on Capture", "Append Camera to Take", "Auto Increment Take",
    "Capture In Delay", "Capture Out Advance", "Minimum Event Size", "Capture Mode Lock Entry",
    "Capture Mode Lock Exit", "Capture Mode GPI", "Capture Mode Frame Grab", "Capture Mode VTR TC Break",
    "Capture Mode ATR TC Break", "Capture Mode TAG Change", "Capture Mode Telecine Stop",
    "Capture Mode KeyKode Break", "Capture Mode Daily Roll Ink In", "Capture Mode Daily Roll Ink Out",
    "Text Message", "Text Message2", "Text Message3", "Slate Length", "Film", "Production", "Field Production", "CDL",
    "HWOptions", "White Flag Line2", "TAG Source")
WITH "slot"(d) AS (VALUES (0), (1))
SELECT d.d, f.name, CASE WHEN s.fam IN ('1080', '720') THEN '1' ELSE '0' END, f.std, f.mode, f.vtype,
    CASE d.d WHEN 0 THEN f.vtype ELSE f.gctype END, CASE d.d WHEN 0 THEN f.std ELSE f.gcstd END,
    CASE d.d WHEN 0 THEN 'Video Reference' ELSE 'Input Video' END,
    CASE d.d WHEN 0 THEN 'Internal 24 Hz' ELSE 'Priority 3: LTC Input' END, '0', 0, 0, d.d = 0,
    0, '1.78:1 (16x9)', m.f1min, m.f2max, 'Off', 'Off',
    'Black', 3, 'Video LTC Reader Time', 'Video LTC Reader User Bits', 1, 'Audio LTC Reader Time',
    'Audio LTC Reader User Bits', CASE d.d WHEN 0 THEN 'KeyKode Manual Preset' ELSE 'Film Ancillary Data Reader' END,
    CASE d.d WHEN 0 THEN 'Ink Number Counter' ELSE '' END,
    'Video LTC Reader Time', 'Video LTC Reader User Bits', 'Audio LTC Reader Time', 'Audio LTC Reader User Bits',
    CASE s.rate WHEN 24 THEN 30 ELSE s.rate END, 'Time Code Generator', 'User Bits Generator', 'Time Code Generator',
    'Time Code Generator', 'User Bits Generator', '35 mm 4 perf', f.frate, 'KeyKode (Standard)', 'Generic',
    '4 Pulses per Frame', 'Active Low Filtered', 2, 2, 'SYSTEM DEFAULT', 0, 1,
    'Small', 'White on Black', 'On at Event Start for Duration', 'All Windows', '16 x 9 Letterbox',
    'Field Processing', 'Default', 'Default', '', 2, 2, 2, 2, '00:00:00:00', '00:00:00:00', m.d3a, m.d3b,
    m.d3a + 1, m.d3b + 1, m.d3a + 2, m.d3b + 2, 1, 0,
    m.anc, s.fam IN ('1080', '720'), 0, m.anc, d.d = 0, d.d = 0,
    m.d1 - 2, 0, 2, 10, 3, 2, 10, 'Film TC Jam Off', 'Lock Entry to Lock Exit', 1, 1, d.d = 0,
    0, 1, 0, 1, 0, 0, 12, 116,
    114, 112, 112, 112,
    112, 112, 114,
    113, 0, 0,
    '', '', '', 5, 1, 1, 1, 1,
    0, m.d2 - 2, 'Auto'
FROM "factory" f JOIN "std" s ON s.d = f.std JOIN "fam" m ON m.fam = s.fam, "slot" d
ORDER BY f.rowid, d.d;

INSERT INTO "window_owner" SELECT name FROM "factory" ORDER BY rowid;
INSERT INTO "Character Windows" SELECT * FROM "window_rows";
