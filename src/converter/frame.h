#pragma once
// Creation of the conversion framework's frame objects. A frame's constructor cannot reach the
// derived class's virtual operations (C++ dispatches to the derived class only once its
// constructor has run), so the frame runs its creation slots in AfterConstruction, and every frame
// object is made through CreateFrame.
#include <memory>
#include <utility>

namespace vk {

template <class T, class... Args>
std::unique_ptr<T> CreateFrame(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

}  // namespace vk
