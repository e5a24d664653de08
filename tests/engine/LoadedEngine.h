#pragma once
// The engine library loaded with dlopen, as the programs bind it: every procedure by name. The
// environment it reads at load (the emulated recorder's folder, the test variables) is set for
// as long as the object lives, and the library is unloaded when it goes.

#include "engine/include/discwright.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace testing_support {

class LoadedEngine {
public:
    // Sets `environment` (name -> value), then loads the library.
    explicit LoadedEngine(std::map<std::string, std::string> environment = {})
        : environment_(std::move(environment)) {
        for (const auto& [name, value] : environment_)
            ::setenv(name.c_str(), value.c_str(), 1);
        handle_ = ::dlopen(DISCWRIGHT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr)
            throw std::runtime_error(::dlerror());
    }
    ~LoadedEngine() {
        ::dlclose(handle_);
        for (const auto& [name, value] : environment_)
            ::unsetenv(name.c_str());
    }
    LoadedEngine(const LoadedEngine&) = delete;
    LoadedEngine& operator=(const LoadedEngine&) = delete;

    // The procedure `name` with the type its declaration gives, e.g.
    // engine.bind<decltype(&do_DiscIs)>("do_DiscIs").
    template <typename Function>
    Function bind(const char* name) const {
        void* address = ::dlsym(handle_, name);
        if (address == nullptr)
            throw std::runtime_error(std::string("missing procedure ") + name);
        return reinterpret_cast<Function>(address);
    }

    // A procedure without arguments that answers an int.
    std::int32_t ask(const char* name) const { return bind<std::int32_t (*)()>(name)(); }
    // A procedure without arguments that answers a string ("<null>" for null).
    std::string text(const char* name) const {
        const char* result = bind<const char* (*)()>(name)();
        return result ? result : "<null>";
    }

private:
    std::map<std::string, std::string> environment_;
    void* handle_ = nullptr;
};

} // namespace testing_support
