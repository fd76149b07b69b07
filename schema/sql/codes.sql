-- Codes database Brelmar_Cord.mdb: postal codes, prefectures, banks and
-- branches. Read only by the program; built from public code lists.

CREATE TABLE T_県名 (
  コード SHORT NOT NULL,
  県名 TEXT(10),
  ふりがな TEXT(20),
  CONSTRAINT PrimaryKey PRIMARY KEY (コード)
);

CREATE TABLE T_郵便番号 (
  郵便番号7 TEXT(7),
  郵便番号8 TEXT(8),
  県名 TEXT(10),
  住所1 TEXT(255),
  住所2 TEXT(255),
  住所3 TEXT(255),
  事業所名 TEXT(255),
  住所1カナ TEXT(255),
  住所2カナ TEXT(255)
);

-- フリガナ in half-width katakana, as the bank transfer file writes it.
CREATE TABLE T_銀行コード (
  コード TEXT(4) NOT NULL,
  銀行名 TEXT(255),
  フリガナ TEXT(255),
  CONSTRAINT PrimaryKey PRIMARY KEY (コード)
);

CREATE TABLE T_支店コード (
  銀行コード TEXT(4) NOT NULL,
  支店コード TEXT(3) NOT NULL,
  支店名 TEXT(255),
  フリガナ TEXT(255),
  CONSTRAINT PrimaryKey PRIMARY KEY (銀行コード, 支店コード)
);
