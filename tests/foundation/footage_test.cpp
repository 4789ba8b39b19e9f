/*
 * Checks the conversion between key footage, written as feet or key count plus frames, and a
 * running count of film frames. Fixed examples pin down single results, while the round-trip tests
 * send footage to frames and back over many keys and gauges. Going to frames takes the perf of the
 * key itself, going back takes the perf at key zero, so the tests derive one from the other. The
 * rest covers errors, typed input, prefixes, offsets and the tests on an event row.
 */
#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

#include "foundation/footage.h"
#include "platform/dao/dao.h"
#include "platform/dao_fixture.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

using FootageEvents = test::FolderTest;

// Perforations per frame, foot and key, in the column order of the query below. The footage
// functions take them in another order: key, frame, foot.
struct Gauge {
    QString name;
    int16_t perFrame, perFoot, perKey;
};

// The film gauges of the shipped system database, read outside the layer under test.
std::vector<Gauge> ShippedGauges() {
    // Stays empty if the database cannot be opened or the query fails; the calling test asserts
    // that it got at least one gauge.
    std::vector<Gauge> gauges;
    sqlite3* db = nullptr;
    const QByteArray path = QByteArray(STROVEL_BUILD_PROGRAM_DIR) + "/TsanSys.mdb";
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const char* sql = R"(SELECT "Description", "Perf / Frame", "Perf / Foot", "Perf / Key" FROM "Film Gauge")";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            gauges.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                              int16_t(sqlite3_column_int(stmt, 1)), int16_t(sqlite3_column_int(stmt, 2)),
                              int16_t(sqlite3_column_int(stmt, 3))});
    // The statement goes first, because SQLite refuses to close a connection with an unfinalised
    // statement. Finalising a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return gauges;
}

} // namespace

TEST(Footage, FourPerfKeyKodeBothWays) {
    // Key count 34,560,789 x 16 frames + 5.
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ123456", u"0789", u"05", true, 64, 4, 64, 1), 552972629.0);
    // With four perfs per frame a key holds exactly 64 / 4 = 16 frames, so the perf at key zero
    // must not matter.
    for (int16_t perf : {1, 2, 3})
        EXPECT_EQ(FilmFramesToFeetFrames(552972629.0, true, 64, 4, 64, perf), "34560789+05");
    // Legacy KeyKode passes an empty prefix: the key count is the feet alone.
    EXPECT_EQ(FeetFramesToFilmFrames(EmptyKeyKodePrefix(u"KJ123456", 4), u"0789", u"05", true, 64, 4, 64, 1),
              789.0 * 16 + 5);
    EXPECT_EQ(FilmFramesToFeetFrames(32.0, true, 64, 2, 64, 1), "00000001+00");
    // Fractional counts: frames go to the even neighbour at a half.
    EXPECT_EQ(FilmFramesToFeetFrames(16.5, true, 64, 4, 64, 1), "00000001+00");
    // 17.5 leaves 1.5 frames after one key of 16, which goes to 2. Above, 16.5 leaves 0.5, which
    // goes to 0.
    EXPECT_EQ(FilmFramesToFeetFrames(17.5, true, 64, 4, 64, 1), "00000001+02");
    EXPECT_EQ(FilmFramesToFeetFrames(17.6, true, 64, 4, 64, 1), "00000001+02");
    // A key that is not a whole number of frames (64 / 5 = 12.8 taken as 13).
    EXPECT_EQ(FilmFramesToFeetFrames(27.0, true, 64, 5, 64, 1), "00000002+01");
}

TEST(Footage, InkBothWays) {
    // The prefix 012 and the feet 0100 read as 120100, and 120100 x 16 + 3 = 1921603. The way back
    // shows the last five digits of the feet, so the leading 1 is lost.
    EXPECT_EQ(FeetFramesToFilmFrames(u"012 ", u"0100", u"03", false, 64, 4, 64, 1), 1921603.0);
    EXPECT_EQ(FilmFramesToFeetFrames(1921603.0, false, 64, 4, 64, 1), "20100+03");
    // The ink key is one foot: perfs per foot count, not perfs per key.
    EXPECT_EQ(FeetFramesToFilmFrames(u"000 ", u"0002", u"00", false, 64, 4, 16, 1), 8.0);
    EXPECT_EQ(FilmFramesToFeetFrames(8.0, false, 64, 4, 16, 1), "00002+00");
}

TEST(Footage, ThreePerfWorkedExamples) {
    // 64 perfs are no whole number of 3-perf frames, so three keys share 64 frames. Key 1 with
    // perf 1 means that key zero has perf 3 and holds 22 frames, hence a start at 22. Key 2 then
    // starts at 22 + 21 = 43.
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ120000", u"0001", u"00", true, 64, 3, 64, 1), 22.0);
    EXPECT_EQ(FilmFramesToFeetFrames(22.0, true, 64, 3, 64, 3), "00000001+00");
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ120000", u"0002", u"00", true, 64, 3, 64, 2), 43.0);
    EXPECT_EQ(FilmFramesToFeetFrames(43.0, true, 64, 3, 64, 3), "00000002+00");

    // With perf 1 at key zero the keys hold 21, 21 and 22 frames, so they start at 0, 21 and 42,
    // and the next cycle at 64.
    const struct {
        double count;
        const char* footage;
    } perfOne[] = {{20, "00000000+20"}, {21, "00000001+00"}, {41, "00000001+20"},
                   {42, "00000002+00"}, {63, "00000002+21"}, {64, "00000003+00"}};
    for (const auto& c : perfOne)
        EXPECT_EQ(FilmFramesToFeetFrames(c.count, true, 64, 3, 64, 1), c.footage);
}

TEST(Footage, ThreePerfTablesAreInversesAtEveryPlaceOfTheCycle) {
    // From film frames with the perf at key zero, back with the key's own perf, over a few cycles
    // (also across the prefix digits) and for every perf at key zero.
    for (int16_t perfAtZero : {1, 2, 3}) {
        int framesInKey[3] = {0, 0, 0};
        for (double count = 0; count < 64 * 4; ++count) {
            // The second base is 3333333 cycles, which is key 9999999. It is a multiple of three,
            // so the perf cycle is unchanged, and the next key carries from the feet into the
            // prefix digits.
            for (double base : {0.0, 64.0 * 3333333}) {
                const QString text = FilmFramesToFeetFrames(base + count, true, 64, 3, 64, perfAtZero);
                // Eight digits, a plus and two frame digits. The slices below depend on this
                // length.
                ASSERT_EQ(text.size(), 11);
                const int key = text.left(8).toInt();
                // The perf advances by one per key and runs 1, 2, 3, 1. With perf 2 at key zero,
                // key 2 has (1 + 2) % 3 + 1 = 1.
                const auto ownPerf = int16_t((perfAtZero - 1 + key) % 3 + 1);
                const double back = FeetFramesToFilmFrames(QStringLiteral("KJ") + text.left(4).rightJustified(6, u'0'),
                                                           QStringView(text).sliced(4, 4), QStringView(text).last(2),
                                                           true, 64, 3, 64, ownPerf);
                ASSERT_EQ(back, base + count) << text.toStdString() << " perf " << perfAtZero;
                // Counts just the first cycle of 64 frames, whose keys 0 to 2 fit the array.
                if (base == 0 && count < 64) ++framesInKey[key];
            }
        }
        // A key holds 22 frames when its own perf is 3 and 21 otherwise.
        for (int key = 0; key < 3; ++key)
            EXPECT_EQ(framesInKey[key], (perfAtZero - 1 + key) % 3 + 1 == 3 ? 22 : 21) << "key " << key;
    }
    for (int place = 0; place < 64; ++place) {
        for (int16_t perfAtZero : {1, 2, 3}) {
            const int key = ThreePerfKeyIndex(place, perfAtZero);
            const auto ownPerf = int16_t((perfAtZero - 1 + key) % 3 + 1);
            // The key index, the start of that key and the frame within it must add up to the
            // place they were derived from.
            EXPECT_EQ(ThreePerfKeyStart(key, ownPerf) + ThreePerfFrameInKey(place, perfAtZero), place);
        }
    }
    // Inputs outside the cycle wrap: key 3 gives the start of key 0, and perf 7 the same start as
    // perf 1.
    EXPECT_EQ(ThreePerfKeyStart(3, 1), 0);
    EXPECT_EQ(ThreePerfKeyStart(1, 7), 22);
}

TEST(Footage, EveryGaugeRoundTripsAtEveryKey) {
    // Footage -> film frames -> footage is the identity: whole keys and the last frame of each key,
    // for KeyKode and ink, on every gauge of the system database and every perf at key zero.
    const std::vector<Gauge> gauges = ShippedGauges();
    ASSERT_FALSE(gauges.empty());
    std::vector<int64_t> keys;
    // Takes the lowest and the highest ten thousand key counts, so small prefixes and the end of
    // the eight digits are both covered.
    for (int64_t key = 0; key < 10000; ++key)
        keys.insert(keys.end(), {key, 99990000 + key});
    for (const Gauge& g : gauges) {
        for (const bool keyKode : {true, false}) {
            const int16_t per = keyKode ? g.perKey : g.perFoot;
            // The text shows eight digits of the key count for KeyKode but five for ink, so the
            // expected ink footage loses its higher digits: 9990001 is expected as 90001.
            const int64_t modulus = keyKode ? 100000000 : 100000;
            int failures = 0;
            for (const int16_t perfAtZero : {1, 2, 3}) {
                // The perf at key zero matters for 3-perf film alone; other gauges run once
                // instead of repeating the same work three times.
                if (g.perFrame != 3 && perfAtZero != 1) continue;
                for (const int64_t any : keys) {
                    // An ink key count has at most seven digits: three of the prefix, four of the feet.
                    const int64_t key = keyKode ? any : any % 10000000;
                    const auto ownPerf = int16_t((perfAtZero - 1 + key) % 3 + 1);
                    // KJ and the high digits of the key count, or the ink prefix of three digits and a blank.
                    const QString prefix = keyKode ? QStringLiteral("KJ%1").arg(key / 10000, 6, 10, QChar('0'))
                                                   : QStringLiteral("%1 ").arg(key / 10000, 3, 10, QChar('0'));
                    const QString feet = QStringLiteral("%1").arg(key % 10000, 4, 10, QChar('0'));
                    // The first and the last frame are where a wrong key length shows up, as a
                    // slip into the neighbouring key. The last one depends on the key's own perf
                    // for 3-perf film.
                    for (const int frame : {0, LargestFrameInKey(ownPerf, per, g.perFrame)}) {
                        const QString frames = QStringLiteral("%1").arg(frame, 2, 10, QChar('0'));
                        const FilmFramesResult count =
                            ComputeFilmFrames(prefix, feet, frames, keyKode, g.perKey, g.perFrame, g.perFoot, ownPerf);
                        const QString back =
                            FilmFramesToFeetFrames(count.frames, keyKode, g.perKey, g.perFrame, g.perFoot, perfAtZero);
                        const QString expected =
                            QStringLiteral("%1+%2").arg(key % modulus, keyKode ? 8 : 5, 10, QChar('0')).arg(frames);
                        // The counter rises on each mismatch, but just the first three are
                        // printed. The check after the loops still reports the full number.
                        if (back != expected && ++failures <= 3)
                            ADD_FAILURE() << g.name.toStdString() << (keyKode ? " KeyKode " : " ink ")
                                          << expected.toStdString() << " came back as " << back.toStdString();
                    }
                }
            }
            EXPECT_EQ(failures, 0) << g.name.toStdString() << (keyKode ? " KeyKode" : " ink");
        }
    }
}

TEST(Footage, NegativeCountsAndFailures) {
    EXPECT_EQ(FilmFramesToFeetFrames(-1, true, 64, 4, 64, 1), "Negative");
    EXPECT_EQ(FilmFramesToFeetFrames(-1, false, 64, 3, 64, 1), "Negative");

    // The rows fix the order of the checks: perfs per frame, then per foot, then per key. The
    // first row also has 0 perfs per foot, yet the frame message wins. Both key kinds check all
    // three values, even the one they do not divide by.
    const struct {
        int16_t perKey, perFrame, perFoot;
        const char* error;
    } zeros[] = {{64, 0, 0, "Per per frame can not be 0."},
                 {0, 4, 0, "Per per foot can not be 0."},
                 {0, 4, 64, "Per per Key Number can not be 0."}};
    for (const auto& z : zeros) {
        for (bool keyKode : {true, false}) {
            const auto r = ComputeFilmFrames(u"KJ120000", u"0001", u"00", keyKode, z.perKey, z.perFrame, z.perFoot, 1);
            EXPECT_EQ(r.frames, 0);
            EXPECT_EQ(r.error, z.error);
            EXPECT_EQ(r.errorNumber, 11);
        }
    }
    // A key count beyond 32 bits.
    const auto big = ComputeFilmFrames(u"KJ129999", u"999999", u"00", true, 64, 4, 64, 1);
    // A count of 0 is also a valid result, as for key 0 frame 0, so a caller has to look at the
    // error to recognise a failure.
    EXPECT_EQ(big.frames, 0);
    EXPECT_EQ(big.error, "Error calculating Film Frames.");
    EXPECT_EQ(big.errorNumber, 6);
    EXPECT_EQ(ComputeFilmFrames(u"99999999", u"0000", u"00", false, 64, 4, 64, 1).error,
              "Error calculating Film Frames.");
    // Feet of 19 digits and more saturate; the sum with the prefix is refused, not overflowed.
    for (const char16_t* feet : {u"9999999999999999999", u"99999999999999999999999"})
        EXPECT_EQ(ComputeFilmFrames(u"001 ", feet, u"00", false, 64, 4, 64, 1).errorNumber, 6);
    // Reading stops at the first character that is no digit, also across prefix and feet.
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ12", u"0001", u"00", true, 64, 4, 64, 1), 0.0);
    // The last four characters of the prefix count. In "KJ 1 2" the blanks are skipped, so 12 and
    // 0001 read as 120001. In "KJ12" those four begin with a letter, so nothing is read and the
    // count is 0.
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ 1 2", u"0001", u"00", true, 64, 4, 64, 1), 120001.0 * 16);
}

TEST(Footage, ValidatorsNormaliseAndLimitFrames) {
    // Blanks at the end of a part become zeros, so feet "12" turn into 1200 and frames "5" into
    // 50. That exceeds the limit of 64 / 4 - 1 = 15 but fits 64 / 1 - 1 = 63. For 3-perf film the
    // limit is 21 when the key's perf is 3 and 20 otherwise.
    const struct {
        const char* typed;
        int16_t perf, perKey, perFrame;
        const char* value;
        const char* message;
    } cases[] = {
        {"0123+05", 1, 64, 4, "0123+05", ""},
        {"123405", 1, 64, 4, "1234+05", ""},
        {"1234", 1, 64, 4, "1234+00", ""},
        {"12  + 5 ", 1, 64, 4, "1200+00", "Maximum frames can only be 15."},
        {"12  + 5 ", 1, 64, 1, "1200+50", ""},
        {"0001+07", 1, 64, 8, "0001+07", ""},
        {"0001+08", 1, 64, 8, "0001+00", "Maximum frames can only be 7."},
        {"0001+21", 3, 64, 3, "0001+21", ""},
        {"0001+21", 1, 64, 3, "0001+00", "Maximum frames can only be 20."},
        {"0001+21", 2, 64, 3, "0001+00", "Maximum frames can only be 20."},
        {"0001+15", 1, 0, 4, "0001+15", ""},
        {"", 1, 64, 4, "0000+00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const CodeCheck check = CheckFeetFrames(QString::fromLatin1(c.typed), c.perf, c.perKey, c.perFrame);
        // Too many frames still give a usable value: the feet are kept and the frames are set to
        // 00.
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(Footage, PrefixesAndOffsets) {
    // Missing letters become question marks and missing digits zeros, up to eight characters.
    // Longer input is cut, and letters are put in upper case.
    EXPECT_EQ(PadKeyKodePrefix(u""), "??000000");
    EXPECT_EQ(PadKeyKodePrefix(u" k "), "K?000000");
    EXPECT_EQ(PadKeyKodePrefix(u"kj12"), "KJ120000");
    EXPECT_EQ(PadKeyKodePrefix(u"kj123456789"), "KJ123456");
    // This flag is global. It is set back below so that later tests in the same process see the
    // usual padding.
    gbLegacyKeyKode = true;
    EXPECT_EQ(PadKeyKodePrefix(u"kj12"), "KJ12");
    gbLegacyKeyKode = false;

    EXPECT_EQ(PadInkPrefix(u""), "000 ");
    // Digits fill up from the right, so "5" is 500 and not 005. The fourth place is a blank or an
    // upper-case letter.
    EXPECT_EQ(PadInkPrefix(u"5"), "500 ");
    EXPECT_EQ(PadInkPrefix(u"12"), "120 ");
    EXPECT_EQ(PadInkPrefix(u"123"), "123 ");
    EXPECT_EQ(PadInkPrefix(u"123a"), "123A");

    // Feet wrap at 10000 in both directions: 9998 + 5 = 10003 gives 0003, and 2 - 5 = -3 gives
    // 9997. The frames are carried over.
    EXPECT_EQ(OffsetFeet(u"9998+12", 5), "0003+12");
    EXPECT_EQ(OffsetFeet(u"0002+07", -5), "9997+07");
    EXPECT_EQ(OffsetFeet(u"FFFF+FF", 12), "FFFF+FF");
    // Even an offset of 0 rewrites the frames with two digits. A single 3 becomes 03 here, unlike
    // the typed 5 above.
    EXPECT_EQ(OffsetFeet(u"0100+3", 0), "0100+03");
}

TEST_F(FootageEvents, RowTestsReadTheCurrentEvent) {
    const QString path = QDir(folders.programFolder()).filePath("events.tsn");
    test::MakeDatabase(path, R"(
        CREATE TABLE Events ([Event] INTEGER PRIMARY KEY,
            [KeyKode In] TEXT, [KeyKode In Prefix] TEXT, [KeyKode out] TEXT, [KeyKode Out Prefix] TEXT,
            [Ink In] TEXT, [Ink Prefix In] TEXT, [Ink out] TEXT, [Ink Prefix Out] TEXT,
            [audio tc In] TEXT, [audio tc out] TEXT, [Audio TC Drop] BOOLEAN);
        INSERT INTO Events VALUES (1, '0001+00', 'KJ120000', '0002+00', 'KJ120000',
            '0001+00', '012 ', '0002+00', '012 ', '01:00:00:00', '01:00:01:00', 0);
        INSERT INTO Events VALUES (2, '0001+00', 'KJ120000', '0002+00', '',
            '0001+00', '012 ', NULL, '012 ', '01:00:00:00', '01:00:01:00', NULL);
    )");
    dao::Workspace ws("Footage");
    dao::Database db = ws.OpenDatabase(path);
    // The order puts event 1 first. The row tests take no event number and read the record the set
    // stands on.
    dao::Recordset events = db.OpenRecordset("SELECT * FROM Events ORDER BY [Event]");
    EXPECT_TRUE(HasKeyKode(events));
    EXPECT_TRUE(HasInkNumbers(events));
    EXPECT_TRUE(HasAudioTimeCode(events));
    // An empty Out prefix, a Null Ink out, a Null drop flag with both audio codes filled.
    events.MoveNext();
    // The rest of this KeyKode group is filled, so the one empty prefix decides. The ink and audio
    // groups below likewise each fail through a single Null.
    EXPECT_FALSE(HasKeyKode(events));
    EXPECT_FALSE(HasInkNumbers(events));
    EXPECT_FALSE(HasAudioTimeCode(events));
    events.Close();
    db.Close();
}
