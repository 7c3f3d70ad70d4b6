#pragma once
#include <unordered_map>

#include "platform/core/Object.h"

namespace wc {

// While a template is copied: which copied object stands for which original, so that references inside
// the template point into the copy and references outside it stay as they are.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Map(Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

} // namespace wc
