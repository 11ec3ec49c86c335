// The operator console as an operator uses it: in a real headless browser, against a real
// karbel-server, with the players' side of every change checked through the game's own protocol.
#include <httplib.h>

#include <memory>

#include "ServerFixture.h"
#include "WebDriver.h"
#include "server/Database.h"

namespace {

// Markup that would open an alert if a page let it through unescaped, so a test can look both for
// the dialog and for the literal text.
const std::string kHostile = "<script>alert(1)</script>";

// Each test gets a server with its admin address switched on. Changes are made through the
// browser, then checked through the players' port, so a page that merely claims success does not
// pass.
class Console : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the setup would carry on with a half-built fixture.
        if (HasFatalFailure()) return;
        // Port 0 lets the system pick a free port; the real one is read back through adminPort()
        // below.
        mp_Server = std::make_unique<ServerProcess>(mstr_Url, mstr_ClockFile, std::vector<std::string>{"--admin", "127.0.0.1:0"});
        ASSERT_GT(mp_Server->adminPort(), 0);
        ASSERT_NE(mp_Server->adminPort(), mp_Server->port());
        mstr_Base = "http://127.0.0.1:" + std::to_string(mp_Server->adminPort());
        std::string out;
        ASSERT_EQ(tool({"admin-token"}, &out), 0);
        // The token is the first line of the tool's output. Were there no newline, find() would
        // give npos and the whole output would be kept, which the length check then judges.
        mstr_Token = out.substr(0, out.find('\n'));
        ASSERT_EQ(mstr_Token.size(), 64u);
    }

    // Says nothing about whether the token was accepted: a refused one loads a page too, so
    // callers check where they landed.
    void signIn(WebDriver& browser, const std::string& token) {
        browser.go(mstr_Base + "/login");
        browser.fill("input[name=token]", token);
        EXPECT_TRUE(browser.follow(browser.find("form.signin button")));
    }

    // Submits the console form that `css` finds after filling its fields.
    void submit(WebDriver& browser, const std::string& css, const std::vector<std::pair<std::string, std::string>>& fields) {
        // Fields that are not listed keep whatever the form already holds, its hidden CSRF field
        // included.
        for (const auto& [name, value] : fields) browser.fill(css + " input[name=" + name + "]", value);
        EXPECT_TRUE(browser.follow(browser.find(css + " button")));
    }

    // Goes through the players' port. The tests here rely on RESULT 0 for a coupon taken, 1 for a
    // code that does not exist and 4 for one used up.
    json redeem(const Session& s, const std::string& name, const std::string& code) const {
        return mp_Server->post("/coupon/v2/coupon.php", couponRequest(s, name, code));
    }

    // A screenshot of the console under the build folder, for the operator's eye.
    static void keep(WebDriver& browser, const std::string& name) {
        EXPECT_TRUE(browser.screenshot(std::string(KARBEL_SOURCE_DIR) + "/build/console-" + name + ".png"));
    }

    std::string mstr_Base, mstr_Token;
};

TEST_P(Console, SignInTakesTheOperatorTokenAndNothingElse) {
    WebDriver browser;
    REQUIRE_BROWSER(browser);
    browser.go(mstr_Base + "/accounts");
    EXPECT_EQ(browser.url(), mstr_Base + "/login");
    // Empty, right length but wrong, one character short and one too long: a comparison that
    // stopped at the shorter string would accept all but the second.
    for (const std::string& wrong : {std::string(), std::string(64, '0'), mstr_Token.substr(0, 63), mstr_Token + "0"}) {
        signIn(browser, wrong);
        EXPECT_NE(browser.pageText().find("Wrong token"), std::string::npos) << wrong;
        // The message alone is not enough; a refused sign-in must also leave no session behind.
        browser.go(mstr_Base + "/accounts");
        EXPECT_EQ(browser.url(), mstr_Base + "/login") << wrong;
    }
    signIn(browser, mstr_Token);
    EXPECT_EQ(browser.url(), mstr_Base + "/accounts");
    EXPECT_EQ(browser.run("return document.cookie;"), "");  // the session cookie is out of the page's reach

    // Without a session nothing changes and nothing is shown but the figures for a scraper.
    httplib::Client plain("127.0.0.1", mp_Server->adminPort());
    // The body is a well-formed coupon (%7C is the bar in CASH|1), and the redeem below proves
    // that FREE was not made.
    EXPECT_EQ(plain.Post("/coupons", "code=FREE&reward=CASH%7C1&csrf=x", "application/x-www-form-urlencoded")->status, 403);
    // httplib does not follow redirects unless told to, so the 303 itself is seen.
    EXPECT_EQ(plain.Get("/coupons")->status, 303);
    EXPECT_EQ(plain.Get("/metrics")->status, 200);
    EXPECT_EQ(redeem(newPlayer("p", "alpha"), "alpha", "FREE").value("RESULT", -1), 1);
    // Nor does the players' address serve the console.
    EXPECT_EQ(httplib::Client("127.0.0.1", mp_Server->port()).Get("/login")->status, 404);
}

TEST_P(Console, ACouponMadeInTheConsoleIsRedeemedInTheGame) {
    // Two players, because the coupon allows one use: the first takes it and the second must meet
    // the cap.
    const Session a = newPlayer("a", "alpha"), b = newPlayer("b", "beta");
    WebDriver browser;
    REQUIRE_BROWSER(browser);
    signIn(browser, mstr_Token);
    browser.go(mstr_Base + "/coupons");
    submit(browser, "form.create", {{"code", "welcome"}, {"reward", "NOTATHING|5"}, {"max_uses", "1"}});
    EXPECT_NE(browser.text(browser.find("#notice")).find("bad reward"), std::string::npos);
    // The code is typed in lower case but listed in upper case, so the search has to be for
    // WELCOME.
    EXPECT_EQ(browser.text(browser.find("#coupons")).find("WELCOME"), std::string::npos);
    submit(browser, "form.create", {{"code", "welcome"}, {"reward", "CASH|100"}, {"max_uses", "1"}, {"days", "7"}});
    EXPECT_NE(browser.text(browser.find("#notice")).find("added coupon WELCOME"), std::string::npos);

    // Mixed case on purpose: the player's spelling need not match the stored one.
    EXPECT_EQ(redeem(a, "alpha", "Welcome"), json({{"RESULT", 0}, {"MESSAGE", ""}, {"REWARD", "CASH|100"}}));
    EXPECT_EQ(redeem(b, "beta", "WELCOME").value("RESULT", -1), 4);  // the cap of one use holds
    browser.go(mstr_Base + "/coupons");
    const std::string table = browser.text(browser.find("#coupons"));
    EXPECT_NE(table.find("WELCOME CASH|100"), std::string::npos) << table;
    EXPECT_NE(table.find(" 1 1 "), std::string::npos) << table;  // max uses 1, used once
    keep(browser, "coupons");
    browser.go(mstr_Base + "/audit");
    EXPECT_NE(browser.text(browser.find("#audit")).find("coupon WELCOME"), std::string::npos);
}

TEST_P(Console, RollingBackAndBarringAnAccountReachTheGame) {
    const Session s = newPlayer("player-1", "alpha");
    // Gold of 100, 200 and 300 makes each save distinct, so the amount after the rollback tells
    // which one came back.
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(push(s, {{"SAVECNT", n}, {"GOLD", n * 100}}).value("RESULT", -1), 0);
    newPlayer("player-2", "beta");
    WebDriver browser;
    REQUIRE_BROWSER(browser);
    signIn(browser, mstr_Token);
    // Signing in has already landed on the accounts page, so its search form is at hand. Part of a
    // name is enough to match.
    submit(browser, "form.search", {{"q", "alph"}});
    const std::string found = browser.text(browser.find("#accounts"));
    EXPECT_NE(found.find("alpha"), std::string::npos);
    EXPECT_EQ(found.find("beta"), std::string::npos);
    EXPECT_NE(found.find("300"), std::string::npos) << found;  // the gold it holds now
    keep(browser, "accounts");
    EXPECT_TRUE(browser.follow(browser.find("#accounts a")));
    EXPECT_EQ(browser.url(), mstr_Base + "/account?seq=" + std::to_string(s.seq));

    // The history row of the second push; the console asks before it rolls back.
    const json row = browser.run("const rows = [...document.querySelectorAll('#history tr')].filter(r => r.cells[3] && r.cells[3].innerText === '2');"
                                 "return rows.length === 1 ? rows[0].cells[0].innerText : '';");
    // The script gives an empty string unless exactly one row has 2 in its fourth cell, so a
    // missing or doubled row stops the test here.
    ASSERT_TRUE(row.is_string() && !row.get<std::string>().empty());
    // The mark goes on before the click, so that the wait after the dialog can tell the new page
    // from this one.
    browser.markPage();
    // Each row has its own form; the sibling selector picks the button that follows the input
    // holding this row's id.
    browser.click(browser.find("#history form input[name=history][value='" + row.get<std::string>() + "'] ~ button"));
    EXPECT_NE(browser.openAlert().find("Are you sure"), std::string::npos);
    browser.acceptAlert();
    EXPECT_TRUE(browser.waitNewPage());
    EXPECT_NE(browser.text(browser.find("#notice")).find("rolled back"), std::string::npos);
    const Session again = login("player-1");
    // 200 is the gold of the second push, 2 * 100.
    EXPECT_EQ(fetch(again, {"GOLD"})["GET"], json({{"GOLD", 200}}));

    EXPECT_TRUE(browser.follow(browser.find("form.inline button")));  // bar
    EXPECT_NE(browser.text(browser.find("#notice")).find("barred"), std::string::npos);
    EXPECT_EQ(call("login.php", clientInfo("player-1")).value("RESULT", -1), 1);
    browser.go(mstr_Base + "/audit");
    const std::string audit = browser.text(browser.find("#audit"));
    EXPECT_NE(audit.find("account " + std::to_string(s.seq) + " barred no yes"), std::string::npos) << audit;
    // The audit keeps the state before and after: save 3 was replaced by save 2.
    EXPECT_NE(audit.find("SAVECNT 3, level 0 SAVECNT 2, level 0"), std::string::npos) << audit;
}

TEST_P(Console, OutsideTextIsShownAsTextAndAChangeWithoutTheCsrfTokenIsRefused) {
    const Session s = newPlayer("player-1", "alpha");
    {
        // Names the game would refuse can still come from an older server or the database itself.
        std::string error;
        auto db = server::openDatabase(mstr_Url, error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
            tx.exec("INSERT INTO generated_bases (name, user_level, set_level, setinfo) VALUES (?, 1, 1, '')", {kHostile});
            // The added quotes and ampersand also try text that ends up inside an attribute or an
            // entity.
            tx.exec("UPDATE accounts SET name = ? WHERE seq = ?", {kHostile + "\"'&", s.seq});
        }, error)) << error;
    }
    WebDriver browser;
    REQUIRE_BROWSER(browser);
    signIn(browser, mstr_Token);
    // The last page expects the player made above to hold seq 1.
    for (const char* page : {"/bases", "/accounts", "/account?seq=1"}) {
        browser.go(mstr_Base + page);
        EXPECT_EQ(browser.openAlert(), "") << page;
        EXPECT_NE(browser.pageText().find(kHostile), std::string::npos) << page;
        // Only main is counted, so scripts elsewhere in the page do not matter.
        EXPECT_EQ(browser.run("return document.querySelectorAll('main script').length;"), 0) << page;
    }
    browser.go(mstr_Base + "/promos");
    // The icon tries to close its attribute and tag, then add an image whose failed load would
    // open an alert.
    submit(browser, "form.create", {{"package", "com.example"}, {"name", kHostile}, {"icon", "\"><img src=x onerror=alert(2)>"}});
    EXPECT_EQ(browser.openAlert(), "");
    EXPECT_NE(browser.text(browser.find("#promos")).find(kHostile), std::string::npos);

    // The same form, its CSRF field taken away or altered: refused, nothing made.
    browser.go(mstr_Base + "/coupons");
    // The session stays valid in both rounds, so the refusal can only come from the field.
    for (const char* tamper : {"f.querySelector('input[name=csrf]').remove();", "f.querySelector('input[name=csrf]').value = 'a'.repeat(64);"}) {
        browser.markPage();
        // A form's submit() called from script fires no submit event and skips the browser's
        // validation, so the request reaches the server as altered.
        browser.run(std::string("const f = document.querySelector('form.create');") + tamper +
                    "f.querySelector('input[name=code]').value = 'FORGED'; f.querySelector('input[name=reward]').value = 'CASH|1'; f.submit();");
        EXPECT_TRUE(browser.waitNewPage());
        EXPECT_NE(browser.pageText().find("CSRF"), std::string::npos) << tamper;
        browser.go(mstr_Base + "/coupons");
        EXPECT_EQ(browser.text(browser.find("#coupons")).find("FORGED"), std::string::npos) << tamper;
    }
    // The name must be the one written into the database above; result 1 means the code does not
    // exist.
    EXPECT_EQ(redeem(s, kHostile + "\"'&", "FORGED").value("RESULT", -1), 1);
}

TEST_P(Console, LiveFiguresAndMetricsCountWhatThePlayersAsked) {
    const Session s = newPlayer("player-1", "alpha");  // two logins and a registration
    for (int n = 1; n <= 5; ++n) push(s, {{"SAVECNT", n}, {"GOLD", n}});
    // An unknown page is counted under "other", and its code 99 is the single error expected
    // below. The 777 of a first login is not counted as one.
    call("nosuchpage.php", json::object());
    WebDriver browser;
    REQUIRE_BROWSER(browser);
    signIn(browser, mstr_Token);
    browser.go(mstr_Base + "/live");
    const std::string pages = browser.text(browser.find("#pages"));
    // The space after the number keeps 2 from also matching 20 or 25.
    EXPECT_NE(pages.find("/qar/v4/login.php 2 "), std::string::npos) << pages;
    EXPECT_NE(pages.find("/qar/v4/executedata.php 5 "), std::string::npos) << pages;
    EXPECT_NE(pages.find("other 1 "), std::string::npos) << pages;
    const std::string totals = browser.text(browser.find("#totals"));
    EXPECT_NE(totals.find("Players today 1"), std::string::npos) << totals;
    EXPECT_NE(totals.find("Errors (since start) 1"), std::string::npos) << totals;
    keep(browser, "live");

    browser.go(mstr_Base + "/metrics");
    const std::string metrics = browser.pageText();
    // Requests are split by result code, the timing count is not: the login page shows one 777,
    // yet two timed requests.
    for (const char* line : {"karbel_requests_total{code=\"0\",page=\"/qar/v4/executedata.php\"} 5",
                             "karbel_requests_total{code=\"777\",page=\"/qar/v4/login.php\"} 1",
                             "karbel_requests_total{code=\"99\",page=\"other\"} 1", "karbel_request_seconds_count{page=\"/qar/v4/login.php\"} 2"})
        EXPECT_NE(metrics.find(line), std::string::npos) << line << "\n" << metrics;
}

INSTANTIATE_TEST_SUITE_P(Backends, Console, ::testing::Values("sqlite", "postgresql"));

}  // namespace
