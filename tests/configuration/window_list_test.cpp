/*
 * Checks which character windows a device slot lists, and in what order, by running the query text
 * from WindowListQuery on the staging table. Stage replaces the table's rows; Listed then runs one
 * query and joins the names into a string, so a single comparison covers both membership and
 * order. Stage has to run first, and after that the cases only read, so they do not affect each
 * other.
 */
#include "config_fixture.h"

#include "configuration/config_windows_sql.h"

namespace strovel::test {
namespace {

class WindowList : public ConfigTest {
protected:
    // The initialisers below rely on this field order. The first five switches are the window's
    // groups; the last two leave it out of a slot's list, ignore for slot 0 and ignore1 for slot
    // 1.
    struct Window {
        const char* name;
        int device, number, order;
        bool core, film, production, fieldProduction, cdl, ignore, ignore1;
    };

    // A staging table of windows of every group, each slot's ignore switch and numbers either side of 15.
    void Stage() {
        // Rows staged earlier would turn up in the lists, so the table starts empty.
        gdbSystem.Execute("DELETE FROM [Character Windows Temp]", {}, dao::dbFailOnError);
        // Core B has number 2 but order 1, and Core A has number 1 but order 3, so a list sorted
        // by number or by name would come out differently.
        const Window windows[] = {
            // name, device, number, order, core, film, production, camera/lens, CDL, ignore, ignore1
            {"Core B", 0, 2, 1, true, false, false, false, false, false, false},
            {"Film", 0, 3, 2, false, true, false, false, false, false, false},
            {"Core A", 0, 1, 3, true, false, false, false, false, false, false},
            {"Prod", 0, 4, 4, false, false, true, false, false, false, false},
            {"Field", 0, 5, 5, false, false, false, true, false, false, false},
            {"CDL", 0, 20, 6, false, false, false, false, true, false, false},
            {"Core 16", 0, 16, 7, true, false, false, false, false, false, false},
            {"Ignored", 0, 6, 8, true, false, false, false, false, true, false},
            {"Ignored1", 0, 7, 9, true, false, false, false, false, false, true},
            {"G Core", 1, 1, 1, true, false, false, false, false, true, false},
            {"G Ignored1", 1, 2, 2, true, false, false, false, false, false, true},
            {"G Film", 1, 3, 3, false, true, false, false, false, false, false},
        };
        for (const Window& w : windows)
            gdbSystem.Execute("INSERT INTO [Character Windows Temp] ([Config Name], [Name], [Device], [Number], "
                              "[Order], [Core], [Film], [Production], [Field Production], [CDL], [Ignore], "
                              "[Ignore1]) VALUES ('Staged', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {w.name, w.device, w.number, w.order, w.core, w.film, w.production, w.fieldProduction,
                               w.cdl, w.ignore, w.ignore1},
                              dao::dbFailOnError);
    }

    QString Listed(int slot, int hardwareId, bool film, bool production, bool fieldProduction, bool cdl) {
        // The slot goes in twice: to the builder, and as the value bound to the query's parameter.
        auto rs = gdbSystem.OpenRecordset(WindowListQuery(slot, hardwareId, film, production, fieldProduction, cdl),
                                          dao::dbOpenSnapshot, 0, {slot});
        QStringList names;
        for (; !rs.Eof(); rs.MoveNext())
            names << rs["Name"].toString();
        return names.join('|');
    }
};

// A slot lists its core windows and those of the ticked groups, in their order; its own ignore switch
// leaves a window out, the other slot's does not; the KeyKode reader (4096) lists windows below 15 only.
TEST_F(WindowList, FollowsGroupsSlotAndHardware) {
    Stage();
    // With 4096 and every group ticked, CDL (number 20) and Core 16 drop out while Ignored1
    // (number 7) stays. Slot 1 lists G Core although its ignore is set, and leaves out G Ignored1.
    const struct {
        int slot, hardwareId;
        bool film, production, fieldProduction, cdl;
        const char* listed;
    } cases[] = {
        {0, 1024, false, false, false, false, "Core B|Core A|Core 16|Ignored1"},
        {0, 1024, true, false, false, false, "Core B|Film|Core A|Core 16|Ignored1"},
        {0, 0x4500, false, true, false, false, "Core B|Core A|Prod|Core 16|Ignored1"},
        {0, 1024, false, false, true, true, "Core B|Core A|Field|CDL|Core 16|Ignored1"},
        {0, 1024, true, true, true, true, "Core B|Film|Core A|Prod|Field|CDL|Core 16|Ignored1"},
        {0, 4096, true, true, true, true, "Core B|Film|Core A|Prod|Field|Ignored1"},
        {1, 512, false, false, false, false, "G Core"},
        {1, 512, true, true, true, true, "G Core|G Film"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(c.slot, c.hardwareId, c.film, c.production, c.fieldProduction, c.cdl), c.listed)
            << "slot " << c.slot << " hardware " << c.hardwareId << " groups " << c.film << c.production
            << c.fieldProduction << c.cdl;
}

} // namespace
} // namespace strovel::test
