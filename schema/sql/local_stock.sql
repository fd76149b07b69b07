-- Stock rows of the local database and its spare copy. The registry
-- T_Brelmar_KaimoDataBase stays empty: the first start opens the company
-- choice. The classification rows come from classification.sql.

-- Schedule 付表1 of the mixed-rate consumption tax (旧・新税率別、消費税額計算表).
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (1, '課税標準額', 1);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (2, '消費税額', 2);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (3, '控除過大調整税額', 3);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (4, '控除対象仕入税額', 4);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (5, '返還等対価に係る税額', 5);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (6, '貸倒れに係る税額', 6);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (7, '控除税額小計 (④+⑤+⑥)', 7);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (8, '控除不足還付税額 (⑦-②-③)', 8);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (9, '差引税額 (②+③-⑦)', 9);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (10, '合計差引税額 (⑨-⑧)', 10);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (11, '地方消費税の課税標準となる消費税額 控除不足還付税額 (⑧)', 11);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (12, '地方消費税の課税標準となる消費税額 差引税額 (⑨)', 12);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (13, '合計差引地方消費税の課税標準となる消費税額 (⑫-⑪)', 13);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (14, '譲渡割額 還付額', 14);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (15, '譲渡割額 納税額', 15);
INSERT INTO T_消費税付表1 (順番, 区分, 番号) VALUES (16, '合計差引譲渡割額 (⑮-⑭)', 16);

-- Schedule 付表2-(2) (課税売上割合・控除対象仕入税額等の計算書). The printed
-- numbers follow the form: the consideration and the tax of taxable purchases
-- share line ⑨, so the lines after it are numbered one below their 順番.
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (1, '課税売上額(税抜き)', 1);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (2, '免税売上額', 2);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (3, '非課税資産の輸出等の金額、海外支店等へ移送した資産の価額', 3);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (4, '課税資産の譲渡等の対価の額 (①+②+③)', 4);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (5, '課税資産の譲渡等の対価の額 (④の金額)', 5);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (6, '非課税売上額', 6);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (7, '資産の譲渡等の対価の額 (⑤+⑥)', 7);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (8, '課税売上割合 (④/⑦)', 8);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (9, '課税仕入れに係る支払対価の額(税込み)', 9);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (10, '課税仕入れに係る消費税額', 9);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (11, '課税貨物に係る消費税額', 10);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (12, '納税義務の免除を受けない(受ける)こととなった場合における消費税額の調整(加算又は減算)額', 11);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (13, '課税仕入れ等の税額の合計額 (⑨+⑩±⑪)', 12);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (14, '課税売上高が5億円以下、かつ、課税売上割合が95%以上の場合 (⑫の金額)', 13);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (15, '個別対応方式 ⑫のうち、課税売上げにのみ要するもの', 14);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (16, '個別対応方式 ⑫のうち、課税売上げと非課税売上げに共通して要するもの', 15);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (17, '個別対応方式により控除する課税仕入れ等の税額 〔⑭+(⑮×④/⑦)〕', 16);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (18, '一括比例配分方式により控除する課税仕入れ等の税額 (⑫×④/⑦)', 17);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (19, '課税売上割合変動時の調整対象固定資産に係る消費税額の調整(加算又は減算)額', 18);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (20, '調整対象固定資産を課税業務用(非課税業務用)に転用した場合の調整(加算又は減算)額', 19);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (21, '差引 控除対象仕入税額 (⑬、⑯又は⑰の金額)±⑱±⑲がプラスの時', 20);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (22, '差引 控除過大調整税額 (⑬、⑯又は⑰の金額)±⑱±⑲がマイナスの時', 21);
INSERT INTO T_消費税付表2 (順番, 項目, 番号) VALUES (23, '貸倒回収に係る消費税額', 22);

-- Printer settings of every document the program prints, so that printing is
-- never refused on a fresh install. The printer name is filled in when the
-- file is generated. The consumption-tax forms are stored under both
-- spellings of their document name ("印刷" before or after the form's title).
-- The transition table prints on A3 landscape: its layouts are wider than A4.
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('伝票印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('仕訳検索印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('帳面印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('試算表印刷', 9, 1, 1, 720, 567, 720, 567);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('副科目集計表印刷', 9, 1, 1, 720, 567, 720, 567);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('決算書印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('相手科目印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('推移表印刷', 8, 2, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('推移表貸借印刷', 9, 2, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('無部門科目印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('部門科目印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('消費税V2印刷', 9, 2, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('印刷課税売上割合計算書', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('課税売上割合計算書印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('印刷消費税計算書', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('消費税計算書印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('印刷消費税申告書', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('消費税申告書印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('印刷科目別課税対象額集計表', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('科目別課税対象額集計表印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('印刷控除対象仕入税額の計算書', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('控除対象仕入税額の計算書印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('取引費用印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('取引支払印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('手形印刷', 9, 2, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('拝送印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('受領証印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('宛名印刷', 9, 1, 1, 720, 720, 720, 720);
INSERT INTO T_印刷の設定 (文書名, サイズ, 印刷の向き, 給紙方法, Topマージン, Leftマージン, Bottomマージン, Rightマージン) VALUES ('仕訳帳', 9, 1, 1, 720, 720, 720, 720);
