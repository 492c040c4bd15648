/*
 * Keeps the shared class list, created at first use so static registrars can run in any order.
 */
#include "testregistry.h"

namespace tvtest {
std::vector<TestClassEntry> &registry()
{
    static std::vector<TestClassEntry> entries;
    return entries;
}
} // namespace tvtest
