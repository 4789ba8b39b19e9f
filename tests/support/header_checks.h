#pragma once

#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace strovel::test {

// Every shown column of a grid on the screen is as wide as the style needs for its caption.
inline void ExpectCaptionsUncut(const QTableView& table, const std::string& where) {
    const QHeaderView* header = table.horizontalHeader();
    for (int col = 0; col < header->count(); ++col) {
        if (header->isSectionHidden(col)) continue;
        EXPECT_GE(header->sectionSize(col), header->sectionSizeHint(col))
            << where << ": " << table.model()->headerData(col, Qt::Horizontal).toString().toStdString();
    }
}

} // namespace strovel::test
