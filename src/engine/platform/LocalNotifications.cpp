/*
 * Keeps a list of notifications with due times and hands each to a replaceable sender, by default
 * a D-Bus call to the desktop. While live, a worker thread sleeps until the earliest is due;
 * otherwise deliverDue() empties the list on request. One mutex guards the list, the clock, the
 * sender and the worker's flags. It is released around each delivery, because the default sender
 * takes it again to note the desktop's id, which cancelAll() later uses to withdraw what was
 * shown.
 */
#include "engine/platform/LocalNotifications.h"

#include <dbus/dbus.h>

#include <algorithm>

#include "shared/Log.h"

namespace engine {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kBusTimeoutMs = 2000;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A private connection to the session bus, closed when it goes out of scope.
struct SessionBus {
    DBusConnection* c = nullptr;
    SessionBus() {
        DBusError error;
        dbus_error_init(&error);
        // Private, because a shared bus connection must not be closed by one of its users.
        c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        dbus_error_free(&error);
        // By default libdbus ends the whole process when a bus connection is lost; the game must
        // outlive its bus.
        if (c) dbus_connection_set_exit_on_disconnect(c, false);
    }
    ~SessionBus() {
        if (!c) return;
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
    // Sends the call and waits for the answer; null when none came.
    DBusMessage* call(DBusMessage* message) const {
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, message, kBusTimeoutMs, &error);
        dbus_error_free(&error);
        dbus_message_unref(message);
        return reply;
    }
};

}  // namespace

LocalNotifications& LocalNotifications::instance() {
    static LocalNotifications notifications;
    return notifications;
}

LocalNotifications::LocalNotifications() { reset(); }

LocalNotifications::~LocalNotifications() {
    std::unique_lock lock(m_Mutex);
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    stopWorker(lock);
}

// Also serves as the constructor's set-up: it installs the default clock and sender. The worker is
// joined before either is replaced.
void LocalNotifications::reset() {
    std::unique_lock lock(m_Mutex);
    stopWorker(lock);
    mbln_Live = false;
    mlst_Pending.clear();
    mlst_Shown.clear();
    mfn_Clock = steadySeconds;
    mfn_Sender = [this](const Notification& n) {
        unsigned desktopId = 0;
        if (!sendToDesktop(n, &desktopId)) return false;
        // deliver() calls the sender without the lock, so taking it here does not deadlock.
        std::lock_guard shown(m_Mutex);
        mlst_Shown.push_back(desktopId);
        return true;
    };
}

void LocalNotifications::setClock(std::function<double()> clock) {
    std::lock_guard lock(m_Mutex);
    mfn_Clock = std::move(clock);
}

void LocalNotifications::setSender(Sender sender) {
    std::lock_guard lock(m_Mutex);
    mfn_Sender = std::move(sender);
}

// Callers hold m_Mutex, so a clock given to setClock() must not call back into this object.
double LocalNotifications::now() const { return mfn_Clock(); }

void LocalNotifications::schedule(int id, std::string_view title, std::string_view text, double delaySeconds) {
    std::lock_guard lock(m_Mutex);
    // Scheduling id 7 at clock 100 with a delay of 60 gives due 160; again at 110 with 30 leaves
    // one entry, due 140.
    std::erase_if(mlst_Pending, [id](const Notification& n) { return n.id == id; });
    mlst_Pending.push_back({id, std::string(title), std::string(text), now() + std::max(0.0, delaySeconds)});
    logInfo(format("local notification {} scheduled in {} s: {}", id, std::max(0.0, delaySeconds), title));
    if (mbln_Live && !m_Worker.joinable()) {
        // Still true after an earlier stop; left so, the new worker would end at once.
        mbln_Stop = false;
        m_Worker = std::thread([this] { run(); });
    }
    // The new entry may be due before the one the worker is sleeping towards, so it has to work
    // out its wait again.
    m_Wake.notify_all();
}

void LocalNotifications::cancelAll() {
    std::vector<unsigned> shown;
    {
        std::lock_guard lock(m_Mutex);
        mlst_Pending.clear();
        // The ids are taken out under the lock and withdrawn after it, since each bus call can
        // block for up to two seconds.
        shown.swap(mlst_Shown);
        m_Wake.notify_all();
    }
    for (unsigned desktopId : shown) withdrawFromDesktop(desktopId);
}

std::vector<LocalNotifications::Notification> LocalNotifications::pending() const {
    std::lock_guard lock(m_Mutex);
    return mlst_Pending;
}

// The caller holds m_Mutex. The list is in order of scheduling, hence the sort: at clock 10, dues
// of 12, 7 and 3 return 3 then 7, and 12 stays.
std::vector<LocalNotifications::Notification> LocalNotifications::takeDue() {
    const double at = now();
    std::vector<Notification> due;
    for (auto it = mlst_Pending.begin(); it != mlst_Pending.end();) {
        if (it->due <= at) {
            due.push_back(std::move(*it));
            it = mlst_Pending.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Notification& a, const Notification& b) { return a.due < b.due; });
    return due;
}

void LocalNotifications::deliver(const Notification& n) {
    Sender sender;
    {
        std::lock_guard lock(m_Mutex);
        // Copied so that the call runs unlocked, and a setSender() meanwhile does not destroy the
        // function in use.
        sender = mfn_Sender;
    }
    if (!sender || !sender(n)) logInfo(format("local notification {} (no notification service): {} - {}", n.id, n.title, n.text));
}

void LocalNotifications::deliverDue() {
    std::vector<Notification> due;
    {
        std::lock_guard lock(m_Mutex);
        due = takeDue();
    }
    for (const Notification& n : due) deliver(n);
}

void LocalNotifications::setLive(bool live) {
    std::unique_lock lock(m_Mutex);
    // Entries not yet due stay in the list, for deliverDue() or a later live period.
    if (!live) stopWorker(lock);
    mbln_Live = live;
    if (live && !mlst_Pending.empty() && !m_Worker.joinable()) {
        mbln_Stop = false;
        m_Worker = std::thread([this] { run(); });
    }
}

// Enters and returns with the lock held, but releases it during the join: the worker needs the
// mutex to wake and see the flag. Moving the thread out first makes m_Worker unjoinable, so nobody
// else joins it.
void LocalNotifications::stopWorker(std::unique_lock<std::mutex>& lock) {
    if (!m_Worker.joinable()) return;
    mbln_Stop = true;
    m_Wake.notify_all();
    std::thread worker = std::move(m_Worker);
    lock.unlock();
    worker.join();
    lock.lock();
}

// Sleeps until the earliest pending notification falls due (or the list changes), then delivers.
void LocalNotifications::run() {
    std::unique_lock lock(m_Mutex);
    while (!mbln_Stop) {
        if (mlst_Pending.empty()) {
            m_Wake.wait(lock);
            continue;
        }
        double earliest = mlst_Pending.front().due;
        for (const Notification& n : mlst_Pending) earliest = std::min(earliest, n.due);
        const double wait = earliest - now();
        if (wait > 0) {
            // Long waits are cut into pieces, 150 s into 60, 60 and 30. Since setClock() wakes
            // nobody, this also bounds how long a replaced clock goes unread. After any wake-up
            // the loop starts over, so a spurious one does no harm.
            m_Wake.wait_for(lock, std::chrono::duration<double>(std::min(wait, 60.0)));
            continue;
        }
        std::vector<Notification> due = takeDue();
        lock.unlock();
        for (const Notification& n : due) deliver(n);
        lock.lock();
    }
}

bool LocalNotifications::sendToDesktop(const Notification& n, unsigned* desktopId) {
    SessionBus bus;
    if (!bus.c) return false;
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!message) return false;
    const char* app = "Karbel";
    // Zero asks for a new notification instead of replacing one on show.
    const dbus_uint32_t replaces = 0;
    const char* icon = "";
    const char* title = n.title.c_str();
    const char* text = n.text.c_str();
    const dbus_int32_t expire = -1;  // the service's own time-out
    DBusMessageIter args, list;
    dbus_message_iter_init_append(message, &args);
    // Order and types must match the Notify signature, which is why the empty arrays are appended
    // too; the first failure skips the rest.
    bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list) &&
            dbus_message_iter_close_container(&args, &list);  // no actions
    built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &list) &&
            dbus_message_iter_close_container(&args, &list);  // no hints
    built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    if (!built) {
        dbus_message_unref(message);
        return false;
    }
    DBusMessage* reply = bus.call(message);
    if (!reply) return false;
    dbus_uint32_t id = 0;
    DBusError error;
    dbus_error_init(&error);
    const bool ok = dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    dbus_message_unref(reply);
    if (ok && desktopId) *desktopId = id;
    return ok;
}

void LocalNotifications::withdrawFromDesktop(unsigned desktopId) {
    SessionBus bus;
    if (!bus.c) return;
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "CloseNotification");
    if (!message) return;
    const dbus_uint32_t id = desktopId;
    if (!dbus_message_append_args(message, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        dbus_message_unref(message);
        return;
    }
    // The answer carries nothing of use; a notification already gone at most yields an error,
    // which is ignored.
    if (DBusMessage* reply = bus.call(message)) dbus_message_unref(reply);
}

}  // namespace engine
