/*
 * Airborne dust holds its last sprite; an empty list gives index -1, which ShowSprite ignores.
 */
#include "vehicle/DustAnimator.h"

void DustAnimator::JumpMode() {
    ShowSprite(static_cast<int>(sprites.size()) - 1);
    current = 0;
}
