-- The picture table for a PostgreSQL data source (run once, as the table's owner, with psql).
-- Unquoted names fold to lower case, as the program's queries do.
CREATE TABLE IF NOT EXISTS BITMAPS (
    ID INTEGER,
    Descr VARCHAR(255),
    Bmp BYTEA
);
