-- The picture table for the SQLite data source. The program never creates or alters it.
CREATE TABLE IF NOT EXISTS BITMAPS (
    ID INTEGER,
    Descr VARCHAR(255),
    Bmp BLOB
);
