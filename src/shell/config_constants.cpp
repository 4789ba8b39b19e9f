/*
 * Sets the fixed film counts and loads the range and default of each adjustable setting from the
 * first row of the Constants table. Column names are joined from the setting's name and an ending,
 * so "Film Delay" reads "Film Delay Min", "Film Delay Max" and "Film Delay Default". What cannot
 * be read leaves its global unchanged.
 */
#include "shell/config_constants.h"

#include "database/dbfiles.h"
#include "platform/vb.h"

namespace strovel {

void InitConfigConstants() {
    giPerfsPerFrame = 4;
    giPerfsPerFoot = 64;
    giPerfsPerKey = 64;
    // Ties a setting's name to its three globals; a new setting needs one entry here and three
    // columns in the table.
    struct Triple {
        const char* value;
        int16_t *min, *max, *def;
    };
    const Triple triples[] = {
        {"Display Brightness", &giDisplayBrightnessMin, &giDisplayBrightnessMax, &giDisplayBrightnessDefault},
        {"Film Delay", &giFilmDelayMin, &giFilmDelayMax, &giFilmDelayDefault},
        {"Horizontal Size", &giHorizontalSizeMin, &giHorizontalSizeMax, &giHorizontalSizeDefault},
        {"KeyKode Jam Play", &giKKJamPlayMin, &giKKJamPlayMax, &giKKJamPlayDefault},
        {"KeyKode Jam Shuttle", &giKKJamShuttleMin, &giKKJamShuttleMax, &giKKJamShuttleDefault},
        {"KeyKode No Read", &giKKNoReadMin, &giKKNoReadMax, &giKKNoReadDefault},
        {"Video Delay", &giVideoDelayMin, &giVideoDelayMax, &giVideoDelayDefault},
        {"Min Event Size", &giMinEventSizeMin, &giMinEventSizeMax, &giMinEventSizeDefault},
        {"Ink Delay Advance", &giInkDelayAdvanceMin, &giInkDelayAdvanceMax, &giInkDelayAdvanceDefault},
    };
    try {
        dao::Recordset rs = gdbSystem.OpenRecordset(QStringLiteral("Constants"), dao::dbOpenTable);
        if (!rs.Eof()) {
            for (const Triple& t : triples) {
                const std::pair<const char*, int16_t*> fields[] = {
                    {" Min", t.min}, {" Max", t.max}, {" Default", t.def}};
                for (const auto& [ending, global] : fields) {
                    // One try per field, so a bad or absent value does not keep the others from
                    // loading.
                    try {
                        *global = vb::CInt(rs[QLatin1String(t.value) + QLatin1String(ending)]);
                    } catch (const std::exception&) {
                    }
                }
            }
        }
        rs.Close();
    } catch (const std::exception&) {
    }
}

} // namespace strovel
