#pragma once

// Which of the editor's pages and frames a unit model shows, and the rules of its small numeric
// setting boxes; plain functions so that they are testable without a window.

#include <QString>

namespace strovel {

// The model a hardware ID counts as: the DODU6120 (1280) as the RO6120 (256) in high definition,
// else the RA6120 (1024); the ZORA6210 (2560) as the ZU6210 (512) or the ZO6210 (2048); any other
// ID with its low 8 bits cleared (517 counts as 512, 8197 as 8192).
int EffectiveHardwareId(int hardwareId, bool hd);

// Whether the "No Video In" frame is shown for an effective ID.
bool ShowsNoVideoIn(int effectiveId);

// The Encoder's page rules by effective ID; `known` is false for the models that leave them as
// they are.
struct EncoderModelRules {
    bool known = false;
    bool ancShown = false;
    bool vitcBoxesShown = false;
    bool overrideShown = true;
    bool parametersShown = true;
};
EncoderModelRules EncoderRulesOf(int effectiveId);

// The control a device page gives the focus to when it is chosen, with the page's help topics
// for a project's configuration and for a stored one; no control for pages that keep both.
struct PageTopic {
    const char* control = nullptr;
    bool indexed = true; // the control is an array element by slot
    int projectHelp = 0;
    int storedHelp = 0;
};
PageTopic PageTopicOf(int slot, int page);

} // namespace strovel
