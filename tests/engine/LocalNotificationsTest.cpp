// The desktop stand-in of local notifications: each fires at its time on the stand-in's clock, a later
// one of the same id replaces the earlier, cancelling drops what is pending, and without a notification
// service on the session bus a notification is only logged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/Log.h"
#include "engine/platform/LocalNotifications.h"

using engine::LocalNotifications;

namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() {
        notices.reset();
        notices.setClock([this] { return now; });
        notices.setSender([this](const LocalNotifications::Notification& n) {
            sent.push_back(std::to_string(n.id) + ":" + n.text);
            return true;
        });
    }
    ~LocalNotificationsTest() override { notices.reset(); }

    LocalNotifications& notices = LocalNotifications::instance();
    double now = 100;
    std::vector<std::string> sent;
};

TEST_F(LocalNotificationsTest, EachFiresAtItsTimeAndASecondOfTheSameIdReplacesTheFirst) {
    notices.schedule(10, "카르벨", "first", 60);
    notices.schedule(11, "카르벨", "other", 30);
    notices.schedule(10, "카르벨", "again", 90);
    ASSERT_EQ(notices.pending().size(), 2u);

    now += 29;
    notices.deliverDue();
    EXPECT_TRUE(sent.empty());
    now += 1;
    notices.deliverDue();
    EXPECT_EQ(sent, (std::vector<std::string>{"11:other"}));
    now += 60;
    notices.deliverDue();
    EXPECT_EQ(sent, (std::vector<std::string>{"11:other", "10:again"}));
    EXPECT_TRUE(notices.pending().empty());
}

TEST_F(LocalNotificationsTest, CancellingDropsEveryPendingOne) {
    notices.schedule(10, "카르벨", "full", 60);
    notices.schedule(11, "카르벨", "other", 5);
    notices.cancelAll();
    now += 3600;
    notices.deliverDue();
    EXPECT_TRUE(sent.empty());
}

TEST_F(LocalNotificationsTest, WithoutANotificationServiceItIsLogged) {
    // No session bus at all: the desktop's service cannot answer.
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/karbel-bus", 1);
    EXPECT_FALSE(LocalNotifications::sendToDesktop({10, "카르벨", "가득", 0}, nullptr));

    notices.reset();
    notices.setClock([this] { return now; });
    engine::LogCapture log;
    notices.schedule(10, "카르벨", "가득 \"$(id)\" ;", 0);
    notices.deliverDue();
    EXPECT_TRUE(log.contains("(no notification service): 카르벨 - 가득 \"$(id)\" ;"));
    if (before) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
