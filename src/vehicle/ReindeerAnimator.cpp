/*
 * In the air, AdvanceFrame shows the cycle's next sprite and sprite 2 replaces it at once.
 */
#include "vehicle/ReindeerAnimator.h"

void ReindeerAnimator::JumpMode() {
    verticalPosition = minYoffset;
    PlaceAt(minYoffset + 0.2f);
    if (AdvanceFrame()) ShowSprite(2);
}
