/*
 * Keeps one last error code per thread; SetLastErrorCode writes it and GetLastError reads it.
 */
#include "platform/linux/last_error.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

namespace tidewell::platform {

void SetLastErrorCode(DWORD code) {
    lastError = code;
}

}  // namespace tidewell::platform

DWORD GetLastError() {
    return lastError;
}
