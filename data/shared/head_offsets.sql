-- The reader head offsets of one telecine setup (Null in the system templates) for one film gauge,
-- film rate and video standard.
CREATE TABLE "${TABLE}" (
    "Telecine" TEXT(40) COLLATE NOCASE,
    "Head Offset ID" LONG,
    "Video Standard" TEXTNZ(15) COLLATE NOCASE,
    "Film Gauge" TEXT(10) COLLATE NOCASE,
    "Film Rate" TEXT(10) COLLATE NOCASE,
    "KeyKode Offset" LONG,
    "ARRI Offset" SHORT,
    "AATON Offset" SHORT
);
