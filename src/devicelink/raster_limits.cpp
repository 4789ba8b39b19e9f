/*
 * Reads the character position limits for a size and a video standard from the system database and
 * keeps a slot's entry in gaRasterLimits in step with a standard code. LookupRasterLimits matches
 * on names, so FollowSensedStandard first turns the standard code and the slot's size code into
 * names, then stores the result if a row was found.
 */
#include "devicelink/raster_limits.h"

#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "platform/dao/dao.h"

namespace strovel {

std::optional<RasterLimits> LookupRasterLimits(const QString& size, const QString& standard) {
    dao::Recordset rs = gdbSystem.OpenRecordset(
        QStringLiteral("SELECT * FROM [Character Max Positions] WHERE [Description] = ? AND [Video Standard] = ?"),
        dao::dbOpenSnapshot, dao::dbReadOnly, {size, standard});
    // Stays empty without a row, so a caller can tell a missing combination from limits that are
    // zero.
    std::optional<RasterLimits> limits;
    if (!rs.Eof()) {
        limits.emplace();
        limits->sizeCode = LookupByte(gdbSystem, QStringLiteral("Character Sizes"), QStringLiteral("Description"),
                                      QStringLiteral("Code"), size);
        limits->minHorizontal = int16_t(rs[QStringLiteral("Min Hor Posn")].toInt());
        limits->maxHorizontal = int16_t(rs[QStringLiteral("Max Hor Posn")].toInt());
        limits->minVertical = int16_t(rs[QStringLiteral("Min Vert Posn")].toInt());
        limits->maxVertical = int16_t(rs[QStringLiteral("Max Vert Posn")].toInt());
    }
    rs.Close();
    return limits;
}

void FollowSensedStandard(int slot, int standardCode) {
    if (slot < 0 || slot >= int(gaRasterLimits.size()) || !gsProjectFile.isEmpty()) return;
    try {
        const QString standard = FindString(gdbSystem, QStringLiteral("Video Standards"), QStringLiteral("Code"),
                                            QStringLiteral("Internal Name"), int16_t(standardCode));
        if (standard.isEmpty()) return;
        const int16_t held = gaRasterLimits[size_t(slot)].sizeCode;
        QString size;
        // A size code of 0 counts as no size held.
        if (held != 0) {
            size = FindString(gdbSystem, QStringLiteral("Character Sizes"), QStringLiteral("Code"),
                              QStringLiteral("Description"), held);
        } else {
            dao::Recordset sizes = gdbSystem.OpenRecordset(
                QStringLiteral("SELECT [Description] FROM [Character Sizes] ORDER BY [Code]"), dao::dbOpenSnapshot,
                dao::dbReadOnly);
            if (!sizes.Eof()) size = sizes[QStringLiteral("Description")].toString();
            sizes.Close();
        }
        if (size.isEmpty()) return;
        // The whole entry is replaced, size code included, so a slot that started at 0 takes on
        // the code of the size chosen above and later calls look that size up.
        if (const std::optional<RasterLimits> limits = LookupRasterLimits(size, standard))
            gaRasterLimits[size_t(slot)] = *limits;
    } catch (const std::exception&) {
    }
}

} // namespace strovel
