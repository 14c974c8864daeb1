// A purchase is one stored change: the shop, buying in a child process, is killed with SIGKILL at
// random moments; after every kill the store holds either the state before a purchase or after it,
// never money spent without the weapon, a weapon without its payment or without its first refill,
// and every purchase the child had reported done.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "content/GunTemplates.h"
#include "content/ShopScreen.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"

namespace vl::testing {
namespace {

constexpr int kKills = 25;
constexpr int kStartMoney = 8000;  // buys everything sold for money in a round
constexpr int kStartGold = 300;
constexpr int kMaxDelayMs = 40;
constexpr int kReadyTimeoutMs = 60000;  // the child's start-up under the sanitizers

// What a weapon's first refill stores from nothing, in shop order (the pistol is never sold).
constexpr int kPrimaryFirstFill[] = {0, 150, 50, 200, 150, 30, 70, 50, 30, 200, 50, 200, 300, 50};
constexpr int kSecondaryFirstFill[] = {100, 5, 100, 20, 5, 100, 5, 25, 5};

struct Price {
    int money = 0;
    int gold = 0;
};

Price PriceOf(const std::string& text) {
    const bool gold = text.find('G') != std::string::npos;
    const int value = std::stoi(text);
    return gold ? Price{0, value} : Price{value, 0};
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // its reports
};

Child StartWriter(const std::string& database) {
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) return {};
    const std::string money = std::to_string(kStartMoney);
    const std::string gold = std::to_string(kStartGold);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(VL_PURCHASE_WRITER, VL_PURCHASE_WRITER, database.c_str(), money.c_str(), gold.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads one report, waiting at most `timeoutMs`; false at the child's end or the time-out.
bool ReadReport(int fd, std::int32_t (&report)[2], int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    return ::read(fd, report, sizeof report) == static_cast<ssize_t>(sizeof report);
}

struct Acknowledged {
    std::int32_t round = 0;
    std::int32_t bought = 0;
};

// The store after a kill: one whole round's state, at least as far as the child had reported.
void CheckStore(const std::string& database, const Acknowledged& acked, int kill) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    ASSERT_TRUE(Prefs::Open(database));
    EXPECT_TRUE(Prefs::CheckIntegrity());
    const int round = Prefs::GetInt("Round");
    const std::string primaries = Prefs::GetString("PrimaryUnlocked");
    const std::string secondaries = Prefs::GetString("SecondaryUnlocked");
    Price spent;
    int bought = 0;
    // The child buys in shop order, so what it owns is the list's first entries and nothing else.
    std::string expectPrimaries = ",P1,";
    for (std::size_t i = 1; i < std::size(content::kPrimaryGunNames); ++i) {
        const std::string name = content::kPrimaryGunNames[i];
        const bool owned = primaries.find("," + name + ",") != std::string::npos;
        EXPECT_EQ(Prefs::GetInt(name + "Ammo"), owned ? kPrimaryFirstFill[i] : 0) << name;
        if (!owned) continue;
        expectPrimaries += name + ",";
        const Price p = PriceOf(content::kPrimaryPrices[i]);
        spent.money += p.money;
        spent.gold += p.gold;
        ++bought;
    }
    EXPECT_EQ(primaries, expectPrimaries);
    std::string expectSecondaries;
    for (std::size_t i = 0; i < std::size(content::kSecondaryNames); ++i) {
        const std::string name = content::kSecondaryNames[i];
        const bool owned = secondaries.find(name) != std::string::npos;
        EXPECT_EQ(Prefs::GetInt(name + "Ammo"), owned ? kSecondaryFirstFill[i] : 0) << name;
        if (!owned) continue;
        expectSecondaries += name;
        const Price p = PriceOf(content::kSecondaryPrices[i]);
        spent.money += p.money;
        spent.gold += p.gold;
        ++bought;
    }
    EXPECT_EQ(secondaries, expectSecondaries);
    EXPECT_EQ(Prefs::GetInt("Money"), kStartMoney - spent.money);
    EXPECT_EQ(Prefs::GetInt("Gold"), kStartGold - spent.gold);
    // Nothing reported done is lost.
    EXPECT_GE(round, acked.round);
    EXPECT_TRUE(round > acked.round || bought >= acked.bought) << "round " << round << ": " << bought << " bought, "
                                                               << acked.bought << " reported";
    Prefs::Close();
}

TEST(PurchaseKill, AKilledPurchaseLeavesTheOldStateOrTheNewOneNeverHalfOfIt) {
    test::TempFolder folder;
    const std::string database = folder.path() + "/prefs.db";
    Prefs::Close();
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMs);
    Acknowledged acked;
    int killsInsidePurchases = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Child child = StartWriter(database);
        ASSERT_GT(child.pid, 0);
        std::int32_t report[2] = {0, 0};
        ASSERT_TRUE(ReadReport(child.out, report, kReadyTimeoutMs)) << "the writer never bought anything";
        acked = {report[0], report[1]};
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(random));
        while (std::chrono::steady_clock::now() < until)
            if (ReadReport(child.out, report, 1)) acked = {report[0], report[1]};
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        while (ReadReport(child.out, report, 0)) acked = {report[0], report[1]};
        ::close(child.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        if (acked.bought > 0) ++killsInsidePurchases;
        CheckStore(database, acked, kill);
    }
    EXPECT_EQ(killsInsidePurchases, kKills);
}

}  // namespace
}  // namespace vl::testing
