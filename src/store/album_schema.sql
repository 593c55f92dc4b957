-- The tables of an album. The build turns this file into the empty album Album.tpl; the program never
-- creates tables itself. Text compares without regard to letter case, as the album's look-ups expect:
-- NOCASE covers ASCII letters, and the engine compares the others itself, so that the schema holds nothing
-- that a standard SQLite tool lacks.

CREATE TABLE Chapter (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT(255) COLLATE NOCASE NOT NULL DEFAULT '',
    PreviousChapter INTEGER NOT NULL DEFAULT 0,
    NextChapter INTEGER NOT NULL DEFAULT 0,
    FirstParagraph INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ChapterPrevious ON Chapter (PreviousChapter);
CREATE INDEX ChapterName ON Chapter (Name);

CREATE TABLE Paragraph (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Chapter INTEGER NOT NULL DEFAULT 0,
    PreviousParagraph INTEGER NOT NULL DEFAULT 0,
    NextParagraph INTEGER NOT NULL DEFAULT 0,
    Text TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Car0 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car1 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car2 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car3 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car4 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car5 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car6 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car7 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car8 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car9 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car10 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    Car11 TEXT(2000) COLLATE NOCASE NOT NULL DEFAULT '*',
    FileSelection TEXT(255) COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX ParagraphChapter ON Paragraph (Chapter);

CREATE TABLE Image (
    File TEXT(255) COLLATE NOCASE NOT NULL,
    SourceFile TEXT(255) COLLATE NOCASE,
    Legend TEXT(255) COLLATE NOCASE NOT NULL DEFAULT '',
    Car0 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car1 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car2 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car3 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car4 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car5 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car6 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car7 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car8 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car9 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car10 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-',
    Car11 TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '-'
);
CREATE UNIQUE INDEX ImageFile ON Image (File);
-- The CD-ROM cache finds a picture by its copy's path, and a free name for a new copy, once for each picture shown.
CREATE INDEX ImageSourceFile ON Image (SourceFile);
-- A paragraph's filter tests the characteristics: a rare value is found through its index, not by reading every picture.
CREATE INDEX ImageCar0 ON Image (Car0);
CREATE INDEX ImageCar1 ON Image (Car1);
CREATE INDEX ImageCar2 ON Image (Car2);
CREATE INDEX ImageCar3 ON Image (Car3);
CREATE INDEX ImageCar4 ON Image (Car4);
CREATE INDEX ImageCar5 ON Image (Car5);
CREATE INDEX ImageCar6 ON Image (Car6);
CREATE INDEX ImageCar7 ON Image (Car7);
CREATE INDEX ImageCar8 ON Image (Car8);
CREATE INDEX ImageCar9 ON Image (Car9);
CREATE INDEX ImageCar10 ON Image (Car10);
CREATE INDEX ImageCar11 ON Image (Car11);

CREATE TABLE LinkedImages (
    ParagraphId INTEGER NOT NULL DEFAULT 0,
    File TEXT(255) COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX LinkedImagesParagraph ON LinkedImages (ParagraphId);

CREATE TABLE Params (
    Param TEXT(50) COLLATE NOCASE NOT NULL,
    Value TEXT(255) COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ParamsParam ON Params (Param);

-- Allowed values of the characteristics; 6, 7 and 8 use the tables of 3, 4 and 5.
CREATE TABLE Car0 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car0Name ON Car0 (Name);
CREATE TABLE Car1 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car1Name ON Car1 (Name);
CREATE TABLE Car2 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car2Name ON Car2 (Name);
CREATE TABLE Car3 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car3Name ON Car3 (Name);
CREATE TABLE Car4 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car4Name ON Car4 (Name);
CREATE TABLE Car5 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car5Name ON Car5 (Name);
CREATE TABLE Car9 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car9Name ON Car9 (Name);
CREATE TABLE Car10 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car10Name ON Car10 (Name);
CREATE TABLE Car11 (Name TEXT(20) COLLATE NOCASE NOT NULL);
CREATE UNIQUE INDEX Car11Name ON Car11 (Name);

-- Every value table starts with the marker for a value not yet indexed.
INSERT INTO Car0 (Name) VALUES ('-');
INSERT INTO Car1 (Name) VALUES ('-');
INSERT INTO Car2 (Name) VALUES ('-');
INSERT INTO Car3 (Name) VALUES ('-');
INSERT INTO Car4 (Name) VALUES ('-');
INSERT INTO Car5 (Name) VALUES ('-');
INSERT INTO Car9 (Name) VALUES ('-');
INSERT INTO Car10 (Name) VALUES ('-');
INSERT INTO Car11 (Name) VALUES ('-');

-- Preset labels so that a new album can be indexed at once; the user renames them at will.
INSERT INTO Params (Param, Value) VALUES ('Caract0', 'When');
INSERT INTO Params (Param, Value) VALUES ('Caract1', 'Who');
INSERT INTO Params (Param, Value) VALUES ('Caract2', 'Who else');
INSERT INTO Params (Param, Value) VALUES ('Caract3', 'Where');
INSERT INTO Params (Param, Value) VALUES ('Car0', 'Year');
INSERT INTO Params (Param, Value) VALUES ('Car1', 'Season');
INSERT INTO Params (Param, Value) VALUES ('Car2', 'Occasion');
INSERT INTO Params (Param, Value) VALUES ('Car3', 'Person');
INSERT INTO Params (Param, Value) VALUES ('Car4', 'Doing');
INSERT INTO Params (Param, Value) VALUES ('Car5', 'Mood');
INSERT INTO Params (Param, Value) VALUES ('Car9', 'Country');
INSERT INTO Params (Param, Value) VALUES ('Car10', 'Place');
INSERT INTO Params (Param, Value) VALUES ('Car11', 'Setting');
