#include "production/prod_metadata.h"

namespace strovel {

namespace {
constexpr int kScene = 5;
constexpr int kTake = 6;
} // namespace

ProductionMetaData::ProductionMetaData() : Form(QStringLiteral("frmProdSingle"), controls::FormKind::MdiChild) {
    SetCaption(QStringLiteral("Production"));
    static const int lengths[] = {0, 8, 8, 8, 8, 8, 4, 8, 20, 50, 80, 1};
    for (int i = 1; i <= 11; ++i)
        txtField(i).SetMaxLength(lengths[i]);
    for (int i = 1; i <= 4; ++i)
        chkATrack(i).SetCaption(QStringLiteral("Track %1").arg(i));
    txtField.On(&controls::TextBox::Change, [this](int index) { ProcessProductionField(index); });
}

void ProductionMetaData::ProcessProductionField(int index) {
    if (index == kScene) {
        if (txtField(kScene).Text().isEmpty())
            txtField(kTake).SetText(QString());
        else if (txtField(kTake).Text().isEmpty())
            txtField(kTake).SetText(QStringLiteral("1"));
    }
    FromUnit[index] = false;
}

ProductionMetaData& frmProdSingle() {
    static ProductionMetaData record;
    return record;
}

} // namespace strovel
