/*
 * Reads two of the shipped database files through the dao layer: one function returns the film
 * gauges as a map, the other gathers the KeyKode rows and hands them to FillKKIDArray in one go.
 * Both close the recordset before the database it came from.
 */
#include "support/shipped_tables.h"

#include "devicelink/keykode_table.h"
#include "platform/dao/dao.h"

namespace strovel::test {

namespace {
QString ShippedFile(const char* name) {
    return QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/" + name;
}
} // namespace

std::map<QString, FilmGauge> ShippedFilmGauges() {
    std::map<QString, FilmGauge> gauges;
    dao::Workspace ws("G");
    dao::Database db = ws.OpenDatabase(ShippedFile("TsanSys.mdb"), false, true);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Film Gauge]", dao::dbOpenSnapshot);
    // A repeated ID overwrites the earlier row, since operator[] assigns to the same entry.
    for (; !rs.Eof(); rs.MoveNext())
        gauges[rs["Film Gauge ID"].toString()] = {rs["Perf / Frame"].toInt(), rs["Perf / Foot"].toInt(),
                                                   rs["Perf / Key"].toInt()};
    rs.Close();
    db.Close();
    return gauges;
}

void LoadShippedKeyKodeIds() {
    dao::Workspace ws("K");
    dao::Database db = ws.OpenDatabase(ShippedFile("KKID.MDB"), false, true);
    dao::Recordset rs = db.OpenRecordset("KeyKode IDs", dao::dbOpenTable);
    std::vector<KeyKodeIdRecord> records;
    for (; !rs.Eof(); rs.MoveNext()) {
        KeyKodeIdRecord r;
        r.manufacturer = rs["MANUF"].toString();
        // Columns C0 to C99 go to codes[0] to codes[99].
        for (int i = 0; i < 100; ++i)
            r.codes[size_t(i)] = rs[QStringLiteral("C%1").arg(i)].toString();
        records.push_back(r);
    }
    rs.Close();
    db.Close();
    FillKKIDArray(records);
}

} // namespace strovel::test
