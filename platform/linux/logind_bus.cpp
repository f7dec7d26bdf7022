#include "platform/linux/logind_bus.h"

#include <gio/gio.h>

#include <mutex>
#include <vector>

namespace tidewell::platform::logind {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kObject = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

// Shared by Connect and the callback of the connection attempt, which may
// outlive Connect when the attempt is abandoned.
struct Attempt {
    GDBusConnection* connection = nullptr;
    bool done = false;
};

void OnConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* attempt = static_cast<Attempt*>(data);
    attempt->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    attempt->done = true;
}

gboolean OnDeadline(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Iterates `context` until the attempt is done or `ms` have passed.
void WaitFor(GMainContext* context, const Attempt& attempt, guint ms) {
    bool expired = false;
    GSource* deadline = g_timeout_source_new(ms);
    g_source_set_callback(deadline, OnDeadline, &expired, nullptr);
    g_source_attach(deadline, context);
    while (!attempt.done && !expired) g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
}

// Lets go of a finished attempt: its connection, if one came, and its context
// once whatever is still queued there has run.
void Release(GMainContext* context, Attempt* attempt) {
    if (attempt->connection != nullptr) g_object_unref(attempt->connection);
    delete attempt;
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_unref(context);
}

// Attempts given up on before their callback came, with the context it will
// come to. Each later Connect runs those contexts without waiting and lets go
// of the attempts that have finished meanwhile.
struct Abandoned {
    GMainContext* context;
    Attempt* attempt;
};
std::mutex abandonedLock;
std::vector<Abandoned> abandoned;

void Abandon(GMainContext* context, Attempt* attempt) {
    std::lock_guard<std::mutex> hold(abandonedLock);
    abandoned.push_back({context, attempt});
}

void ReleaseFinishedAbandoned() {
    std::lock_guard<std::mutex> hold(abandonedLock);
    for (auto it = abandoned.begin(); it != abandoned.end();) {
        while (!it->attempt->done && g_main_context_iteration(it->context, FALSE)) {
        }
        if (it->attempt->done) {
            Release(it->context, it->attempt);
            it = abandoned.erase(it);
        } else {
            ++it;
        }
    }
}

Reply ReplyOf(GError* error) {
    gchar* name = g_dbus_error_get_remote_error(error);
    Reply reply = Reply::Failed;
    if (g_strcmp0(name, "org.freedesktop.DBus.Error.UnknownMethod") == 0) reply = Reply::UnknownMethod;
    if (g_strcmp0(name, "org.freedesktop.DBus.Error.InvalidArgs") == 0) reply = Reply::InvalidArgs;
    g_free(name);
    return reply;
}

}  // namespace

struct Bus {
    // The connection delivers its own events (such as "closed") to the context
    // it was made in: a private one, drained when the bus is let go.
    GMainContext* context;
    GDBusConnection* connection;
};

Bus* Connect() {
    ReleaseFinishedAbandoned();
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (address == nullptr) return nullptr;

    // Connecting asynchronously in a context of our own lets us stop waiting
    // after kTimeoutMs, where the synchronous call would wait for as long as a
    // hung bus keeps it.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto* attempt = new Attempt;
    g_dbus_connection_new_for_address(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable, OnConnected, attempt);
    g_free(address);
    WaitFor(context, *attempt, kTimeoutMs);
    if (!attempt->done) {
        g_cancellable_cancel(cancellable);
        WaitFor(context, *attempt, 500);
    }
    g_main_context_pop_thread_default(context);
    g_object_unref(cancellable);

    if (!attempt->done) {
        // Still not back even after cancelling: rather than wait any longer,
        // leave it for a later Connect to let go of.
        Abandon(context, attempt);
        return nullptr;
    }
    if (attempt->connection == nullptr) {
        Release(context, attempt);
        return nullptr;
    }
    GDBusConnection* connection = attempt->connection;
    delete attempt;
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return new Bus{context, connection};
}

void Disconnect(Bus* bus) {
    if (bus == nullptr) return;
    g_object_unref(bus->connection);
    // Let whatever the connection queued for its context run and let go.
    while (g_main_context_iteration(bus->context, FALSE)) {
    }
    g_main_context_unref(bus->context);
    delete bus;
}

namespace {

Reply Call(Bus& bus, const char* method, GVariant* arguments, const GVariantType* replyType,
           GVariant** result) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus.connection, kService, kObject, kManager, method,
                                                  arguments, replyType, G_DBUS_CALL_FLAGS_NONE, kTimeoutMs,
                                                  nullptr, &error);
    if (reply == nullptr) {
        Reply failure = ReplyOf(error);
        g_error_free(error);
        return failure;
    }
    if (result != nullptr) {
        *result = reply;
    } else {
        g_variant_unref(reply);
    }
    return Reply::Ok;
}

}  // namespace

Reply CallWithFlags(Bus& bus, const char* method, std::uint64_t flags) {
    return Call(bus, method, g_variant_new("(t)", static_cast<guint64>(flags)), G_VARIANT_TYPE_UNIT, nullptr);
}

Reply CallWithInteractive(Bus& bus, const char* method, bool interactive) {
    return Call(bus, method, g_variant_new("(b)", interactive ? TRUE : FALSE), G_VARIANT_TYPE_UNIT, nullptr);
}

Reply Ask(Bus& bus, const char* method, std::string* answer) {
    GVariant* reply = nullptr;
    Reply outcome = Call(bus, method, nullptr, G_VARIANT_TYPE("(s)"), &reply);
    if (outcome == Reply::Ok) {
        const gchar* text = nullptr;
        g_variant_get(reply, "(&s)", &text);
        answer->assign(text);
        g_variant_unref(reply);
    }
    return outcome;
}

}  // namespace tidewell::platform::logind
