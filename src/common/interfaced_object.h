#pragma once
// Base of the objects handed out through interfaces. An interface reference never owns the
// object: the reference counting answers -1 and never frees anything; the owner frees the object
// explicitly (in C++: an interface pointer is a plain, non-owning pointer).
namespace vk {

class TOVInterfacedObject {
public:
    virtual ~TOVInterfacedObject() = default;
    int _AddRef() { return -1; }
    int _Release() { return -1; }
};

}  // namespace vk
