/*
 * Starts a single JVM inside the test program and gives the tests C++ access to its Java side.
 * testVm creates the JVM on first use and testEnv builds on it; the helpers that read or drive
 * host classes fetch their environment from testEnv and work inside a local reference frame of
 * their own. Whatever the JVM prints passes through a hook into one shared string under a mutex,
 * which jvmOutput copies out. LogCapture does the like for the program's own log, with a sink that
 * appends to the object registered as its context.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "tg_config.h"

namespace tgtest {
namespace {

std::mutex outputMutex;
std::string output;

// The JVM prints its -Xcheck:jni warnings through this hook; they are kept for the
// tests and still shown on standard error.
jint JNICALL captureOutput(FILE* stream, const char* format, va_list args) {
    // Formatting uses up a va_list, and the list is needed twice: the copy fills the buffer, the
    // original goes to vfprintf below.
    va_list copy;
    va_copy(copy, args);
    char buffer[4096];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length > 0) {
        std::lock_guard lock(outputMutex);
        // vsnprintf returns the length the whole text would have had, not what it stored. A
        // message of 5000 characters gives 5000, but only 4095 are in the buffer before its
        // terminating zero, so the count is capped there.
        output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

JavaVM* createVm() {
    // The first option points into this string's own buffer, so the string has to live until
    // JNI_CreateJavaVM has returned.
    std::string classPath = std::string("-Djava.class.path=") + TG_TEST_CLASSPATH;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the JVM doesn't know makes creation fail instead of being dropped silently, so the
    // tests can't run without the checks asked for above.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) return nullptr;
    return vm;
}

// FindClass wants names with slashes, so config::hostPackage must already be in that form; only
// the last separator is added here.
std::string hostClass(const char* className) { return std::string(config::hostPackage) + "/" + className; }

// Fails the test (rather than crashing it) on a pending exception.
void expectNoException(JNIEnv* env, const char* what) {
    // ExceptionDescribe prints the exception and also clears it, so the caller can go on using the
    // environment.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << what << " threw";
    }
}

// Picks the shortest UTF-8 form by range. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 |
// 0x02 and 0x80 | 0x2C give E2 82 AC. A surrogate without its partner takes that branch too, so it
// shows up in the result as three bytes instead of vanishing.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

JavaVM* testVm() {
    // Creation is tried once per program. A null result is kept as well, so after a failed start
    // each later call fails its test without trying again.
    static JavaVM* const vm = createVm();
    if (!vm) ADD_FAILURE() << "the JVM did not start";
    return vm;
}

JNIEnv* testEnv() {
    JavaVM* vm = testVm();
    if (!vm) return nullptr;
    void* env = nullptr;
    // GetEnv succeeds only on a thread attached to the JVM, as the one that created it is; on
    // others the result is null.
    if (vm->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

std::string jvmOutput() {
    // The text is only ever appended to, so a caller can note its size and later take what lies
    // beyond as new, as JvmHostTest does.
    std::lock_guard lock(outputMutex);
    return output;
}

// UTF-16 read straight from the Java string, so that no JNI conversion hides a fault.
std::string utf8(JNIEnv* env, jstring text) {
    // Counts UTF-16 units, not characters: one outside the basic plane counts as two. The string
    // must not be null; drainCalls tests for that first.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600; the extra step of i then passes over the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, code);
    }
    return out;
}

void withSystemClassLoader(JNIEnv* env, const std::function<void(jobject loader)>& use) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    ASSERT_NE(loaderClass, nullptr);
    jobject loader = env->CallStaticObjectMethod(
        loaderClass, env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;"));
    const bool threw = env->ExceptionCheck();
    // These two don't return on failure, unlike the assertion above, so the references are still
    // released below.
    EXPECT_FALSE(threw);
    EXPECT_NE(loader, nullptr);
    if (!threw && loader) use(loader);
    if (loader) env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);
}

std::vector<JavaCall> drainCalls() {
    std::vector<JavaCall> calls;
    JNIEnv* env = testEnv();
    // The frame frees the references left in it when popped. The strings returned are C++ copies,
    // so they outlive it.
    if (!env || env->PushLocalFrame(16) != JNI_OK) return calls;
    const std::string recorder = hostClass("Recorder");
    jclass cls = env->FindClass(recorder.c_str());
    expectNoException(env, "FindClass Recorder");
    if (cls) {
        jmethodID drain = env->GetStaticMethodID(cls, "drain", "()[[Ljava/lang/String;");
        auto all = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, drain));
        expectNoException(env, "Recorder.drain");
        for (jsize i = 0; all && i < env->GetArrayLength(all); ++i) {
            auto call = static_cast<jobjectArray>(env->GetObjectArrayElement(all, i));
            JavaCall entry;
            for (jsize k = 0; k < env->GetArrayLength(call); ++k) {
                auto part = static_cast<jstring>(env->GetObjectArrayElement(call, k));
                entry.push_back(part ? std::optional(utf8(env, part)) : std::nullopt);
                // Releasing part and call on each pass keeps at most four references alive,
                // whatever the number of calls. Otherwise a long recording would outgrow the
                // frame's 16, and -Xcheck:jni would warn about it in the very output the tests
                // compare.
                env->DeleteLocalRef(part);
            }
            env->DeleteLocalRef(call);
            calls.push_back(std::move(entry));
        }
    }
    env->PopLocalFrame(nullptr);
    return calls;
}

int recordedCount() {
    JNIEnv* env = testEnv();
    if (!env || env->PushLocalFrame(4) != JNI_OK) return -1;
    const std::string recorder = hostClass("Recorder");
    jclass cls = env->FindClass(recorder.c_str());
    // Stays -1 when the class isn't found, which tells that apart from a count of zero.
    int count = -1;
    if (cls) count = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "count", "()I"));
    expectNoException(env, "Recorder.count");
    env->PopLocalFrame(nullptr);
    return count;
}

void setStaticBoolean(const char* className, const char* field, bool value) {
    JNIEnv* env = testEnv();
    if (!env || env->PushLocalFrame(4) != JNI_OK) return;
    const std::string path = hostClass(className);
    jclass cls = env->FindClass(path.c_str());
    if (cls) env->SetStaticBooleanField(cls, env->GetStaticFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    expectNoException(env, field);
    env->PopLocalFrame(nullptr);
}

void callStaticWithString(const char* className, const char* method, const char* argument) {
    JNIEnv* env = testEnv();
    if (!env || env->PushLocalFrame(4) != JNI_OK) return;
    const std::string path = hostClass(className);
    jclass cls = env->FindClass(path.c_str());
    if (cls) {
        jmethodID id = env->GetStaticMethodID(cls, method, "(Ljava/lang/String;)V");
        // A null argument reaches the Java method as a Java null, not as an empty string.
        jstring text = argument ? env->NewStringUTF(argument) : nullptr;
        if (id) env->CallStaticVoidMethod(cls, id, text);
    }
    expectNoException(env, method);
    env->PopLocalFrame(nullptr);
}

// The object's address is registered as the sink's context, which is why the class can't be
// copied. The destructor sets no sink at all; it doesn't bring back one that was set earlier.
LogCapture::LogCapture() { loom::setLogSink(&LogCapture::sink, this); }
LogCapture::~LogCapture() { loom::setLogSink(nullptr, nullptr); }

// Static, so that it can be passed as a plain function; the object comes back through context. Tag
// and message are views, so they are copied into strings that can outlast the call.
void LogCapture::sink(loom::LogPriority priority, std::string_view tag, std::string_view message, void* context) {
    auto* self = static_cast<LogCapture*>(context);
    std::lock_guard lock(self->mutex_);
    self->lines_.push_back({priority, std::string(tag), std::string(message)});
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::messages(const std::string& tag) const {
    std::vector<std::string> out;
    // lines() returns a copy made under the lock, so the lock isn't held while filtering.
    for (const LogLine& line : lines())
        if (line.tag == tag) out.push_back(line.message);
    return out;
}

// GoogleTest finds this operator when a comparison of log lines fails, and prints readable text
// with the priority as its number.
std::ostream& operator<<(std::ostream& out, const LogLine& line) {
    return out << "[" << static_cast<int>(line.priority) << " " << line.tag << "] " << line.message;
}

}  // namespace tgtest
