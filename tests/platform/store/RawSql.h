// Runs statements on a database file directly, as another program (or a damaged build) would.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace vl::test {

inline void RawSql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace vl::test
