#pragma once

#include <QApplication>
#include <QPointer>
#include <memory>
#include <vector>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M経理定数_Collections.h"
#include "client/engine/EngineFixture.h"
#include "client/journal/I仕訳伝票画面.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Form.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"

// The slip screen as the search screens see it: a plain window with the caption, recording the
// searches it is asked for.
class SlipScreenDouble : public I仕訳伝票画面 {
public:
    SlipScreenDouble(const QString& caption, bool continuous) : continuous(continuous) {
        window_ = new forms::Form;
        window_->setDestroyOnUnload(true);
        window_->setCaption(caption);
        window_->load();
    }
    ~SlipScreenDouble() override {
        if (window_) window_->unload();
    }
    forms::Form* form() const override { return window_; }
    int32_t Form状態() const override { return state; }
    void 検索実行(const vb::Variant&, const vb::Variant&, const vb::Variant& from,
                  const vb::Variant& to) override {
        searches.emplace_back(vb::CLng(from), vb::CLng(to));
    }
    void 連続検索再読込() override { ++rereads; }

    bool continuous;
    int32_t state = 1;
    int rereads = 0;
    std::vector<std::pair<int32_t, int32_t>> searches;

private:
    QPointer<forms::Form> window_;
};

// The engine's company and local database, the program's lists built from them, and the slip
// screens opened through the maker.
class JournalScreenTest : public EngineTest {
public:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        EngineTest::SetUp();
        g会社.部門設定 = 1;
        g会社.中間決算 = 0;
        g会社.日付の書式 = 1;
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
        company.execute(QStringLiteral("INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (3, '家賃');"));
        // The lists offer accounts of a classification only.
        company.execute(QStringLiteral("UPDATE T_主科目 SET 小科目分類 = 1 WHERE 主科目ID IN (9001, 9002);"));
        ASSERT_EQ(sfSetCol(), QString());
        // Window places and control values are kept in the local database.
        for (auto [rst, table] :
             {std::pair{&gRstForm位置, u"T_Form位置"_qs}, {&gRstFormControl値, u"T_FormControl値"_qs}}) {
            *rst = std::make_shared<ado::Recordset>();
            (*rst)->open(QStringLiteral("SELECT %1.* From %1;").arg(table), gLocalConnection,
                         ado::adOpenKeyset, ado::adLockOptimistic);
        }
        set仕訳伝票画面Maker([this](const QString& caption, bool continuous) {
            auto screen = std::make_shared<SlipScreenDouble>(caption, continuous);
            opened.push_back(screen);
            return screen;
        });
    }
    void TearDown() override {
        set仕訳伝票画面Maker(nullptr);
        gfrm伝票検索中.reset();
        gfrm伝票連続検索中.reset();
        opened.clear();
        gRstForm位置.reset();
        gRstFormControl値.reset();
        // Windows closed by the test go now, not in the middle of the next test.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EngineTest::TearDown();
    }

    forms::ScriptedServices services;
    std::vector<std::shared_ptr<SlipScreenDouble>> opened;
};
