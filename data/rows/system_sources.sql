-- Code sources, operating modes and which source each mode allows in each code field.

-- [Code Sources]: one row per generator output (the field tokens of the editor's source lists)
-- and one per source. Columns: token, description, code, generator number, drop-frame token,
-- not on the Encoder, not on the Glimmercast.
INSERT INTO "Code Sources" ("Field Value", "Description", "Code", "Gen Number", "Drop Frame", "Ignore", "Ignore1") VALUES
    ('VTRT', 'Video Time Code Output', 1, 1, '', 0, 0),
    ('VTRU', 'Video User Bits Output', 2, 2, '', 0, 0),
    ('ATRT', 'Audio Time Code Output', 3, 3, '', 0, 0),
    ('ATRU', 'Audio User Bits Output', 4, 4, '', 0, 0),
    ('LOGKK', 'KeyKode Output', 5, 5, '', 0, 0),
    ('LOGINK', 'Ink Output', 6, 6, '', 0, 1),
    ('LOGTAG', 'Tag Output', 7, 7, '', 0, 0),
    ('LOGABS', 'ABS Frames Output', 8, 8, '', 0, 0),
    ('LTCT', 'Video LTC Output Time', 9, 9, '', 0, 0),
    ('LTCU', 'Video LTC Output User Bits', 10, 10, '', 0, 0),
    ('LTC1GT', 'LTC Generator 1 Time', 11, 9, '', 1, 0),
    ('LTC1GU', 'LTC Generator 1 User Bits', 12, 10, '', 1, 0),
    ('LTC2GT', 'Audio LTC Output Time', 13, 11, '', 0, 1),
    ('LTC2GU', 'Audio LTC Output User Bits', 14, 12, '', 0, 1),
    ('VITC1T', 'VITC 1 Output Time', 15, 13, '', 0, 0),
    ('VITC1U', 'VITC 1 Output User Bits', 16, 14, '', 0, 0),
    ('VITC2', 'VITC 2 Output', 17, 15, '', 0, 0),
    ('VITC3T', 'VITC 3 Output Time', 18, 16, '', 0, 0),
    ('VITC3U', 'VITC 3 Output User Bits', 19, 17, '', 0, 0),
    ('_OFF', 'Not Being Used', 20, 0, '', 0, 0),
    ('VLTCRT', 'Video LTC Reader Time', 21, 32, 'SLAVE', 0, 0),
    ('VLTCRU', 'Video LTC Reader User Bits', 22, 33, 'SLAVE UB', 0, 0),
    ('ALTCRT', 'Audio LTC Reader Time', 23, 34, 'SLAVE', 0, 0),
    ('ALTCRU', 'Audio LTC Reader User Bits', 24, 35, 'SLAVE UB', 0, 0),
    ('VITC1RT', 'VITC 1 Reader Time', 25, 36, 'VITC', 0, 0),
    ('VITC1RU', 'VITC 1 Reader User Bits', 26, 37, 'VITC UB', 0, 0),
    ('VITC2R', 'VITC 2 Reader', 27, 38, 'VITC', 0, 0),
    ('VITC3RT', 'VITC 3 Reader Time', 28, 39, 'VITC', 0, 0),
    ('VITC3RU', 'VITC 3 Reader User Bits', 29, 40, 'VITC UB', 0, 0),
    ('GENT', 'Time Code Generator', 30, 41, 'MANUAL', 0, 0),
    ('GENU', 'User Bits Generator', 31, 42, '', 0, 0),
    ('VRECT', 'Video Recorder Time', 32, 43, 'SLAVE', 0, 0),
    ('VRECU', 'Video Recorder User Bits', 33, 44, 'SLAVE UB', 0, 0),
    ('ARRIT', 'ARRI Code Reader Time', 34, 45, 'FILM TC', 0, 1),
    ('ARRIU', 'ARRI Code Reader User Bits', 35, 46, '', 0, 1),
    ('MTXT', 'Matrix Time Code Reader Time', 36, 47, 'FILM TC', 0, 1),
    ('MTXU', 'Matrix Time Code Reader User Bits', 37, 48, '', 0, 1),
    ('ANCT', 'Ancillary Time Code Reader Time', 38, 49, 'SLAVE', 1, 0),
    ('ANCU', 'Ancillary Time Code Reader User Bits', 39, 50, 'SLAVE UB', 1, 0),
    ('RP188T', 'RP188 Reader Time', 40, 51, 'SLAVE', 1, 0),
    ('RP188U', 'RP188 Reader User Bits', 41, 52, 'SLAVE UB', 1, 0),
    ('FANC', 'Film Ancillary Data Reader', 42, 53, '', 1, 0),
    ('FANCTAG', 'Film Ancillary Data Reader Tag', 43, 54, '', 1, 0),
    ('KEYKODE', 'KeyKode Reader', 44, 55, '', 0, 0),
    ('FCLK', 'Film Frame Clock', 45, 56, '', 0, 0),
    ('ANC', 'Ancillary Reader', 46, 57, '', 0, 0),
    ('ABS', 'Absolute Frame Counter', 47, 58, '', 0, 0),
    ('TAG', 'Database Logical Tag', 48, 59, '', 0, 0),
    ('INKC', 'Ink Number Counter', 49, 60, '', 0, 1),
    ('HEXU', 'HEX User Bits', 50, 61, '', 0, 1);

-- Operating modes, in list order.
INSERT INTO "Operating Mode" ("Name", "Description", "VITC Mode", "Order", "Ignore", "Ignore1") VALUES
    ('Film Transfer', 'Film transfer with KeyKode, ink and time code logging.', 3, 1, 0, 0),
    ('Multi-Camera Episodic', 'Multi-camera episodic transfer with audio time code from the slate.', 3, 2, 0, 0),
    ('Slate & Chase', 'Audio time code chased from the slate for syncing dailies.', 3, 3, 0, 0),
    ('Pre-stripe Timecode', 'Transfer onto pre-striped tape: video time code from the recorder.', 3, 4, 0, 0),
    ('HD Video Downconvert', 'High-definition transfer with down-converted output.', 3, 5, 0, 0),
    ('Bi-Phase Accuracy Test', 'Checks the bi-phase frame count against the time code.', 3, 6, 0, 0),
    ('KeyKode Accuracy Test', 'Checks the KeyKode reader against the frame count.', 3, 7, 0, 0),
    ('Test', 'Every source offered, for checking the system.', 3, 8, 0, 0);

-- The sources offered in each code field, per device ('B' both, 'E' Encoder, 'G' Glimmercast).
-- Every mode offers them for each of the three VITC modes.
CREATE TEMP TABLE "offer" (field, value, ord, dev);
INSERT INTO "offer" VALUES
    ('VTRT', 'VLTCRT', 1, 'B'), ('VTRT', 'VITC1RT', 2, 'B'), ('VTRT', 'ANCT', 3, 'G'), ('VTRT', 'RP188T', 4, 'G'),
    ('VTRT', 'ARRIT', 5, 'E'), ('VTRT', 'MTXT', 6, 'E'), ('VTRT', 'VRECT', 7, 'B'), ('VTRT', 'GENT', 8, 'B'),
    ('VTRT', 'ANCU', 9, 'G'), ('VTRT', 'FANC', 10, 'G'),
    ('VTRU', 'VLTCRU', 1, 'B'), ('VTRU', 'VITC1RU', 2, 'B'), ('VTRU', 'ANCU', 3, 'G'), ('VTRU', 'RP188U', 4, 'G'),
    ('VTRU', 'ARRIU', 5, 'E'), ('VTRU', 'MTXU', 6, 'E'), ('VTRU', 'VRECU', 7, 'B'), ('VTRU', 'GENU', 8, 'B'),
    ('VTRU', 'ANCT', 9, 'G'), ('VTRU', 'RP188T', 10, 'G'), ('VTRU', 'FANC', 11, 'G'),
    ('ATRT', 'ALTCRT', 1, 'B'), ('ATRT', 'VLTCRT', 2, 'B'), ('ATRT', 'ANCT', 3, 'G'), ('ATRT', 'GENT', 4, 'B'),
    ('ATRT', '_OFF', 5, 'B'), ('ATRT', 'ARRIT', 6, 'E'), ('ATRT', 'MTXT', 7, 'E'), ('ATRT', 'ANCU', 8, 'G'),
    ('ATRT', 'FANC', 9, 'G'), ('ATRT', 'VITC3RT', 10, 'G'),
    ('ATRU', 'ALTCRU', 1, 'B'), ('ATRU', 'VLTCRU', 2, 'B'), ('ATRU', 'ANCU', 3, 'G'), ('ATRU', 'GENU', 4, 'B'),
    ('ATRU', '_OFF', 5, 'B'), ('ATRU', 'ALTCRT', 6, 'E'), ('ATRU', 'HEXU', 7, 'E'), ('ATRU', 'ANCT', 8, 'G'),
    ('ATRU', 'FANC', 9, 'G'), ('ATRU', 'VITC3RU', 10, 'G'),
    ('LOGKK', 'KKJAMONCE', 1, 'E'), ('LOGKK', 'KKJAMCONT', 2, 'E'), ('LOGKK', 'KKJAMPLAY', 3, 'E'),
    ('LOGKK', 'KKJAMSPLICE', 4, 'E'), ('LOGKK', 'KKMANUAL', 5, 'E'), ('LOGKK', 'KKFCLK', 6, 'E'),
    ('LOGKK', 'KKANC', 7, 'E'), ('LOGKK', 'KKOFF', 8, 'E'),
    ('LOGKK', 'FANC', 1, 'G'), ('LOGKK', '_OFF', 2, 'G'), ('LOGKK', 'VITC2R', 3, 'G'),
    ('LOGINK', 'INKC', 1, 'E'), ('LOGINK', '_OFF', 2, 'E'),
    ('LOGTAG', 'TAG', 1, 'G'), ('LOGTAG', 'FANCTAG', 2, 'G'), ('LOGTAG', '_OFF', 3, 'G'), ('LOGTAG', 'VRECU', 4, 'G'),
    ('LTCT', 'VLTCRT', 1, 'E'), ('LTCT', 'VITC1RT', 2, 'E'), ('LTCT', 'GENT', 3, 'E'), ('LTCT', '_OFF', 4, 'E'),
    ('LTCU', 'VLTCRU', 1, 'E'), ('LTCU', 'VITC1RU', 2, 'E'), ('LTCU', 'GENU', 3, 'E'), ('LTCU', '_OFF', 4, 'E'),
    ('LTC1GT', 'VLTCRT', 1, 'G'), ('LTC1GT', 'ANCT', 2, 'G'), ('LTC1GT', 'GENT', 3, 'G'), ('LTC1GT', '_OFF', 4, 'G'),
    ('LTC1GU', 'VLTCRU', 1, 'G'), ('LTC1GU', 'ANCU', 2, 'G'), ('LTC1GU', 'GENU', 3, 'G'), ('LTC1GU', '_OFF', 4, 'G'),
    ('LTC2GT', 'ALTCRT', 1, 'E'), ('LTC2GT', 'GENT', 2, 'E'), ('LTC2GT', '_OFF', 3, 'E'),
    ('LTC2GU', 'ALTCRU', 1, 'E'), ('LTC2GU', 'GENU', 2, 'E'), ('LTC2GU', '_OFF', 3, 'E'),
    ('VITC1T', 'GENT', 1, 'B'), ('VITC1T', 'VITC1RT', 2, 'B'), ('VITC1T', '_OFF', 3, 'B'),
    ('VITC1U', 'GENU', 1, 'B'), ('VITC1U', 'VITC1RU', 2, 'B'), ('VITC1U', '_OFF', 3, 'B'),
    ('VITC2', 'GENT', 1, 'B'), ('VITC2', 'VITC2R', 2, 'B'), ('VITC2', '_OFF', 3, 'B'),
    ('VITC3T', 'GENT', 1, 'B'), ('VITC3T', 'VITC3RT', 2, 'B'), ('VITC3T', '_OFF', 3, 'B'),
    ('VITC3U', 'GENU', 1, 'B'), ('VITC3U', 'VITC3RU', 2, 'B'), ('VITC3U', '_OFF', 3, 'B'),
    ('Edge Style', 'ES4', 1, 'E'), ('Edge Style', 'ES1', 2, 'E'), ('Edge Style', 'ES2', 3, 'E'),
    ('Edge Style', 'ES3', 4, 'E'),
    ('Film TC', 'FTCOFF', 1, 'E'), ('Film TC', 'FTCONCE', 2, 'E'), ('Film TC', 'FTCCONT', 3, 'E');
INSERT INTO "Time Code Assignments"
    ("Name", "VITC Mode", "Device", "Field Name", "Field Value", "Order", "Ignore", "Ignore1")
    WITH "vitc"(n) AS (VALUES (1), (2), (3)), "slot"(d, tag) AS (VALUES (0, 'E'), (1, 'G'))
    SELECT m."Name", v.n, s.d, o.field, o.value, o.ord, (s.d <> 0), (s.d = 0)
    FROM "Operating Mode" m, "vitc" v, "slot" s JOIN "offer" o ON o.dev IN ('B', s.tag)
    ORDER BY m."Order", v.n, s.d, o.field, o.ord;
