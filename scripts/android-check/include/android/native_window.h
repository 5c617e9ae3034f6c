/*
 * A stand-in for the NDK's <android/native_window.h>, for the Android compile check only
 * (scripts/check-android.sh): Debian's Android headers leave this one out, and <android/native_activity.h>
 * includes it. It declares only the ANativeWindow type, the ANativeWindow_* functions that
 * Tessarel's Android backend calls, with the signatures the NDK publishes, and ARect, which the
 * NDK's header brings in from <android/rect.h> (also missing) and native_activity.h uses. The NDK
 * build never sees this file: it uses the NDK's own headers.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ARect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} ARect;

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
