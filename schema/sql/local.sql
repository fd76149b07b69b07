-- Local settings and work database Brelmar_KaimoData.mdb (and its spare copy
-- Brelmar_KaimoDataBK.mdb): the data-source registry, screen and printer
-- settings, and the result tables the reports fill. The work tables are part of
-- the delivered layout; the program empties and refills them but never creates
-- them. Column order matters where readers take rows by position.

-- Data-source registry: the 31 fields of the data-source record in record
-- order, then the four mirrored and extra columns. DataBaseNo comes first.
CREATE TABLE T_Brelmar_KaimoDataBase (
  DataBaseNo SHORT NOT NULL,
  DataBaseType TEXT(10),
  M_MDBorSQL_Mirka SHORT DEFAULT 0,
  M_MDBorSQL_Kaimo SHORT DEFAULT 0,
  M_MDBorSQL_Navelo SHORT DEFAULT 0,
  M_MDBorSQL_Trivan SHORT DEFAULT 0,
  M_MDB_Dir_Mirka MEMO,
  M_SQL_SeverName_Mirka TEXT(255),
  M_SQL_DatabaseName_Mirka TEXT(255),
  M_SQL_UserName_Mirka TEXT(255),
  M_SQL_Password_Mirka TEXT(255),
  M_MDB_Dir_Kaimo MEMO,
  M_SQL_SeverName_Kaimo TEXT(255),
  M_SQL_DatabaseName_Kaimo TEXT(255),
  M_SQL_UserName_Kaimo TEXT(255),
  M_SQL_Password_Kaimo TEXT(255),
  M_MDB_Dir_Navelo MEMO,
  M_SQL_SeverName_Navelo TEXT(255),
  M_SQL_DatabaseName_Navelo TEXT(255),
  M_SQL_UserName_Navelo TEXT(255),
  M_SQL_Password_Navelo TEXT(255),
  M_MDB_Dir_Trivan MEMO,
  M_SQL_SeverName_Trivan TEXT(255),
  M_SQL_DatabaseName_Trivan TEXT(255),
  M_SQL_UserName_Trivan TEXT(255),
  M_SQL_Password_Trivan TEXT(255),
  M_ConnectionString_Mirka MEMO,
  M_ConnectionString_Kaimo MEMO,
  M_ConnectionString_Navelo MEMO,
  M_ConnectionString_Trivan MEMO,
  CompactDatabase SHORT DEFAULT 2,
  会社名 TEXT(255),
  会計期間開始日 DATETIME,
  決算期 SHORT,
  BackUpPass MEMO,
  CONSTRAINT PrimaryKey PRIMARY KEY (DataBaseNo)
);

-- Window positions and persisted control values, per form caption and
-- data-source number.
CREATE TABLE T_Form位置 (
  DataBaseNo SHORT,
  FormName TEXT(255),
  FTop SINGLE,
  FLeft SINGLE,
  FHeight SINGLE,
  FWidth SINGLE,
  FColor LONG
);
CREATE INDEX FormName ON T_Form位置 (DataBaseNo, FormName);

CREATE TABLE T_FormControl値 (
  DataBaseNo SHORT,
  FormName TEXT(255),
  ControlName TEXT(255),
  文字 MEMO,
  数値 DOUBLE,
  日付 TEXT(20)
);
CREATE INDEX FormName ON T_FormControl値 (DataBaseNo, FormName);

-- Printer settings per document name.
CREATE TABLE T_印刷の設定 (
  文書名 TEXT(255) NOT NULL,
  プリンタ名 TEXT(255),
  サイズ SHORT DEFAULT 9,
  印刷の向き SHORT DEFAULT 1,
  給紙方法 SHORT DEFAULT 1,
  Topマージン SHORT DEFAULT 1440,
  Leftマージン SHORT DEFAULT 1440,
  Bottomマージン SHORT DEFAULT 0,
  Rightマージン SHORT DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (文書名)
);

-- Classifications, joined by the statement and print queries that run on this
-- database; same layout and rows as in the company file.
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

-- Journal list (44 columns in this order).
CREATE TABLE T_仕訳データ (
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
  借方税処理 SHORT,
  貸方税処理 SHORT
);

-- Slips found by a search, browsed by the slip screen.
CREATE TABLE T_仕訳ID (
  ID LONG
);

-- Slip printing: headers (the first four columns are read by position) and lines.
CREATE TABLE T_印刷仕訳伝票 (
  ID LONG,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  日付 DATETIME,
  入力者ID LONG,
  既印刷 SHORT,
  削除 SHORT,
  変更ロック SHORT,
  編集中 SHORT,
  定時仕訳IDTuki TEXT(255),
  定時仕訳印 SHORT,
  認証 SHORT,
  予定 SHORT,
  Page LONG,
  借方合計 TEXT(255),
  貸方合計 TEXT(255)
);

CREATE TABLE T_印刷仕訳伝票明細 (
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
  借方相手部門の順番 LONG,
  借方相手部門 TEXT(255),
  借方相手主科目の順番 LONG,
  借方相手主科目 TEXT(255),
  借方相手副科目のコード LONG,
  借方相手主副コード TEXT(8),
  借方相手副科目 TEXT(255),
  貸方相手部門の順番 LONG,
  貸方相手部門 TEXT(255),
  貸方相手主科目の順番 LONG,
  貸方相手主科目 TEXT(255),
  貸方相手副科目のコード LONG,
  貸方相手主副コード TEXT(8),
  貸方相手副科目 TEXT(255),
  借方貸借区分 TEXT(10),
  貸方貸借区分 TEXT(10),
  Page LONG
);

-- Results of the trial balance and of the sub-account summary (21 columns).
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

-- Template of the month-stepped trial balance; never written.
CREATE TABLE T_推移表of試算表元データ (
  Type SHORT DEFAULT 2,
  部門の順番 LONG DEFAULT 0,
  部門名 TEXT(255),
  主科目ID LONG DEFAULT 0,
  主科目の順番 LONG DEFAULT 0,
  主科目名 TEXT(255),
  副科目のコード LONG DEFAULT 0,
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

CREATE INDEX 部門の順番 ON T_推移表of試算表元データ (部門の順番);
CREATE INDEX 主科目の順番 ON T_推移表of試算表元データ (主科目の順番);
CREATE INDEX 主副コード ON T_推移表of試算表元データ (主副コード);

-- Financial statements: the trial-balance columns, then the layout columns.
CREATE TABLE T_決算書 (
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
  副科目表示 SHORT DEFAULT 2,
  決算の部No LONG,
  摘要1 TEXT(255),
  摘要2 TEXT(255),
  金額1 CURRENCY,
  金額2 CURRENCY,
  日付 TEXT(255),
  注記1 TEXT(255),
  注記2 TEXT(255),
  注記3 TEXT(255),
  注記4 TEXT(255),
  注記5 TEXT(255),
  注記6 TEXT(255),
  注記7 TEXT(255),
  注記8 TEXT(255)
);

-- Ledger: balance references, period lines, display rows and the rows of the
-- ledger-style entry screen.
CREATE TABLE T_残高参照 (
  帳簿No SHORT,
  部門の順番 LONG,
  部門名 TEXT(255),
  主科目の順番 LONG,
  主科目名 TEXT(255),
  貸借区分 TEXT(10),
  副科目のコード LONG,
  副科目名 TEXT(255),
  主副コード TEXT(8),
  開始残高 CURRENCY DEFAULT 0,
  借方 CURRENCY DEFAULT 0,
  貸方 CURRENCY DEFAULT 0,
  残高 CURRENCY DEFAULT 0
);

CREATE TABLE T_帳面データ (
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
  借方相手部門の順番 LONG,
  借方相手部門 TEXT(255),
  借方相手主科目の順番 LONG,
  借方相手主科目 TEXT(255),
  借方相手副科目のコード LONG,
  借方相手主副コード TEXT(8),
  借方相手副科目 TEXT(255),
  貸方相手部門の順番 LONG,
  貸方相手部門 TEXT(255),
  貸方相手主科目の順番 LONG,
  貸方相手主科目 TEXT(255),
  貸方相手副科目のコード LONG,
  貸方相手主副コード TEXT(8),
  貸方相手副科目 TEXT(255),
  借方貸借区分 TEXT(10),
  貸方貸借区分 TEXT(10),
  借方税貸借 TEXT(2),
  貸方税貸借 TEXT(2)
);

CREATE TABLE T_帳面表示データ (
  行タイプ SHORT DEFAULT 0,
  明細ID LONG,
  ID LONG,
  順番 DOUBLE,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  日付 DATETIME,
  部門の順番 LONG,
  部門名 TEXT(255),
  主科目の順番 LONG,
  主科目名 TEXT(255),
  副科目のコード LONG,
  主副コード TEXT(8),
  副科目名 TEXT(255),
  摘要 TEXT(255),
  相手部門の順番 LONG,
  相手部門 TEXT(255),
  相手主科目の順番 LONG,
  相手主科目 TEXT(255),
  相手副科目のコード LONG,
  相手副科目 TEXT(255),
  借方金額 CURRENCY DEFAULT 0,
  貸方金額 CURRENCY DEFAULT 0,
  残高 CURRENCY,
  付箋赤 TEXT(2),
  付箋青 TEXT(2),
  税区分コード SHORT,
  事業区分 SHORT,
  レ SHORT
);

CREATE TABLE T_帳面入力 (
  ID LONG,
  順番 DOUBLE,
  伝票タイプ SHORT,
  仕訳タイプ SHORT,
  日付 DATETIME,
  借方部門ID LONG,
  借方部門の順番 LONG,
  借方部門名 TEXT(255),
  借方主科目ID LONG,
  借方主科目の順番 LONG,
  借方主科目名 TEXT(255),
  借方副科目ID LONG,
  借方副科目のコード LONG,
  借方副科目名 TEXT(255),
  借方税区分ID LONG,
  借方税区分名 TEXT(50),
  借方税率 SINGLE,
  借方税処理 SHORT,
  借方税処理名 TEXT(20),
  借方端数計算 SHORT,
  借方端数計算名 TEXT(20),
  借方事業区分 SHORT,
  借方入力金額 CURRENCY,
  借方税金額 CURRENCY,
  貸方入力金額 CURRENCY,
  貸方税金額 CURRENCY,
  摘要 TEXT(255),
  付箋 SHORT,
  残高 CURRENCY,
  既存データ SHORT DEFAULT 2
);

-- Periodic-journal chart: 27 columns, the month cells written by position.
CREATE TABLE T_定時仕訳表 (
  定時仕訳ID LONG,
  順番 LONG,
  コメント TEXT(255),
  第1月 SHORT,
  第2月 SHORT,
  第3月 SHORT,
  第4月 SHORT,
  第5月 SHORT,
  第6月 SHORT,
  第7月 SHORT,
  第8月 SHORT,
  第9月 SHORT,
  第10月 SHORT,
  第11月 SHORT,
  第12月 SHORT,
  第1月伝票ID LONG,
  第2月伝票ID LONG,
  第3月伝票ID LONG,
  第4月伝票ID LONG,
  第5月伝票ID LONG,
  第6月伝票ID LONG,
  第7月伝票ID LONG,
  第8月伝票ID LONG,
  第9月伝票ID LONG,
  第10月伝票ID LONG,
  第11月伝票ID LONG,
  第12月伝票ID LONG
);

-- Transition runs and the counter-account totals.
CREATE TABLE T_推移 (
  年月 TEXT(20),
  主科目の順番 LONG,
  主科目名 TEXT(255),
  副科目のコード LONG,
  副科目名 TEXT(255),
  借方税込金額 CURRENCY,
  借方税抜金額 CURRENCY,
  貸方税込金額 CURRENCY,
  貸方税抜金額 CURRENCY,
  貸借 TEXT(10),
  金額 CURRENCY
);

CREATE TABLE T_推移表貸借 (
  [NO] LONG,
  年月 TEXT(20),
  主科目の順番 LONG,
  主科目名 TEXT(255),
  副科目のコード LONG,
  副科目名 TEXT(255),
  借方金額 CURRENCY DEFAULT 0,
  貸方金額 CURRENCY DEFAULT 0,
  貸借 TEXT(10),
  前月残高 CURRENCY,
  当月残高 CURRENCY
);

CREATE TABLE T_相手科目集計 (
  主科目の順番 LONG,
  主科目名 TEXT(255),
  借方税込金額 CURRENCY,
  借方税抜金額 CURRENCY,
  貸方税込金額 CURRENCY,
  貸方税抜金額 CURRENCY,
  部門の順番 LONG,
  部門名 TEXT(255)
);

-- Deposit transition: one movement column per picked account, rows keyed by date.
CREATE TABLE T_預金推移表 (
  日付 DATETIME,
  日にち SHORT,
  主科目名 TEXT(255),
  主科目の順番 LONG,
  副科目名 TEXT(255),
  副科目のコード LONG,
  列番号 SHORT,
  入出金1 CURRENCY,
  入出金2 CURRENCY,
  入出金3 CURRENCY,
  入出金4 CURRENCY,
  入出金5 CURRENCY,
  入出金6 CURRENCY,
  入出金7 CURRENCY,
  入出金8 CURRENCY,
  入出金9 CURRENCY,
  入出金10 CURRENCY,
  貸借 SHORT
);

-- Consumption tax: sums per category, the ratio, the statement, the return,
-- schedule 5 of the simplified method and the taxable amounts per account.
CREATE TABLE T_消費税集計 (
  コード SHORT,
  ID LONG,
  税区分名 TEXT(50),
  課税区分 SHORT,
  貸借 TEXT(2),
  属性 SHORT,
  税率 SINGLE,
  借方税抜金額の合計 CURRENCY DEFAULT 0,
  借方税金額の合計 CURRENCY DEFAULT 0,
  貸方税抜金額の合計 CURRENCY DEFAULT 0,
  貸方税金額の合計 CURRENCY DEFAULT 0,
  事業区分 SHORT
);

CREATE TABLE T_課税売上割合計算 (
  何売上 TEXT(20),
  コード SHORT,
  税区分名 TEXT(50),
  税率 SINGLE,
  売上金額 CURRENCY,
  消費税額 CURRENCY,
  対価の額 CURRENCY,
  順番 SHORT
);

CREATE TABLE T_消費税計算書 (
  各タイトル TEXT(255),
  コード SHORT,
  税区分名 TEXT(50),
  税率 SINGLE,
  本体金額 CURRENCY,
  消費税額 CURRENCY,
  合計 CURRENCY,
  [税額4%] CURRENCY,
  課税標準額 CURRENCY,
  順番 SHORT
);

CREATE TABLE T_消費税申告書 (
  [No] SHORT NOT NULL,
  項目 TEXT(50),
  式 TEXT(20),
  番号 SHORT,
  金額 CURRENCY,
  CONSTRAINT PrimaryKey PRIMARY KEY ([No])
);

CREATE TABLE T_消費税簡易付表5 (
  順番 SHORT,
  項目 TEXT(50),
  金額1 CURRENCY,
  売上割合 DOUBLE,
  金額2 CURRENCY
);

CREATE TABLE T_消費税対象集計 (
  主科目の順番 LONG,
  主科目名 TEXT(255),
  コード LONG,
  副科目名 TEXT(255),
  借方税込金額の合計 CURRENCY,
  借方非課税金額の合計 CURRENCY,
  借方税抜金額の合計 CURRENCY,
  借方税金額の合計 CURRENCY,
  貸方税込金額の合計 CURRENCY,
  貸方非課税金額の合計 CURRENCY,
  貸方税抜金額の合計 CURRENCY,
  貸方税金額の合計 CURRENCY,
  貸借区分 TEXT(10)
);

-- Mixed-rate schedules 付表1 and 付表2-(2): the rows come with the database;
-- the program only rewrites the four value columns, which take amounts and
-- fractions alike.
CREATE TABLE T_消費税付表1 (
  順番 SHORT NOT NULL,
  区分 TEXT(255),
  番号 SHORT,
  [税率3%適用分] DOUBLE DEFAULT 0,
  [税率4%適用分] DOUBLE DEFAULT 0,
  [税率6．3%適用分] DOUBLE DEFAULT 0,
  合計 DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (順番)
);

CREATE TABLE T_消費税付表2 (
  順番 SHORT NOT NULL,
  項目 TEXT(255),
  番号 SHORT,
  [税率3%適用分] DOUBLE DEFAULT 0,
  [税率4%適用分] DOUBLE DEFAULT 0,
  [税率6．3%適用分] DOUBLE DEFAULT 0,
  合計 DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (順番)
);

-- Payables: address labels and the roster copy of the supplier statement.
CREATE TABLE T_宛名印刷作業テーブル (
  順番 LONG,
  郵便番号 TEXT(10),
  住所1 TEXT(255),
  住所2 TEXT(255),
  取引先名 TEXT(255),
  取引先名2 TEXT(255),
  部課名 TEXT(255)
);

CREATE TABLE T_名簿 (
  順番 LONG,
  取引先名 TEXT(255),
  住所1 TEXT(255),
  住所2 TEXT(255)
);
