#pragma once
// The general error class of the system. Every component derives its own error class from it,
// so that callers can catch one component's failures or all of them.
#include <stdexcept>
#include <string>

namespace vk {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

}  // namespace vk

// Declares an error class `Name` derived from `Base` with the same constructors.
#define VK_DECLARE_ERROR(Name, Base) \
    class Name : public Base {       \
    public:                          \
        using Base::Base;            \
    }
