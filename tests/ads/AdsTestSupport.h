// Fixture for the ad tests: a headless engine, the game manager (whose
// set-up default-configures the ad service), helpers that build server
// dictionaries, and assertions on the service's log lines and on the calls
// the recording Java part saw.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "JavaTestSupport.h"
#include "TestSupport.h"
#include "ads/NetworkAdObj.h"
#include "ads/VeltoAdServiceX.h"
#include "core/GameManager.h"
#include "promo/CrossPromoX.h"
#include "server/VeltoGRPServer.h"

namespace salon_ads_test {

using Lines = std::vector<std::string>;

struct Entry {
    const char* name;
    int priority;
    const char* type;
};

class AdsTest : public salon_test::JavaTest {
protected:
    using Lines = salon_ads_test::Lines;

    // Starts the recording Java part with javaSettings(); no frame runs, so
    // its simulated networks report nothing unless a test runs frames.
    void SetUp() override;
    virtual std::string javaSettings() const { return ""; }

    static VeltoAdServiceX* svc() { return VeltoAdServiceX::sharedVeltoAdServiceX(); }

    // Forgets the log lines and Java calls seen so far.
    void clearRecords();
    // The service's own lines ("Velto Ad Services | ...").
    Lines adLines() const;

    // A server ad-placement dictionary: tag -> entries in server order.
    static eng::Dictionary* dictionary(std::initializer_list<std::pair<const char*, std::vector<Entry>>> tags);
    static void setSuperCrossPromoMode(bool on);

    // Java calls since the last clearRecords(), reports excluded.
    Lines javaCalls();
    void expectJava(const Lines& expected);
    void expectJavaContains(const std::string& call);
    void expectJavaLacks(const std::string& prefix);
    // Only the banner requests and hides, in order.
    void expectJavaBanner(const Lines& expected);
};

}  // namespace salon_ads_test
