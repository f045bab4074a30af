#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Loads every bundle of the thumbnail package into the store, then moves on.
// Needs the thumbnail package's manifest to have been read earlier in the run;
// a failure is shown by its code through the error target, and the state stays.
class LoadThumbnailToMemory : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

private:
    static engine::Task<> Run(engine::Ref<LoadThumbnailToMemory> self);
};

}  // namespace mirova
