-- Indexes of the codes database, made once the rows are in (one sort instead of
-- an index update per row).
CREATE INDEX 郵便番号7 ON T_郵便番号 (郵便番号7);
CREATE INDEX 郵便番号8 ON T_郵便番号 (郵便番号8);
CREATE INDEX 県名 ON T_郵便番号 (県名, 住所1カナ);
