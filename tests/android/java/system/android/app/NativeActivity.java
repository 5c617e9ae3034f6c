// Stand-in for Android's android.app.NativeActivity: what the app's JNI code calls on the activity.
// The app's own classes (androidx) come only from its class loader, as on a phone, where a thread that
// native code attached finds only the system's classes with FindClass.
package android.app;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

public class NativeActivity extends Context {
    public static final List<String> started = new ArrayList<>();
    public static boolean noActivity = false;
    private final ClassLoader appLoader;

    public NativeActivity() throws Exception {
        URL app = new File(System.getProperty("tessarel.appClasses")).toURI().toURL();
        appLoader = new URLClassLoader(new URL[] {app}, NativeActivity.class.getClassLoader());
    }

    public Context getApplicationContext() { return this; }

    public ClassLoader getClassLoader() { return appLoader; }

    public void startActivity(Intent intent) {
        if (noActivity) throw new ActivityNotFoundException("No Activity found to handle " + intent);
        started.add(intent.toString());
    }

    public static String lastStarted() { return started.isEmpty() ? "" : started.get(started.size() - 1); }
}
