#pragma once
// The program's entry, which the app defines (app/Main.cpp): on the desktop main() calls it with the
// command line; on Android the activity's thread calls it, with the program's name alone, once the
// activity exists, and finishes the activity when it returns. The platform's glue declares it here
// so that it never includes the app.
int AppMain(int argc, char** argv);
