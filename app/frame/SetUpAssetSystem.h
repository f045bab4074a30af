#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Does nothing and never moves on by itself: the graph rests here until a trigger moves it.
class SetUpAssetSystem : public SingleStateBehaviour {};

}  // namespace mirova
