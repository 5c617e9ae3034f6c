// The Android backends' JNI code (the share sheet, web addresses) run for real in a JVM against
// stand-in classes with Android's signatures (tests/android/java), under -Xcheck:jni: every
// exception checked and cleared, every local reference released, the intent as Android gets it.
// The app's own classes (androidx's FileProvider) are reachable only through the activity's class
// loader, as on a phone.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/device/AndroidJni.h"
#include "platform/device/AndroidShareSheet.h"
#include "platform/device/AndroidUrlHandler.h"

using namespace platform;

namespace {

std::mutex g_outputMutex;
std::string g_jvmOutput;  // what the JVM printed: -Xcheck:jni's warnings land here

jint JNICALL KeepOutput(FILE*, const char* format, va_list arguments) {
    char line[4096];
    const int n = std::vsnprintf(line, sizeof line, format, arguments);
    std::lock_guard lock(g_outputMutex);
    g_jvmOutput += line;
    return n;
}

class Jvm : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = "-Djava.class.path=" TESSAREL_JNI_SYSTEM_CLASSES;
        std::string appClasses = "-Dtessarel.appClasses=" TESSAREL_JNI_APP_CLASSES;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>(appClasses.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&KeepOutput)}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&s_vm, &env, &args), JNI_OK);
        s_env = static_cast<JNIEnv*>(env);
    }
    static inline JavaVM* s_vm = nullptr;
    static inline JNIEnv* s_env = nullptr;
};
const auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new Jvm);

class AndroidJniTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = Jvm::s_env;
        ASSERT_TRUE(env);
        activityClass = env->FindClass("android/app/NativeActivity");
        ASSERT_TRUE(activityClass);
        activity = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
        ASSERT_TRUE(activity) << "the stand-in activity";
        SetNoActivity(false);
        AndroidJni::Set(env, activity);
        std::lock_guard lock(g_outputMutex);
        g_jvmOutput.clear();
    }
    void TearDown() override {
        AndroidJni::Set(nullptr, nullptr);
        env->DeleteLocalRef(activity);
        env->DeleteLocalRef(activityClass);
        EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
        std::lock_guard lock(g_outputMutex);
        EXPECT_EQ(g_jvmOutput, "") << "what -Xcheck:jni reported";
    }
    void SetNoActivity(bool none) {
        env->SetStaticBooleanField(activityClass, env->GetStaticFieldID(activityClass, "noActivity", "Z"), none);
    }
    std::string LastStarted() {
        jmethodID last = env->GetStaticMethodID(activityClass, "lastStarted", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(activityClass, last));
        if (env->ExceptionCheck() || !text) {
            env->ExceptionClear();
            ADD_FAILURE() << "NativeActivity.lastStarted() failed";
            return {};
        }
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string out(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return out;
    }

    JNIEnv* env = nullptr;
    jclass activityClass = nullptr;
    jobject activity = nullptr;
};

const ShareRequest kShot{"/data/user/0/com.tessarel.test/files/Screenshot/Tessarel_20240131235959.jpg", "image/jpeg",
                         "Tessarel_20240131235959", "Tessarel\n<https://play.google.com/store/apps/details?id=com.tessarel.test>\n"};

}  // namespace

// The share goes through the system's chooser, its target the ACTION_SEND with the file's content
// address (the FileProvider under the package's authority) and read permission, the type, subject
// and text.
TEST_F(AndroidJniTest, AShareHandsTheChooserAnActionSendWithTheFileProvidersAddress) {
    AndroidShareSheet share;
    std::string error;
    ASSERT_TRUE(share.Share(kShot, error)) << error;
    EXPECT_EQ(LastStarted(),
              "{android.intent.action.CHOOSER INTENT={android.intent.action.SEND type=image/jpeg flags=1 "
              "STREAM=content://com.tessarel.test.fileprovider/screenshots/Tessarel_20240131235959.jpg "
              "SUBJECT=Tessarel_20240131235959 "
              "TEXT=Tessarel\n<https://play.google.com/store/apps/details?id=com.tessarel.test>\n} "
              "TITLE=Tessarel_20240131235959}");
}

// Java's failures end the request with their description and leave no exception pending: the next
// JNI call would abort the process otherwise.
TEST_F(AndroidJniTest, AFailureInJavaIsReportedAndCleared) {
    AndroidShareSheet share;
    std::string error;
    SetNoActivity(true);
    EXPECT_FALSE(share.Share(kShot, error));
    EXPECT_NE(error.find("startActivity: android.content.ActivityNotFoundException: No Activity found"), std::string::npos)
        << error;
    EXPECT_FALSE(env->ExceptionCheck());

    // A file outside the shared folder: the provider refuses it, nothing is started.
    SetNoActivity(false);
    ShareRequest elsewhere = kShot;
    elsewhere.path = "/data/user/0/com.tessarel.test/files/preferences.json";
    EXPECT_FALSE(share.Share(elsewhere, error));
    EXPECT_NE(error.find("FileProvider.getUriForFile: java.lang.IllegalArgumentException: Failed to find configured root"),
              std::string::npos)
        << error;
    EXPECT_FALSE(env->ExceptionCheck());
}

// A thousand shares from the same native frame: a local reference kept by each would pile up into
// the thousands, which -Xcheck:jni reports past its capacity.
TEST_F(AndroidJniTest, ManySharesKeepNoLocalReference) {
    AndroidShareSheet share;
    std::string error;
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(share.Share(kShot, error)) << error;
}

// The rating's store page goes out through the same bridge as an ACTION_VIEW of the address.
TEST_F(AndroidJniTest, TheStorePageOpensAsAnActionView) {
    AndroidUrlHandler urls;
    std::string error;
    ASSERT_TRUE(urls.OpenUrl("https://play.google.com/store/apps/details?id=com.tessarel.test", error)) << error;
    EXPECT_EQ(LastStarted(), "{android.intent.action.VIEW data=https://play.google.com/store/apps/details?id=com.tessarel.test}");
    SetNoActivity(true);
    EXPECT_FALSE(urls.OpenUrl("market://details?id=com.tessarel.test", error));
    EXPECT_NE(error.find("ActivityNotFoundException"), std::string::npos) << error;
}

// Outside an Android run there is no activity: the request says so and touches no JVM.
TEST(AndroidJniWithout, AnActivityNothingIsStarted) {
    AndroidJni::Set(nullptr, nullptr);
    std::string error;
    AndroidShareSheet share;
    EXPECT_FALSE(share.Share(kShot, error));
    EXPECT_EQ(error, "no running activity to share from");
}
