#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace tvtest {

struct TestClassEntry
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<TestClassEntry> &registry();

template <typename T>
struct Registrar
{
    explicit Registrar(const char *name)
    {
        registry().push_back({name, [] { return std::unique_ptr<QObject>(new T); }});
    }
};

} // namespace tvtest

// Registers a QObject test class with the area's runner. Put it in the class's .cpp.
#define TV_TEST_CLASS(Cls) static const ::tvtest::Registrar<Cls> tv_test_registrar_##Cls(#Cls);
