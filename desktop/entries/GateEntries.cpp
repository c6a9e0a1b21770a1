// Testers open both grown-up panels from the desktop host, whatever the
// build's gate setting: "--call salon_show_parental_gate" or
// "--call salon_show_privacy_policy" (desktop/README.md).
#include <memory>
#include "eng/Engine.h"
#include "gate/GrownUpGuard.h"
#include "gate/VeltoPrivacyPolicyX.h"

extern "C" __attribute__((visibility("default"))) void salon_show_parental_gate() {
    // Both callbacks share this flag on the heap, so it outlives this function however late they
    // run. The closing message says "verified" only if the first callback ran before the second.
    auto verified = std::make_shared<bool>(false);
    GrownUpGuard::ask(
        [verified] {
            *verified = true;
            eng::log("parental gate: verified");
        },
        [verified] {
            eng::log(*verified ? "parental gate: closed, verified" : "parental gate: closed, not verified");
        });
}

extern "C" __attribute__((visibility("default"))) void salon_show_privacy_policy() {
    eng::Scene* running = eng::Director::instance()->getRunningScene();
    // The notice needs a running scene to be shown in, so without one the call only logs the
    // reason.
    if (!running) {
        eng::log("privacy notice: no running scene to show it in");
        return;
    }
    // An acceptance already in the settings store ends the call here, so repeated calls don't show
    // the notice again.
    if (eng::SettingsStore::instance()->getBool(VeltoPrivacyPolicyX::kAcceptedKey, false)) {
        eng::log("privacy notice: accepted before, so not shown (a fresh --writable-dir shows it)");
        return;
    }
    VeltoPrivacyPolicyX::showPrivacyPolicy(running);
    eng::log("privacy notice: shown");
}
