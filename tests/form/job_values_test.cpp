// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova::form {
namespace {

class JobValuesTest : public testing::FormTest {
protected:
    // Reads one value, which must cost one read of one control.
    template <typename Value> Value ReadOnce(Value JobSettings::*field) {
        // The counter runs from the creation of the view and may already have moved, so only the
        // difference around this one read counts.
        const int before = view.reads;
        Value value = form.Read(field);
        EXPECT_EQ(view.reads - before, 1) << "reads of the window for one value";
        return value;
    }
};

TEST_F(JobValuesTest, EachValueComesFromItsOwnControlInOneRead) {
    // Pairs each member of the job with the name of the control it has to come from.
    const std::pair<std::string JobSettings::*, const char*> texts[] = {
        {&JobSettings::Title, "txtTitle"},
        {&JobSettings::VOBFolder, "txtVOBFolder"},
        {&JobSettings::OutputFolder, "txtOutputFolder"},
        {&JobSettings::JavaPath, "txtJavaPath"},
        {&JobSettings::ProjectXPath, "txtProjectXPath"},
        {&JobSettings::DGIndexPath, "txtDGIndexPath"},
        {&JobSettings::DGDecodePath, "txtDGDecodePath"},
        {&JobSettings::MpaSourcePath, "txtmpasourcePath"},
        {&JobSettings::VirtualDubFolder, "txtVirtualDubFolder"},
        {&JobSettings::VirtualDubConfiguration, "txtVirtualDubConfiguration"},
        {&JobSettings::StartOffset, "txtStartOffset"},
        {&JobSettings::StopOffset, "txtStopOffset"},
        {&JobSettings::CropLeft, "txtLeft"},
        {&JobSettings::CropTop, "txtTop"},
        {&JobSettings::CropRight, "txtRight"},
        {&JobSettings::CropBottom, "txtBottom"},
        {&JobSettings::ARInput, "txtARInput"},
        {&JobSettings::AROutput, "txtAROutput"},
    };
    // Every box gets a text of its own before the first read. A value taken from the wrong box
    // then shows which one: a Title read from txtTop would be "text of txtTop".
    for (const auto& [field, box] : texts)
        view[box].text = std::string("text of ") + box;
    for (const auto& [field, box] : texts)
        EXPECT_EQ(ReadOnce(field), std::string("text of ") + box);
    // The form holds the VOB selection itself: reading it costs no read of the window.
    form.SetVobSelection("VTS_01_1.VOB;VTS_01_2.VOB");
    const int before = view.reads;
    EXPECT_EQ(form.Read(&JobSettings::VOBSelection), "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(view.reads, before);

    const std::pair<CheckValue JobSettings::*, const char*> checks[] = {
        {&JobSettings::Simulate, "cckSimulate"},
        {&JobSettings::RunDemultiplexing, "cckRunDemultiplexing"},
        {&JobSettings::RunReindexing, "cckRunReindexing"},
        {&JobSettings::RunCompression, "cckRunCompression"},
    };
    for (const auto& [field, box] : checks) {
        // All four are cleared before one is set, so a value read from the wrong check box would
        // be 0. Using 2 also shows that the greyed state comes through as it is and is not turned
        // into 1.
        for (const auto& [other, otherBox] : checks)
            view[otherBox].check = 0;
        view[box].check = 2;
        EXPECT_EQ(ReadOnce(field), 2) << box;
    }
}

// The check before a run takes all of them at once, each control read at most once: 18 text
// boxes, 4 check boxes, 5 audio and 2 end options.
TEST_F(JobValuesTest, AllValuesAtOnceReadEachControlAtMostOnce) {
    view["txtTitle"].text = "Movie";
    view["txtAROutput"].text = "16";
    view["cckRunReindexing"].check = 1;
    view["optAC3"].selected = true;
    // Switched off by hand, because the fake view does not clear the other options of a group when
    // one is selected.
    view["optMPA"].selected = false;
    view["OptionHibernate"].selected = true;
    form.SetVobSelection("VTS_01_1.VOB");
    // Taken after the controls are filled in and the selection is set, so that only the reads of
    // Current() are counted.
    const int before = view.reads;
    const JobSettings job = form.Current();
    // At most 29 reads. It is an upper bound, so the form may stop at the first option that
    // settles the matter. OptionNothing is not among the 2 end options counted, as it need not be
    // read: with neither of the others on, the answer is Nothing.
    EXPECT_LE(view.reads - before, 18 + 4 + 5 + 2);
    EXPECT_EQ(job.Title, "Movie");
    EXPECT_EQ(job.AROutput, "16");
    EXPECT_EQ(job.RunReindexing, 1);
    EXPECT_EQ(job.Simulate, 0);
    EXPECT_EQ(job.Audio, AudioType::AC3);
    EXPECT_EQ(job.AtEnd, EndAction::Hibernate);
    EXPECT_EQ(job.VOBSelection, "VTS_01_1.VOB");
}

TEST_F(JobValuesTest, TheLastAudioOptionThatIsOnGivesTheType) {
    // The order matters for the case with two options on: the later one in this list wins.
    const std::pair<const char*, AudioType> options[] = {
        {"optMPA", AudioType::MPA},     {"optAC3", AudioType::AC3}, {"optAC3_2", AudioType::AC3_2},
        {"optAC3_3", AudioType::AC3_3}, {"optWav", AudioType::Wav},
    };
    for (const auto& [option, type] : options) {
        for (const auto& [other, otherType] : options)
            view[other].selected = false;
        view[option].selected = true;
        EXPECT_EQ(form.Read(&JobSettings::Audio), type) << option;
    }
    // Only a settings file leaves two on, or none.
    view["optMPA"].selected = true;
    // The loop has left only optWav on. It has to go off, because as the last of the options it
    // would win; then optAC3_2 comes after optMPA and gives the type.
    view["optAC3_2"].selected = true;
    view["optWav"].selected = false;
    EXPECT_EQ(form.Read(&JobSettings::Audio), AudioType::AC3_2);
    for (const auto& [option, type] : options)
        view[option].selected = false;
    // No option on gives NoAudio and not the first type, which lets the check of the job ask for a
    // choice.
    EXPECT_EQ(form.Read(&JobSettings::Audio), AudioType::NoAudio);
}

TEST_F(JobValuesTest, SuspendBeforeHibernateElseNothing) {
    struct Case {
        bool nothing, suspend, hibernate;
        EndAction expected;
    };
    // Besides each option alone, two states that a toolkit's option group would not produce:
    // Suspend and Hibernate both on, where Suspend wins, and none on, which means Nothing.
    const Case cases[] = {
        {true, false, false, EndAction::Nothing},   {false, true, false, EndAction::Suspend},
        {false, false, true, EndAction::Hibernate}, {false, true, true, EndAction::Suspend},
        {false, false, false, EndAction::Nothing},
    };
    for (const Case& c : cases) {
        // All three are set in every case, so nothing is left over from the case before. A failure
        // prints them as digits, 011 for Suspend and Hibernate together.
        view["OptionNothing"].selected = c.nothing;
        view["OptionSuspend"].selected = c.suspend;
        view["OptionHibernate"].selected = c.hibernate;
        EXPECT_EQ(form.Read(&JobSettings::AtEnd), c.expected)
            << c.nothing << c.suspend << c.hibernate;
    }
}

} // namespace
} // namespace kestrova::form
