// The production window's life: its load from and save to the project's [Daily] row, its remote
// variables, and its place in the shell.

#include "configuration/config_download.h"
#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "production/daily_rules.h"
#include "production/prod_metadata.h"
#include "remote/ol_controller.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/remote_link.h"
#include "shell/window_hooks.h"


namespace strovel {

namespace {

// The [Daily] field of boxes 1 to 7.
const char* const kRowFields[] = {"", "Lab Roll", "Camera Roll", "Sound Roll", "Daily Roll", "Scene", "Take", "Slate"};

} // namespace

void ProductionMetaData::Form_Load() {
    ShowHourglass();
    gaFormOpen[kFormProdSingle] = true;
    saved_ = false;
    SkipOnError([this] {
        dbProduction = gdbProject.OpenRecordset(QStringLiteral("SELECT * FROM [Daily]"), dao::dbOpenDynaset);
    });
    SkipOnError([this] { LoadProduction(); });
    SkipOnError([this] {
        // At the bottom left of the main window's working area, then where the user left it.
        const int clientHeight = frmMDI().Height() - 2295;
        Move(0, std::max(clientHeight - 2610, 0), 9900, 2610);
        RestoreFormPosition(*this, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("ProductionPosition"));
    });
    for (int id = giREMOTE_SYNC_MARK; id <= giREMOTE_SLATE; ++id)
        SkipOnError([id] { RemoteLink().control().Register(id, StringType); });
    RestoreNormalPointer();
}

void ProductionMetaData::LoadProduction() {
    dao::Recordset& rs = dbProduction;
    auto copy = [&rs](const char* field, controls::TextBox& box, bool date = false) {
        SkipOnError([&] {
            const QVariant value = rs[QLatin1String(field)];
            if (value.isNull()) return;
            box.SetText(date ? vb::Format(value, QStringLiteral("Short Date")) : value.toString());
        });
    };
    for (int i = kLabRoll; i <= kSlate; ++i)
        copy(kRowFields[i], txtField(i));
    copy("Production Date", txtField(kDate), true);
    if (txtField(kDate).Text().trimmed().isEmpty())
        txtField(kDate).SetText(YesterdayShortDate());
    copy("Scene Description", txtField(kDescription));
    copy("Camera", txtField(kCamera));
    QString tracks;
    SkipOnError([&] { tracks = NzString(rs[QStringLiteral("Audio Tracks")]); });
    const bool mos = txtField(kSoundRoll).Text().trimmed().toUpper() == QLatin1String("MOS");
    for (int t = 1; t <= 4; ++t) {
        const bool ticked = tracks.contains(QString::number(t));
        if (mos) {
            trackState_[size_t(t)] = ticked ? QStringLiteral("1") : QStringLiteral("0");
            chkATrack(t).SetEnabled(false);
        } else {
            chkATrack(t).SetValue(ticked ? controls::vbChecked : controls::vbUnchecked);
            chkATrack(t).SetEnabled(true);
        }
    }
}

bool ProductionMetaData::SaveProduction() {
    dao::Recordset& rs = dbProduction;
    try {
        rs.Edit();
        for (int i = kLabRoll; i <= kSlate; ++i)
            rs.SetField(QLatin1String(kRowFields[i]), txtField(i).Text());
        rs.SetField(QStringLiteral("Production Date"), DateToStore());
        rs.SetField(QStringLiteral("Scene Description"), txtField(kDescription).Text());
        rs.SetField(QStringLiteral("Camera"), txtField(kCamera).Text());
        const bool mos = txtField(kSoundRoll).Text().trimmed().toUpper() == QLatin1String("MOS");
        std::array<bool, 4> ticked{};
        for (int t = 1; t <= 4; ++t)
            ticked[size_t(t - 1)] = mos ? !trackState_[size_t(t)].isEmpty() && trackState_[size_t(t)] != "0"
                                        : chkATrack(t).Value() == controls::vbChecked;
        rs.SetField(QStringLiteral("Audio Tracks"), AudioTrackDigits(ticked));
        rs.Update();
        return true;
    } catch (const std::exception& e) {
        SkipOnError([&rs] { rs.CancelUpdate(); });
        ReportError(QStringLiteral("Error saving production information"), QString(), QString(), QString(), e);
        return false;
    }
}

bool ProductionMetaData::Form_QueryUnload(int unloadMode) {
    // The user's own close keeps the window open when its fields cannot be stored, so that
    // nothing typed is lost, and so does a date it refuses as leaving the box would; every other unload (project,
    // daily roll, program end) goes on.
    if (unloadMode != controls::vbFormControlMenu) return true;
    if (!DateTakenOnClose()) return false;
    saved_ = SaveProduction();
    return saved_;
}

void ProductionMetaData::Form_Unload() {
    if (!saved_) SaveProduction();
    SkipOnError([this] { dbProduction.Close(); });
    for (int id = giREMOTE_SYNC_MARK; id <= giREMOTE_SLATE; ++id)
        SkipOnError([id] { RemoteLink().control().Unregister(id); });
    gaFormOpen[kFormProdSingle] = false;
    // The next showing starts from the project's row, as a newly created window.
    ClearFields();
}

namespace {

void ShowProdSingle() {
    ProductionMetaData& window = frmProdSingle();
    // Showing activates the window (its fields go to the unit again).
    window.Show();
    if (window.WindowState() == controls::vbMinimized) window.SetWindowState(controls::vbNormal);
}

} // namespace

void InstallProductionWindow() {
    gProdSingleWindow.show = ShowProdSingle;
    gProdSingleWindow.unload = [] {
        if (frmProdSingle().Loaded()) frmProdSingle().UnloadForm(controls::vbFormCode);
    };
    gfnActivateProdSingle = [] {
        if (gaFormOpen[kFormProdSingle]) frmProdSingle().Form_Activate();
    };
}

} // namespace strovel
