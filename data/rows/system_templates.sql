-- Shipped rows of the system database: templates of user data, parameter lists and the
-- descriptions of the units.

-- Character window templates: [Config Name] carries no meaning in a template.

INSERT INTO "window_owner" VALUES ('');
INSERT INTO "Character Windows" SELECT * FROM "window_rows";

-- Head-offset templates: one per film gauge and film rate (the ID), for every video standard
-- the rate is offered with; nothing learned yet.
INSERT INTO "Head Offsets" SELECT NULL, id, std, gauge, rate, 0, 0, 0 FROM "head_offset_rows";

INSERT INTO "System Parameters" SELECT class, num, name, value FROM "param" ORDER BY class, num;
INSERT INTO "Parameter Descriptions" ("Class", "Parameter", "Description", "Name")
    SELECT class, num, description, name FROM (
        SELECT class, num, description, name FROM "param"
        UNION ALL SELECT 1, 3, 'Trims the film timebase for 3:2 pulldown.', 'Film Timebase Trim - 3:2'
        UNION ALL SELECT 5, 12, 'Delay of the telecine frame pulse in fields.', 'Frame Pulse Delay')
    ORDER BY class, num;

-- Parameters this release retires.
INSERT INTO "Deleted Parameters" VALUES (1, 20, 'Burn-in Field Mode'), (1, 21, 'Burn-in Field Colour');

-- Telecine parameter templates of each telecine model.
INSERT INTO "Telecine Parameters"
    SELECT t."Telecine", p.class, p.num, p.name, p.value FROM "Telecine Types" t,
        (SELECT 1 AS class, 3 AS num, 'Film Timebase Trim - 3:2' AS name, 0 AS value UNION ALL
         SELECT 5, 12, 'Frame Pulse Delay', 0) p
    ORDER BY t."Order", p.class, p.num;

-- Status message explanations of the parts of a unit (device ID 8, 5 or 1, then message code).
INSERT INTO "Help Messages" VALUES
    (1, 0, 'No message.'), (1, 1, 'Command not recognised.'), (1, 2, 'Parameter out of range.'),
    (1, 3, 'Unit busy: command ignored.'), (5, 0, 'No message.'), (5, 1, 'Time code reader lost lock.'),
    (5, 2, 'KeyKode reader: no data.'), (5, 3, 'Character generator memory full.'),
    (8, 0, 'No message.'), (8, 1, 'Video input missing.'), (8, 2, 'Reference input missing.'),
    (8, 3, 'Video standard does not match the reference.');

-- Functions of a GPIO pin setting per device: negative values inputs, positive outputs; for 0
-- the first row describes an input pin, the next an output pin.
CREATE TEMP TABLE "pin" (value, description);
INSERT INTO "pin" VALUES
    (-4, 'Capture Stop'), (-3, 'Capture Start'), (-2, 'Frame Grab'), (-1, 'GPI Trigger'), (0, 'Not Used'),
    (0, 'Not Used'), (1, 'Event Active'), (2, 'KeyKode Missing'), (3, 'Link Lost'), (4, 'Tally');
INSERT INTO "Orig GPIO Pins" WITH "slot"(d) AS (VALUES (0), (1))
    SELECT p.value, s.d, p.description FROM "slot" s, "pin" p ORDER BY s.d, p.rowid;
INSERT INTO "New GPIO Pins" WITH "slot"(d) AS (VALUES (0), (1))
    SELECT p.value, s.d, p.description FROM "slot" s, "pin" p ORDER BY s.d, p.rowid;

-- Diagnostic character windows of the units.
CREATE TEMP TABLE "dbg" (num, description);
INSERT INTO "dbg" VALUES
    (0, 'Link Status'), (1, 'Reader Status'), (2, 'Bi-Phase Count'), (3, 'Reference Status'),
    (4, 'Generator Status'), (5, 'Memory Status');
INSERT INTO "Debug Windows" WITH "slot"(d) AS (VALUES (0), (1))
    SELECT s.d, g.num, g.description FROM "slot" s, "dbg" g WHERE g.num < 4 ORDER BY s.d, g.num;
INSERT INTO "New Debug Windows" WITH "slot"(d) AS (VALUES (0), (1))
    SELECT s.d, g.num, g.description FROM "slot" s, "dbg" g ORDER BY s.d, g.num;
