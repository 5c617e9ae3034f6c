// Stand-in for Android's android.content.Context: the package name the FileProvider authority is made of.
package android.content;

public class Context {
    public String getPackageName() { return "com.tessarel.test"; }
}
