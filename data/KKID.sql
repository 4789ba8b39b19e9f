-- The KeyKode manufacturer database KKID.MDB: for each manufacturer, the film letter of every
-- identifier 0 to 99 ("?" where there is none). Read in stored order at start-up: records 1 to 4
-- fill the columns of the manufacturer letters A, K, F and I (ink numbers), record 5 overlays
-- column K, record 6 fills column O. The about box shows the version of the last [General] row.

CREATE TABLE "General" (
    "Database Version" TEXT(20) COLLATE NOCASE
);

CREATE TABLE "KeyKode IDs" (
    "MANUF" TEXT(30) COLLATE NOCASE,
    "C0" TEXT(2) COLLATE NOCASE,
    "C1" TEXT(2) COLLATE NOCASE,
    "C2" TEXT(2) COLLATE NOCASE,
    "C3" TEXT(2) COLLATE NOCASE,
    "C4" TEXT(2) COLLATE NOCASE,
    "C5" TEXT(2) COLLATE NOCASE,
    "C6" TEXT(2) COLLATE NOCASE,
    "C7" TEXT(2) COLLATE NOCASE,
    "C8" TEXT(2) COLLATE NOCASE,
    "C9" TEXT(2) COLLATE NOCASE,
    "C10" TEXT(2) COLLATE NOCASE,
    "C11" TEXT(2) COLLATE NOCASE,
    "C12" TEXT(2) COLLATE NOCASE,
    "C13" TEXT(2) COLLATE NOCASE,
    "C14" TEXT(2) COLLATE NOCASE,
    "C15" TEXT(2) COLLATE NOCASE,
    "C16" TEXT(2) COLLATE NOCASE,
    "C17" TEXT(2) COLLATE NOCASE,
    "C18" TEXT(2) COLLATE NOCASE,
    "C19" TEXT(2) COLLATE NOCASE,
    "C20" TEXT(2) COLLATE NOCASE,
    "C21" TEXT(2) COLLATE NOCASE,
    "C22" TEXT(2) COLLATE NOCASE,
    "C23" TEXT(2) COLLATE NOCASE,
    "C24" TEXT(2) COLLATE NOCASE,
    "C25" TEXT(2) COLLATE NOCASE,
    "C26" TEXT(2) COLLATE NOCASE,
    "C27" TEXT(2) COLLATE NOCASE,
    "C28" TEXT(2) COLLATE NOCASE,
    "C29" TEXT(2) COLLATE NOCASE,
    "C30" TEXT(2) COLLATE NOCASE,
    "C31" TEXT(2) COLLATE NOCASE,
    "C32" TEXT(2) COLLATE NOCASE,
    "C33" TEXT(2) COLLATE NOCASE,
    "C34" TEXT(2) COLLATE NOCASE,
    "C35" TEXT(2) COLLATE NOCASE,
    "C36" TEXT(2) COLLATE NOCASE,
    "C37" TEXT(2) COLLATE NOCASE,
    "C38" TEXT(2) COLLATE NOCASE,
    "C39" TEXT(2) COLLATE NOCASE,
    "C40" TEXT(2) COLLATE NOCASE,
    "C41" TEXT(2) COLLATE NOCASE,
    "C42" TEXT(2) COLLATE NOCASE,
    "C43" TEXT(2) COLLATE NOCASE,
    "C44" TEXT(2) COLLATE NOCASE,
    "C45" TEXT(2) COLLATE NOCASE,
    "C46" TEXT(2) COLLATE NOCASE,
    "C47" TEXT(2) COLLATE NOCASE,
    "C48" TEXT(2) COLLATE NOCASE,
    "C49" TEXT(2) COLLATE NOCASE,
    "C50" TEXT(2) COLLATE NOCASE,
    "C51" TEXT(2) COLLATE NOCASE,
    "C52" TEXT(2) COLLATE NOCASE,
    "C53" TEXT(2) COLLATE NOCASE,
    "C54" TEXT(2) COLLATE NOCASE,
    "C55" TEXT(2) COLLATE NOCASE,
    "C56" TEXT(2) COLLATE NOCASE,
    "C57" TEXT(2) COLLATE NOCASE,
    "C58" TEXT(2) COLLATE NOCASE,
    "C59" TEXT(2) COLLATE NOCASE,
    "C60" TEXT(2) COLLATE NOCASE,
    "C61" TEXT(2) COLLATE NOCASE,
    "C62" TEXT(2) COLLATE NOCASE,
    "C63" TEXT(2) COLLATE NOCASE,
    "C64" TEXT(2) COLLATE NOCASE,
    "C65" TEXT(2) COLLATE NOCASE,
    "C66" TEXT(2) COLLATE NOCASE,
    "C67" TEXT(2) COLLATE NOCASE,
    "C68" TEXT(2) COLLATE NOCASE,
    "C69" TEXT(2) COLLATE NOCASE,
    "C70" TEXT(2) COLLATE NOCASE,
    "C71" TEXT(2) COLLATE NOCASE,
    "C72" TEXT(2) COLLATE NOCASE,
    "C73" TEXT(2) COLLATE NOCASE,
    "C74" TEXT(2) COLLATE NOCASE,
    "C75" TEXT(2) COLLATE NOCASE,
    "C76" TEXT(2) COLLATE NOCASE,
    "C77" TEXT(2) COLLATE NOCASE,
    "C78" TEXT(2) COLLATE NOCASE,
    "C79" TEXT(2) COLLATE NOCASE,
    "C80" TEXT(2) COLLATE NOCASE,
    "C81" TEXT(2) COLLATE NOCASE,
    "C82" TEXT(2) COLLATE NOCASE,
    "C83" TEXT(2) COLLATE NOCASE,
    "C84" TEXT(2) COLLATE NOCASE,
    "C85" TEXT(2) COLLATE NOCASE,
    "C86" TEXT(2) COLLATE NOCASE,
    "C87" TEXT(2) COLLATE NOCASE,
    "C88" TEXT(2) COLLATE NOCASE,
    "C89" TEXT(2) COLLATE NOCASE,
    "C90" TEXT(2) COLLATE NOCASE,
    "C91" TEXT(2) COLLATE NOCASE,
    "C92" TEXT(2) COLLATE NOCASE,
    "C93" TEXT(2) COLLATE NOCASE,
    "C94" TEXT(2) COLLATE NOCASE,
    "C95" TEXT(2) COLLATE NOCASE,
    "C96" TEXT(2) COLLATE NOCASE,
    "C97" TEXT(2) COLLATE NOCASE,
    "C98" TEXT(2) COLLATE NOCASE,
    "C99" TEXT(2) COLLATE NOCASE
);

INSERT INTO "General" ("Database Version") VALUES ('0001.0000.0000');

INSERT INTO "KeyKode IDs" ("MANUF", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C41", "C42", "C43", "C44", "C45", "C46", "C47", "C48", "C49", "C50", "C51", "C52", "C53", "C54", "C55", "C56", "C57", "C58", "C59", "C60", "C61", "C62", "C63", "C64", "C65", "C66", "C67", "C68", "C69", "C70", "C71", "C72", "C73", "C74", "C75", "C76", "C77", "C78", "C79", "C80", "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88", "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96", "C97", "C98", "C99")
VALUES ('Alder Film', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?');
INSERT INTO "KeyKode IDs" ("MANUF", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C41", "C42", "C43", "C44", "C45", "C46", "C47", "C48", "C49", "C50", "C51", "C52", "C53", "C54", "C55", "C56", "C57", "C58", "C59", "C60", "C61", "C62", "C63", "C64", "C65", "C66", "C67", "C68", "C69", "C70", "C71", "C72", "C73", "C74", "C75", "C76", "C77", "C78", "C79", "C80", "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88", "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96", "C97", "C98", "C99")
VALUES ('Kestrel Film', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?');
INSERT INTO "KeyKode IDs" ("MANUF", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C41", "C42", "C43", "C44", "C45", "C46", "C47", "C48", "C49", "C50", "C51", "C52", "C53", "C54", "C55", "C56", "C57", "C58", "C59", "C60", "C61", "C62", "C63", "C64", "C65", "C66", "C67", "C68", "C69", "C70", "C71", "C72", "C73", "C74", "C75", "C76", "C77", "C78", "C79", "C80", "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88", "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96", "C97", "C98", "C99")
VALUES ('Fenwick Stock', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?');
INSERT INTO "KeyKode IDs" ("MANUF", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C41", "C42", "C43", "C44", "C45", "C46", "C47", "C48", "C49", "C50", "C51", "C52", "C53", "C54", "C55", "C56", "C57", "C58", "C59", "C60", "C61", "C62", "C63", "C64", "C65", "C66", "C67", "C68", "C69", "C70", "C71", "C72", "C73", "C74", "C75", "C76", "C77", "C78", "C79", "C80", "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88", "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96", "C97", "C98", "C99")
VALUES ('Ink Numbers', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?');
INSERT INTO "KeyKode IDs" ("MANUF", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C41", "C42", "C43", "C44", "C45", "C46", "C47", "C48", "C49", "C50", "C51", "C52", "C53", "C54", "C55", "C56", "C57", "C58", "C59", "C60", "C61", "C62", "C63", "C64", "C65", "C66", "C67", "C68", "C69", "C70", "C71", "C72", "C73", "C74", "C75", "C76", "C77", "C78", "C79", "C80", "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88", "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96", "C97", "C98", "C99")
VALUES ('Ellery Emulsions', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', 'A', 'B', 'C', 'D', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?');
INSERT INTO "KeyKode IDs" ("MANUF", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C41", "C42", "C43", "C44", "C45", "C46", "C47", "C48", "C49", "C50", "C51", "C52", "C53", "C54", "C55", "C56", "C57", "C58", "C59", "C60", "C61", "C62", "C63", "C64", "C65", "C66", "C67", "C68", "C69", "C70", "C71", "C72", "C73", "C74", "C75", "C76", "C77", "C78", "C79", "C80", "C81", "C82", "C83", "C84", "C85", "C86", "C87", "C88", "C89", "C90", "C91", "C92", "C93", "C94", "C95", "C96", "C97", "C98", "C99")
VALUES ('Other', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?');
