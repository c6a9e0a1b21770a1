// The JNI facility. The VM arrives through JNI_OnLoad (or the desktop host);
// every bridge reaches Java through getStaticMethod, which must leave no
// exception pending when a class or method is missing, or the next JNI call
// made by any bridge would run with an exception outstanding.
#include "eng/Java.h"
#include <pthread.h>
#include <atomic>
#include <mutex>
#include <vector>
#include "eng/Director.h"
#include "eng/Log.h"

namespace eng {

namespace {
std::atomic<JavaVM*> g_vm{nullptr};

// The report queue of the current VM, bound on the first frame that has one.
struct ReportQueue {
    jclass cls = nullptr;  // global reference
    jmethodID drain = nullptr;
    bool tried = false;
};
ReportQueue g_queue;

void releaseReportQueue() {
    if (g_queue.cls) {
        if (JNIEnv* env = Java::getEnv()) env->DeleteGlobalRef(g_queue.cls);
    }
    g_queue = ReportQueue{};
}

void drainReportQueue(float dt) {
    if (!g_vm.load()) return;
    JNIEnv* env = Java::getEnv();
    if (!env) return;
    if (!g_queue.cls) {
        if (g_queue.tried) return;
        g_queue.tried = true;
        JavaMethod m;
        if (!Java::getStaticMethod(m, Java::kReportQueueClass, "drain", "(F)V")) {
            log("Java: no report queue (%s.drain); reports from Java are not delivered", Java::kReportQueueClass);
            return;
        }
        g_queue.cls = static_cast<jclass>(env->NewGlobalRef(m.classID));
        g_queue.drain = m.methodID;
        env->DeleteLocalRef(m.classID);
        if (!g_queue.cls) return;
    }
    jvalue arg;
    arg.f = dt;
    env->CallStaticVoidMethodA(g_queue.cls, g_queue.drain, &arg);
    Java::clearException(env);
}

// Threads attached here are detached when they end: a thread that ended
// attached would keep the VM from shutting down.
pthread_key_t g_attachedKey;
std::once_flag g_keyOnce;

void detachAtThreadExit(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

// Appends the UTF-16 form of UTF-8 text; invalid bytes become U+FFFD so that
// outside text can never make the JVM read past a malformed sequence.
void utf8ToUtf16(const char* s, std::vector<jchar>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned c = *p, cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                extra = i;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += extra;
        static const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
    }
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

void Java::setVM(JavaVM* vm) {
    // The old VM's references go while it is still there to take them.
    if (vm != g_vm.load()) releaseReportQueue();
    g_vm.store(vm);
}

void Java::installReportQueue() {
    static const bool installed = [] {
        Director::instance()->addFrameHook(drainReportQueue);
        return true;
    }();
    (void)installed;
}

JavaVM* Java::getVM() { return g_vm.load(); }

JNIEnv* Java::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    if (rc == JNI_EDETACHED) {
        std::call_once(g_keyOnce, [] { pthread_key_create(&g_attachedKey, detachAtThreadExit); });
        // As a daemon, so that an attached thread never holds up the VM's exit.
        if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            pthread_setspecific(g_attachedKey, vm);
            return env;
        }
        log("Java: could not attach the thread to the VM");
        return nullptr;
    }
    log("Java: no JNI environment (error %d)", static_cast<int>(rc));
    return nullptr;
}

bool Java::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    // A Java method that throws must not leave the exception pending for the
    // next bridge, so it ends here; the class name is enough to find it.
    jthrowable t = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string name = "unknown";
    if (t) {
        jclass cls = env->GetObjectClass(t);
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getName = classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
        if (getName) {
            auto s = static_cast<jstring>(env->CallObjectMethod(cls, getName));
            if (!env->ExceptionCheck() && s) name = toString(env, s);
            env->ExceptionClear();
            if (s) env->DeleteLocalRef(s);
        } else {
            env->ExceptionClear();
        }
        if (classClass) env->DeleteLocalRef(classClass);
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(t);
    }
    log("Java: cleared exception %s", name.c_str());
    return true;
}

bool Java::getStaticMethod(JavaMethod& out, const char* classPath, const char* method, const char* signature) {
    out = JavaMethod{};
    if (!classPath || !method || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(classPath);
    // A missing class or method is an expected answer (the Java part may
    // lack it), so its exception is cleared without a log line.
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    out.env = env;
    out.classID = cls;
    out.methodID = id;
    return true;
}

std::string Java::toString(JNIEnv* env, jstring s) {
    std::string out;
    if (!env || !s) return out;
    jsize n = env->GetStringLength(s);
    if (n <= 0) return out;
    // GetStringRegion copies (no pinned characters to release) and gives
    // real UTF-16, where the "UTF" calls give modified UTF-8.
    std::vector<jchar> units(static_cast<size_t>(n));
    env->GetStringRegion(s, 0, n, units.data());
    if (clearException(env)) return std::string();
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring Java::newString(JNIEnv* env, const char* text) {
    if (!env || !text) return nullptr;
    std::vector<jchar> units;
    utf8ToUtf16(text, units);
    static const jchar kNone = 0;
    jstring s = env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
    if (!s) clearException(env);
    return s;
}

void Java::openURL(const std::string& url) {
    JavaMethod m;
    if (!getStaticMethod(m, kActivityClass, "openURL", "(Ljava/lang/String;)V")) return;
    jstring s = newString(m.env, url.c_str());
    m.env->CallStaticVoidMethod(m.classID, m.methodID, s);
    clearException(m.env);
    if (s) m.env->DeleteLocalRef(s);
    m.env->DeleteLocalRef(m.classID);
}

}  // namespace eng
