-- Payables data file: suppliers, payment methods, expenses and payments.
-- The supplier list and the payment methods are read by column position, so
-- their column order is part of the format.

-- Version of the payables layout; one row.
CREATE TABLE ソリマ (
  バージョン LONG DEFAULT 0
);

-- Password that must equal the company's copy before the payables screens open.
CREATE TABLE T_パスワード (
  パスワード TEXT(255)
);

-- Suppliers: 63 columns; positions 0-8, 23, 26, 27, 40-48, 55 and 62 are read
-- by position.
CREATE TABLE T_名簿 (
  取引先ID COUNTER,
  順番 LONG,
  取引先名 TEXT(255),
  取引先名ｶﾅ TEXT(255),
  振込先表示名ｶﾅ TEXT(255),
  銀行NO TEXT(4),
  支店NO TEXT(3),
  預金区分 SHORT DEFAULT 1,
  口座番号 TEXT(7),
  取引先名2 TEXT(255),
  得意先 SHORT DEFAULT 2,
  仕入先 SHORT DEFAULT 2,
  外注先 SHORT DEFAULT 2,
  その他 SHORT DEFAULT 2,
  関係1 LONG DEFAULT 0,
  関係2 LONG DEFAULT 0,
  関係3 LONG DEFAULT 0,
  代表者役職名 TEXT(255),
  代表者名 TEXT(255),
  部課名1 TEXT(255),
  部課名2 TEXT(255),
  削除 SHORT DEFAULT 2,
  編集中 SHORT DEFAULT 2,
  郵便番号 TEXT(10),
  電話番号 TEXT(30),
  FAX番号 TEXT(30),
  住所1 TEXT(255),
  住所2 TEXT(255),
  選択 SHORT DEFAULT 2,
  代表者表示 SHORT DEFAULT 2,
  部課名1表示 SHORT DEFAULT 2,
  部課名2表示 SHORT DEFAULT 2,
  担当者名表示 SHORT DEFAULT 2,
  役職名表示 SHORT DEFAULT 2,
  担当者以外に必ず1枚印刷 SHORT DEFAULT 2,
  敬称ID SHORT DEFAULT 1,
  在中ID LONG DEFAULT 0,
  電子メール TEXT(255),
  ホームページ TEXT(255),
  備考 TEXT(255),
  支払時借方部門 LONG DEFAULT 0,
  支払時借方主科目 LONG DEFAULT 0,
  支払時借方副科目 LONG DEFAULT 0,
  費用発生時借方部門 LONG DEFAULT 0,
  費用発生時借方主科目 LONG DEFAULT 0,
  費用発生時借方副科目 LONG DEFAULT 0,
  費用発生時貸方部門 LONG DEFAULT 0,
  費用発生時貸方主科目 LONG DEFAULT 0,
  費用発生時貸方副科目 LONG DEFAULT 0,
  収益発生時借方部門 LONG DEFAULT 0,
  収益発生時借方主科目 LONG DEFAULT 0,
  収益発生時借方副科目 LONG DEFAULT 0,
  収益発生時貸方部門 LONG DEFAULT 0,
  収益発生時貸方主科目 LONG DEFAULT 0,
  収益発生時貸方副科目 LONG DEFAULT 0,
  手数料負担 SHORT DEFAULT 1,
  携帯電話 TEXT(30),
  担当者名 TEXT(255),
  登録日 DATETIME,
  変更日 DATETIME,
  予備1 TEXT(255),
  予備2 TEXT(255),
  手数料持ち額 LONG DEFAULT 0
);
CREATE UNIQUE INDEX 順番 ON T_名簿 (順番);

CREATE TABLE T_取引先担当者 (
  取引先担当者ID COUNTER,
  取引先ID LONG,
  順番 LONG,
  担当者名 TEXT(255),
  部課名 TEXT(255),
  役職名 TEXT(255),
  印刷 SHORT DEFAULT 2
);
CREATE INDEX 取引先ID ON T_取引先担当者 (取引先ID);

-- Pick lists read by position: first column the key, third the text shown.
CREATE TABLE T_関係 (
  関係ID LONG NOT NULL,
  順番 LONG,
  関係名 TEXT(255),
  CONSTRAINT PrimaryKey PRIMARY KEY (関係ID)
);

CREATE TABLE T_在中 (
  在中ID LONG NOT NULL,
  順番 LONG,
  在中名 TEXT(255),
  CONSTRAINT PrimaryKey PRIMARY KEY (在中ID)
);

-- Payment methods: 39 columns read by position.
CREATE TABLE T_支払方法 (
  ID COUNTER,
  順番 LONG,
  名称 TEXT(255),
  支払区分 SHORT DEFAULT 1,
  銀行コード TEXT(4),
  銀行名カナ TEXT(15),
  銀行名 TEXT(255),
  支店コード TEXT(3),
  支店名カナ TEXT(15),
  支店名 TEXT(255),
  預金区分 SHORT DEFAULT 1,
  口座番号 TEXT(7),
  口座名義 TEXT(40),
  振込TYPE SHORT DEFAULT 2,
  銀行採番コード TEXT(10),
  備考 TEXT(255),
  以上1 CURRENCY DEFAULT 0,
  以上2 CURRENCY DEFAULT 0,
  同一支店 CURRENCY DEFAULT 0,
  同一支店以上1 CURRENCY DEFAULT 0,
  同一支店以上2 CURRENCY DEFAULT 0,
  他店 CURRENCY DEFAULT 0,
  他店以上1 CURRENCY DEFAULT 0,
  他店以上2 CURRENCY DEFAULT 0,
  他行 CURRENCY DEFAULT 0,
  他行以上1 CURRENCY DEFAULT 0,
  他行以上2 CURRENCY DEFAULT 0,
  系列銀行コード TEXT(255),
  系列他行 CURRENCY DEFAULT 0,
  系列他行以上1 CURRENCY DEFAULT 0,
  系列他行以上2 CURRENCY DEFAULT 0,
  部門順番 LONG DEFAULT 0,
  主科目順番 LONG DEFAULT 0,
  副科目コード LONG DEFAULT 0,
  全銀コード作成 SHORT DEFAULT 2,
  手数料部門 LONG DEFAULT 0,
  手数料主科目 LONG DEFAULT 0,
  手数料副科目 LONG DEFAULT 0,
  手数料金額 CURRENCY DEFAULT 0
);
CREATE INDEX 順番 ON T_支払方法 (順番);

-- Expenses and payments with their lines, and the pre-registered templates.
CREATE TABLE T_費用 (
  費用ID COUNTER,
  順番 LONG,
  日付 DATETIME,
  支払方法ID LONG,
  件数 LONG DEFAULT 0,
  合計金額 CURRENCY DEFAULT 0,
  変更ロック SHORT DEFAULT 2,
  編集中 SHORT DEFAULT 2,
  メモ TEXT(255)
);
CREATE UNIQUE INDEX 順番 ON T_費用 (順番);

CREATE TABLE T_費用明細 (
  費用明細ID COUNTER,
  費用ID LONG,
  順番 LONG,
  コード LONG,
  取引先ID LONG,
  取引先名 TEXT(255),
  支払金額 CURRENCY,
  支払方法ID LONG,
  支払方法名称 TEXT(255),
  備考 TEXT(255)
);
CREATE INDEX 費用ID ON T_費用明細 (費用ID);

CREATE TABLE T_支払 (
  支払ID COUNTER,
  順番 LONG,
  費用ID LONG DEFAULT 0,
  日付 DATETIME,
  支払方法ID LONG,
  件数 LONG DEFAULT 0,
  合計金額 CURRENCY DEFAULT 0,
  手数料部門 LONG DEFAULT 0,
  手数料主科目 LONG DEFAULT 0,
  手数料副科目 LONG DEFAULT 0,
  変更ロック SHORT DEFAULT 2,
  編集中 SHORT DEFAULT 2,
  メモ TEXT(255)
);
CREATE UNIQUE INDEX 順番 ON T_支払 (順番);
CREATE INDEX 費用ID ON T_支払 (費用ID);

CREATE TABLE T_支払明細 (
  支払明細ID COUNTER,
  支払ID LONG,
  順番 LONG,
  コード LONG,
  取引先ID LONG,
  取引先名 TEXT(255),
  支払金額 CURRENCY,
  手数料 CURRENCY DEFAULT 0,
  差引金額 CURRENCY DEFAULT 0,
  備考 TEXT(255)
);
CREATE INDEX 支払ID ON T_支払明細 (支払ID);

CREATE TABLE T_登録費用 (
  登録費用ID COUNTER,
  順番 LONG,
  編集中 SHORT DEFAULT 2,
  メモ TEXT(255)
);
CREATE UNIQUE INDEX 順番 ON T_登録費用 (順番);

CREATE TABLE T_登録費用明細 (
  登録費用明細ID COUNTER,
  登録費用ID LONG,
  順番 LONG,
  コード LONG,
  取引先ID LONG,
  取引先名 TEXT(255),
  支払金額 CURRENCY,
  支払方法ID LONG,
  支払方法名称 TEXT(255),
  備考 TEXT(255)
);
CREATE INDEX 登録費用ID ON T_登録費用明細 (登録費用ID);

CREATE TABLE T_登録支払 (
  登録支払ID COUNTER,
  順番 LONG,
  編集中 SHORT DEFAULT 2,
  メモ TEXT(255)
);
CREATE UNIQUE INDEX 順番 ON T_登録支払 (順番);

CREATE TABLE T_登録支払明細 (
  登録支払明細ID COUNTER,
  登録支払ID LONG,
  順番 LONG,
  コード LONG,
  取引先ID LONG,
  取引先名 TEXT(255),
  支払金額 CURRENCY,
  備考 TEXT(255)
);
CREATE INDEX 登録支払ID ON T_登録支払明細 (登録支払ID);

-- Covering-letter text; row 1 is printed.
CREATE TABLE T_拝送文面 (
  順番 LONG NOT NULL,
  拝送文面 MEMO,
  CONSTRAINT PrimaryKey PRIMARY KEY (順番)
);
