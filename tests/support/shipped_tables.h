#pragma once

#include <QString>
#include <map>

#include "support/film_reel.h"

namespace strovel::test {

// Rows of the master files the build ships (read-only), for tests that compute what to expect
// from the same tables the program reads.

// The [Film Gauge] rows: perfs per frame, foot and key by [Film Gauge ID].
std::map<QString, FilmGauge> ShippedFilmGauges();
// Fills the program's KeyKode ID table from the shipped KKID.MDB, as the start-up does.
void LoadShippedKeyKodeIds();

} // namespace strovel::test
