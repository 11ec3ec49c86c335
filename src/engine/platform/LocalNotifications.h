#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The desktop stand-in of the phone's local notifications: schedule one with an id, a title, a text and a
// delay; cancel all. When one falls due it goes to the desktop's notification service over the session
// bus (org.freedesktop.Notifications); when no service answers it is only logged. Nothing is ever handed
// to a shell: title and text travel as D-Bus string arguments.
//
// While live (the window build) a worker thread delivers each notification at its time, also while the
// game sits in the background. Otherwise (headless runs, tests) scheduled notifications wait until
// deliverDue() is called, on the clock the test sets.
class LocalNotifications {
public:
    struct Notification {
        int id = 0;
        std::string title, text;
        double due = 0;  // on the stand-in's clock, seconds
    };
    // Hands one notification to the desktop; false when no service took it.
    using Sender = std::function<bool(const Notification&)>;

    static LocalNotifications& instance();
    ~LocalNotifications();

    // A second notification with the same id replaces the first. A delay below 0 counts as 0.
    void schedule(int id, std::string_view title, std::string_view text, double delaySeconds);
    // Drops every pending notification and withdraws those the desktop still shows.
    void cancelAll();
    std::vector<Notification> pending() const;

    // Delivers every pending notification due by now on the stand-in's clock, earliest first.
    void deliverDue();

    void setLive(bool live);
    // Tests: the clock in seconds (default: a steady clock) and what delivery calls (default: the bus).
    void setClock(std::function<double()> clock);
    void setSender(Sender sender);
    void reset();

    // The session bus's notification service; false when there is no bus or no service on it.
    static bool sendToDesktop(const Notification& n, unsigned* desktopId);
    static void withdrawFromDesktop(unsigned desktopId);

private:
    LocalNotifications();
    double now() const;
    void run();
    void stopWorker(std::unique_lock<std::mutex>& lock);
    // Takes the due notifications out of the list; the caller delivers them without the lock held.
    std::vector<Notification> takeDue();
    void deliver(const Notification& n);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::vector<Notification> mlst_Pending;
    std::vector<unsigned> mlst_Shown;  // the desktop's ids of what it shows now
    std::function<double()> mfn_Clock;
    Sender mfn_Sender;
    bool mbln_Live = false;
    bool mbln_Stop = false;
    std::thread m_Worker;
};

}  // namespace engine
