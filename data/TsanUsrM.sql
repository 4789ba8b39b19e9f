-- The master user database TsanUsrM.mdb, copied to TsanUser.mdb when that is missing.

-- First row: the facility settings and the file's version; later rows: conversion history.
CREATE TABLE "General" (
    "Database Version" TEXT(20) COLLATE NOCASE,
    "Facility Name" TEXT(50) COLLATE NOCASE,
    "Display Brightness" SHORT,
    "Horizontal Character Size" SHORT,
    "Resolution" SHORT,
    "AutoVideoStd" SHORT,
    "Comments" TEXT(250) COLLATE NOCASE
);

-- Passwords are stored as Argon2id hash strings, which are longer than the original 24 characters.
CREATE TABLE "Users" (
    "User ID" TEXT(8) COLLATE NOCASE NOT NULL,
    "Name" TEXT(40) COLLATE NOCASE,
    "Password" TEXT(128) COLLATE NOCASE,
    "Permission" SHORT,
    PRIMARY KEY ("User ID")
);
CREATE INDEX "Users|Name" ON "Users" ("Name");

CREATE TABLE "CLIENTS" (
    "Name" TEXT(40) COLLATE NOCASE,
    "Contact" TEXT(50) COLLATE NOCASE,
    "Address" TEXT(255) COLLATE NOCASE,
    "Phone" TEXT(30) COLLATE NOCASE,
    "Fax" TEXT(30) COLLATE NOCASE,
    "Comments" LONGTEXT COLLATE NOCASE,
    "Config Name" TEXT(50) COLLATE NOCASE
);
CREATE INDEX "CLIENTS|Name" ON "CLIENTS" ("Name");

.read shared/configurations.sql TABLE=Configurations
CREATE INDEX "Configurations|Name" ON "Configurations" ("Name");

.read shared/character_windows.sql TABLE=Character Windows
CREATE INDEX "Character Windows|First" ON "Character Windows" ("Config Name", "Name", "Device");
CREATE INDEX "Character Windows|WindName" ON "Character Windows" ("Name", "Device");

CREATE TABLE "Telecine Setups" (
    "Name" TEXT(40) COLLATE NOCASE NOT NULL,
    "Description" TEXT(100) COLLATE NOCASE,
    "Telecine Type" TEXT(50) COLLATE NOCASE,
    "Biphase Rate" TEXT(50) COLLATE NOCASE,
    "Frame Pulse Handling" TEXT(50) COLLATE NOCASE,
    "Film Delay" SHORT,
    "Video Delay" SHORT,
    PRIMARY KEY ("Name")
);
CREATE INDEX "Telecine Setups|Name" ON "Telecine Setups" ("Name");

.read shared/head_offsets.sql TABLE=Head Offsets
CREATE INDEX "Head Offsets|First" ON "Head Offsets" ("Telecine", "Head Offset ID", "Video Standard");

.read shared/telecine_parameters.sql TABLE=Telecine Parameters
.read shared/parameters.sql TABLE=System Parameters
.read shared/parameters.sql TABLE=Deleted Parameters
.read shared/telecine_parameters.sql TABLE=Deleted Telecine Parameters

CREATE TABLE "Devices" (
    "ID" COUNTER,
    "Device" SHORT,
    "Name" TEXT(20) COLLATE NOCASE NOT NULL,
    "Type" SHORT NOT NULL,
    "CommType" SHORT,
    "Com Port" SHORT,
    "Ident" TEXT(2) COLLATE NOCASE,
    "IP Address" TEXT(15) COLLATE NOCASE,
    "Active" BIT DEFAULT 0,
    PRIMARY KEY ("Type", "Name")
);
CREATE INDEX "Devices|Device" ON "Devices" ("Device");

CREATE TABLE "Daily Roll Import" (
    "Name" TEXT(50) COLLATE NOCASE,
    "Header" BIT DEFAULT 0,
    "Event Number" SHORT,
    "Daily Roll" SHORT,
    "Lab Roll" SHORT,
    "Camera Roll" SHORT,
    "Sound Roll" SHORT,
    "Slate" SHORT,
    "Scene" SHORT,
    "Take" SHORT,
    "SceneTake Join" SHORT,
    "Scene Description" SHORT,
    "Comment" SHORT,
    "Production Date" SHORT,
    "Date Format" SHORT,
    "Capture In Ink" SHORT,
    "Capture Out Ink" SHORT,
    "Audio TC In" SHORT,
    "KeyKode In Prefix" SHORT,
    "KeyKode In" SHORT,
    "Camera" SHORT
);
CREATE INDEX "Daily Roll Import|Name" ON "Daily Roll Import" ("Name");

.read rows/user_rows.sql
