-- Company data file: one file per company and fiscal year, made from the
-- template Brelmar_KaimoNew.mdb. Column order matters: several readers take
-- whole rows ("SELECT T_x.*") and read them by position.

-- Version of the file layout; one row.
CREATE TABLE カイモ (
  対応バージョン DOUBLE
);

-- The company's settings row. The defaults make a company whose row was
-- created with only its name and period usable at once.
CREATE TABLE T_会社情報 (
  会社名 TEXT(255),
  郵便番号 TEXT(10),
  都道府県 TEXT(50),
  市区町村 TEXT(255),
  住所1 TEXT(255),
  住所2 TEXT(255),
  日付の書式 SHORT DEFAULT 1,
  会計期間開始日 DATETIME,
  会計期間終了日 DATETIME,
  決算期 SHORT DEFAULT 1,
  代表者名 TEXT(255),
  電話番号 TEXT(30),
  ＦＡＸ番号 TEXT(30),
  電子メール TEXT(255),
  認証者ID1 LONG,
  認証者ID2 LONG,
  振込銀行1 TEXT(255),
  振込銀行2 TEXT(255),
  業種区分 SHORT DEFAULT 2,
  業者区分 SHORT DEFAULT 1,
  税計算方法 SHORT DEFAULT 1,
  控除方法 SHORT DEFAULT 2,
  事業区分 SHORT DEFAULT 5,
  売上の消費税積上計算 SHORT DEFAULT 2,
  仕入の消費税積上計算 SHORT DEFAULT 2,
  税処理 SHORT DEFAULT 3,
  端数計算 SHORT DEFAULT 1,
  消費税率 SHORT DEFAULT 10,
  部門設定 SHORT DEFAULT 2,
  会計事務所コード SHORT DEFAULT 0,
  残高入力 SHORT DEFAULT 0,
  中間決算 SHORT DEFAULT 2,
  決算書会社名 TEXT(255),
  決算書住所1 TEXT(255),
  決算書住所2 TEXT(255),
  メモ MEMO,
  メモ表示 SHORT DEFAULT 2,
  取引先MDBPath TEXT(255),
  取引先MDBパスワード TEXT(255),
  全銀データPath TEXT(255),
  円 LONG DEFAULT 1,
  レート DOUBLE DEFAULT 1,
  多桁モード LONG DEFAULT 2,
  法人マイナンバー TEXT(50) DEFAULT ''
);

-- Operators.
CREATE TABLE T_社員 (
  ID LONG NOT NULL,
  順番 LONG,
  氏名 TEXT(50),
  パスワード TEXT(255),
  権限入力 SHORT DEFAULT 0,
  権限資料 SHORT DEFAULT 0,
  権限管理 SHORT DEFAULT 0,
  変更日 TEXT(10),
  削除 SHORT DEFAULT 2,
  入力者 LONG,
  社員コード LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);
CREATE INDEX 順番 ON T_社員 (順番);

-- Month locks: the first fifteen columns are read by position.
CREATE TABLE T_月ロック (
  [0] SHORT DEFAULT 2,
  [1] SHORT DEFAULT 2,
  [2] SHORT DEFAULT 2,
  [3] SHORT DEFAULT 2,
  [4] SHORT DEFAULT 2,
  [5] SHORT DEFAULT 2,
  [6] SHORT DEFAULT 2,
  [7] SHORT DEFAULT 2,
  [8] SHORT DEFAULT 2,
  [9] SHORT DEFAULT 2,
  [10] SHORT DEFAULT 2,
  [11] SHORT DEFAULT 2,
  [12] SHORT DEFAULT 2,
  [13] SHORT DEFAULT 2,
  [14] SHORT DEFAULT 2
);

-- Account classifications (the statement structure the reports compute with).
CREATE TABLE T_科目分類 (
  小科目分類 LONG,
  科目分類 LONG,
  部番号 LONG,
  部 TEXT(255),
  集計No LONG,
  決算表No LONG,
  【決算部】No LONG,
  決算の部No LONG,
  貸借 TEXT(255),
  小科目分類名 TEXT(255),
  科目分類名 TEXT(255),
  集計項目 TEXT(255),
  【決算部】 TEXT(255),
  決算の部 TEXT(255)
);
CREATE UNIQUE INDEX 小科目分類 ON T_科目分類 (小科目分類);

-- Main accounts; the two templates share the layout and the copy statement
-- of company creation names all 22 columns in this order.
CREATE TABLE T_主科目 (
  主科目ID LONG NOT NULL,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  小科目分類 LONG,
  貸借区分 TEXT(2),
  借方欄名 TEXT(20),
  貸方欄名 TEXT(20),
  会計事務所コード TEXT(20),
  副科目設定 SHORT DEFAULT 2,
  副科目集計 SHORT DEFAULT 2,
  副科目表示 SHORT DEFAULT 2,
  借方税区分 LONG,
  貸方税区分 LONG,
  税処理 SHORT,
  端数計算 SHORT,
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  事業区分 SHORT,
  Enabled SHORT DEFAULT 1,
  編集中 SHORT DEFAULT 2,
  非表示科目 YESNO DEFAULT False,
  分類ID LONG DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (主科目ID)
);
CREATE UNIQUE INDEX 主科目の順番 ON T_主科目 (主科目の順番);

CREATE TABLE T_主科目Type1 (
  主科目ID LONG NOT NULL,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  小科目分類 LONG,
  貸借区分 TEXT(2),
  借方欄名 TEXT(20),
  貸方欄名 TEXT(20),
  会計事務所コード TEXT(20),
  副科目設定 SHORT DEFAULT 2,
  副科目集計 SHORT DEFAULT 2,
  副科目表示 SHORT DEFAULT 2,
  借方税区分 LONG,
  貸方税区分 LONG,
  税処理 SHORT,
  端数計算 SHORT,
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  事業区分 SHORT,
  Enabled SHORT DEFAULT 1,
  編集中 SHORT DEFAULT 2,
  非表示科目 YESNO DEFAULT False,
  分類ID LONG DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (主科目ID)
);
CREATE UNIQUE INDEX 主科目の順番 ON T_主科目Type1 (主科目の順番);

CREATE TABLE T_主科目Type2 (
  主科目ID LONG NOT NULL,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  小科目分類 LONG,
  貸借区分 TEXT(2),
  借方欄名 TEXT(20),
  貸方欄名 TEXT(20),
  会計事務所コード TEXT(20),
  副科目設定 SHORT DEFAULT 2,
  副科目集計 SHORT DEFAULT 2,
  副科目表示 SHORT DEFAULT 2,
  借方税区分 LONG,
  貸方税区分 LONG,
  税処理 SHORT,
  端数計算 SHORT,
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  事業区分 SHORT,
  Enabled SHORT DEFAULT 1,
  編集中 SHORT DEFAULT 2,
  非表示科目 YESNO DEFAULT False,
  分類ID LONG DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (主科目ID)
);
CREATE UNIQUE INDEX 主科目の順番 ON T_主科目Type2 (主科目の順番);

-- Sub-accounts and their template (17 columns in this order).
CREATE TABLE T_副科目 (
  副科目ID LONG NOT NULL,
  順番 DOUBLE,
  コード LONG,
  主科目ID LONG,
  副科目名 TEXT(255),
  ふりがな TEXT(255),
  会計事務所コード TEXT(20),
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  借方税区分 LONG,
  貸方税区分 LONG,
  税処理 SHORT,
  端数計算 SHORT,
  事業区分 SHORT,
  Enabled SHORT DEFAULT 1,
  グループ LONG DEFAULT 0,
  主副コード TEXT(8),
  CONSTRAINT PrimaryKey PRIMARY KEY (副科目ID)
);
CREATE INDEX 主科目ID ON T_副科目 (主科目ID);
CREATE INDEX 主副コード ON T_副科目 (主副コード);

CREATE TABLE T_副科目Type1 (
  副科目ID LONG NOT NULL,
  順番 DOUBLE,
  コード LONG,
  主科目ID LONG,
  副科目名 TEXT(255),
  ふりがな TEXT(255),
  会計事務所コード TEXT(20),
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  借方税区分 LONG,
  貸方税区分 LONG,
  税処理 SHORT,
  端数計算 SHORT,
  事業区分 SHORT,
  Enabled SHORT DEFAULT 1,
  グループ LONG DEFAULT 0,
  主副コード TEXT(8),
  CONSTRAINT PrimaryKey PRIMARY KEY (副科目ID)
);
CREATE INDEX 主科目ID ON T_副科目Type1 (主科目ID);

-- System accounts: position 0 主科目ID, position 2 勘定科目 and position 8
-- 入力不可 (the flag that tells the two 前期繰越利益 rows apart) are read by
-- position.
CREATE TABLE T_システム科目 (
  主科目ID LONG DEFAULT 0,
  ID LONG NOT NULL,
  勘定科目 TEXT(255),
  分類ID LONG,
  順番 LONG,
  貸借区分 TEXT(2),
  説明 TEXT(255),
  非表示科目 YESNO DEFAULT False,
  入力不可 YESNO DEFAULT False,
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);

-- Tax categories: ID, 税区分名, 税率 and グループ are read by position
-- (first, third, fourth and ninth column).
CREATE TABLE T_税区分 (
  ID LONG NOT NULL,
  コード SHORT,
  税区分名 TEXT(50),
  税率 SINGLE DEFAULT 0,
  課税区分 SHORT DEFAULT 0,
  属性 SHORT DEFAULT 0,
  削除 SHORT DEFAULT 0,
  貸借 TEXT(2),
  グループ LONG DEFAULT 1,
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);
CREATE INDEX コード ON T_税区分 (コード);

-- Tax-rate history, read by position: ID, 日付, 新税率, 旧税率, グループ.
CREATE TABLE T_税率 (
  ID LONG NOT NULL DEFAULT 0,
  日付 DATETIME,
  新税率 LONG DEFAULT 0,
  旧税率 LONG DEFAULT 0,
  グループ LONG DEFAULT 1,
  CONSTRAINT ID PRIMARY KEY (ID)
);

-- Names of the tax input modes and roundings; the tax computations compare
-- these names literally.
CREATE TABLE T_税処理 (
  ID LONG NOT NULL,
  処理名 TEXT(20),
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);

CREATE TABLE T_端数計算 (
  ID LONG NOT NULL,
  端数計算名 TEXT(20),
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);

-- Departments and department groups (tree data).
CREATE TABLE T_部門 (
  ID LONG NOT NULL,
  順番 LONG,
  グループ SHORT DEFAULT 0,
  親の順番 LONG DEFAULT 0,
  名 TEXT(255),
  CONSTRAINT ID PRIMARY KEY (ID)
);
CREATE INDEX 順番 ON T_部門 (順番);

CREATE TABLE T_グループ (
  ID LONG NOT NULL,
  順番 LONG,
  グループ SHORT DEFAULT 0,
  親の順番 LONG DEFAULT 0,
  PulasID LONG DEFAULT 0,
  名 TEXT(255),
  CONSTRAINT ID PRIMARY KEY (ID)
);
CREATE INDEX 順番 ON T_グループ (順番);

-- Allocation between departments; carried whole into the next year's file.
CREATE TABLE T_部門間配賦 (
  ID LONG NOT NULL,
  配賦元部門ID LONG,
  配賦先部門ID LONG,
  主科目ID LONG,
  配賦率 DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);

-- Opening balances per department.
CREATE TABLE T_主科目残高 (
  部門ID LONG NOT NULL,
  主科目ID LONG NOT NULL,
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  Enabled SHORT DEFAULT 1
);
CREATE UNIQUE INDEX 部門主科目 ON T_主科目残高 (部門ID, 主科目ID);

CREATE TABLE T_副科目残高 (
  部門ID LONG NOT NULL,
  主科目ID LONG,
  副科目ID LONG NOT NULL,
  期首残高 CURRENCY DEFAULT 0,
  期末残高 CURRENCY DEFAULT 0,
  Enabled SHORT DEFAULT 1
);
CREATE UNIQUE INDEX 部門副科目 ON T_副科目残高 (部門ID, 副科目ID);

-- Descriptions and their assignment to accounts (the assignment columns are
-- read by position).
CREATE TABLE T_摘要 (
  摘要番号 LONG NOT NULL,
  摘要文 TEXT(255),
  CONSTRAINT PrimaryKey PRIMARY KEY (摘要番号)
);

CREATE TABLE T_摘要登録 (
  主科目ID LONG NOT NULL,
  副科目ID LONG NOT NULL DEFAULT 0,
  摘要番号 LONG NOT NULL,
  Type SHORT DEFAULT 3,
  CONSTRAINT PrimaryKey PRIMARY KEY (主科目ID, 副科目ID, 摘要番号)
);

-- Journal slips. The first thirteen columns are the slip-print header.
CREATE TABLE T_仕訳伝票 (
  ID COUNTER,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  日付 DATETIME,
  入力者ID LONG,
  既印刷 SHORT DEFAULT 2,
  削除 SHORT DEFAULT 2,
  変更ロック SHORT DEFAULT 2,
  編集中 SHORT DEFAULT 2,
  定時仕訳IDTuki TEXT(255),
  定時仕訳印 SHORT DEFAULT 0,
  認証 SHORT DEFAULT 0,
  予定 SHORT DEFAULT 2,
  メモ TEXT(255),
  内部仕訳 BYTE DEFAULT 2
);
CREATE INDEX 日付 ON T_仕訳伝票 (日付);
CREATE INDEX 定時仕訳IDTuki ON T_仕訳伝票 (定時仕訳IDTuki);

CREATE TABLE T_仕訳伝票明細 (
  ID LONG,
  明細ID COUNTER,
  順番 DOUBLE,
  付箋 SHORT DEFAULT 0,
  日付 DATETIME,
  月度 LONG,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  削除 SHORT DEFAULT 2,
  摘要 TEXT(255),
  グループ順番 SHORT,
  仕訳区切 SHORT,
  借方部門ID LONG DEFAULT 0,
  借方事業区分 SHORT,
  借方主科目ID LONG,
  借方副科目ID LONG DEFAULT 0,
  借方税区分ID LONG,
  借方税率 SINGLE DEFAULT 0,
  借方税処理 SHORT DEFAULT 0,
  借方端数計算 SHORT DEFAULT 0,
  借方入力金額 CURRENCY DEFAULT 0,
  借方税金額 CURRENCY DEFAULT 0,
  借方税抜金額 CURRENCY DEFAULT 0,
  借方税込金額 CURRENCY DEFAULT 0,
  借方N税抜 SHORT,
  借方N税込 SHORT,
  借方の相手部門ID LONG,
  借方の相手主科目ID LONG,
  借方の相手副科目ID LONG,
  貸方部門ID LONG DEFAULT 0,
  貸方事業区分 SHORT,
  貸方主科目ID LONG,
  貸方副科目ID LONG DEFAULT 0,
  貸方税区分ID LONG,
  貸方税率 SINGLE DEFAULT 0,
  貸方税処理 SHORT DEFAULT 0,
  貸方端数計算 SHORT DEFAULT 0,
  貸方入力金額 CURRENCY DEFAULT 0,
  貸方税金額 CURRENCY DEFAULT 0,
  貸方税抜金額 CURRENCY DEFAULT 0,
  貸方税込金額 CURRENCY DEFAULT 0,
  貸方N税抜 SHORT,
  貸方N税込 SHORT,
  貸方の相手部門ID LONG,
  貸方の相手主科目ID LONG,
  貸方の相手副科目ID LONG,
  関連取引データコード TEXT(255),
  定時仕訳ID LONG,
  定時仕訳月 SHORT
);
CREATE INDEX ID ON T_仕訳伝票明細 (ID);
CREATE INDEX 日付 ON T_仕訳伝票明細 (日付);
-- The lines of a side's account, with what a ledger's balance carried into its period reads of
-- them: those lines are summed from the index alone, and their slips (whose deletion counts too)
-- are looked up in slip order.
CREATE INDEX 借方主科目ID ON T_仕訳伝票明細 (借方主科目ID, 削除, ID, 日付, 借方部門ID, 借方副科目ID,
  借方入力金額, 借方税抜金額, 借方税込金額);
CREATE INDEX 貸方主科目ID ON T_仕訳伝票明細 (貸方主科目ID, 削除, ID, 日付, 貸方部門ID, 貸方副科目ID,
  貸方入力金額, 貸方税抜金額, 貸方税込金額);

-- Automatic and periodic journal templates; their lines have the columns of
-- the slip lines that a posting copies by name.
CREATE TABLE T_自動仕訳伝票 (
  ID LONG NOT NULL,
  順番 LONG,
  日 SHORT,
  コメント TEXT(255),
  今月の処理 SHORT DEFAULT 2,
  定時仕訳 SHORT DEFAULT 2,
  伝票タイプ SHORT DEFAULT 3,
  仕訳タイプ SHORT DEFAULT 0,
  削除 SHORT DEFAULT 2,
  編集中 SHORT DEFAULT 2,
  メモ TEXT(255),
  内部仕訳 BYTE DEFAULT 2,
  CONSTRAINT PrimaryKey PRIMARY KEY (ID)
);
CREATE UNIQUE INDEX 順番 ON T_自動仕訳伝票 (順番);

CREATE TABLE T_自動仕訳伝票明細 (
  ID LONG,
  明細ID COUNTER,
  順番 DOUBLE,
  付箋 SHORT DEFAULT 0,
  日付 DATETIME,
  月度 LONG,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  削除 SHORT DEFAULT 2,
  摘要 TEXT(255),
  グループ順番 SHORT,
  仕訳区切 SHORT,
  借方部門ID LONG DEFAULT 0,
  借方事業区分 SHORT,
  借方主科目ID LONG,
  借方副科目ID LONG DEFAULT 0,
  借方税区分ID LONG,
  借方税率 SINGLE DEFAULT 0,
  借方税処理 SHORT DEFAULT 0,
  借方端数計算 SHORT DEFAULT 0,
  借方入力金額 CURRENCY DEFAULT 0,
  借方税金額 CURRENCY DEFAULT 0,
  借方税抜金額 CURRENCY DEFAULT 0,
  借方税込金額 CURRENCY DEFAULT 0,
  借方N税抜 SHORT,
  借方N税込 SHORT,
  借方の相手部門ID LONG,
  借方の相手主科目ID LONG,
  借方の相手副科目ID LONG,
  貸方部門ID LONG DEFAULT 0,
  貸方事業区分 SHORT,
  貸方主科目ID LONG,
  貸方副科目ID LONG DEFAULT 0,
  貸方税区分ID LONG,
  貸方税率 SINGLE DEFAULT 0,
  貸方税処理 SHORT DEFAULT 0,
  貸方端数計算 SHORT DEFAULT 0,
  貸方入力金額 CURRENCY DEFAULT 0,
  貸方税金額 CURRENCY DEFAULT 0,
  貸方税抜金額 CURRENCY DEFAULT 0,
  貸方税込金額 CURRENCY DEFAULT 0,
  貸方N税抜 SHORT,
  貸方N税込 SHORT,
  貸方の相手部門ID LONG,
  貸方の相手主科目ID LONG,
  貸方の相手副科目ID LONG
);
CREATE INDEX ID ON T_自動仕訳伝票明細 (ID);

-- Profit-appropriation proposal (lines 0-17) and statement notes.
CREATE TABLE T_決算利益処分 (
  [No] SHORT NOT NULL,
  名称 TEXT(255),
  金額 DOUBLE DEFAULT 0,
  主科目の順番 LONG,
  小科目分類 LONG,
  科目分類 LONG,
  部番号 LONG,
  集計No LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY ([No])
);

CREATE TABLE T_決算注記 (
  [No] SHORT NOT NULL,
  注記 MEMO,
  CONSTRAINT PrimaryKey PRIMARY KEY ([No])
);

-- Templates that the trial-balance and sub-account-summary runs copy into
-- per-run tables (the 21 trial-balance columns and the 49 journal columns).
CREATE TABLE T_試算表 (
  Type SHORT DEFAULT 2,
  部門の順番 LONG,
  部門名 TEXT(255),
  主科目ID LONG DEFAULT 0,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  副科目のコード LONG,
  主副コード TEXT(8),
  副科目名 TEXT(255),
  小科目分類 LONG,
  科目分類 LONG,
  部番号 LONG,
  集計No LONG,
  貸借区分 TEXT(10),
  前月残高 CURRENCY DEFAULT 0,
  借方 CURRENCY DEFAULT 0,
  貸方 CURRENCY DEFAULT 0,
  当月残高 CURRENCY DEFAULT 0,
  残高 CURRENCY DEFAULT 0,
  副科目集計 SHORT DEFAULT 2,
  副科目表示 SHORT DEFAULT 2
);
CREATE INDEX 部門の順番 ON T_試算表 (部門の順番);
CREATE INDEX 主科目の順番 ON T_試算表 (主科目の順番);
CREATE INDEX 主副コード ON T_試算表 (主副コード);

CREATE TABLE T_副科目集計表 (
  Type SHORT DEFAULT 2,
  部門の順番 LONG,
  部門名 TEXT(255),
  主科目ID LONG DEFAULT 0,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  副科目のコード LONG,
  主副コード TEXT(8),
  副科目名 TEXT(255),
  小科目分類 LONG,
  科目分類 LONG,
  部番号 LONG,
  集計No LONG,
  貸借区分 TEXT(10),
  前月残高 CURRENCY DEFAULT 0,
  借方 CURRENCY DEFAULT 0,
  貸方 CURRENCY DEFAULT 0,
  当月残高 CURRENCY DEFAULT 0,
  残高 CURRENCY DEFAULT 0,
  副科目集計 SHORT DEFAULT 2,
  副科目表示 SHORT DEFAULT 2
);
CREATE INDEX 部門の順番 ON T_副科目集計表 (部門の順番);
CREATE INDEX 主科目の順番 ON T_副科目集計表 (主科目の順番);
CREATE INDEX 主副コード ON T_副科目集計表 (主副コード);

-- Journal work-table templates (one slip line per row, 49 columns).
CREATE TABLE T_試算表仕訳データ (
  明細ID LONG,
  ID LONG,
  月度 LONG,
  順番 DOUBLE,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  日付 DATETIME,
  借方主科目の順番 LONG,
  借方主科目名 TEXT(255),
  借方副科目のコード LONG,
  借方副科目名 TEXT(255),
  貸方主科目の順番 LONG,
  貸方主科目名 TEXT(255),
  貸方副科目のコード LONG,
  貸方副科目名 TEXT(255),
  借方部門の順番 LONG,
  借方部門名 TEXT(255),
  貸方部門の順番 LONG,
  貸方部門名 TEXT(255),
  摘要 TEXT(255),
  借方入力金額 CURRENCY,
  借方税抜金額 CURRENCY,
  借方税込金額 CURRENCY,
  借方の税金額 CURRENCY,
  貸方入力金額 CURRENCY,
  貸方税抜金額 CURRENCY,
  貸方税込金額 CURRENCY,
  貸方の税金額 CURRENCY,
  借方カッコ TEXT(2),
  貸方カッコ TEXT(2),
  借方金額 CURRENCY,
  貸方金額 CURRENCY,
  借方相手科目 TEXT(255),
  貸方相手科目 TEXT(255),
  借方税区分コード SHORT,
  貸方税区分コード SHORT,
  借方事業区分 SHORT,
  貸方事業区分 SHORT,
  付箋赤 TEXT(2),
  付箋青 TEXT(2),
  借方主副コード TEXT(8),
  貸方主副コード TEXT(8),
  グループ順番 SHORT,
  借方N税抜 SHORT,
  借方N税込 SHORT,
  貸方N税抜 SHORT,
  貸方N税込 SHORT,
  借方相手副科目 TEXT(255),
  貸方相手副科目 TEXT(255)
);

CREATE TABLE T_副科目集計表仕訳データ (
  明細ID LONG,
  ID LONG,
  月度 LONG,
  順番 DOUBLE,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  日付 DATETIME,
  借方主科目の順番 LONG,
  借方主科目名 TEXT(255),
  借方副科目のコード LONG,
  借方副科目名 TEXT(255),
  貸方主科目の順番 LONG,
  貸方主科目名 TEXT(255),
  貸方副科目のコード LONG,
  貸方副科目名 TEXT(255),
  借方部門の順番 LONG,
  借方部門名 TEXT(255),
  貸方部門の順番 LONG,
  貸方部門名 TEXT(255),
  摘要 TEXT(255),
  借方入力金額 CURRENCY,
  借方税抜金額 CURRENCY,
  借方税込金額 CURRENCY,
  借方の税金額 CURRENCY,
  貸方入力金額 CURRENCY,
  貸方税抜金額 CURRENCY,
  貸方税込金額 CURRENCY,
  貸方の税金額 CURRENCY,
  借方カッコ TEXT(2),
  貸方カッコ TEXT(2),
  借方金額 CURRENCY,
  貸方金額 CURRENCY,
  借方相手科目 TEXT(255),
  貸方相手科目 TEXT(255),
  借方税区分コード SHORT,
  貸方税区分コード SHORT,
  借方事業区分 SHORT,
  貸方事業区分 SHORT,
  付箋赤 TEXT(2),
  付箋青 TEXT(2),
  借方主副コード TEXT(8),
  貸方主副コード TEXT(8),
  グループ順番 SHORT,
  借方N税抜 SHORT,
  借方N税込 SHORT,
  貸方N税抜 SHORT,
  貸方N税込 SHORT,
  借方相手副科目 TEXT(255),
  貸方相手副科目 TEXT(255)
);

-- Ledger balance references as earlier layouts kept them in the company file.
CREATE TABLE T_残高参照 (
  帳簿No SHORT,
  部門の順番 LONG,
  主科目の順番 LONG,
  貸借区分 TEXT(10),
  副科目のコード LONG,
  主副コード TEXT(8),
  開始残高 CURRENCY DEFAULT 0,
  借方 CURRENCY DEFAULT 0,
  貸方 CURRENCY DEFAULT 0,
  残高 CURRENCY DEFAULT 0,
  部門名 TEXT(255),
  主科目名 TEXT(255),
  副科目名 TEXT(255)
);

-- Per-account summary of taxable amounts.
CREATE TABLE T_科目別課税対象額集計表 (
  主科目の順番 LONG,
  コード LONG,
  貸借区分 TEXT(10),
  借方入力金額の合計 CURRENCY,
  借方非課税等の合計 CURRENCY,
  借方税抜金額の合計 CURRENCY,
  借方税金額の合計 CURRENCY,
  貸方入力金額の合計 CURRENCY,
  貸方非課税等の合計 CURRENCY,
  貸方税抜金額の合計 CURRENCY,
  貸方税金額の合計 CURRENCY,
  主科目名 TEXT(255),
  副科目名 TEXT(255)
);

-- Carry-over work tables of the next year's file.
CREATE TABLE T_Kurikosi_Fuku (
  ID LONG,
  部門の順番 LONG,
  主科目ID LONG,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  副科目ID LONG,
  副科目のコード LONG,
  副科目名 TEXT(255),
  残高 CURRENCY,
  名 TEXT(255)
);

CREATE TABLE T_Kurikosi_Shu (
  部門の順番 LONG,
  主科目の順番 LONG,
  主科目名 TEXT(255),
  残高の合計 CURRENCY,
  名 TEXT(255)
);
