// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/file_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::form {
namespace {

TEST(FileFilterTest, ReadsTheEntriesOfAFilterText) {
    // The text is split at '|' into label and pattern pairs: four parts here make two filters.
    EXPECT_EQ(FileFilters("Kestrova settings (*.ini)|*.ini|All files (*.*)|*.*"),
              (std::vector<FileFilter>{{"Kestrova settings (*.ini)", "*.ini"},
                                       {"All files (*.*)", "*.*"}}));
    EXPECT_EQ(FileFilters("*.vcf"), (std::vector<FileFilter>{{"*.vcf", "*.vcf"}}))
        << "a bare pattern names itself";
    // A semicolon does not split entries; both patterns stay in one filter.
    EXPECT_EQ(FileFilters("Text|*.txt;*.log"), (std::vector<FileFilter>{{"Text", "*.txt;*.log"}}));
}

TEST(FileFilterTest, TheDefaultExtensionIsTheFirstEntrysOne) {
    EXPECT_EQ(DefaultExtension("Kestrova settings (*.ini)|*.ini|All files (*.*)|*.*"), "ini");
    EXPECT_EQ(DefaultExtension("*.vcf"), "vcf");
    // The first entry's pattern ends in a wildcard, so there is no extension to give, and the
    // result is empty and not "*".
    EXPECT_EQ(DefaultExtension("All files (*.*)|*.*"), "");
    EXPECT_EQ(DefaultExtension("Text|*.txt;*.log"), "") << "two extensions, none chosen";
    EXPECT_EQ(DefaultExtension("Any|*"), "");
}

} // namespace
} // namespace kestrova::form
