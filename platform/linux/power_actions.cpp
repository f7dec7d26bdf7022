// Power actions, each one request to systemd-logind on the system bus. There
// is no other way: with no logind to ask, an action does nothing.
#include "platform/linux/last_error.h"
#include "platform/linux/logind_bus.h"
#include "platform/winapi.h"

using namespace tidewell::platform;

namespace {

// logind's flag for acting despite applications' inhibitor locks.
constexpr std::uint64_t kSkipInhibitors = 0x10;

// Asks for one action by its *WithFlags method; a logind that does not take
// the flags is asked again without them, and one that predates the *WithFlags
// methods gets the plain method, not interactive.
bool RequestAction(const char* withFlags, const char* plain, bool skipInhibitors) {
    logind::BusPtr bus(logind::Connect());
    if (!bus) return false;
    logind::Reply reply = logind::CallWithFlags(*bus, withFlags, skipInhibitors ? kSkipInhibitors : 0);
    if (reply == logind::Reply::InvalidArgs && skipInhibitors) {
        reply = logind::CallWithFlags(*bus, withFlags, 0);
    }
    if (reply == logind::Reply::UnknownMethod) {
        reply = logind::CallWithInteractive(*bus, plain, false);
    }
    return reply == logind::Reply::Ok;
}

}  // namespace

// Only shutting down is offered: EWX_SHUTDOWN powers off, EWX_FORCE added does
// so without waiting for inhibitors. Logging off or rebooting is refused.
BOOL ExitWindowsEx(UINT flags, DWORD) {
    if ((flags & EWX_SHUTDOWN) == 0) return FailWith(kErrorNotSupported);
    if (!RequestAction("PowerOffWithFlags", "PowerOff", (flags & EWX_FORCE) != 0)) {
        return FailWith(ERROR_CAN_NOT_COMPLETE);
    }
    return TRUE;
}

// Hibernates, or suspends when `hibernate` is FALSE. Forcing and wake-up
// events are logind's business and not passed on.
BOOLEAN SetSuspendState(BOOLEAN hibernate, BOOLEAN, BOOLEAN) {
    bool requested = hibernate ? RequestAction("HibernateWithFlags", "Hibernate", false)
                               : RequestAction("SuspendWithFlags", "Suspend", false);
    if (!requested) {
        SetLastErrorCode(ERROR_CAN_NOT_COMPLETE);
        return FALSE;
    }
    return TRUE;
}
