#include "desktop/JvmHost.h"
#include <dlfcn.h>
#include <jni.h>
#include <sys/stat.h>
#include <cstdlib>
#include "eng/Java.h"
#include "eng/Log.h"

#ifndef SALON_JAVA_JAR
#define SALON_JAVA_JAR ""
#endif
#ifndef SALON_LIBRARY_PATH
#define SALON_LIBRARY_PATH ""
#endif

using namespace eng;

namespace desktop {

namespace {

using CreateVmFn = jint (*)(JavaVM**, void**, void*);

JavaVM* g_vm = nullptr;
bool g_used = false;  // a process cannot create a second VM

bool fileExists(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string defaultClassPath() { return SALON_JAVA_JAR; }
std::string defaultLibraryPath() { return SALON_LIBRARY_PATH; }

std::string findJvmLibrary() {
    std::vector<std::string> homes;
    if (const char* h = std::getenv("JAVA_HOME"); h && *h) homes.emplace_back(h);
    homes.emplace_back("/usr/lib/jvm/default-java");
    homes.emplace_back("/usr/lib/jvm/java-17-openjdk-amd64");
    homes.emplace_back("/usr/lib/jvm/java-17-openjdk-arm64");
    for (const auto& home : homes) {
        for (const char* sub : {"/lib/server/libjvm.so", "/jre/lib/server/libjvm.so"}) {
            std::string p = home + sub;
            if (fileExists(p)) return p;
        }
    }
    return std::string();
}

bool startJvm(const JvmOptions& o) {
    if (g_vm) return true;
    if (g_used) {
        log("JVM: already stopped in this process; not restarted");
        return false;
    }
    std::string lib = findJvmLibrary();
    if (lib.empty()) {
        log("JVM: no libjvm.so found (set JAVA_HOME); running without the Java part");
        return false;
    }
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        log("JVM: cannot load %s: %s", lib.c_str(), dlerror());
        return false;
    }
    auto create = reinterpret_cast<CreateVmFn>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!create) {
        log("JVM: %s has no JNI_CreateJavaVM", lib.c_str());
        return false;
    }

    std::string classPath = o.classPath.empty() ? SALON_JAVA_JAR : o.classPath;
    std::string libraryPath = o.libraryPath.empty() ? SALON_LIBRARY_PATH : o.libraryPath;
    std::vector<std::string> texts = {
        "-Djava.class.path=" + classPath,
        // The game owns the process's signals (window close, Ctrl-C).
        "-Xrs",
        "-Djava.awt.headless=true",
        // The Java part is a few small classes answering calls: a small
        // heap with the single-threaded collector, one quick compiler and a
        // small code cache keep the JVM's share of the process small
        // (about 6 MiB less resident over a visit). Options given on the
        // command line come after these and win.
        "-XX:+UseSerialGC",
        "-Xms8m",
        "-Xmx64m",
        "-XX:TieredStopAtLevel=1",
        "-XX:CICompilerCount=1",
        "-XX:ReservedCodeCacheSize=16m",
        "-XX:-UsePerfData",
    };
    if (!o.settingsFile.empty()) texts.push_back("-Dsalon.settings=" + o.settingsFile);
    if (!o.recordFile.empty()) texts.push_back("-Dsalon.record=" + o.recordFile);
    if (o.openLinks) texts.push_back("-Dsalon.openLinks=true");
    if (!o.writableDir.empty()) texts.push_back("-Dsalon.writableDir=" + o.writableDir);
    if (o.checkJni) texts.push_back("-Xcheck:jni");
    for (const auto& e : o.extraOptions) texts.push_back(e);
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    g_used = true;
    jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !vm) {
        log("JVM: JNI_CreateJavaVM failed (%d)", static_cast<int>(rc));
        return false;
    }
    g_vm = vm;
    // JNI_OnLoad hands the VM over as well; setting it here first keeps the
    // bridges working with a game library that has no JNI_OnLoad.
    Java::setVM(vm);

    // The boot class loads the game library into the VM, as the phone's
    // activity does; a Java part without it still answers the bridges.
    JavaMethod boot;
    if (Java::getStaticMethod(boot, Java::kActivityClass, "boot", "(Ljava/lang/String;)V")) {
        jstring path = Java::newString(env, libraryPath.c_str());
        boot.env->CallStaticVoidMethod(boot.classID, boot.methodID, path);
        if (Java::clearException(env)) log("JVM: the Java part could not load %s", libraryPath.c_str());
        if (path) env->DeleteLocalRef(path);
        env->DeleteLocalRef(boot.classID);
    } else {
        log("JVM: %s has no boot method; the game library is not loaded by Java", Java::kActivityClass);
    }

    log("JVM: started (%s)", classPath.c_str());
    return true;
}

void stopJvm() {
    if (!g_vm) return;
    Java::setVM(nullptr);
    g_vm->DestroyJavaVM();
    g_vm = nullptr;
    log("JVM: stopped");
}

bool jvmRunning() { return g_vm != nullptr; }

}  // namespace desktop
