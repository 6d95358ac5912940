#pragma once
// An object that saves itself into a var pool and loads itself from one.
#include "storage/var_pool.h"

namespace vk {

class IPoolStorable {
public:
    virtual ~IPoolStorable() = default;
    virtual void LoadFromPool(TVarPool& pool) = 0;
    virtual void SaveToPool(TVarPool& pool) const = 0;
};

}  // namespace vk
