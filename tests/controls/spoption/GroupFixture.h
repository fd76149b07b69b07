#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QResizeEvent>
#include <QStringList>
#include <memory>
#include <vector>

#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

// An option group on a form, with its events and change notices recorded.
class GroupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        form = std::make_unique<forms::Form>();
        form->resize(600, 300);
        group = new ravisco::ControlSPOption(form.get());
        group->PropertyChanged.connect([this](const QString& name) { notices.push_back(name); });
        group->Change.connect([this] { ++changes; });
        group->Out.connect([this](int16_t& keyCode) { outs.push_back(keyCode); });
    }

    // The container sizes the control: on first showing the form, later by a resize.
    void sizeOnce() {
        if (!form->isVisible()) {
            form->show();
            return;
        }
        QResizeEvent event(group->size(), group->size());
        QApplication::sendEvent(group, &event);
    }

    // A newly placed group, given its defaults and sized.
    void placeNew() {
        group->InitProperties();
        sizeOnce();
    }

    // A stored group whose captions are the given texts (the rest of the six empty), loaded and sized.
    void load(const QStringList& captions, forms::PropertyBag bag = {}) {
        for (int i = 0; i < ravisco::ControlSPOption::kOptions; ++i)
            bag.write(QStringLiteral("OP%1Caption").arg(i + 1),
                      i < captions.size() ? captions[i] : QString());
        group->ReadProperties(bag);
        sizeOnce();
        notices.clear();
    }

    // The numbers (1-based) of the options shown, and of those that show their dot.
    std::vector<int> shown() const {
        std::vector<int> numbers;
        for (int i = 0; i < ravisco::ControlSPOption::kOptions; ++i)
            if (!group->Label1(i)->isHidden()) numbers.push_back(i + 1);
        return numbers;
    }
    std::vector<int> dots() const {
        std::vector<int> numbers;
        for (int i = 0; i < ravisco::ControlSPOption::kOptions; ++i)
            if (!group->Shape2(i)->isHidden()) numbers.push_back(i + 1);
        return numbers;
    }
    std::vector<int> focusRectangles() const {
        std::vector<int> numbers;
        for (int i = 0; i < ravisco::ControlSPOption::kOptions; ++i)
            if (group->hasFocusRectangle(i)) numbers.push_back(i + 1);
        return numbers;
    }
    int count(const QString& notice) const {
        return static_cast<int>(std::count(notices.begin(), notices.end(), notice));
    }

    forms::ScriptedServices services;
    std::unique_ptr<forms::Form> form;
    ravisco::ControlSPOption* group = nullptr;
    std::vector<QString> notices;
    int changes = 0;
    std::vector<int16_t> outs;
};
