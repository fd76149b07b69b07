-- Stock rows of a new payables data file.

-- Current payables layout version.
INSERT INTO ソリマ (バージョン) VALUES (5);

-- No password: the company's copy starts empty as well.
INSERT INTO T_パスワード (パスワード) VALUES ('');

-- Row 1 empty: the covering letter prints the standard text of its layout.
INSERT INTO T_拝送文面 (順番, 拝送文面) VALUES (1, '');

INSERT INTO T_関係 (関係ID, 順番, 関係名) VALUES (1, 1, '親会社');
INSERT INTO T_関係 (関係ID, 順番, 関係名) VALUES (2, 2, '子会社');
INSERT INTO T_関係 (関係ID, 順番, 関係名) VALUES (3, 3, '関連会社');
INSERT INTO T_関係 (関係ID, 順番, 関係名) VALUES (4, 4, '取引銀行');
INSERT INTO T_関係 (関係ID, 順番, 関係名) VALUES (5, 5, '顧問');

INSERT INTO T_在中 (在中ID, 順番, 在中名) VALUES (1, 1, '請求書在中');
INSERT INTO T_在中 (在中ID, 順番, 在中名) VALUES (2, 2, '見積書在中');
INSERT INTO T_在中 (在中ID, 順番, 在中名) VALUES (3, 3, '納品書在中');
INSERT INTO T_在中 (在中ID, 順番, 在中名) VALUES (4, 4, '領収書在中');
INSERT INTO T_在中 (在中ID, 順番, 在中名) VALUES (5, 5, '手形在中');
INSERT INTO T_在中 (在中ID, 順番, 在中名) VALUES (6, 6, '重要書類在中');

-- Cash payment, posted to the cash account (100) of both stock charts.
INSERT INTO T_支払方法 (順番, 名称, 支払区分, 振込TYPE, 主科目順番, 全銀コード作成) VALUES (1, '現金払い', 1, 2, 100, 2);
