// Compiled into every test program on Windows. A crash there may otherwise
// end the process with status 0: the system hands an unhandled exception to
// the registered debugger, and under wine that debugger reports and exits
// cleanly. The filter installed here, before main runs, ends the process with
// the exception's code instead, from whichever thread crashed, so CTest sees
// the failure.
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI EndWithExceptionCode(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    std::fprintf(stderr, "\nunhandled exception 0x%08lx at %p\n", static_cast<unsigned long>(code),
                 exception->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

// No error dialog waits for a click that never comes.
const bool kInstalled = [] {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(EndWithExceptionCode);
    return true;
}();

}  // namespace
