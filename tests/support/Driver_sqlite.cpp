/*
 * Makes SQLite the driver this build's database tests run against.
 */
#include "tests/support/TestDataSource.h"

const testsupport::Driver testsupport::kTestDriver = testsupport::Driver::sqlite;
