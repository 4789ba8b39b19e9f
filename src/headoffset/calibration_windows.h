#pragma once

// The seam between the head-offset table windows and the calibration windows they open. A table
// window hands its current row to a learning wizard or an adjust window, shown modally over it;
// the calibration window hides itself with its result as text in its Tag, which the call returns
// ("-1" from the KeyKode windows and "-255" from the film time-code windows on Cancel). The
// calibration windows' module installs the four hooks; while one is unset its button does nothing.

#include <QString>
#include <functional>

#include "headoffset/calibration_commands.h"

namespace strovel::controls {
class Form;
}

namespace strovel::headoffset {

// The fields of the table window's current [Head Offsets] row that the calibration windows read.
struct HeadOffsetRow {
    QString telecine;
    QString videoStandard;
    QString filmGauge; // a [Film Gauge ID] such as "FG354P"
    QString filmRate;  // a [Film Rate ID]
    double keyKodeOffset = 0;
    double arriOffset = 0;
    double aatonOffset = 0; // the Matrix offset
};

using CalibrationWindow =
    std::function<QString(controls::Form& owner, const HeadOffsetRow& row, FilmTCKind kind)>;

inline CalibrationWindow gKeyKodeWizard; // frmHOWizard
inline CalibrationWindow gKeyKodeAdjust; // frmHOAdjust
inline CalibrationWindow gFilmTCWizard;  // frmTCHOWizard
inline CalibrationWindow gFilmTCAdjust;  // frmTCHOAdjust

} // namespace strovel::headoffset
