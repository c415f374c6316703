#pragma once
// The one JVM of a test program, started on first use with the program's Java host
// stand-ins on its class path and -Xcheck:jni, and helpers to read what they recorded.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "loom/Log.h"
#include "platform/BXNative.h"

namespace tgtest {

JavaVM* testVm();
JNIEnv* testEnv();

// Everything the JVM has printed so far (its warnings included).
std::string jvmOutput();

// Calls recorded by the stand-ins since the last drain; a Java null is std::nullopt.
using JavaCall = std::vector<std::optional<std::string>>;
std::vector<JavaCall> drainCalls();
int recordedCount();

// A static field or method of a class in the configured host package.
void setStaticBoolean(const char* className, const char* field, bool value);
void callStaticWithString(const char* className, const char* method, const char* argument);

std::string utf8(JNIEnv* env, jstring text);

// Hands the JVM's system class loader to use (a host may be given it to find its classes by),
// then releases the local references; a failed look-up fails the test and skips use.
void withSystemClassLoader(JNIEnv* env, const std::function<void(jobject loader)>& use);

struct LogLine {
    loom::LogPriority priority;
    std::string tag, message;
    bool operator==(const LogLine&) const = default;
};

// Collects log lines while alive, from any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<LogLine> lines() const;
    // The messages of one tag, in order.
    std::vector<std::string> messages(const std::string& tag) const;

private:
    static void sink(loom::LogPriority priority, std::string_view tag, std::string_view message, void* context);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

std::ostream& operator<<(std::ostream& out, const LogLine& line);

// A test with a host on the JVM: SetUp installs it (installHost) between taking the JNI
// environment and noting the JVM's output; TearDown removes it, and then no exception may be
// pending and the JVM may have printed nothing since.
class JvmHostTest : public ::testing::Test {
protected:
    virtual void installHost() = 0;

    void SetUp() override {
        env = testEnv();
        ASSERT_NE(env, nullptr);
        installHost();
        outputBefore = jvmOutput();
    }
    void TearDown() override {
        BXNative::setHost(nullptr);
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck()) << "the bridge left an exception pending";
        }
        EXPECT_EQ(jvmOutput().substr(outputBefore.size()), "") << "the JVM complained";
    }

    JNIEnv* env = nullptr;
    std::string outputBefore;
    LogCapture log;
};

}  // namespace tgtest
