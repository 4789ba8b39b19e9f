-- Factory rows of the master user database.
.read reference.sql

-- The settings row; its version is the one the user-database conversion produces.
INSERT INTO "General" ("Database Version", "Facility Name", "Display Brightness", "Horizontal Character Size",
                       "Resolution", "AutoVideoStd", "Comments")
VALUES ('0003.0002.0004', '', 8, 27, 0, 0, '');

-- The administrator, with every permission and a blank password. The hash is made now, at build
-- time, from the normalised text (user ID followed by the trimmed, upper-cased password).
INSERT INTO "Users" ("User ID", "Name", "Password", "Permission")
VALUES ('ADMIN', 'System Administrator', pwhash('ADMIN'), -32737);

-- The factory telecine setup, with a row for every head-offset template and the telecine
-- parameters of its telecine model.
INSERT INTO "Telecine Setups" VALUES
    ('SYSTEM DEFAULT', 'Factory telecine setup', 'Generic', '4 Pulses per Frame', 'Active Low Filtered', 2, 2);
INSERT INTO "Head Offsets" SELECT 'SYSTEM DEFAULT', id, std, gauge, rate, 0, 0, 0 FROM "head_offset_rows";
INSERT INTO "Telecine Parameters" VALUES
    ('SYSTEM DEFAULT', 1, 3, 'Film Timebase Trim - 3:2', 0), ('SYSTEM DEFAULT', 5, 12, 'Frame Pulse Delay', 0);

-- The device parameters of the current release with their defaults.
INSERT INTO "System Parameters" SELECT class, num, name, value FROM "param" ORDER BY class, num;

.read factory_configurations.sql
