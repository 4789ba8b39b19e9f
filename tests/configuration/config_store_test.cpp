/*
 * Checks that each field of the configuration record survives a save and a load, for an added, an
 * edited and a project configuration. The test gives the controls values that tell fields and
 * slots apart, saves both slots, and compares each stored column with RecordFieldValue. It then
 * opens a fresh editor on the same rows and compares again. The form's rules must be detached and
 * the test's list items supplied before each load, or the lists would be rebuilt without those
 * items.
 */
#include "config_fixture.h"

#include "configuration/capture_map.h"
#include "configuration/config_record.h"

namespace strovel::test {

namespace {

// Gives every list of the record the item a test selects (the rules that fill the time-code
// lists are not part of these tests).
void AddTestItems(frmConfigDetail& f, int slot) {
    const auto& record = ConfigurationRecord();
    for (size_t n = 0; n < record.size(); ++n) {
        const RecordField& field = record[n];
        // Only fields stored as the text of a list item need an item here. Controls without one
        // per slot are looked up with index -1.
        if (field.value != RecordValue::ItemText) continue;
        auto* list = static_cast<controls::ComboBox*>(f.Find(field.control, field.perSlot ? slot : -1));
        if (!list) continue;
        // SetDistinctValues builds the same text from the same record index, for example "T12" for
        // field 12, so the two must be changed together.
        const QString item = "T" + QString::number(n);
        // The video mode and reference offset are tested with items they already have, "NTSC" and
        // "C". The FindItem test avoids duplicates when a list shared by both slots comes up a
        // second time.
        if (list->FindItem(item) < 0 && field.control != "cmbVideoMode" && field.control != "cmbRefOffset")
            list->AddItem(item);
    }
}

// Sets every control of the record to a value of its own, so that a field read from the wrong
// control or written to the wrong column shows.
void SetDistinctValues(frmConfigDetail& f, int slot) {
    const auto& record = ConfigurationRecord();
    for (size_t n = 0; n < record.size(); ++n) {
        const RecordField& field = record[n];
        // Fields that the slot's row does not get are left alone, so their controls keep the
        // loaded values.
        if (!RowGetsField(field, slot)) continue;
        // A field without a control name leaves this pointer null; the kinds that combine several
        // controls reach them through the form instead.
        controls::Control* c = field.control.isEmpty() ? nullptr : f.Find(field.control, field.perSlot ? slot : -1);
        // Field 5 gets 105 in slot 0 and 305 in slot 1. The two ranges stay apart as long as the
        // record has at most 200 fields.
        const QString number = QString::number(100 + int(n) + 200 * slot);
        switch (field.value) {
        case RecordValue::Name:
            // Holds both kinds of quote, so the name also tests how it is passed to the queries.
            // Both slots share it, as they belong to one configuration.
            f.txtConfigName.SetText("Round \"Trip\" 'one'");
            break;
        case RecordValue::ItemText: {
            auto* list = static_cast<controls::ComboBox*>(c);
            const QString item = field.control == "cmbVideoMode"   ? QString("NTSC")
                                 : field.control == "cmbRefOffset" ? QString("C")
                                                                   : "T" + QString::number(n);
            list->SetListIndex(list->FindItem(item));
            break;
        }
        case RecordValue::Number:
            if (c->kind() == controls::Kind::ComboBox)
                static_cast<controls::ComboBox*>(c)->SetListIndex(7);
            else
                static_cast<controls::TextBox*>(c)->SetText(number);
            break;
        case RecordValue::BoxText:
            static_cast<controls::TextBox*>(c)->SetText(field.column.startsWith("Matte") ? number : "Text " + number);
            break;
        case RecordValue::Flag:
            // Adding the slot makes a per-slot box differ between the two rows, so a mix-up of the
            // slots shows.
            static_cast<controls::CheckBox*>(c)->SetValue((n + slot) % 2);
            break;
        case RecordValue::TriState: {
            auto* box = static_cast<controls::CheckBox*>(c);
            // The remainder picks the state: 0 is disabled, 1 enabled and checked, 2 enabled and
            // unchecked. Field 4 is thus checked in slot 0 and unchecked in slot 1.
            box->SetEnabled((n + slot) % 3 != 0);
            box->SetValue((n + slot) % 3 == 1 ? 1 : 0);
            break;
        }
        case RecordValue::CaptureMap:
            // Sets the capture controls from a number between 0 and 119. Field 20 gives 140 % 120
            // = 20 for slot 0 and 21 for slot 1, each decoded with that slot's own row of the map.
            f.DecodeCaptureMap(slot == 0 ? field.encoderRow : field.glimmercastRow, int16_t((n * 7 + slot) % 120));
            break;
        case RecordValue::VideoOffset:
            f.txtVideoOffsetSign(slot).SetText("-");
            f.medVideoOffset(slot).SetText("00:00:01:00");
            break;
        case RecordValue::AudioOffset:
            f.txtAudioOffsetSign(slot).SetText("");
            f.medAudioOffset(slot).SetText("01:02:03:04");
            break;
        case RecordValue::VitcLines:
            f.optLines(2).SetValue(true);
            break;
        case RecordValue::Resolution:
            f.cmbResolution.SetListIndex(f.cmbResolution.FindItem("High Definition"));
            break;
        case RecordValue::AudioRate:
            f.cmbAudTCRate(slot).SetListIndex(f.cmbAudTCRate(slot).FindItem("30 FPS"));
            break;
        case RecordValue::Tag:
            // At 84 characters this path is longer than the 55 the file box may show, so the full
            // path has to come back from the Tag.
            c->SetTag("/media/filters/a very long folder name for filter files/custom filter parameters.txt");
            break;
        case RecordValue::Device:
        // Neither has a control for the test to set; the options of the two slots are given
        // different values in the RoundTrip constructor.
        case RecordValue::HWOptions:
            break;
        }
    }
}

// The record's own round trip: the rules that rebuild the source lists from the shipped
// assignments (and so drop the test's items) stay out of it.
void DetachSourceListRules(frmConfigDetail& f) {
    f.rules.SelectOperatingMode = nullptr;
    f.rules.ChangeLines = nullptr;
    f.rules.SelectVideoTimeSource = f.rules.SelectVideoUBSource = nullptr;
    f.rules.SelectAudioTimeSource = f.rules.SelectAudioUBSource = nullptr;
    f.rules.SetVitcLineDefaults = nullptr;
    f.cmbModeName.Click = nullptr;
    f.optLines.On(&controls::OptionButton::Click, [](int) {});
    for (auto* lists : {&f.cmbVideoTime, &f.cmbVideoUB, &f.cmbAudioTime, &f.cmbAudioUB, &f.cmbKeyKode, &f.cmbTagSource})
        lists->On(&controls::ComboBox::Click, [](int) {});
}

bool SameValue(const QVariant& stored, const QVariant& expected) {
    // The expected value's type decides the comparison. A Yes/No column may hold -1 for true,
    // which equals 1 only as a bool; numbers are compared as doubles because the integer types can
    // differ. A NULL column passes as false, 0 or an empty text.
    if (expected.typeId() == QMetaType::Bool) return stored.toBool() == expected.toBool();
    if (expected.typeId() == QMetaType::Int || expected.typeId() == QMetaType::Double ||
        expected.typeId() == QMetaType::Short)
        return stored.toDouble() == expected.toDouble();
    return stored.toString() == expected.toString();
}

// Columns a row of the slot does not get.
QStringList ColumnsNotWritten(int slot) {
    QStringList out;
    for (const RecordField& f : ConfigurationRecord())
        if (!RowGetsField(f, slot)) out << f.column;
    return out;
}

} // namespace

class RoundTrip : public ConfigTest, public ::testing::WithParamInterface<int> {
protected:
    // The order matters: the suite passes 0, 1 and 2, which are cast to these names.
    enum Mode { Add, Edit, Project };
    RoundTrip() {
        // The limits are globals, so the destructor sets them back to 0 for the tests that follow.
        // 1000 leaves room for test numbers such as 105 and 305.
        giKKJamPlayMax = giKKJamShuttleMax = giKKNoReadMax = 1000;
        frmMDI().btnDevices(0).SetTag("0");
        gaHWOptions = {0x1005, 0x2041};
    }
    ~RoundTrip() override { giKKJamPlayMax = giKKJamShuttleMax = giKKNoReadMax = 0; }

    // The round trip is about storing: the rules that rebuild the video lists from the standard
    // and the video types (tested on their own) would replace the test's items.
    static void WithoutListRules(frmConfigDetail& f) {
        f.cmbVideoMode.Click = nullptr;
        f.cmbInputVideoType.ForEach([](controls::ComboBox& list) { list.Click = nullptr; });
        f.cmbOutputVideoType.ForEach([](controls::ComboBox& list) { list.Click = nullptr; });
    }

    frmConfigDetail& Open(Mode mode, const QString& name) {
        // The hook is borrowed to add the test's items while the form loads. It and the detached
        // rules have to be in place before the editor opens, because loading already runs them.
        ConfigDetail().rules.HideControls = [](int slot) { AddTestItems(ConfigDetail(), slot); };
        WithoutListRules(ConfigDetail());
        DetachSourceListRules(ConfigDetail());
        if (mode == Project) {
            OpenProject(name);
            return OpenProjectEditor();
        }
        return OpenLibraryEditor(name, mode == Add);
    }
};

TEST_P(RoundTrip, EveryFieldIsStoredAndReadBack) {
    const Mode mode = Mode(GetParam());
    const QString source = kNtsc;
    if (mode == Edit) {
        // A configuration of its own to edit, with windows of both slots.
        frmConfigDetail& adding = OpenLibraryEditor(source, true);
        // Edit mode needs rows that belong to the test, so the factory configuration is first
        // copied to "Work" by an ordinary save, with none of the rules detached.
        adding.txtConfigName.SetText("Work");
        ASSERT_TRUE(adding.SaveBothSlots());
        ReleaseConfigDetail();
    }
    const QString start = mode == Edit ? QString("Work") : source;
    // A reference, because the project database is opened only later, in Open; db then refers to
    // the opened one.
    dao::Database& db = mode == Project ? gdbProject : gdbUser;
    const QString table = mode == Project ? "Configuration" : "Configurations";
    frmConfigDetail& f = Open(mode, start);
    const QString name = "Round \"Trip\" 'one'";
    const QString before = mode == Project ? f.txtConfigName.Text() : start;
    std::array<QVariantList, 2> untouched;
    for (int slot = 0; slot < 2; ++slot)
        for (const QString& column : ColumnsNotWritten(slot))
            untouched[slot] << (mode == Add ? QVariant() : Stored(db, table, before, slot, column));
    for (int slot = 0; slot < 2; ++slot)
        SetDistinctValues(f, slot);
    ASSERT_TRUE(f.SaveBothSlots());
    EXPECT_EQ(f.Tag(), "1");
    ASSERT_TRUE(prompts.asked().empty());

    std::array<QVariantList, 2> expected;
    for (int slot = 0; slot < 2; ++slot)
        for (const RecordField& field : ConfigurationRecord()) {
            if (!RowGetsField(field, slot)) continue;
            // Taken from the form and not worked out again from the index, because of those shared
            // controls. It is kept for the second comparison, after the reload.
            const QVariant want = RecordFieldValue(f, field, slot);
            expected[slot] << want;
            const QVariant stored = Stored(db, table, name, slot, field.column);
            EXPECT_TRUE(SameValue(stored, want))
                << "slot " << slot << " " << field.column.toStdString() << ": " << stored.toString().toStdString()
                << " != " << want.toString().toStdString();
        }
    for (int slot = 0; slot < 2; ++slot) {
        const QStringList columns = ColumnsNotWritten(slot);
        for (int i = 0; i < columns.size() && mode != Add; ++i) {
            EXPECT_EQ(Stored(db, table, name, slot, columns[i]), untouched[slot][i])
                << "slot " << slot << " " << columns[i].toStdString();
        }
    }
    // The offset was entered as minus 00:00:01:00 and is stored as a time of day: one second back
    // from midnight is 23:59:59:00.
    EXPECT_EQ(Stored(db, table, name, 0, "Video TC Offset").toString(), "23:59:59:00");
    if (mode != Project) {
        EXPECT_GT(WindowsOf(name, 0), 0);
        EXPECT_GT(WindowsOf(name, 1), 0);
    }

    // A fresh editor on the stored rows shows the same values.
    ReleaseConfigDetail();
    if (mode != Project) SelectInLibrary(name);
    // Add mode may have left this flag set, and the new rows are now to be opened as an existing
    // configuration.
    gbAddConfig = false;
    // The released form took its changed rules with it, so the new one needs them again before
    // LoadForm.
    ConfigDetail().rules.HideControls = [](int slot) { AddTestItems(ConfigDetail(), slot); };
    WithoutListRules(ConfigDetail());
    DetachSourceListRules(ConfigDetail());
    frmConfigDetail& g = ConfigDetail();
    g.LoadForm();
    for (int slot = 0; slot < 2; ++slot) {
        int i = 0;
        for (const RecordField& field : ConfigurationRecord()) {
            if (!RowGetsField(field, slot)) continue;
            // The index must advance before the exceptions below skip a field. Expected holds one
            // value for each field the row gets, and a later increment would shift all that
            // follow.
            const QVariant want = expected[slot][i++];
            // Read by nothing, or only from the other row.
            if (field.column == "TAG Source" || (slot == 0 && field.column == "Output Video Std")) continue;
            // The override box is the project's own: library modes hide it and load it unchecked.
            if (field.column == "Override Telecine" && mode != Project) {
                EXPECT_EQ(g.chkOverride.Value(), 0);
                continue;
            }
            EXPECT_TRUE(SameValue(RecordFieldValue(g, field, slot), want))
                << "slot " << slot << " " << field.column.toStdString() << ": "
                << RecordFieldValue(g, field, slot).toString().toStdString() << " != " << want.toString().toStdString();
        }
    }
    // The sign is not stored by itself: the load has to recover the minus from 23:59:59:00.
    EXPECT_EQ(g.txtVideoOffsetSign(0).Text(), "-");
    // The box shows a shortened path, while the Tag keeps the end of the real one, including the
    // file name.
    EXPECT_LE(g.txtFilterFile.Text().size(), 55);
    EXPECT_TRUE(g.txtFilterFile.Tag().endsWith("custom filter parameters.txt"));
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTrip, ::testing::Values(0, 1, 2));

} // namespace strovel::test
