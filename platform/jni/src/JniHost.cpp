/*
 * Carries each host operation from C++ into a static Java method. A call gets the JNI environment
 * of its thread, looks up the class and method, turns its texts into Java strings, makes the call
 * and clears whatever exception comes back; a step that fails ends it there. Small owner types
 * free the local references on every way out. Installation has to come first, on a thread that can
 * see the app's classes, because the class loader kept then serves later calls from native
 * threads. The one function in the other direction receives the reward callback and logs it.
 */
#include "platform/JniHost.h"

#include <array>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/PlatformLog.h"
#include "tg_config.h"

namespace {

constexpr const char* unityAdsTag = "UnityAdsJNI";
// The bridge's own diagnostics, apart from the lines the glue is known by.
constexpr const char* bridgeTag = "JniHost";
// Written with slashes, as FindClass takes it; loadClass changes them to dots when it goes through
// a class loader.
constexpr const char* nendModuleClass = "net/nend/NendModule/NendModule";

// Detaches a thread that threadEnv attached, when the thread ends.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    // vm stays null on a thread that was already attached when threadEnv was called, so a thread
    // owned by Java is not detached from here.
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One for each thread, as attachments are: the thread's end resets it, nothing else.
thread_local ThreadDetacher detacher;

// Sole owner of one local reference. It can be moved but not copied, since two owners would delete
// the same reference twice. Deleting early matters on attached native threads: they do not return
// to Java after each call, so unreleased references would pile up until the thread detaches.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            // The old reference must go before env_ is replaced, because it has to be deleted
            // through the environment it came with.
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    ~LocalRef() { reset(); }
    void reset() {
        if (ref_) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// Drops a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    // Most JNI functions must not be called while an exception is pending, so lookups and calls
    // are followed by this check before the next step.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

void dropHostException(JNIEnv* env, const char* method) {
    if (clearException(env)) platform::logDebug(bridgeTag, "%s threw an exception; dropped", method);
}

// The game's texts are UTF-8; NewStringUTF wants modified UTF-8 and rejects (or on
// Android aborts on) four-byte sequences and malformed input, so the UTF-16 is built
// here. Malformed bytes become U+FFFD.
std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // The byte count is an upper bound: one to three bytes give one UTF-16 unit, four give two,
    // and a malformed run of at least one byte gives one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // length stays 0 for a byte that cannot start a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF.
        // 0xC0 and 0xC1 are among them because they could only begin overlong forms.
        std::size_t length = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        // Counts the bytes used, lead included. Reading stops at the first byte that is no
        // continuation, which is then looked at as a new lead: E2 82 41 gives one U+FFFD and then
        // the letter A.
        std::size_t read = 1;
        if (length != 0) {
            while (read < length && i + read < text.size() &&
                   (static_cast<unsigned char>(text[i + read]) & 0xC0) == 0x80) {
                // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x02 to
                // 0x82 to 0x20AC, the euro sign.
                code = (code << 6) | (static_cast<unsigned char>(text[i + read]) & 0x3F);
                ++read;
            }
        }
        // Refuses truncated sequences, overlong forms, surrogates and codes above 0x10FFFF. E0 80
        // 80 is complete but gives 0, below 0x800, and so becomes one U+FFFD. Two-byte forms need
        // no range check, since the smallest lead, 0xC2, already gives 0x80.
        const bool valid = length != 0 && read == length && !(length == 3 && code < 0x800) &&
                           !(code >= 0xD800 && code <= 0xDFFF) && !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        // read is at least 1, so the loop advances on malformed input too.
        i += read;
        if (!valid) {
            out.push_back(u'\uFFFD');
        } else if (code >= 0x10000) {
            // Splits the code into a surrogate pair. U+1F600 leaves 0xF600, whose upper ten bits
            // give 0xD83D and lower ten 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// The argument strings of one call; a null text stays a Java null.
template <std::size_t N>
class JavaStrings {
public:
    // Stops at the first text that cannot be converted and leaves ok() false, which callers must
    // test before using the strings. Those already made are released with the array.
    JavaStrings(JNIEnv* env, const std::array<const char*, N>& texts) {
        for (std::size_t k = 0; k < N; ++k) {
            if (!texts[k]) continue;
            const std::u16string utf16 = utf16FromUtf8(texts[k]);
            // jsize is a signed 32-bit type, so a greater length would not survive the cast below.
            if (utf16.size() > static_cast<std::size_t>(INT_MAX)) {
                ok_ = false;
                return;
            }
            strings_[k] = LocalRef<jstring>(
                env, env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size())));
            // NewString reports failure with null and a pending exception, which has to be cleared
            // before further JNI calls.
            if (!strings_[k]) {
                clearException(env);
                ok_ = false;
                return;
            }
        }
    }
    bool ok() const { return ok_; }
    // The jvalue only borrows the reference. The JavaStrings object must therefore live until the
    // Java call has returned, which is why callers keep it in a named local.
    jvalue operator[](std::size_t k) const {
        jvalue value{};
        value.l = strings_[k].get();
        return value;
    }

private:
    std::array<LocalRef<jstring>, N> strings_;
    bool ok_ = true;
};

jvalue booleanValue(bool flag) {
    jvalue value{};
    value.z = flag ? JNI_TRUE : JNI_FALSE;
    return value;
}

}  // namespace

namespace platform {

// Keeps the class reference together with the method id, because a static call needs both. find
// leaves both empty on failure, so testing the id is enough.
struct JniHost::StaticMethod {
    LocalRef<jclass> cls;
    jmethodID id = nullptr;
    explicit operator bool() const { return id != nullptr; }
};

JNIEnv* threadEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching it. Other answers, such as an unsupported
    // JNI version, end here.
    if (state != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
    // forms.
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
#endif
    // Set only after this function has attached the thread itself, so that the thread's end undoes
    // exactly that.
    detacher.vm = vm;
    return attached;
}

namespace {

// The class loader of AppActivity as this thread sees it; from JNI_OnLoad that is the
// app's own loader, which later calls from native threads need.
LocalRef<jobject> hostClassLoader(JNIEnv* env) {
    LocalRef<jclass> activity(env, env->FindClass(config::appActivityClass));
    if (clearException(env) || !activity) return {};
    // The class of a Class object is java.lang.Class, which is where getClassLoader is declared.
    LocalRef<jclass> classClass(env, env->GetObjectClass(activity.get()));
    const jmethodID getLoader = env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (clearException(env) || !getLoader) return {};
    LocalRef<jobject> loader(env, env->CallObjectMethodA(activity.get(), getLoader, nullptr));
    if (clearException(env)) return {};
    return loader;
}

}  // namespace

void installJniHost(JavaVM* vm, jobject classLoader) {
    // Declared outside the block so that the local reference is still valid when the JniHost
    // constructor makes its global one from it. If no loader is found, the host is installed all
    // the same and uses FindClass.
    LocalRef<jobject> found;
    if (!classLoader) {
        if (JNIEnv* env = threadEnv(vm)) {
            found = hostClassLoader(env);
            classLoader = found.get();
        }
    }
    BXNative::setHost(std::make_shared<JniHost>(vm, classLoader));
}

JniHost::JniHost(JavaVM* vm, jobject classLoader) : vm_(vm) {
    if (!classLoader) return;
    // A local reference is valid only on its own thread and until its native call returns; the
    // global one can be used by later calls on other threads.
    if (JNIEnv* env = threadEnv(vm_)) classLoader_ = env->NewGlobalRef(classLoader);
}

JniHost::~JniHost() {
    if (!classLoader_) return;
    // The last owner of the host may let go on another thread than the one that created it, so the
    // environment is fetched anew.
    if (JNIEnv* env = threadEnv(vm_)) env->DeleteGlobalRef(classLoader_);
}

// Returns a local reference that the caller must release, or null. An exception may still be
// pending on return; find takes care of both.
jclass JniHost::loadClass(JNIEnv* env, const char* classPath) const {
    if (!classLoader_) return env->FindClass(classPath);
    std::string dotted(classPath);
    // ClassLoader.loadClass wants the dotted name: "net/nend/NendModule/NendModule" becomes
    // "net.nend.NendModule.NendModule".
    for (char& c : dotted)
        if (c == '/') c = '.';
    LocalRef<jclass> loaderClass(env, env->GetObjectClass(classLoader_));
    const jmethodID load = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!load) return nullptr;
    LocalRef<jstring> name(env, env->NewStringUTF(dotted.c_str()));
    if (!name) return nullptr;
    jvalue arg{};
    arg.l = name.get();
    return static_cast<jclass>(env->CallObjectMethodA(classLoader_, load, &arg));
}

JniHost::StaticMethod JniHost::find(JNIEnv* env, const char* classPath, const char* name,
                                    const char* signature) const {
    StaticMethod method{LocalRef<jclass>(env, loadClass(env, classPath))};
    // clearException stands first so that it runs in either case; testing the class first could
    // skip it and leave an exception pending.
    if (clearException(env) || !method.cls) {
        method.cls.reset();
        logDebug(bridgeTag, "Failed to find class %s", classPath);
        return method;
    }
    method.id = env->GetStaticMethodID(method.cls.get(), name, signature);
    if (clearException(env) || !method.id) {
        method.id = nullptr;
        method.cls.reset();
        logDebug(bridgeTag, "Failed to find static method id of %s.%s %s", classPath, name, signature);
    }
    return method;
}

void JniHost::showInterstitial() {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return;
    const StaticMethod method = find(env, config::appActivityClass, "showInterstitial", "()V");
    if (!method) return;
    // The method takes no arguments, so the argument array may be null.
    env->CallStaticVoidMethodA(method.cls.get(), method.id, nullptr);
    dropHostException(env, "showInterstitial");
}

void JniHost::sendTweet(const char* text, const char* image, const char* titleImage) {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return;
    const StaticMethod method = find(env, config::appActivityClass, "sendTweet",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!method) return;
    const JavaStrings<3> strings(env, {text, image, titleImage});
    if (!strings.ok()) return;
    // The order and types must match the signature given to find, since JNI does not convert or
    // check them for the caller.
    const jvalue args[] = {strings[0], strings[1], strings[2]};
    env->CallStaticVoidMethodA(method.cls.get(), method.id, args);
    dropHostException(env, "sendTweet");
}

void JniHost::openUrl(const char* url) {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return;
    const StaticMethod method = find(env, config::appActivityClass, "openUrl", "(Ljava/lang/String;)V");
    if (!method) return;
    const JavaStrings<1> strings(env, {url});
    if (!strings.ok()) return;
    const jvalue args[] = {strings[0]};
    env->CallStaticVoidMethodA(method.cls.get(), method.id, args);
    dropHostException(env, "openUrl");
}

void JniHost::showWeb(const char* url, const char* title) {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return;
    const StaticMethod method =
        find(env, config::appActivityClass, "showWeb", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method) return;
    const JavaStrings<2> strings(env, {url, title});
    if (!strings.ok()) return;
    const jvalue args[] = {strings[0], strings[1]};
    env->CallStaticVoidMethodA(method.cls.get(), method.id, args);
    dropHostException(env, "showWeb");
}

void JniHost::unityAdsInitialize(const char* gameId, bool flag) {
    JNIEnv* env = threadEnv(vm_);
    // A missing environment yields an empty StaticMethod, so both failures go through the log line
    // below instead of ending silently as in openUrl.
    const StaticMethod method =
        env ? find(env, config::unityAdsJniClass, "UnityAdsInitialize", "(Ljava/lang/String;Z)V") : StaticMethod{};
    if (!method) {
        logDebug(unityAdsTag, "Failed to find static method of UnityAdsInitialize");
        return;
    }
    const JavaStrings<1> strings(env, {gameId});
    if (!strings.ok()) return;
    const jvalue args[] = {strings[0], booleanValue(flag)};
    env->CallStaticVoidMethodA(method.cls.get(), method.id, args);
    dropHostException(env, "UnityAdsInitialize");
}

// Each way of failing answers false, so a caller cannot tell a failed bridge call from a video
// that is not ready.
bool JniHost::unityAdsIsReady(const char* placementId) {
    JNIEnv* env = threadEnv(vm_);
    const StaticMethod method =
        env ? find(env, config::unityAdsJniClass, "UnityAdsIsReady", "(Ljava/lang/String;)Z") : StaticMethod{};
    if (!method) {
        logDebug(unityAdsTag, "Failed to find static method of UnityAdsIsReady");
        return false;
    }
    const JavaStrings<1> strings(env, {placementId});
    if (!strings.ok()) return false;
    const jvalue args[] = {strings[0]};
    const jboolean ready = env->CallStaticBooleanMethodA(method.cls.get(), method.id, args);
    // Checked before ready is used, because the return value means nothing after an exception.
    if (clearException(env)) {
        logDebug(bridgeTag, "UnityAdsIsReady threw an exception; dropped");
        return false;
    }
    return ready == JNI_TRUE;
}

void JniHost::unityAdsShow(const char* placementId) {
    JNIEnv* env = threadEnv(vm_);
    const StaticMethod method =
        env ? find(env, config::unityAdsJniClass, "UnityAdsShow", "(Ljava/lang/String;)V") : StaticMethod{};
    if (!method) {
        logDebug(unityAdsTag, "Failed to find static method of UnityAdsShow");
        return;
    }
    const JavaStrings<1> strings(env, {placementId});
    if (!strings.ok()) return;
    const jvalue args[] = {strings[0]};
    env->CallStaticVoidMethodA(method.cls.get(), method.id, args);
    dropHostException(env, "UnityAdsShow");
}

void JniHost::createAdViewTop(const char* apiKey, const char* spotId, bool flag) {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return;
    const StaticMethod method =
        find(env, nendModuleClass, "createAdViewTop", "(Ljava/lang/String;Ljava/lang/String;Z)V");
    if (!method) return;
    const JavaStrings<2> strings(env, {apiKey, spotId});
    if (!strings.ok()) return;
    // The flag travels in the jvalue's boolean member, matching the Z in the signature.
    const jvalue args[] = {strings[0], strings[1], booleanValue(flag)};
    env->CallStaticVoidMethodA(method.cls.get(), method.id, args);
    dropHostException(env, "createAdViewTop");
}

}  // namespace platform

// UnityAdsJNI.reward, called by the host on its own thread when a video has earned
// its reward. It only logs: nothing in the game waits for it.
extern "C" JNIEXPORT void JNICALL TG_REWARD_SYMBOL(JNIEnv* env, jobject /*host*/, jstring placementId) {
    // Stays empty when the placement is null or its characters cannot be had; the line is logged
    // either way.
    std::string id;
    if (placementId) {
        if (const char* chars = env->GetStringUTFChars(placementId, nullptr)) {
            // Copied, because chars is no longer valid once it has been released on the next line.
            id = chars;
            env->ReleaseStringUTFChars(placementId, chars);
        } else {
            // An exception left pending here would be thrown in the Java caller as soon as this
            // function returns.
            clearException(env);
        }
    }
    platform::logDebug(unityAdsTag, "placement id = %s", id.c_str());
}
