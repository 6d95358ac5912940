#pragma once
// Objects that save themselves into a var pool stream as nested, versioned blocks.
namespace vk {

class TVarPool;

class IPoolStorable {
public:
    virtual void LoadFromPool(TVarPool& pool) = 0;
    virtual void SaveToPool(TVarPool& pool) = 0;

protected:
    ~IPoolStorable() = default;  // an interface reference never frees the object
};

}  // namespace vk
