#pragma once
// The Android host: every BXHost operation becomes a call of a static Java method,
// AppActivity's and UnityAdsJNI's in the configured host package, and NendModule's.
// Nothing is cached between calls; every local reference a call creates is released
// before it returns. A class or method that cannot be found, and an exception thrown
// by the host, end the call quietly with the exception cleared.
#include <jni.h>

#include "platform/BXNative.h"

namespace platform {

class JniHost final : public BXHost {
public:
    // classLoader (optional) loads the host classes. Android needs it because a
    // thread attached from native code, like the engine's, resolves FindClass through
    // the system class loader, which cannot see the app's classes. Without one,
    // FindClass is used.
    explicit JniHost(JavaVM* vm, jobject classLoader = nullptr);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void showInterstitial() override;
    void sendTweet(const char* text, const char* image, const char* titleImage) override;
    void openUrl(const char* url) override;
    void showWeb(const char* url, const char* title) override;
    void unityAdsInitialize(const char* gameId, bool flag) override;
    bool unityAdsIsReady(const char* placementId) override;
    void unityAdsShow(const char* placementId) override;
    void createAdViewTop(const char* apiKey, const char* spotId, bool flag) override;

private:
    struct StaticMethod;
    StaticMethod find(JNIEnv* env, const char* classPath, const char* name, const char* signature) const;
    jclass loadClass(JNIEnv* env, const char* classPath) const;

    JavaVM* vm_;
    jobject classLoader_ = nullptr;  // global reference
};

// The calling thread's JNI environment, attaching the thread when it is not yet
// (it is detached again when the thread ends). nullptr when the VM refuses.
JNIEnv* threadEnv(JavaVM* vm);

// Makes a JniHost on vm the host of every BXNative call. Without a class loader, the
// one that loaded AppActivity as seen from the calling thread is taken, so call this
// from JNI_OnLoad or another Java thread of the app.
void installJniHost(JavaVM* vm, jobject classLoader = nullptr);

}  // namespace platform
