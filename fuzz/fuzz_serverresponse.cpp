// The configuration server's answer, as the response handler gets it: the
// body parsed, the sections built, the cache read when a section fails and
// written when both parsed. Whatever the body and the cache hold, the
// delegate hears exactly one ad-placement result and then one cross-promo
// result (never null), every icon path stays inside the writable folder,
// and the cache afterwards is the old one or the body, whole.
//
// Input: one flag byte; with bit 0 set, four bytes give where the rest splits
// into the cache file ("ads.data") and the body, else all of the rest is the
// body and there is no cache (the default document answers).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include "FuzzSupport.h"
#include "eng/Engine.h"
#include "promo/CrossPromo.h"
#include "server/VeltoHTTPServiceX.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "serverresponse: %s\n", what);
        std::abort();
    }
}

struct Delegate : VeltoServiceDelegate {
    int ads = 0, promos = 0;
    void onAdMediationResponse(eng::Dictionary*) override {
        check(ads == 0 && promos == 0, "an ad-placement result out of turn");
        ++ads;
    }
    void onCrossPromoResponse(eng::Array* games, bool) override {
        check(ads == 1 && promos == 0, "a cross-promo result out of turn");
        check(games != nullptr, "a null cross-promo list");
        const std::string& dir = salon_fuzz::writableDir();
        for (size_t i = 0; i < games->count(); ++i) {
            auto* g = games->at<CrossPromo>(i);
            check(g != nullptr, "not a cross-promo record");
            std::string path = g->getLocalImagePath();
            check(path.compare(0, dir.size(), dir) == 0, "an icon path outside the writable folder");
            check(path.find('/', dir.size()) == std::string::npos, "an icon path with a separator");
            check(path.find("..", dir.size()) == std::string::npos, "an icon path with ..");
        }
        ++promos;
    }
};

std::string readAll(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    *exists = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    salon_fuzz::startEngine();
    const std::string cache = salon_fuzz::writableDir() + "ads.data";
    unlink(cache.c_str());

    salon_fuzz::Input in(data, size);
    uint8_t flags = in.byte();
    std::string cached;
    if (flags & 1) {
        size_t split = std::min<size_t>(in.u32(), in.left());
        cached.assign(reinterpret_cast<const char*>(in.rest()), split);
        check(salon_fuzz::writeBytes(cache, in.rest(), split), "cannot write the cache");
        in = salon_fuzz::Input(in.rest() + split, in.left() - split);
    }
    std::string body(reinterpret_cast<const char*>(in.rest()), in.left());

    eng::Ref<VeltoHTTPServiceX> service(VeltoHTTPServiceX::create());
    service->setNetworkAbsent(true);
    Delegate delegate;
    service->setDelagate(&delegate);
    eng::Ref<eng::HttpResponse> response(new eng::HttpResponse());
    response->release();  // the Ref holds the one reference
    response->code_ = 200;
    response->succeed_ = true;
    response->body_.assign(body.begin(), body.end());

    // The parser's error lines would drown the fuzzer's own output.
    static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    int savedErr = -1;
    if (!verbose) {
        std::fflush(stderr);
        savedErr = dup(2);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    service->onHttpResponseGameImplementation(nullptr, response.get());
    if (savedErr >= 0) {
        std::fflush(stderr);
        dup2(savedErr, 2);
        close(savedErr);
    }

    check(delegate.ads == 1 && delegate.promos == 1, "not one result of each kind");
    bool exists = false;
    std::string after = readAll(cache, &exists);
    if (flags & 1) check(exists && (after == cached || after == body), "the cache is neither the old one nor the body");
    else check(!exists || after == body, "the cache is not the body");
    eng::AutoreleasePool::instance().drain();
    return 0;
}
