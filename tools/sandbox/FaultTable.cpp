/*
 * Keeps faults by request path behind one mutex; each Take() uses up a skip or a use.
 */
#include "tools/sandbox/FaultTable.h"

namespace sandbox {

void FaultTable::Set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void FaultTable::Clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

void FaultTable::ClearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// With skip 1 and times 2, four calls give nothing, the fault, the fault, nothing. A times of zero
// or below is not counted down.
std::optional<Fault> FaultTable::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    if (it->second.skip > 0) {
        --it->second.skip;
        return std::nullopt;
    }
    // Copied first, because erasing the entry destroys it.
    Fault fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return fault;
}

}  // namespace sandbox
