#pragma once

#include <string>

// A throwaway PostgreSQL cluster for the tests: made on first use in a temporary folder, on a free
// loopback port with its sockets in that folder, and removed when the test program ends. As root
// (CI) the cluster runs as the "postgres" system user, since initdb refuses root.
class PgCluster {
public:
    static PgCluster& shared();

    bool available() const { return mbln_Ready; }
    const std::string& whyNot() const { return mstr_Error; }
    // A new empty database; its libpq address.
    std::string createDatabase();

    ~PgCluster();

private:
    PgCluster();
    bool run(const std::string& command);

    bool mbln_Ready = false;
    std::string mstr_Error;
    std::string mstr_Dir, mstr_Bin, mstr_AsUser;
    int mn_Port = 0;
    int mn_Databases = 0;
};

// In a test body: a skip when no cluster can be made, or a failure under CI, where it must run.
#define REQUIRE_PG_CLUSTER()                                                                     \
    do {                                                                                         \
        if (!PgCluster::shared().available()) {                                                  \
            if (std::getenv("CI")) FAIL() << "PostgreSQL: " << PgCluster::shared().whyNot();     \
            GTEST_SKIP() << "PostgreSQL: " << PgCluster::shared().whyNot();                      \
        }                                                                                        \
    } while (0)
