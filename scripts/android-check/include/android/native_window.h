/*
 * A stand-in for the NDK's <android/native_window.h>, for the Android compile check only
 * (scripts/check-android.sh): Debian's Android headers leave this one out, and <android/native_activity.h>
 * includes it. It declares only the ANativeWindow type and the ANativeWindow_* functions that
 * Tessarel's Android backend calls, with the signatures the NDK publishes. The NDK build never sees
 * this file: it uses the NDK's own header.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ANativeWindow;
typedef struct ANativeWindow ANativeWindow;

void ANativeWindow_acquire(ANativeWindow* window);
void ANativeWindow_release(ANativeWindow* window);
int32_t ANativeWindow_getWidth(ANativeWindow* window);
int32_t ANativeWindow_getHeight(ANativeWindow* window);
int32_t ANativeWindow_setBuffersGeometry(ANativeWindow* window, int32_t width, int32_t height, int32_t format);

#ifdef __cplusplus
}
#endif
