/*
 * Checks that the proxy accepts a form as its target, answers a text or another control with error
 * -1, and keeps the accepted form after those refusals.
 */
#include <gtest/gtest.h>

#include "Proxy/CProxy.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/TestApp.h"

namespace {

TEST(FormBinding, OnlyAFormIsTakenAsTheTargetForm) {
    testApp();
    installProxyFormBinding();
    CProxy proxy;
    forms::Form form;
    // The form lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete it.
    const vb::Variant target(std::shared_ptr<forms::Form>(&form, [](forms::Form*) {}));
    EXPECT_EQ(proxy.sfSetTargetForm(target), QString());
    const QString refused = QStringLiteral("IProxy_sfSetTargetForm\t-1\t引数が Form ではありません\n");
    EXPECT_EQ(proxy.sfSetTargetForm(QStringLiteral("Form1")), refused);
    auto box = std::make_shared<forms::TextBox>();
    EXPECT_EQ(proxy.sfSetTargetForm(vb::Variant(box)), refused);
    EXPECT_EQ(proxy.frmTarget().objectAs<forms::Form>().get(), &form);
}

}  // namespace
