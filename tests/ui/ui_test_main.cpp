// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/application.h"

#include <gtest/gtest.h>

// Widget tests need an application object, and one without a display: the offscreen
// platform, unless the caller chose another one.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kestrova::ui::Application application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
