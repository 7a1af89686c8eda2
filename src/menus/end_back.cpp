/*
 * Each frame adds 0.002 to the offset and hands it to the material, so the scrolling speed follows
 * the frame rate.
 */
#include "menus/end_back.h"

#include "platform/render.h"

void End_Back::OnFrame() {
    posVec2.x += 0.002f;
    if (rend) rend->material.textureOffset = posVec2;
}
