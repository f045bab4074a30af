/*
 * Numbers the six states of a motion controller, 0 to 5.
 */
#pragma once

namespace mirova {

enum class EMotionControllerStatus { IDLE = 0, READY = 1, PLAY = 2, STOP = 3, END = 4, FADEIN_PLAY = 5 };

}  // namespace mirova
