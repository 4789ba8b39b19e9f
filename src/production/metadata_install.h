#pragma once

namespace strovel {

// Installs the production window, the colour-decision window with its server replies, the event
// colour-decision editor and File > New Deva File into the hooks that reach them.
void InstallProductionMetadata();

} // namespace strovel
