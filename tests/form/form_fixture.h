// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fake_main_view.h"
#include "form/main_form.h"
#include "scripted_services.h"

#include <gtest/gtest.h>

namespace kestrova::testing {

// A main form over a fake view, with scripted services.
class FormTest : public ::testing::Test {
protected:
    int Position(const char* name) { return form::MainFormPosition(name); }
    void Click(const char* button) {
        form.Click(Position(button));
        view.RunLater();
    }

    FakeMainView view;
    ScriptedServices services;
    form::MainForm form{view, services.Services()};
};

} // namespace kestrova::testing
