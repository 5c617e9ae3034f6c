# Sourced by the scripts that run programs of build-asan/: a sanitizer report ends the program with
# a failure, leaks included, and the system libraries' own leaks are suppressed.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# GCC 12's runtime mistakes some of the dynamic TLS blocks of dlopen'd libraries (Mesa's driver) for
# old glibc headers and its leak-check tracer then dies with "Tracer caught signal 11" at exit, now
# and then and with no leak found; not intercepting __tls_get_addr avoids that misreading.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
unset root
