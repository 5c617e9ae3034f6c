#!/usr/bin/env bash
# The resource package check: the Android app's manifest, resources and assets (android/) as aapt2
# compiles and links them against Android's framework resources (Debian's android-framework-res,
# API level 29), finished as an APK would be (zipalign, then apksigner with a key made here and
# thrown away) and verified. The package has no code (no NDK, no d8 here): it shows that the manifest,
# the resources and the asset list are valid, not that the app runs.
set -euo pipefail
cd "$(dirname "$0")/.."
framework=/usr/share/android-framework-res/framework-res.apk
for tool in aapt2 zipalign apksigner keytool; do
  command -v "$tool" >/dev/null || { echo "check-android-package: $tool is missing (scripts/install-deps.sh)"; exit 1; }
done
[ -f "$framework" ] || { echo "check-android-package: $framework is missing (android-framework-res)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Gradle's manifest merger puts the application id in for ${applicationId}; so does this copy.
sed 's/\${applicationId}/com.tessarel.editor/g' android/AndroidManifest.xml > "$work/AndroidManifest.xml"
mkdir -p "$work/assets"
while read -r name source; do
  case "$name" in ''|'#'*) continue ;; esac
  mkdir -p "$work/assets/$(dirname "$name")"
  cp "$source" "$work/assets/$name"
done < android/assets.txt

aapt2 compile --dir android/res -o "$work/resources.zip"
aapt2 link -o "$work/unaligned.apk" -I "$framework" --manifest "$work/AndroidManifest.xml" \
  --min-sdk-version 26 --target-sdk-version 29 -A "$work/assets" "$work/resources.zip"
zipalign -p -f 4 "$work/unaligned.apk" "$work/aligned.apk"
# A key for this run only: never kept, never committed.
keytool -genkeypair -keystore "$work/throwaway.p12" -storetype PKCS12 -storepass throwaway -keypass throwaway \
  -alias throwaway -keyalg RSA -keysize 2048 -validity 1 -dname "CN=Tessarel package check" >/dev/null 2>&1
apksigner sign --ks "$work/throwaway.p12" --ks-pass pass:throwaway --key-pass pass:throwaway \
  --min-sdk-version 26 --out "$work/tessarel.apk" "$work/aligned.apk"
apksigner verify --min-sdk-version 26 "$work/tessarel.apk"
zipalign -c -p 4 "$work/tessarel.apk"

# What Android will read of it.
badging=$(aapt2 dump badging "$work/tessarel.apk")
expect() {
  if ! grep -qF -- "$1" <<<"$badging"; then echo "check-android-package: the package lacks: $1"; echo "$badging"; exit 1; fi
}
expect "package: name='com.tessarel.editor'"
expect "launchable-activity: name='android.app.NativeActivity'"
expect "uses-permission: name='android.permission.INTERNET'"
expect "uses-gl-es: '0x30000'"
manifest=$(aapt2 dump xmltree --file AndroidManifest.xml "$work/tessarel.apk")
for want in '"android.app.lib_name"' '"tessarel"' '"androidx.core.content.FileProvider"' \
            '"com.tessarel.editor.fileprovider"' '"android.support.FILE_PROVIDER_PATHS"'; do
  grep -qF -- "$want" <<<"$manifest" || { echo "check-android-package: the manifest lacks $want"; exit 1; }
done
paths=$(aapt2 dump xmltree --file res/xml/file_paths.xml "$work/tessarel.apk")
grep -qF '"Screenshot/"' <<<"$paths" || { echo "check-android-package: file_paths.xml does not share Screenshot/"; exit 1; }
assets=$(unzip -l "$work/tessarel.apk" | awk '$4 ~ /^assets\// {print $4}' | sort | tr '\n' ' ')
echo "check-android-package: aapt2 link, zipalign and apksigner verify passed; assets: $assets"
