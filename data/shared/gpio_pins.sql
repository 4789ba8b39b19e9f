-- The function of one GPIO pin setting of one device.
CREATE TABLE "${TABLE}" (
    "Parameter Value" LONG,
    "Device" SHORT,
    "Description" TEXT(100) COLLATE NOCASE
);
