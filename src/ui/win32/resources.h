// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Numbers of the resources that resources.rc holds and the windows load.
#define KESTROVA_APPLICATION_ICON 1
#define KESTROVA_FOLDER_PICTURE 101
