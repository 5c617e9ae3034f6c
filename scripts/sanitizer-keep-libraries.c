/* Linked into the programs of the sanitizer build only (scripts/test-sanitizers.sh).
 *
 * Mesa unloads its GL driver when the display is closed, before LeakSanitizer looks at the heap at
 * exit. What the driver's own static data still pointed to then reads as leaked (240 bytes a run),
 * from stack frames in a library that is gone, which no suppression can name. With a dlclose that
 * leaves every library loaded, the check sees the driver's data as it is and nothing is reported. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
