-- One burn-in character window of one device. The same columns in the same order in the system
-- templates, the staging table, the user database and every project file: rows are copied between
-- them by position.
CREATE TABLE "${TABLE}" (
    "Config Name" TEXT(50) COLLATE NOCASE,
    "Number" SHORT,
    "Name" TEXT(30) COLLATE NOCASE,
    "Top" SHORT,
    "Left" SHORT,
    "Length" SHORT,
    "On" BIT DEFAULT 0,
    "Slate On" BIT DEFAULT 0,
    "Symbol On" BIT DEFAULT 0,
    "Field On" BIT DEFAULT 0,
    "Symbol Length" SHORT,
    "Field Length" SHORT,
    "Default Hor Posn" SHORT,
    "Default Vert Posn" SHORT,
    "Default on/off" BIT DEFAULT 0,
    "Default Slate on/off" BIT DEFAULT 0,
    "Default Symbol on/off" BIT DEFAULT 0,
    "Default Field on/off" BIT DEFAULT 0,
    "Ignore" BIT DEFAULT 0,
    "Device" SHORT,
    "Ignore1" BIT DEFAULT 0,
    "Double Height" BIT DEFAULT 0,
    "Order" SHORT,
    "Core" BIT DEFAULT 0,
    "Production" BIT DEFAULT 0,
    "Film" BIT DEFAULT 0,
    "Field Production" BIT DEFAULT 0,
    "CDL" BIT DEFAULT 0
);
