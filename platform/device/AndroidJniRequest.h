#pragma once
// One request into Java made of several JNI calls, done the way JNI asks: after every call a pending
// exception is checked for and cleared (the next call would abort the process with one pending), the
// first failure ends the request with its description, and the request's local references live in a
// frame of their own (JNI promises room for only 16 otherwise), released all together when it ends.
// Each step returns null (false, 0) once a step has failed, so a request reads as a plain sequence
// and is checked once at its end.
#include <jni.h>

#include <string>

namespace platform {

class JniRequest {
public:
    // Room for `references` local references (a request that needs more fails at the one too many).
    explicit JniRequest(JNIEnv* env, int references = 64);
    ~JniRequest();
    JniRequest(const JniRequest&) = delete;
    JniRequest& operator=(const JniRequest&) = delete;

    // A class of the system ("android/content/Intent").
    jclass Class(const char* name);
    // A class of the app's own ("androidx.core.content.FileProvider"), through the activity's class
    // loader: on a thread that native code attached, FindClass sees only the system's classes.
    jclass AppClass(jobject activity, const char* dottedName);
    jclass ClassOf(jobject object);
    jmethodID Method(jclass type, const char* name, const char* signature);
    jmethodID StaticMethod(jclass type, const char* name, const char* signature);
    jint StaticInt(jclass type, const char* name);
    jstring StaticString(jclass type, const char* name);

    // Calls, each named by `what` in the error; a result must not be null.
    jobject New(const char* what, jclass type, jmethodID constructor, ...);
    jobject CallObject(const char* what, jobject object, jmethodID method, ...);
    jobject CallStaticObject(const char* what, jclass type, jmethodID method, ...);
    void CallVoid(const char* what, jobject object, jmethodID method, ...);

    jstring String(const std::string& text);
    std::string Utf8(jstring text);

    bool Failed() const { return m_failed; }
    // What failed first: the step, then the exception Java threw ("startActivity: android.content.
    // ActivityNotFoundException: No Activity found to handle Intent { ... }").
    const std::string& Error() const { return m_error; }

private:
    // After every call: false, with the request failed, when it threw or gave null where a value was due.
    bool Check(const void* result, const char* what);
    std::string Describe(jthrowable thrown);

    JNIEnv* m_env;
    bool m_framed = false;  // the frame was pushed, so it is popped
    bool m_failed = false;
    std::string m_error;
};

}  // namespace platform
