// The Java part's reports to the ad service, through the exported callbacks
// with a stand-in JNI environment that serves strings of arbitrary UTF-16
// (unpaired surrogates, NULs, long texts). Every text the service passes on
// must be well-formed UTF-8.
//
// Input: a sequence of reports, each an op byte, a four-byte number and,
// where the report carries them, strings (a length byte, 0xFF for null,
// then two bytes per UTF-16 unit).
#include <jni.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "FuzzSupport.h"
#include "ads/VeltoAdServiceX.h"
#include "eng/Engine.h"

extern "C" {
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_interstitialReady(JNIEnv*, jclass, jint, jstring);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_interstitialFailedToLoad(JNIEnv*, jclass, jint,
                                                                                         jstring);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_checkApplicationInstalled(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_showNativeMessageBox(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv*, jclass, jint, jstring);
}

namespace {

// Aborts because libFuzzer takes a crash as a finding and keeps the input that caused it. Unlike
// assert, this also works in builds with NDEBUG.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "ads callbacks: %s\n", what);
        std::abort();
    }
}

// A Java string of the stand-in environment; jstring handles point at these.
struct FakeString {
    std::vector<jchar> units;
};
// Valid only for handles made by str() below, which are plain addresses and not VM references.
FakeString* fake(jstring s) { return reinterpret_cast<FakeString*>(s); }

jsize JNICALL getStringLength(JNIEnv*, jstring s) {
    check(s != nullptr, "GetStringLength on null");
    // str() can yield null, so this trips when a conversion asks for the length before testing the
    // handle.
    return static_cast<jsize>(fake(s)->units.size());
}
void JNICALL getStringRegion(JNIEnv*, jstring s, jsize start, jsize len, jchar* buf) {
    check(s != nullptr, "GetStringRegion on null");
    const auto& u = fake(s)->units;
    // A real VM throws for this; a caller must never ask.
    check(start >= 0 && len >= 0 && size_t(start) + size_t(len) <= u.size(), "GetStringRegion out of range");
    // The data() of an empty vector may be null, which memcpy must not be given even for zero
    // bytes.
    if (len > 0) std::memcpy(buf, u.data() + start, size_t(len) * sizeof(jchar));
}
// Nothing in this environment throws, so the three exception functions report that none is
// pending.
jboolean JNICALL exceptionCheck(JNIEnv*) { return JNI_FALSE; }
jthrowable JNICALL exceptionOccurred(JNIEnv*) { return nullptr; }
void JNICALL exceptionClear(JNIEnv*) {}

// Only what string conversion may use is filled in; a call of anything else
// jumps to null and shows up at once.
JNIEnv* fakeEnv() {
    static JNINativeInterface_ table = [] {
        JNINativeInterface_ t;
        std::memset(&t, 0, sizeof t);
        t.GetStringLength = getStringLength;
        t.GetStringRegion = getStringRegion;
        t.ExceptionCheck = exceptionCheck;
        t.ExceptionOccurred = exceptionOccurred;
        t.ExceptionClear = exceptionClear;
        return t;
    }();
    // In C++ a JNIEnv is a struct holding the pointer to the function table. Both are static
    // because callers use the returned pointer after this function ends.
    static JNIEnv env{&table};
    return &env;
}

// Decodes one code point per round: the lead byte gives n, the number of continuation bytes, and
// the first bits of cp. An empty string passes.
bool wellFormedUtf8(const std::string& s) {
    // Smallest code point that needs n continuation bytes, to refuse overlong forms. C0 80, the
    // NUL of Java's modified UTF-8, decodes to 0 with n = 1 and fails against 0x80.
    static const unsigned kMin[4] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < s.size();) {
        unsigned c = static_cast<unsigned char>(s[i]);
        size_t n;
        unsigned cp;
        if (c < 0x80) {
            n = 0;
            cp = c;
        } else if ((c >> 5) == 6) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3;
            cp = c & 0x07;
        } else return false;
        // The bytes left include the lead byte, so n + 1 are needed: E2 82 at the end leaves 2
        // with n = 2 and is refused as cut off.
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // An unpaired surrogate encoded as if it were a character is caught here: ED A0 80 decodes
        // to 0xD800. Lead bytes F5 to F7 pass the prefix test above but end up beyond 0x10FFFF.
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::vector<std::string> g_seen;  // texts that reached the log or a message box

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    salon_fuzz::startEngine();
    // Set up once per process: registering the observers for every input would record each text
    // several times over.
    static VeltoAdServiceX* service = [] {
        eng::addLogSink([](const std::string& l) { g_seen.push_back(l); });
        eng::addMessageBoxObserver([](const std::string& m, const std::string& t) {
            g_seen.push_back(m);
            g_seen.push_back(t);
        });
        VeltoAdServiceX* s = VeltoAdServiceX::sharedVeltoAdServiceX();
        s->NAS_Initialize();
        s->setShowAds(true);
        return s;
    }();
    // The service lives on between inputs, so what earlier reports left here is reset.
    service->readyLists.clear();
    service->bannerIndex = 0;
    // Also drops what the one-time setup logged, so only texts from this input are judged.
    g_seen.clear();

    JNIEnv* env = fakeEnv();
    salon_fuzz::Input in(data, size);
    std::vector<FakeString> strings;
    // The handles are addresses of elements, so the vector must never reallocate. 64 places cover
    // 32 reports with at most two strings each.
    strings.reserve(64);
    auto str = [&]() -> jstring {
        uint8_t len = in.byte();
        // The capacity test keeps push_back from moving the strings that earlier handles point at.
        if (len == 0xFF || strings.size() == strings.capacity()) return nullptr;
        FakeString f;
        for (int i = 0; i < len; ++i) f.units.push_back(jchar((in.byte() << 8) | in.byte()));
        strings.push_back(std::move(f));
        return reinterpret_cast<jstring>(&strings.back());
    };
    for (int reports = 0; reports < 32 && in.left() > 0; ++reports) {
        uint8_t op = in.byte();
        // Read for every op, even rewardUser, which takes no number, so all reports start with the
        // same five bytes. Values from 0x80000000 up arrive as negative numbers.
        jint number = static_cast<jint>(in.u32());
        switch (op % 9) {
        case 0: Java_com_veltoapps_AdNetworks_AdsHandler_interstitialReady(env, nullptr, number, str()); break;
        case 1: Java_com_veltoapps_AdNetworks_AdsHandler_interstitialFailedToLoad(env, nullptr, number, str()); break;
        case 2: Java_com_veltoapps_AdNetworks_AdsHandler_bannerLoaded(env, nullptr, number); break;
        case 3: Java_com_veltoapps_AdNetworks_AdsHandler_bannerFailedToLoad(env, nullptr, number); break;
        case 4: Java_com_veltoapps_AdNetworks_AdsHandler_signInStatus(env, nullptr, number); break;
        case 5: Java_com_veltoapps_AdNetworks_AdsHandler_checkApplicationInstalled(env, nullptr, number); break;
        case 6: Java_com_veltoapps_AdNetworks_AdsHandler_rewardUser(env, nullptr); break;
        case 7: {
            // Read into locals first, since C++ leaves the evaluation order of call arguments open
            // and the title must come before the message in the input.
            jstring title = str();
            jstring message = str();
            Java_com_veltoapps_AdNetworks_AdsHandler_showNativeMessageBox(env, nullptr, title, message);
            break;
        }
        default: Java_com_android_googleplayservices_GameCenter_cloudDataReceived(env, nullptr, number, str()); break;
        }
    }
    // The keys of readyLists are placement names built from the Java strings, so they are checked
    // along with the texts.
    for (const auto& placement : service->readyLists)
        check(wellFormedUtf8(placement.first), "a placement that is not UTF-8");
    for (const auto& text : g_seen) check(wellFormedUtf8(text), "a logged or shown text that is not UTF-8");
    // Objects autoreleased during the reports would otherwise pile up from input to input.
    eng::AutoreleasePool::instance().drain();
    return 0;
}
